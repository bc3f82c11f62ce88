// Temporary weak definitions of other modules' symbols that the engine
// calls, until those modules define them.
#include "engine/sdl_engine.h"
#include "files/sdl_loadsave.h"
#include "hotspots/sdl_hotspots.h"
#include "input/sdl_input.h"
#include "input/sdl_runopts.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "resources/sdl_images.h"
#include "resources/sdl_rcfile.h"
#include "video/sdl_video.h"

__attribute__((weak)) void sdl_hotspots_init(void) {}
__attribute__((weak)) runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];
__attribute__((weak)) void hotspots_resize(int) {}
__attribute__((weak)) void hotspots_update(void) {}
__attribute__((weak)) void hotspots_vkeyb_shift_init(void) {}
