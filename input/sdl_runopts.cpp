#include "input/sdl_runopts.h"

runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];
