// The sound life cycle of a machine run, the TV speaker with anti-aliased
// edges and its decay towards silence, and the hand-over of each finished
// frame to the audio output.
#include "sound/sound.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/state_fields.h"
#include "base/front_end.h"
#include "machine/z80.h"
#include "machine/zxpand.h"
#include "sound/sdl_sound.h"
#include "sound/sound_ay.h"
#include "sound/sound_device.h"

int sound_muted;

namespace {

constexpr int SILENT_LEVEL = 128;
// Fade timer units in a second; a held level falls one step towards silence
// every FADE_STEP_UNITS / (volume / 4) units, so it dies out in about 1/150 s
// whatever the volume.
constexpr int FADE_TIMER_UNITS = 0x1000000;
constexpr unsigned FADE_STEP_UNITS = 111848;
constexpr int BUF16_SIZE = 8192;

unsigned char *sound_buf;  // the frame: sound_framesiz samples, left/right interleaved in stereo
int sound_fillpos;         // next sample the beeper has not written yet
int sound_oldpos;          // sample of the last edge in this frame, -1 at the frame's start
int sound_oldval;          // beeper level now (fades towards silence)
int sound_oldval_orig;     // level of the last edge
unsigned beeper_tick;
unsigned beeper_tick_incr;
int beeper_last_subpos;    // the part of the edge sample at the new level, 0 ... volume / 2
unsigned char buf16[BUF16_SIZE];

int channels(void) { return 1 + sound_stereo; }

void put_sample(int pos, int value) {
  unsigned char *p = sound_buf + pos * channels();
  p[0] = (unsigned char)value;
  if (sound_stereo) p[1] = (unsigned char)value;
}

// The beeper's level for one sample without an edge: it falls one step
// towards silence whenever the fade timer runs over. Below volume 4 the
// levels are silent already and nothing fades.
int fade_step(void) {
  int steps = sdl_sound.volume / 4;
  if (steps > 0) {
    unsigned step_units = FADE_STEP_UNITS / (unsigned)steps;
    beeper_tick += beeper_tick_incr;
    if (beeper_tick >= step_units) {
      beeper_tick -= step_units;
      if (sound_oldval > SILENT_LEVEL) sound_oldval--;
      else if (sound_oldval < SILENT_LEVEL) sound_oldval++;
    }
  }
  return sound_oldval;
}

void fade_until(int end) {
  if (end > sound_framesiz) end = sound_framesiz;
  for (; sound_fillpos < end; sound_fillpos++) put_sample(sound_fillpos, fade_step());
}

void beeper_start(void) {
  sound_oldval = sound_oldval_orig = SILENT_LEVEL;
  sound_oldpos = -1;
  sound_fillpos = 0;
  beeper_tick = 0;
  beeper_tick_incr = FADE_TIMER_UNITS / sound_freq;
}

void release_frame_buffer(void) {
  std::free(sound_buf);
  sound_buf = nullptr;
}

// The TV speaker's part of the save state: its level, the level of its
// last edge, the fade timer's phase and the edge sample's split.
constexpr state_field BEEPER_STATE_FIELDS[] = {
    {STATE_I32, &sound_oldval},
    {STATE_I32, &sound_oldval_orig},
    {STATE_U32, &beeper_tick},
    {STATE_I32, &beeper_last_subpos},
};
constexpr std::size_t BEEPER_STATE_COUNT = sizeof BEEPER_STATE_FIELDS / sizeof BEEPER_STATE_FIELDS[0];
static_assert(SOUND_AY_STATE_BYTES + state_fields_size(BEEPER_STATE_FIELDS) == SOUND_STATE_BYTES,
              "the sound section holds the AY's state and the speaker's");
constexpr int EDGE_SPLIT_MAX = 128;  // volume / 2 at the largest volume, either way

int clamp_level(int level) { return level < 0 ? 0 : level > 255 ? 255 : level; }

void sound_state_encode(unsigned char *out) {
  sound_ay_state_encode(out);
  state_fields_encode(BEEPER_STATE_FIELDS, BEEPER_STATE_COUNT, out + SOUND_AY_STATE_BYTES);
}

void sound_state_decode(const unsigned char *in) {
  sound_ay_state_decode(in);
  state_fields_decode(BEEPER_STATE_FIELDS, BEEPER_STATE_COUNT, in + SOUND_AY_STATE_BYTES);
  sound_oldval = clamp_level(sound_oldval);
  sound_oldval_orig = clamp_level(sound_oldval_orig);
  beeper_tick %= FADE_TIMER_UNITS;
  if (beeper_last_subpos < -EDGE_SPLIT_MAX || beeper_last_subpos > EDGE_SPLIT_MAX) beeper_last_subpos = 0;
  sound_fillpos = 0;
  sound_oldpos = -1;
}

// The save state reaches the sound through this record as soon as the
// synthesis is linked.
const bool state_section_set = [] {
  sound_state_section = {sound_state_encode, sound_state_decode};
  return true;
}();

}  // namespace

