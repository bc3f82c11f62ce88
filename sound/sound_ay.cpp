// The AY-3-8910 of the Quicksilva and ZON X-81 sound boards. The processor
// only queues register writes, stamped with their T-state; once per frame
// the writes are replayed at the samples they fall on while the tone, noise
// and envelope generators run sample by sample in 16.16 fixed point against
// the AY clock.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/state_fields.h"
#include "machine/z80.h"
#include "machine/common.h"
#include "sound/sdl_sound.h"
#include "sound/sound_ay.h"

#include "sound/sound_device.h"

unsigned char ay_tone_levels[SOUND_AY_REGISTERS];
unsigned char sound_ay_registers[SOUND_AY_REGISTERS];

namespace {

constexpr double QUICKSILVA_CLOCK = 812500.0;
constexpr double ZONX_CLOCK = 1625000.0;
constexpr double STEP_RATIO = 1.4125375446;  // 3 dB between volume steps
constexpr int CHANNELS = 3;
constexpr int CHANNEL_A = 0, CHANNEL_B = 1, CHANNEL_C = 2;
// Tick units: AY clock ticks x 65536. A tone's half cycle is 8 ticks per
// unit of its period, the noise clock's cycle 16, an envelope step 256.
constexpr int TONE_HALF_SHIFT = 19;
constexpr int TONE_CYCLE_SHIFT = 20;
constexpr int NOISE_SHIFT = 20;
constexpr unsigned ENV_UNIT = 0x1000000;

enum ay_register_index {
  AY_NOISE_PERIOD = 6,
  AY_MIXER = 7,
  AY_AMPLITUDE_A = 8,
  AY_ENV_FINE = 11,
  AY_ENV_COARSE = 12,
  AY_ENV_SHAPE = 13,
};
constexpr int AMPLITUDE_USES_ENVELOPE = 0x10;
constexpr int SHAPE_CONTINUE = 0x08, SHAPE_ATTACK = 0x04, SHAPE_ALTERNATE = 0x02, SHAPE_HOLD = 0x01;

struct ay_change_t {
  uint32_t tstate;
  uint16_t sample_offset;
  unsigned char reg;
  unsigned char value;
};

ay_change_t ay_change[SOUND_AY_QUEUE_SIZE];
int ay_change_count;
unsigned ay_tick_incr;
unsigned ay_tone_tick[CHANNELS], ay_tone_period[CHANNELS];
unsigned ay_noise_tick, ay_noise_period;
unsigned ay_env_tick, ay_env_subcycles, ay_env_period;
int env_held, env_alternating;
// These three run on for the whole program.
int env_level;
int noise_toggle = 1;
unsigned rng = 1;

// The chip's state a save state keeps: the registers and the generators'
// counters and phases. The periods follow from the registers.
constexpr state_field AY_STATE_FIELDS[] = {
    {STATE_U8, &sound_ay_registers[0]},  {STATE_U8, &sound_ay_registers[1]},  {STATE_U8, &sound_ay_registers[2]},
    {STATE_U8, &sound_ay_registers[3]},  {STATE_U8, &sound_ay_registers[4]},  {STATE_U8, &sound_ay_registers[5]},
    {STATE_U8, &sound_ay_registers[6]},  {STATE_U8, &sound_ay_registers[7]},  {STATE_U8, &sound_ay_registers[8]},
    {STATE_U8, &sound_ay_registers[9]},  {STATE_U8, &sound_ay_registers[10]}, {STATE_U8, &sound_ay_registers[11]},
    {STATE_U8, &sound_ay_registers[12]}, {STATE_U8, &sound_ay_registers[13]}, {STATE_U8, &sound_ay_registers[14]},
    {STATE_U8, &sound_ay_registers[15]},
    {STATE_I32, &ay_reg},
    {STATE_U32, &ay_tone_tick[0]}, {STATE_U32, &ay_tone_tick[1]}, {STATE_U32, &ay_tone_tick[2]},
    {STATE_U32, &ay_noise_tick},   {STATE_U32, &ay_env_tick},     {STATE_U32, &ay_env_subcycles},
    {STATE_I32, &env_held},        {STATE_I32, &env_alternating}, {STATE_I32, &env_level},
    {STATE_I32, &noise_toggle},    {STATE_U32, &rng},
};
constexpr std::size_t AY_STATE_COUNT = sizeof AY_STATE_FIELDS / sizeof AY_STATE_FIELDS[0];
static_assert(state_fields_size(AY_STATE_FIELDS) == SOUND_AY_STATE_BYTES, "the AY's part of the sound state");

constexpr unsigned NOISE_LFSR_MASK = 0x1FFFF;

void clear_generators(void) {
  for (int ch = 0; ch < CHANNELS; ch++) ay_tone_tick[ch] = ay_tone_period[ch] = 0;
  ay_noise_tick = ay_noise_period = 0;
  ay_env_tick = ay_env_subcycles = ay_env_period = 0;
  env_held = env_alternating = 0;
}

void replay(const ay_change_t &change) {
  int reg = change.reg;
  sound_ay_registers[reg] = change.value;
  switch (reg) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      int ch = reg / 2;
      unsigned period = (sound_ay_registers[reg | 1] & 0x0F) * 256u + sound_ay_registers[reg & 0xFE];
      ay_tone_period[ch] = period << TONE_HALF_SHIFT;
      // A shorter period folds the running tick back into its cycle.
      unsigned cycle = period << TONE_CYCLE_SHIFT;
      if (period && ay_tone_tick[ch] >= cycle) ay_tone_tick[ch] %= cycle;
      break;
    }
    case AY_NOISE_PERIOD:
      ay_noise_period = (unsigned)(change.value & 0x1F) << NOISE_SHIFT;
      ay_noise_tick = 0;
      break;
    case AY_ENV_FINE:
    case AY_ENV_COARSE:
      ay_env_period = sound_ay_registers[AY_ENV_FINE] + 256u * sound_ay_registers[AY_ENV_COARSE];
      break;
    case AY_ENV_SHAPE:
      env_level = env_held = env_alternating = 0;
      ay_env_tick = ay_env_subcycles = 0;
      break;
    default:
      break;
  }
}

