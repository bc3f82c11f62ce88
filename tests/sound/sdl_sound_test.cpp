// The ring between the synthesis and SDL's audio thread, the audio device's
// life cycle and the volume keys' step.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "base/notification.h"
#include "engine/rcfile.h"
#include "input/volume.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"
#include "sound_fixture.h"

namespace {

using vemix_test::drain_ring;
using vemix_test::SoundFixture;

using RingTest = SoundFixture;

// The values wrap modulo 256: with start 7, element 248 is 255 and element 249 is 0. A lost or
// swapped byte therefore shifts the pattern and shows in a comparison.
std::vector<unsigned char> counting_bytes(size_t n, int start = 0) {
  std::vector<unsigned char> bytes(n);
  for (size_t k = 0; k < n; k++) bytes[k] = (unsigned char)(start + (int)k);
  return bytes;
}

size_t count_of(const std::string &text, const std::string &line) {
  size_t n = 0;
  // The search resumes one character after each hit, and npos ends it, so an empty text gives 0.
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) n++;
  return n;
}

const std::string OVERFLOW_LINE = "sdl_sound_frame: Sound buffer overflow\n";

TEST_F(RingTest, BytesComeOutInOrderAcrossTheWrap) {
  // Park both positions near the end of the ring, then cross it.
  std::vector<unsigned char> filler(65000);
  sdl_sound_frame(filler.data(), (int)filler.size());
  drain_ring();
  std::vector<unsigned char> bytes = counting_bytes(2000, 7);
  // Two writes that follow each other must join without a gap, so the drained bytes are compared
  // with the whole 2000-byte pattern.
  sdl_sound_frame(bytes.data(), 1000);
  sdl_sound_frame(bytes.data() + 1000, 1000);
  EXPECT_EQ(sdl_sound_queued(), 2000);
  EXPECT_EQ(drain_ring(), bytes);
  EXPECT_EQ(sdl_sound_overflows(), 0u);
}

TEST_F(RingTest, OneByteTooManyDropsTheOldest) {
  // The ring holds one byte less than SDL_SOUND_RING_SIZE. Writing the full size therefore costs
  // exactly one byte, the first, and the rest comes out from bytes.begin() + 1.
  std::vector<unsigned char> bytes = counting_bytes(SDL_SOUND_RING_SIZE);
  testing::internal::CaptureStderr();
  sdl_sound_frame(bytes.data(), (int)bytes.size());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sdl_sound_queued(), SDL_SOUND_RING_SIZE - 1);
  EXPECT_EQ(sdl_sound_overflows(), 1u);
  EXPECT_EQ(err, OVERFLOW_LINE);
  EXPECT_EQ(drain_ring(), std::vector<unsigned char>(bytes.begin() + 1, bytes.end()));
}

TEST_F(RingTest, OnlyTheFirstTenOverflowsAreReported) {
  // This fills the ring to its capacity, so from here on each added byte pushes out one old byte
  // and counts as one overflow.
  std::vector<unsigned char> full = counting_bytes(SDL_SOUND_RING_SIZE - 1);
  sdl_sound_frame(full.data(), (int)full.size());
  // The same rule whether the overflows come byte by byte or together.
  std::vector<unsigned char> more = counting_bytes(15, 100);
  testing::internal::CaptureStderr();
  // Five single bytes and then ten together make 15 overflows. The first ten print a line, so the
  // limit is reached in the middle of the last call and its final five stay quiet.
  for (int k = 0; k < 5; k++) sdl_sound_frame(more.data() + k, 1);
  sdl_sound_frame(more.data() + 5, 10);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sdl_sound_overflows(), 15u);
  EXPECT_EQ(count_of(err, OVERFLOW_LINE), 10u);
  // The total length shows that nothing but the ten lines was printed.
  EXPECT_EQ(err.size(), 10 * OVERFLOW_LINE.size());
  std::vector<unsigned char> left = drain_ring();
  ASSERT_EQ(left.size(), (size_t)SDL_SOUND_RING_SIZE - 1);
  // The 15 oldest bytes, full[0] to full[14], made room for the 15 new ones at the end.
  EXPECT_EQ(left.front(), full[15]);
  EXPECT_EQ(std::vector<unsigned char>(left.end() - 15, left.end()), more);
}

