// The TV speaker: its levels, edges placed within their sample, the decay
// towards silence, the frame's size and the 16-bit form of its samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/front_end.h"
#include "machine/z80.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound_fixture.h"

namespace {

using Beeper = vemix_test::SoundFixture;

// T-states at which sample 16 of a 640-sample frame begins (65000 T-states
// make 640 samples: 1625 T-states are 16 samples exactly).
constexpr unsigned SAMPLE_16 = 1625;

void edge(int on, unsigned at) {
  tstates = at;
  sound_beeper(on);
}

TEST_F(Beeper, LevelsFollowTheVolume) {
  struct {
    int volume, high, low;
  } cases[] = {{128, 160, 96}, {30, 135, 121}, {4, 129, 127}, {3, 128, 128}, {0, 128, 128}};
  for (const auto &c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume));
    start(DEVICE_VSYNC, 0, c.volume);
    edge(1, 0);
    std::vector<unsigned char> high = frame();
    edge(0, 0);
    std::vector<unsigned char> low = frame();
    ASSERT_EQ(high.size(), 640u);
    ASSERT_EQ(low.size(), 640u);
    // The sample after the edge holds the new level before it fades.
    EXPECT_EQ(high[1], c.high);
    EXPECT_EQ(low[1], c.low);
    // Below volume 4 nothing sounds and nothing fades (no division by zero).
    if (c.volume < 4) {
      EXPECT_EQ(high, std::vector<unsigned char>(640, 128));
    }
    sound_end();
    sound_reset();
  }
}

TEST_F(Beeper, AHeldLevelDiesAwayAndStaysSilent) {
  for (int volume : {128, 30}) {
    SCOPED_TRACE("volume " + std::to_string(volume));
    start(DEVICE_VSYNC, 0, volume);
    edge(1, 0);
    std::vector<unsigned char> f = frame();
    ASSERT_EQ(f.size(), 640u);
    for (size_t k = 2; k < f.size(); k++) ASSERT_LE(f[k], f[k - 1]) << "sample " << k;
    // About 1/150 s (213 samples) whatever the volume.
    EXPECT_GT(f[180], 128);
    EXPECT_EQ(f[240], 128);
    EXPECT_EQ(frame(), std::vector<unsigned char>(640, 128));
    sound_end();
    sound_reset();
  }
}

TEST_F(Beeper, TwoEdgesInOneSampleLeaveItBetweenTheLevels) {
  // Volume 128: low 96, high 160; an edge k T-states into sample 16 lies
  // 1024 k / 1625 of 64 steps into it.
  struct {
    const char *name;
    int first_on;     // the first edge raises the level (else lowers it)
    unsigned first, second;  // T-states into sample 16
    int sample;       // 96 + 64 x the part of the sample spent high
  } cases[] = {
      {"on at the start, off near the end", 1, 0, 100, 96 + 63},
      {"on a quarter in, off three quarters in", 1, 25, 76, 96 + 32},
      {"on late, off near the end", 1, 76, 100, 96 + 16},
      {"off a quarter in, on three quarters in", 0, 25, 76, 96 + 15 + 17},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(DEVICE_VSYNC);
    // The level before: the opposite of the first edge, set in sample 15.
    edge(!c.first_on, SAMPLE_16 - 60);
    edge(c.first_on, SAMPLE_16 + c.first);
    edge(!c.first_on, SAMPLE_16 + c.second);
    std::vector<unsigned char> f = frame();
    EXPECT_EQ(f[16], c.sample);
    EXPECT_EQ(f[17], c.first_on ? 96 : 160);  // the second edge's level
    sound_end();
    sound_reset();
  }
}

TEST_F(Beeper, AnEdgeBeyondTheFrameStartsTheNext) {
  start(DEVICE_VSYNC);
  edge(1, 0);
  edge(0, 65010);  // the last instruction of the frame ran past its end
  std::vector<unsigned char> first = frame();
  for (unsigned char sample : first) ASSERT_GE(sample, 128);  // no low sample in this frame
  std::vector<unsigned char> next = frame();
  EXPECT_LE(next[0], 97);
  EXPECT_GE(next[0], 96);
}

TEST_F(Beeper, TheFrameSizeFollowsTheSpeed) {
  struct {
    int speed, samples;
  } cases[] = {{10, 320}, {20, 640}, {30, 969}, {40, 1280}};
  for (const auto &c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    emulator.speed = c.speed;
    start(DEVICE_VSYNC);
    EXPECT_EQ(frame().size(), (size_t)c.samples);
    sound_end();
    start(DEVICE_ZONX, 1);
    EXPECT_EQ(frame().size(), 2 * (size_t)c.samples);
    sound_end();
    sound_reset();
  }
}

TEST_F(Beeper, SixteenBitSamplesCarryTheLevelInTheirHighByte) {
  start(DEVICE_VSYNC, 0, 128, -1, 1);
  edge(1, 0);
  std::vector<unsigned char> high = frame();
  ASSERT_EQ(high.size(), 1280u);
  EXPECT_EQ(high[2], 0x80);
  EXPECT_EQ(high[3], 160 - 128);
  edge(0, 0);
  std::vector<unsigned char> low = frame();
  EXPECT_EQ(low[3], (unsigned char)(96 - 128));
  std::vector<unsigned char> silent = frame();
  for (size_t k = 0; k < silent.size(); k += 2) {
    ASSERT_EQ(silent[k], 0x80);
    ASSERT_EQ(silent[k + 1], 0x00);
  }
}

TEST_F(Beeper, OnlyTheTvSpeakerDeviceHearsTheEdges) {
  struct {
    const char *name;
    int device;
  } cases[] = {{"Quicksilva", DEVICE_QUICKSILVA}, {"ZON X-81", DEVICE_ZONX}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start(c.device);
    edge(1, 0);
    EXPECT_EQ(frame(), std::vector<unsigned char>(640, 128));
    sound_end();
    sound_reset();
  }
  // Without a run nothing is recorded either.
  sound_globals_from_device(DEVICE_VSYNC, 0);
  edge(1, 0);
  EXPECT_EQ(sdl_sound_queued(), 0);
}

TEST_F(Beeper, TheDeviceSelectsTheSoundGlobals) {
  struct {
    int device, stereo;
    int sound, ay, ay_type, vsync, stereo_out;
  } cases[] = {
      {DEVICE_NONE, 1, 0, 0, 0, 0, 0},
      {DEVICE_QUICKSILVA, 0, 1, 1, 1, 0, 0},
      {DEVICE_QUICKSILVA, 1, 1, 1, 1, 0, 1},
      {DEVICE_ZONX, 1, 1, 1, 2, 0, 1},
      {DEVICE_ZONX, 0, 1, 1, 2, 0, 0},
      {DEVICE_VSYNC, 1, 1, 0, 0, 1, 0},
      {9, 1, 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("device " + std::to_string(c.device) + " stereo " + std::to_string(c.stereo));
    sound_globals_from_device(c.device, c.stereo);
    EXPECT_EQ(sound, c.sound);
    EXPECT_EQ(sound_ay, c.ay);
    EXPECT_EQ(sound_ay_type, c.ay_type);
    EXPECT_EQ(sound_vsync, c.vsync);
    EXPECT_EQ(sound_stereo, c.stereo_out);
    EXPECT_EQ(sound_stereo_acb, c.stereo_out);
  }
}

}  // namespace
