// What reaches the audio device, measured: machine programs make the sound,
// SDL's disk audio driver writes the samples the audio callback supplies to
// a file, and the file is read back. A stand-in ROM made of a test program
// needs no real ROM image; the tune runs as a ZX81 BASIC program with the
// real ROM.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/roms.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "machine/common.h"
#include "signal.h"
#include "sound/sdl_sound.h"
#include "base/front_end.h"
#include "sound/sound_device.h"
#include "sound_fixture.h"
#include "support/roms.h"
#include "tests/engine/engine_fixture.h"

namespace {

using vemix_test::DiskAudio;
using vemix_test::frequency;
using vemix_test::within_percent;

constexpr double QUICKSILVA_CLOCK = 812500;
constexpr double ZONX_CLOCK = 1625000;
constexpr double TSTATES_PER_SECOND = 3250000;
// beeper_loop.inc: one cycle of its square wave in T-states.
constexpr double BEEPER_CYCLE_TSTATES = 3249;
// ay_writes_rom.asm: where its table of (register, value) pairs lies, and
// the register number that ends it.
constexpr int AY_WRITES_TABLE = 0x0100;
constexpr int AY_WRITES_END = 0xFF;
constexpr int AY_WRITES_ROOM = 128;
// Samples skipped at the start of a recording: the first frame, in which
// the program sets the chip up.
constexpr size_t SETTLE_SAMPLES = 640;

class SoundOutput : public vemix_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    saved_rom_ = zx81rom;
    ASSERT_TRUE(scratch_.ok());
  }
  void TearDown() override {
    zx81rom = saved_rom_;
    headless_disable();
    SoundFixture::TearDown();
  }

  // The named program image (assembled at build time) as the ZX81's ROM.
  void stand_in_rom(const std::vector<unsigned char> &image) {
    std::memset(zx81rom.data, 0, sizeof zx81rom.data);
    std::memcpy(zx81rom.data, image.data(), std::min(image.size(), sizeof zx81rom.data));
    zx81rom.state = 1;
  }

  // Records frames of the machine with the given sound device.
  std::vector<unsigned char> record(int device, int stereo, int frames) {
    sdl_sound.volume = SOUND_VOLUME_MAX;
    sound_globals_from_device(device, stereo);
    DiskAudio audio(scratch_.path());
    EXPECT_EQ(audio.run(frames), 0);
    return audio.samples(1 + stereo);
  }

  vemix_test::ScratchDir scratch_;
  zx81rom_t saved_rom_;
};