TEST_F(RingTest, ADryRingPlaysSilenceForTheRestOfTheStream) {
  struct {
    const char *name;
    size_t held;  // bytes in the ring
    int asked;    // bytes the callback asks for
  } cases[] = {{"empty", 0, 1024}, {"short", 100, 1024}, {"exact", 1024, 1024}, {"more held", 3000, 1024}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    drain_ring();
    std::vector<unsigned char> held = counting_bytes(c.held, 1);
    if (c.held) sdl_sound_frame(held.data(), (int)held.size());
    std::vector<unsigned char> stream((size_t)c.asked, 0x55);  // stale bytes of an earlier stream
    // The counter runs on from case to case, so only its difference tells what this call added.
    unsigned long underruns = sdl_sound_underruns();
    // The callback is called directly on the test's own buffer, so no device or audio thread takes
    // part.
    sdl_sound_callback(nullptr, stream.data(), c.asked);
    // In the "short" case 100 bytes come from the ring, the other 924 must be 0x80, the middle of
    // unsigned 8-bit samples, and one underrun is counted. With "more held" nothing is padded and
    // 3000 - 1024 = 1976 bytes stay queued.
    size_t given = std::min(c.held, (size_t)c.asked);
    EXPECT_EQ(sdl_sound_underruns() - underruns, given < (size_t)c.asked ? 1u : 0u);
    EXPECT_EQ(std::vector<unsigned char>(stream.begin(), stream.begin() + (long)given),
              std::vector<unsigned char>(held.begin(), held.begin() + (long)given));
    EXPECT_EQ(std::vector<unsigned char>(stream.begin() + (long)given, stream.end()),
              std::vector<unsigned char>((size_t)c.asked - given, 0x80));
    EXPECT_EQ((size_t)sdl_sound_queued(), c.held - given);
  }
}

// SDL's dummy audio driver (the tests' environment) opens like a device.
TEST_F(RingTest, OpeningWritesBackWhatTheDeviceGaveAndClosingTwiceIsHarmless) {
  vemix_test::use_audio_driver("dummy");
  // These bytes are queued before any device opens, so the empty ring checked at the end shows
  // that opening discards them.
  std::vector<unsigned char> stale(100);
  sdl_sound_frame(stale.data(), (int)stale.size());
  for (int stereo : {0, 1}) {
    SCOPED_TRACE(stereo);
    // channels carries the stereo flag, 0 or 1, and not a count. sixteen starts at 7, which is
    // neither flag value, so the 0 found afterwards must have been written by sdl_sound_init.
    int channels = stereo, sixteen = 7;
    ASSERT_EQ(sdl_sound_init(SOUND_FREQ_DEFAULT, &channels, &sixteen), 0);
    EXPECT_EQ(sdl_sound.state, 1);
    EXPECT_EQ(channels, stereo);
    EXPECT_EQ(sixteen, 0);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    sdl_sound_end();
    EXPECT_EQ(sdl_sound.state, 0);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    sdl_sound_end();
    EXPECT_EQ(sdl_sound.state, 0);
  }
  EXPECT_EQ(sdl_sound_queued(), 0);  // a new device starts with an empty ring
}

// A nearly dry ring gets silence ahead of its bytes: whole sample frames of
// the open device, and nothing without a device.
TEST_F(RingTest, PaddingPutsSilenceInWholeSampleFramesAheadOfTheQueuedBytes) {
  vemix_test::use_audio_driver("dummy");
  std::vector<unsigned char> held = counting_bytes(100, 1);
  sdl_sound_frame(held.data(), (int)held.size());
  EXPECT_EQ(sdl_sound_pad_to(1000), 100) << "no device is open";
  for (int stereo : {0, 1}) {
    SCOPED_TRACE(stereo);
    int channels = stereo, sixteen = 0;
    ASSERT_EQ(sdl_sound_init(SOUND_FREQ_DEFAULT, &channels, &sixteen), 0);
    SDL_PauseAudio(1);  // the device's thread takes nothing meanwhile
    // In the first round the ring already held 100 bytes before the device opened. The 100
    // expected next, and not 200, relies on sdl_sound_init emptying it.
    sdl_sound_frame(held.data(), (int)held.size());
    EXPECT_EQ(sdl_sound_pad_to(50), 100) << "a fuller ring keeps every byte";
    // Reaching 1001 from 100 takes 901 bytes of silence. A mono frame is one byte, so all 901 fit;
    // a stereo frame is two, so 450 frames add 900 and the ring stops at 1000.
    EXPECT_EQ(sdl_sound_pad_to(1001), stereo ? 1000 : 1001);
    std::vector<unsigned char> out = drain_ring();
    ASSERT_EQ(out.size(), stereo ? 1000u : 1001u);
    EXPECT_EQ(std::vector<unsigned char>(out.end() - 100, out.end()), held);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.end() - 100), std::vector<unsigned char>(out.size() - 100, 0x80));
    // A target beyond the ring is cut to its capacity, rounded down to whole frames. The ring was
    // just drained, so all of this is silence, and it must not push anything out as an overflow.
    EXPECT_EQ(sdl_sound_pad_to(SDL_SOUND_RING_SIZE * 2), (SDL_SOUND_RING_SIZE - 1) / (stereo + 1) * (stereo + 1));
    EXPECT_EQ(sdl_sound_overflows(), 0u);
    sdl_sound_end();
    drain_ring();
  }
}

