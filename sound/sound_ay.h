// The AY chip of the two sound boards: its registers as the synthesis
// replays them, the writes queued with their T-states, and each frame's
// samples added to the mix.
#pragma once

constexpr int SOUND_AY_REGISTERS = 16;
constexpr int SOUND_AY_QUEUE_SIZE = 8000;

// Amplitudes of the AY's sixteen volume steps at the current volume.
extern unsigned char ay_tone_levels[SOUND_AY_REGISTERS];
// The AY's registers as last replayed by the synthesis.
extern unsigned char sound_ay_registers[SOUND_AY_REGISTERS];

// Queues a write of an AY register, stamped with the current T-state.
void sound_ay_write(int reg, int val);
// Rebuilds the AY's volume steps from the current volume.
void sound_ay_setvol(void);

// The synthesis's start and reset for a machine run.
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