TEST_F(SoundOutput, AnAyToneSoundsAtTheBoardsClockOverSixteenTimesItsPeriod) {
  VEMIX_REQUIRE_SOUND_PROGRAM("ay_writes_rom.bin");
  std::vector<unsigned char> rom = vemix_test::read_bytes(vemix_test::sound_program("ay_writes_rom.bin"));
  struct {
    const char *name;
    int device, stereo;
    int channel;  // 0 A, 1 B, 2 C
    int period;
    double clock;
    bool left, right;  // where the tone is heard (right: stereo only)
  } cases[] = {
      {"Quicksilva, A, period 100", DEVICE_QUICKSILVA, 0, 0, 100, QUICKSILVA_CLOCK, true, false},
      {"Quicksilva, C, period 1234", DEVICE_QUICKSILVA, 0, 2, 1234, QUICKSILVA_CLOCK, true, false},
      {"ZON X-81, B, period 100", DEVICE_ZONX, 0, 1, 100, ZONX_CLOCK, true, false},
      {"ZON X-81, A, period 30", DEVICE_ZONX, 0, 0, 30, ZONX_CLOCK, true, false},
      {"Quicksilva ACB stereo, A on the left", DEVICE_QUICKSILVA, 1, 0, 150, QUICKSILVA_CLOCK, true, false},
      {"Quicksilva ACB stereo, B on the right", DEVICE_QUICKSILVA, 1, 1, 150, QUICKSILVA_CLOCK, false, true},
      {"ZON X-81 ACB stereo, C in both", DEVICE_ZONX, 1, 2, 150, ZONX_CLOCK, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> image = rom;
    int writes[][2] = {{2 * c.channel, c.period & 0xFF},
                       {2 * c.channel + 1, c.period >> 8},
                       {7, 0x3F & ~(1 << c.channel)},  // this channel's tone alone
                       {8 + c.channel, 15}};
    int at = AY_WRITES_TABLE;
    for (auto &w : writes) {
      image[(size_t)at++] = (unsigned char)w[0];
      image[(size_t)at++] = (unsigned char)w[1];
    }
    image[(size_t)at] = AY_WRITES_END;
    ASSERT_LT(at, AY_WRITES_TABLE + AY_WRITES_ROOM);
    stand_in_rom(image);

    std::vector<unsigned char> bytes = record(c.device, c.stereo, 40);
    int channels = 1 + c.stereo;
    ASSERT_GT(bytes.size(), (size_t)(channels * 30 * 640));
    double expected = c.clock / (16.0 * c.period);
    for (int side = 0; side < channels; side++) {
      SCOPED_TRACE(side ? "right" : "left");
      std::vector<int> wave = vemix_test::channel_of(bytes, channels, side);
      double hz = frequency(wave, SETTLE_SAMPLES, wave.size());
      if (side ? c.right : c.left) {
        EXPECT_TRUE(within_percent(hz, expected, 1)) << hz << " Hz, expected " << expected;
      } else {
        EXPECT_EQ(hz, 0) << "a tone on the silent side";
      }
    }
  }
}

TEST_F(SoundOutput, TheTvSpeakerFollowsTheVsyncSquareWave) {
  VEMIX_REQUIRE_SOUND_PROGRAM("beeper_rom.bin");
  stand_in_rom(vemix_test::read_bytes(vemix_test::sound_program("beeper_rom.bin")));
  for (int volume : {128, 30}) {
    SCOPED_TRACE("volume " + std::to_string(volume));
    sound_globals_from_device(DEVICE_VSYNC, 1);  // the TV speaker is mono whatever the flag
    DiskAudio audio(scratch_.path());
    sdl_sound.volume = volume;
    ASSERT_EQ(audio.run(50), 0);
    std::vector<unsigned char> bytes = audio.samples(1);
    ASSERT_GT(bytes.size(), 49u * 640);
    std::vector<int> wave(bytes.begin(), bytes.end());
    double expected = TSTATES_PER_SECOND / BEEPER_CYCLE_TSTATES;
    double hz = frequency(wave, SETTLE_SAMPLES, wave.size());
    EXPECT_TRUE(within_percent(hz, expected, 1)) << hz << " Hz, expected " << expected;
    // A square wave between the two levels, which fade little in half a
    // cycle (an edge's sample, on a scale of volume / 2, may pass a level by
    // one step).
    auto [lo, hi] = std::minmax_element(wave.begin(), wave.end());
    EXPECT_NEAR(*hi, 128 + volume / 4, 1);
    EXPECT_NEAR(*lo, 128 - volume / 4, 1);
  }
}

// The tune of tune.p, loaded as from the command line, on each board, and
// the same tune sent by a music player's OUTD loop on the ZON X-81's
// partly decoded ports (outd_tune.p).
TEST_F(SoundOutput, AZx81ProgramPlaysItsTuneOnEachBoard) {
  VEMIX_REQUIRE_SOUND_PROGRAM("tune.p");
  VEMIX_REQUIRE_SOUND_PROGRAM("outd_tune.p");
  VEMIX_INSTALL_ZX81_ROM();
  const int periods[] = {97, 77, 65};  // notes.inc
  struct {
    const char *name;
    const char *program;
    int device;
    double clock;
  } boards[] = {{"Quicksilva", "tune.p", DEVICE_QUICKSILVA, QUICKSILVA_CLOCK},
                {"ZON X-81", "tune.p", DEVICE_ZONX, ZONX_CLOCK},
                {"ZON X-81, OUTD on 0xDF and 0x1F", "outd_tune.p", DEVICE_ZONX, ZONX_CLOCK}};
  for (const auto &board : boards) {
    SCOPED_TRACE(board.name);
    ASSERT_EQ(com_line_set_filename(vemix_test::sound_program(board.program).c_str()), 0);
    load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
    emulator.autoload = 1;
    std::vector<unsigned char> bytes = record(board.device, 0, 100);
    std::vector<vemix_test::note_t> notes = vemix_test::notes_of(std::vector<int>(bytes.begin(), bytes.end()), 640);
    // Each note sounds for half a second, 25 frames; the frames in which a
    // note changes measure neither note.
    std::vector<double> heard;
    for (const vemix_test::note_t &note : notes)
      if (note.hz > 0 && note.windows >= 20) heard.push_back(note.hz);
    ASSERT_EQ(heard.size(), 3u) << "notes heard: " << ::testing::PrintToString(heard);
    for (size_t k = 0; k < 3; k++) {
      double expected = board.clock / (16.0 * periods[k]);
      EXPECT_TRUE(within_percent(heard[k], expected, 1)) << "note " << k << ": " << heard[k] << " Hz, expected " << expected;
    }
    // Then the program silences the board: the recording, from the first
    // note on, ends with the last (100 frames were run).
    EXPECT_LT(bytes.size(), 80u * 640);
    EXPECT_EQ(mem_peek(0x7FFF), 0x3E);  // the top of RAM the Quicksilva board shadows is put back
  }
}

}  // namespace