TEST_F(RingTest, ADeviceThatCannotOpenIsReported) {
  vemix_test::use_audio_driver("no-such-driver");
  int channels = 1, sixteen = 0;
  testing::internal::CaptureStderr();
  int result = sdl_sound_init(SOUND_FREQ_DEFAULT, &channels, &sixteen);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sdl_sound.state, 0);
  // rfind from position 0 can match only at the start, which makes this a prefix test. The reason
  // that follows the prefix is left open.
  EXPECT_EQ(err.rfind("sdl_sound_init: Couldn't open audio: ", 0), 0u) << err;
  // The machine's run goes on without sound.
  sound_globals_from_device(DEVICE_VSYNC, 0);
  // The text printed here is captured and dropped; what counts is that sound_init returns with
  // sound_enabled at 0.
  testing::internal::CaptureStderr();
  sound_init();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(sound_enabled, 0);
}

using VolumeKeyTest = SoundFixture;

TEST_F(VolumeKeyTest, EachPressStepsWithinTheRangeAndShowsTheVolume) {
  // A step is 2 and the result is held within 0 to 128: 1 down gives 0 and not -1, and 127 up
  // gives 128 and not 129.
  struct {
    int volume, direction, expected;
  } cases[] = {
      {30, -1, 28}, {30, 1, 32}, {0, -1, 0}, {128, 1, 128}, {1, -1, 0}, {127, 1, 128}, {2, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.volume) + (c.direction < 0 ? " down" : " up"));
    sdl_sound.volume = c.volume;
    // The flag and the notification are cleared first, so what is found below comes from this
    // step. Both are expected even at a limit, where the volume itself stays the same.
    rcfile.rewrite = 0;
    notification_show("", "", 0);
    sound_volume_step(c.direction);
    EXPECT_EQ(sdl_sound.volume, c.expected);
    EXPECT_EQ(rcfile.rewrite, 1);
    EXPECT_EQ(std::string(notification_current().title), "Sound");
    EXPECT_EQ(std::string(notification_current().text), "Volume:" + std::to_string(c.expected));
    EXPECT_EQ(notification_current().timeout, 750);
  }
}

TEST_F(VolumeKeyTest, TheAyLevelsFollowOnlyWhileABoardPlays) {
  struct {
    const char *name;
    int state, device;
    bool follows;
  } cases[] = {
      {"Quicksilva playing", 1, DEVICE_QUICKSILVA, true},
      {"ZON X-81 playing", 1, DEVICE_ZONX, true},
      {"TV speaker playing", 1, DEVICE_VSYNC, false},
      {"device closed", 0, DEVICE_ZONX, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The top AY level is 31 at volume 126 and 32 at 128. The table is computed at 126 first, so
    // after one step up it reads 32 only if the step recomputed it.
    sdl_sound.volume = 126;
    sound_ay_setvol();
    sdl_sound.state = c.state;
    sdl_sound.device = c.device;
    sound_volume_step(1);
    // The state was set by hand and no device was opened here, so it goes back to 0 before the
    // next case.
    sdl_sound.state = 0;
    EXPECT_EQ(ay_tone_levels[15], c.follows ? 32 : 31);
  }
}

}  // namespace
