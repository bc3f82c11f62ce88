// Temporary stand-ins for settings of other modules that the configuration
// file reads and writes, until those modules define them.
#include "input/sdl_input.h"
#include "resources/sdl_images.h"

__attribute__((weak)) vkeyb_t vkeyb;
__attribute__((weak)) sdl_key_repeat_t sdl_key_repeat;
__attribute__((weak)) int joystick_dead_zone;
__attribute__((weak)) int show_input_id;