// The envelope's level for this sample; returns the step it stands on.
int envelope_level(void) {
  if (!ay_env_period || env_held) return 0;
  unsigned step = ay_env_tick * 15 / ay_env_period;
  int index = step > 15 ? 15 : (int)step;
  int shape = sound_ay_registers[AY_ENV_SHAPE];
  if (!(shape & SHAPE_ATTACK)) index = 15 - index;
  if (env_alternating) index = 15 - index;
  env_level = ay_tone_levels[index];
  return index;
}

void envelope_advance(int index) {
  if (!ay_env_period) return;
  ay_env_subcycles += ay_tick_incr;
  if (ay_env_subcycles >= ENV_UNIT) {
    ay_env_subcycles -= ENV_UNIT;
    ay_env_tick++;
  }
  if (ay_env_tick < ay_env_period) return;
  ay_env_tick -= ay_env_period;
  if (env_held) return;
  int shape = sound_ay_registers[AY_ENV_SHAPE];
  if ((shape & (SHAPE_CONTINUE | SHAPE_HOLD)) == SHAPE_CONTINUE) {
    if (shape & SHAPE_ALTERNATE) env_alternating = !env_alternating;  // the shape repeats
  } else if (!(shape & SHAPE_ALTERNATE) && (shape & (SHAPE_CONTINUE | SHAPE_ATTACK)) != SHAPE_ATTACK) {
    env_held = 1;  // holds where it stands
  } else {
    env_level = ay_tone_levels[15 - index];
    env_held = 1;
  }
}

// One channel's contribution to a sample byte, with the edges inside the
// sample anti-aliased. Returns the new byte.
inline unsigned char channel_sample(int ch, unsigned level, int mixer, unsigned char sample) {
  int tone_off = mixer & (1 << ch);
  int noise_off = mixer & (8 << ch);
  if (tone_off && noise_off) return sample;  // the channel is cut off; its tone counter stands

  unsigned half = ay_tone_period[ch];
  unsigned tick = ay_tone_tick[ch];
  int silent = (!noise_off && !noise_toggle) || level == 0;
  int s = sample;
  if (silent) {
    tick += ay_tick_incr;
  } else if (tick < half) {
    s -= (int)level;
    tick += ay_tick_incr;
    if (tick >= half) s += (int)(2 * level * (tick - half) / ay_tick_incr);
  } else {
    s += (int)level;
    tick += ay_tick_incr;
  }
  if (tick >= 2 * half) {
    tick -= 2 * half;
    // A cycle shorter than a sample cannot be heard; keep the tick within it.
    if (half && tick >= 2 * half) tick %= 2 * half;
    if (!silent && tick < half) s -= (int)(2 * level * tick / ay_tick_incr);
  }
  ay_tone_tick[ch] = tick;
  return (unsigned char)s;
}

void noise_advance(void) {
  ay_noise_tick += ay_tick_incr;
  if (ay_noise_tick < ay_noise_period) return;
  ay_noise_tick -= ay_noise_period;
  if (ay_noise_period && ay_noise_tick >= ay_noise_period) ay_noise_tick %= ay_noise_period;
  if ((rng & 1) ^ ((rng >> 1) & 1)) noise_toggle = !noise_toggle;
  rng = (rng | (((rng & 1) ^ ((rng >> 2) & 1)) << 17)) >> 1;
}

}  // namespace

void sound_ay_state_encode(unsigned char *out) { state_fields_encode(AY_STATE_FIELDS, AY_STATE_COUNT, out); }

