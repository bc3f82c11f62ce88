// The AY chip: its volume steps, the mixer, the envelope shapes, the timing
// and limits of the write queue, and where each channel is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "machine/z80.h"
#include "signal.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"
#include "sound_fixture.h"

namespace {

using AyChip = vemix_test::SoundFixture;

enum { R_FINE_A = 0, R_COARSE_A = 1, R_NOISE = 6, R_MIXER = 7, R_AMP_A = 8, R_AMP_B = 9, R_AMP_C = 10 };
enum { R_ENV_FINE = 11, R_ENV_COARSE = 12, R_ENV_SHAPE = 13 };
constexpr int ENVELOPE = 0x10;  // an amplitude that follows the envelope

std::vector<unsigned char> levels(void) { return std::vector<unsigned char>(ay_tone_levels, ay_tone_levels + 16); }

TEST_F(AyChip, VolumeStepsFallByThreeDecibels) {
  struct {
    int volume;
    std::vector<unsigned char> steps;
  } cases[] = {
      {128, {0, 0, 0, 1, 1, 1, 1, 2, 3, 4, 6, 8, 11, 16, 23, 32}},
      {30, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 4, 5, 7}},
      {2, std::vector<unsigned char>(16, 0)},
      {0, std::vector<unsigned char>(16, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume));
    start(DEVICE_QUICKSILVA, 0, c.volume);
    EXPECT_EQ(levels(), c.steps);
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, TheMixerGatesTonesAndNoise) {
  // Full amplitude on all three channels (32 each at volume 128).
  struct {
    const char *name;
    int mixer, period;
    std::set<int> values;  // every sample is one of these
    bool varies;
  } cases[] = {
      {"everything cut off", 0x3F, 50, {128}, false},
      {"three tones", 0x38, 50, {}, true},
      {"noise only, periods 0: +L while the noise bit is 1", 0x07, 0, {128, 128 + 3 * 32}, true},
      {"tones at period 0: a constant +L", 0x38, 0, {128 + 3 * 32}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(DEVICE_QUICKSILVA);
    for (int reg = 0; reg < 6; reg += 2) ay(reg, c.period);
    ay(R_MIXER, c.mixer);
    for (int reg : {R_AMP_A, R_AMP_B, R_AMP_C}) ay(reg, 15);
    frame();  // the writes land at sample 0; the next frame runs on them
    std::vector<unsigned char> f = frame();
    for (unsigned char sample : f) {
      if (!c.values.empty()) {
        ASSERT_TRUE(c.values.count(sample)) << int(sample);
      }
    }
    std::set<int> seen(f.begin(), f.end());
    EXPECT_EQ(seen.size() > 1, c.varies);
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, EnvelopeShapesEndAsTheyShould) {
  // Channel A at tone period 0 gives +L: the samples show the envelope's
  // level. Envelope period 16: one ramp takes about 161 samples.
  const int step1 = 0, step14 = 23;  // the levels of steps 1 and 14 at volume 128
  struct {
    int shape;
    int first_ramp;  // +1 rising, -1 falling
    int held;        // the level it ends holding, or -1 when it goes on
  } cases[] = {
      {0x00, -1, step1}, {0x01, -1, step1}, {0x02, -1, step14}, {0x03, -1, step14},
      {0x04, +1, step1}, {0x05, +1, step1}, {0x06, +1, step1},  {0x07, +1, step1},
      {0x08, -1, -1},    {0x09, -1, step1}, {0x0A, -1, -1},     {0x0B, -1, step14},
      {0x0C, +1, -1},    {0x0D, +1, step14}, {0x0E, +1, -1},    {0x0F, +1, step1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("shape " + std::to_string(c.shape));
    start(DEVICE_QUICKSILVA);
    ay(R_MIXER, 0x3E);
    ay(R_AMP_A, ENVELOPE);
    ay(R_ENV_FINE, 16);
    ay(R_ENV_SHAPE, c.shape);
    std::vector<unsigned char> first = frame();
    // The first ramp from step 0 (or 15) goes one way only.
    for (int k = 2; k < 150; k++) {
      int change = first[k] - first[k - 1];
      ASSERT_TRUE(c.first_ramp > 0 ? change >= 0 : change <= 0) << "sample " << k;
    }
    EXPECT_NE(first[2], first[150]);
    std::vector<unsigned char> later = frame();
    auto [lo, hi] = std::minmax_element(later.begin(), later.end());
    if (c.held >= 0) {
      EXPECT_EQ(*lo, 128 + c.held);
      EXPECT_EQ(*hi, 128 + c.held);
    } else {
      EXPECT_EQ(*lo, 128);
      EXPECT_GE(*hi, 128 + step14);
    }
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, AShapeWriteRestartsTheEnvelope) {
  start(DEVICE_QUICKSILVA);
  ay(R_MIXER, 0x3E);
  ay(R_AMP_A, ENVELOPE);
  ay(R_ENV_FINE, 64);  // a ramp of about 645 samples
  ay(R_ENV_SHAPE, 0x0D);
  std::vector<unsigned char> f = frame();
  ASSERT_GE(f[600], 128 + 16);
  ay(R_ENV_SHAPE, 0x0D, 32500);  // half way through the next frame
  f = frame();
  EXPECT_GT(f[319], 128 + 16);
  EXPECT_LE(f[321], 128 + 1);  // back at the start of the rise
}

TEST_F(AyChip, WritesFallOnTheSampleOfTheirTState) {
  struct {
    const char *name;
    unsigned at;
    int first_loud;  // first sample that hears the write
  } cases[] = {
      {"at the start", 0, 0},
      {"half way", 32500, 320},
      {"in the last sample", 64950, 639},
      {"stamped beyond the frame", 65010, 639},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(DEVICE_ZONX);
    ay(R_MIXER, 0x3E);
    frame();
    ay(R_AMP_A, 15, c.at);
    std::vector<unsigned char> f = frame();
    auto loud = std::find(f.begin(), f.end(), 128 + 32);
    EXPECT_EQ(loud - f.begin(), c.first_loud);
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, TheQueueTakesEightThousandWritesAFrame) {
  struct {
    int before;  // writes of amplitude 0 before the one of amplitude 15
    bool heard;
  } cases[] = {{7999, true}, {8000, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " writes before");
    start(DEVICE_QUICKSILVA);
    ay(R_MIXER, 0x3E);
    frame();
    for (int k = 0; k < c.before; k++) ay(R_AMP_A, 0);
    ay(R_AMP_A, 15);
    ay(16, 15);  // no such register
    ay(-1, 15);
    EXPECT_EQ(frame().back(), c.heard ? 128 + 32 : 128);
    // The queue is empty again in the next frame.
    ay(R_AMP_A, 15);
    EXPECT_EQ(frame().back(), 128 + 32);
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, StereoPutsALeftCInTheMiddleAndBRight) {
  // Each channel at tone period 0 adds a constant +32 where it is heard.
  struct {
    const char *name;
    int stereo, device_stereo;
    std::vector<int> amplitudes;  // A, B, C
    int left, right;              // right -1: mono
  } cases[] = {
      {"ACB: A", 1, 1, {15, 0, 0}, 160, 128},
      {"ACB: B", 1, 1, {0, 15, 0}, 128, 160},
      {"ACB: C", 1, 1, {0, 0, 15}, 160, 160},
      {"ACB: all three", 1, 1, {15, 15, 15}, 192, 192},
      {"ACB: A and B", 1, 1, {15, 15, 0}, 160, 160},
      {"mono: A", 0, 0, {15, 0, 0}, 160, -1},
      {"mono: B", 0, 0, {0, 15, 0}, 160, -1},
      {"mono: all three summed", 0, 0, {15, 15, 15}, 224, -1},
      {"stereo asked, device mono: summed", 1, 0, {15, 15, 15}, 224, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(DEVICE_QUICKSILVA, c.stereo, SOUND_VOLUME_MAX, c.device_stereo);
    ay(R_MIXER, 0x38);
    for (int ch = 0; ch < 3; ch++) ay(R_AMP_A + ch, c.amplitudes[(size_t)ch]);
    frame();
    std::vector<unsigned char> f = frame();
    int channels = c.right < 0 ? 1 : 2;
    ASSERT_EQ(f.size(), 640u * (size_t)channels);
    std::vector<int> left = vemix_test::channel_of(f, channels, 0);
    EXPECT_EQ(std::set<int>(left.begin(), left.end()), std::set<int>{c.left});
    if (channels == 2) {
      std::vector<int> right = vemix_test::channel_of(f, channels, 1);
      EXPECT_EQ(std::set<int>(right.begin(), right.end()), std::set<int>{c.right});
    }
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, AToneSoundsAtTheBoardsClockOverSixteenPeriods) {
  // Many frames straight from the synthesis; the disk-driver tests measure
  // the same through SDL.
  struct {
    const char *name;
    int device, period;
    double clock;
  } cases[] = {
      {"Quicksilva 100", DEVICE_QUICKSILVA, 100, 812500},
      {"Quicksilva 1000", DEVICE_QUICKSILVA, 1000, 812500},
      {"ZON X-81 100", DEVICE_ZONX, 100, 1625000},
      {"ZON X-81 20", DEVICE_ZONX, 20, 1625000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(c.device);
    ay(R_FINE_A, c.period & 0xFF);
    ay(R_COARSE_A, c.period >> 8);
    ay(R_MIXER, 0x3E);
    ay(R_AMP_A, 15);
    std::vector<int> wave;
    for (int k = 0; k < 25; k++) {
      std::vector<unsigned char> f = frame();
      wave.insert(wave.end(), f.begin(), f.end());
    }
    double expected = c.clock / (16.0 * c.period);
    EXPECT_TRUE(vemix_test::within_percent(vemix_test::frequency(wave), expected, 1))
        << vemix_test::frequency(wave) << " Hz for " << expected;
    sound_end();
    sound_reset();
  }
}

TEST_F(AyChip, AnUnknownBoardSwitchesTheChipOff) {
  sound_globals_from_device(DEVICE_QUICKSILVA, 0);
  sound_ay_type = 3;
  testing::internal::CaptureStderr();
  sixteenbit = 0;
  sound_start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "AY type not specified - can't happen!\n");
  EXPECT_EQ(sound_ay, 0);
  ay(R_AMP_A, 15);
  EXPECT_EQ(frame(), std::vector<unsigned char>(640, 128));
}

}  // namespace
