// Temporary stand-ins for symbols the video module uses before their own
// modules provide them.
#include "engine/sdl_engine.h"
#include "files/sdl_loadsave.h"
#include "input/sdl_runopts.h"

// A weak definition gives way at link time to an ordinary one of the same name, so the real module
// can be added without touching this line.
__attribute__((weak)) void sdl_component_executive(void) {}
__attribute__((weak)) int runtime_options_which(void) { return 4; }
// Also defined weakly in pending/engine_pending.cpp; the linker accepts several weak definitions
// and keeps one.
__attribute__((weak)) void hotspots_resize(int) {}
__attribute__((weak)) void hotspots_render(void) {}
__attribute__((weak)) void sdl_save_state_dialog_render(void) {}
__attribute__((weak)) void sdl_load_file_dialog_render(void) {}
__attribute__((weak)) void sdl_runtime_options_render(int) {}
__attribute__((weak)) void sdl_dialog_render(void) {}
__attribute__((weak)) load_file_dialog_t load_file_dialog;
__attribute__((weak)) int show_input_id;
// Starts at -1, whereas the variables without an initialiser start at zero.
__attribute__((weak)) int current_input_id = -1;
__attribute__((weak)) sdl_emulator_t sdl_emulator;
__attribute__((weak)) unsigned char scrnbmp[14496];
__attribute__((weak)) unsigned char scrnbmp_old[14496];
__attribute__((weak)) runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];
