#include "sound/sdl_sound.h"

sdl_sound_t sdl_sound = SDL_SOUND_DEFAULT;

void sdl_sound_end(void) { sdl_sound.state = 0; }