void sound_init(void) {
  if (sdl_sound_init(sound_freq, &sound_stereo, &sixteenbit)) return;  // the run goes on silently
  sound_start();
}

void sound_start(void) {
  if (!sound_stereo) sound_stereo_acb = 0;
  sound_enabled = 1;
  release_frame_buffer();
  sound_framesiz = sound_freq / (1000 / emulator.speed);
  int bytes = sound_framesiz * channels();
  if (!sixteenbit || bytes * 2 <= BUF16_SIZE) sound_buf = static_cast<unsigned char *>(std::malloc((size_t)bytes));
  if (!sound_buf) {
    sdl_sound_end();
    sound_enabled = 0;
    return;
  }
  beeper_start();
  if (sound_ay) sound_ay_start();
}

void sound_end(void) {
  if (!sound_enabled) return;
  release_frame_buffer();
  sdl_sound_end();
  sound_enabled = 0;
}

void sound_reset(void) {
  sound_freq = SOUND_FREQ_DEFAULT;
  sound_framesiz = 0;
  sound_enabled = 0;
  sixteenbit = 0;
  sound_fillpos = sound_oldpos = sound_oldval = sound_oldval_orig = 0;
  beeper_tick = beeper_tick_incr = 0;
  beeper_last_subpos = 0;
  sound_ay_reset();
}

void sound_beeper(int on) {
  if (!sound_enabled || !sound_vsync) return;
  int volume = sdl_sound.volume;
  int level = on ? SILENT_LEVEL + volume / 4 : SILENT_LEVEL - volume / 4;
  if (level == sound_oldval_orig) return;

  // The edge's sample, and the part of that sample before the edge on the
  // scale 0 ... s. In 64 bits: at the slow speeds the product outgrows 32.
  uint64_t s = (uint64_t)(volume / 2);
  uint64_t scaled = (uint64_t)sound_framesiz * tstates;
  uint64_t pos64 = scaled / (uint64_t)tsmax;
  int sub = (int)(s * scaled / (uint64_t)tsmax - s * pos64);
  int pos = pos64 < (uint64_t)sound_framesiz ? (int)pos64 : sound_framesiz;  // beyond: the next frame
  int half = (int)s;

  if (pos == sound_oldpos) {
    beeper_last_subpos += on ? half - sub : sub - half;  // a second edge in the same sample
  } else {
    beeper_last_subpos = on ? half - sub : sub;
  }

  fade_until(pos);
  if (pos < sound_framesiz) {
    int edge = beeper_last_subpos + SILENT_LEVEL - volume / 4;
    if (sound_oldval < SILENT_LEVEL) {
      put_sample(pos, edge > sound_oldval ? edge : sound_oldval);
    } else {
      put_sample(pos, edge < sound_oldval ? edge : sound_oldval);
    }
  }
  sound_fillpos = pos + 1;
  sound_oldpos = pos;
  sound_oldval = sound_oldval_orig = level;
}

void sound_frame(void) {
  if (!sound_buf) return;
  int bytes = sound_framesiz * channels();
  if (sound_vsync) {
    fade_until(sound_framesiz);
  } else {
    std::memset(sound_buf, SILENT_LEVEL, (size_t)bytes);
  }
  if (sound_ay) sound_ay_frame(sound_buf, sound_framesiz);

  if (sound_muted) {
    // Nothing queued.
  } else if (sixteenbit) {
    // Signed 16-bit little-endian samples whose high byte is the 8-bit one.
    for (int k = 0; k < bytes; k++) {
      buf16[2 * k] = 0x80;
      buf16[2 * k + 1] = (unsigned char)(sound_buf[k] - SILENT_LEVEL);
    }
    sdl_sound_frame(buf16, bytes * 2);
  } else {
    sdl_sound_frame(sound_buf, bytes);
  }

  sound_fillpos = 0;
  sound_oldpos = -1;
}
