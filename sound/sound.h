// Sound synthesis: the AY chip of the sound boards, the beeper and mixing.
// Placeholder: the functions are not written yet and do nothing.
#pragma once

// Derived from the selected sound device by the component executive.
extern int sound, sound_ay, sound_ay_type, sound_vsync, sound_stereo, sound_stereo_acb;
// 1 when the Quicksilva board is selected: the machine's store rule tests it.
extern int sound_quicksilva;
extern int sound_enabled;   // the audio device is open
extern int ay_reg;          // selected AY register

void sound_init(void);
void sound_end(void);
void sound_reset(void);
void sound_frame(void);
void sound_beeper(int on);
void sound_ay_write(int reg, int val);
