// The sound globals of a machine run: which sources sound, derived from
// the sound device chosen, and the samples' format the audio output gave.
// Read by the beeper and mixing (sound/sound.cpp), the AY synthesis
// (sound/sound_ay.cpp) and the front end.
#pragma once

// Derived from the selected sound device by sound_globals_from_device.
extern int sound;             // a sound device is selected
extern int sound_ay;          // an AY board is emulated
extern int sound_ay_type;     // SOUND_AY_QUICKSILVA or SOUND_AY_ZONX
extern int sound_vsync;       // the TV speaker is the sound source
extern int sound_stereo;      // two output channels (written back by the device)
extern int sound_stereo_acb;  // ACB placement of the AY channels
// 1 when the Quicksilva board is selected.
extern int sound_quicksilva;

extern int sound_enabled;  // sound output runs in this machine run
extern int sound_freq;     // samples per second
extern int sixteenbit;     // the device was opened with 16-bit samples
extern int sound_framesiz; // samples per emulated frame

constexpr int SOUND_FREQ_DEFAULT = 32000;
constexpr int SOUND_AY_QUICKSILVA = 1;
constexpr int SOUND_AY_ZONX = 2;

// Sets the sound globals above from a sound device (DEVICE_*) and the
// stereo flag. The stereo flag matters only to the AY boards; an unknown
// device selects nothing.
void sound_globals_from_device(int device, int stereo);
