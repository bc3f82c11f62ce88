// Sound synthesis: the TV speaker (beeper) and the mixing of each emulated
// frame into 8-bit samples that go to the audio output (sound/sdl_sound.h);
// the AY chip is sound/sound_ay.h, the globals of a run sound/sound_device.h.
// No SDL here.
#pragma once

// Starts sound for a machine run: opens the audio device, then sound_start.
void sound_init(void);
// The part of sound_init after the device is open (sound_stereo and
// sixteenbit hold what it gave): the frame buffer, the beeper, the AY.
void sound_start(void);
// Stops sound after a run: the frame buffer is released, the device closed.
void sound_end(void);
// Returns the synthesis to its state before the first run, except for the
// noise generator and the envelope level, which persist.
void sound_reset(void);
// Completes the frame's samples and hands them to the audio output, unless
// sound_muted is set: then the frame is made but not queued (turbo).
void sound_frame(void);
extern int sound_muted;

// A VSYNC edge at the current T-state: 1 raises the speaker, 0 lowers it.
void sound_beeper(int on);
