#include "sound/sound.h"

// The sound boards and the beeper are not synthesised yet: the machine's
// calls into them are accepted and have no effect.
int sound, sound_ay, sound_ay_type, sound_vsync, sound_stereo, sound_stereo_acb;
int sound_quicksilva;
int sound_enabled;
int ay_reg;

void sound_init(void) {}
void sound_end(void) {}
void sound_reset(void) {}
void sound_frame(void) {}
void sound_beeper(int) {}
void sound_ay_write(int, int) {}