void sound_ay_state_decode(const unsigned char *in) {
  state_fields_decode(AY_STATE_FIELDS, AY_STATE_COUNT, in);
  ay_reg &= 0x0F;
  for (int ch = 0; ch < CHANNELS; ch++) {
    const unsigned period = (sound_ay_registers[2 * ch + 1] & 0x0F) * 256u + sound_ay_registers[2 * ch];
    ay_tone_period[ch] = period << TONE_HALF_SHIFT;
    if (period) ay_tone_tick[ch] %= period << TONE_CYCLE_SHIFT;
  }
  ay_noise_period = (unsigned)(sound_ay_registers[AY_NOISE_PERIOD] & 0x1F) << NOISE_SHIFT;
  if (ay_noise_period) ay_noise_tick %= ay_noise_period;
  ay_env_period = sound_ay_registers[AY_ENV_FINE] + 256u * sound_ay_registers[AY_ENV_COARSE];
  ay_env_tick = ay_env_period ? ay_env_tick % ay_env_period : 0;
  ay_env_subcycles %= ENV_UNIT;
  env_held = env_held != 0;
  env_alternating = env_alternating != 0;
  noise_toggle = noise_toggle != 0;
  env_level = env_level < 0 ? 0 : env_level > 255 ? 255 : env_level;
  rng &= NOISE_LFSR_MASK;
  if (!rng) rng = 1;
  ay_change_count = 0;
}

void sound_ay_setvol(void) {
  double v = sdl_sound.volume / 4;
  for (int step = 15; step > 1; step--) {
    ay_tone_levels[step] = (unsigned char)(v + 0.5);
    v /= STEP_RATIO;
  }
  ay_tone_levels[1] = (unsigned char)(v + 0.5);
  ay_tone_levels[0] = 0;
}

void sound_ay_start(void) {
  sound_ay_setvol();
  clear_generators();
  ay_change_count = 0;
  switch (sound_ay_type) {
    case SOUND_AY_QUICKSILVA:
      ay_tick_incr = (unsigned)(65536.0 * QUICKSILVA_CLOCK / sound_freq);
      break;
    case SOUND_AY_ZONX:
      ay_tick_incr = (unsigned)(65536.0 * ZONX_CLOCK / sound_freq);
      break;
    default:
      std::fprintf(stderr, "AY type not specified - can't happen!\n");
      sound_ay = 0;
      break;
  }
}

void sound_ay_reset(void) {
  std::memset(ay_tone_levels, 0, sizeof ay_tone_levels);
  std::memset(sound_ay_registers, 0, sizeof sound_ay_registers);
  ay_change_count = 0;
  ay_tick_incr = 0;
  clear_generators();
}

void sound_ay_write(int reg, int val) {
  if (!sound_enabled || !sound_ay || reg < 0 || reg >= SOUND_AY_REGISTERS) return;
  if (ay_change_count >= SOUND_AY_QUEUE_SIZE) return;  // the write is lost
  ay_change_t &change = ay_change[ay_change_count++];
  change.tstate = tstates;
  change.sample_offset = 0;
  change.reg = (unsigned char)reg;
  change.value = (unsigned char)val;
}

void sound_ay_frame(unsigned char *buf, int samples) {
  // Each write falls on the sample its T-state lies in; a write stamped
  // beyond the frame is replayed at its last sample.
  for (int k = 0; k < ay_change_count; k++) {
    uint64_t offset = (uint64_t)samples * ay_change[k].tstate / (uint64_t)tsmax;
    ay_change[k].sample_offset = (uint16_t)(offset < (uint64_t)samples ? offset : (uint64_t)samples);
  }

  int stride = 1 + sound_stereo;
  int acb = sound_stereo && sound_stereo_acb;
  int b_index = acb ? 1 : 0;
  int next = 0;
  for (int j = 0; j < samples; j++) {
    int last = j == samples - 1;
    while (next < ay_change_count && (last || ay_change[next].sample_offset <= j)) replay(ay_change[next++]);

    unsigned level[CHANNELS];
    for (int ch = 0; ch < CHANNELS; ch++) level[ch] = ay_tone_levels[sound_ay_registers[AY_AMPLITUDE_A + ch] & 0x0F];
    int index = envelope_level();
    for (int ch = 0; ch < CHANNELS; ch++)
      if (sound_ay_registers[AY_AMPLITUDE_A + ch] & AMPLITUDE_USES_ENVELOPE) level[ch] = (unsigned)env_level;
    envelope_advance(index);

    // C in the left (or only) byte and, in ACB stereo, the right one too; A
    // on the left; B on the right in ACB stereo, else on the left.
    unsigned char *out = buf + j * stride;
    int mixer = sound_ay_registers[AY_MIXER];
    out[0] = channel_sample(CHANNEL_C, level[CHANNEL_C], mixer, out[0]);
    if (acb) out[1] = out[0];
    out[0] = channel_sample(CHANNEL_A, level[CHANNEL_A], mixer, out[0]);
    out[b_index] = channel_sample(CHANNEL_B, level[CHANNEL_B], mixer, out[b_index]);
    if (sound_stereo && !acb) out[1] = out[0];

    noise_advance();
  }
  ay_change_count = 0;
}
