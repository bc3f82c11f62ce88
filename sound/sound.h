// Sound synthesis: the TV speaker (beeper), the AY chip of the two sound
// boards, and the mixing of each emulated frame into 8-bit samples that go
// to the audio output (sound/sdl_sound.h). No SDL here.
#pragma once

// Derived from the selected sound device by sound_globals_from_device.
extern int sound;             // a sound device is selected
extern int sound_ay;          // an AY board is emulated
extern int sound_ay_type;     // SOUND_AY_QUICKSILVA or SOUND_AY_ZONX
extern int sound_vsync;       // the TV speaker is the sound source
extern int sound_stereo;      // two output channels (written back by the device)
extern int sound_stereo_acb;  // ACB placement of the AY channels
// 1 when the Quicksilva board is selected: the machine's store rule tests it.
extern int sound_quicksilva;

extern int sound_enabled;  // sound output runs in this machine run
extern int sound_freq;     // samples per second
extern int sixteenbit;     // the device was opened with 16-bit samples
extern int sound_framesiz; // samples per emulated frame

constexpr int SOUND_FREQ_DEFAULT = 32000;
constexpr int SOUND_AY_QUICKSILVA = 1;
constexpr int SOUND_AY_ZONX = 2;
constexpr int SOUND_AY_REGISTERS = 16;
constexpr int SOUND_AY_QUEUE_SIZE = 8000;

// Amplitudes of the AY's sixteen volume steps at the current volume.
extern unsigned char ay_tone_levels[SOUND_AY_REGISTERS];
// The AY's registers as last replayed by the synthesis.
extern unsigned char sound_ay_registers[SOUND_AY_REGISTERS];

// Sets the sound globals above from a sound device (DEVICE_*) and the
// stereo flag. The stereo flag matters only to the AY boards; an unknown
// device selects nothing.
void sound_globals_from_device(int device, int stereo);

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
// Queues a write of an AY register, stamped with the current T-state.
void sound_ay_write(int reg, int val);
// Rebuilds the AY's volume steps from the current volume.
void sound_ay_setvol(void);

// Between the two halves of the synthesis (sound.cpp and sound_ay.cpp).
void sound_ay_start(void);
void sound_ay_reset(void);
// Adds the AY's output to every sample of the frame buffer and empties the
// write queue.
void sound_ay_frame(unsigned char *buf, int samples);
// The AY's part of the save state's sound section, at a frame's end (the
// write queue is empty then), and back with its values in range.
constexpr int SOUND_AY_STATE_BYTES = 64;
void sound_ay_state_encode(unsigned char *out);
void sound_ay_state_decode(const unsigned char *in);
