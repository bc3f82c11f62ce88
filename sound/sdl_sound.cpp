#include "sound/sdl_sound.h"

sdl_sound_t sdl_sound = {0, 30, DEVICE_NONE, 0};

void sdl_sound_end(void) { sdl_sound.state = 0; }
