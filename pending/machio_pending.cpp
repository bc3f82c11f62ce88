// Temporary weak definitions of other modules' symbols used by the memory
// map, ports and screen reader, until those modules land.
#include "engine/sdl_engine.h"
#include "input/sdl_input.h"
#include "machine/frontend.h"
#include "machine/z80.h"
#include "video/sdl_video.h"

__attribute__((weak)) sdl_emulator_t sdl_emulator;
__attribute__((weak)) int interrupted;
__attribute__((weak)) volatile int signal_int_flag;
__attribute__((weak)) int refresh_screen;
__attribute__((weak)) int keyboard_buffer[KEYBOARD_BUFFER_SIZE];
__attribute__((weak)) void keyboard_update(void) {}

__attribute__((weak)) unsigned int tstates;
__attribute__((weak)) int frames;
__attribute__((weak)) unsigned int linestart;
__attribute__((weak)) int liney, vsy, vsync_toggle, vsync_lasttoggle;
__attribute__((weak)) unsigned char scrnbmp[SCRNBMP_SIZE];
