// The ZX81 ROM's own LOAD, with the ROM unpatched (no trap), reads a tape
// from the EAR input: the pulse train of a written recording or image, as
// the decoder plays it, fed to the keyboard port's bit 7 at the T-states
// it gives. What lands in memory is the program, so the written timing is
// what a ZX81 reads, not only what this decoder reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/roms.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/tape.h"
#include "input/typing.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "tests/files/loadsave_fixture.h"
#include "tests/files/tape_fixture.h"
#include "tests/support/roms.h"
#include "ui/traps.h"

namespace {

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";
constexpr int KEY_START = 200;  // frames before the ROM reads the keyboard
constexpr int SETTLE_FRAMES = 100;  // frames after the tape for a LOAD that went wrong

// The tape playing at the EAR input, timed by the machine's clock from the
// moment it was started.
struct ear_player {
  std::vector<vemix_test::run_list::entry> runs;
  bool playing = false;
  std::uint64_t start = 0;
  std::size_t index = 0;
  std::uint64_t run_end = 0;  // when runs[index] ends, from start
};
ear_player player;

std::uint64_t machine_clock() { return static_cast<std::uint64_t>(frames) * tsmax + tstates; }

int player_level(void) {
  if (!player.playing) return 0;
  const std::uint64_t now = machine_clock() - player.start;
  while (player.index < player.runs.size() && now >= player.run_end) {
    if (++player.index < player.runs.size()) player.run_end += player.runs[player.index].t_states;
  }
  return player.index < player.runs.size() && player.runs[player.index].level;
}

struct typing_then_tape {
  typing_t typing;
  long tape_frame;
};

// Types LOAD "" and starts the tape once NEWLINE is released.
void type_then_play(void *ctx) {
  typing_then_tape *t = static_cast<typing_then_tape *>(ctx);
  typing_per_frame(&t->typing);
  if (!player.playing && t->typing.frame >= t->tape_frame) {
    player.playing = true;
    player.start = machine_clock();
  }
}

// LOAD ends, as the ROM patch does after its trap, by going on at 0x0207.
constexpr int LOAD_DONE = 0x0207;
int loaded(void) { return player.playing && pc == LOAD_DONE; }

int traps_called = 0;
int no_trap(int, int) {
  traps_called++;
  return 1;
}

class RomTapeLoad : public vemix_test::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    saved_rom_ = zx81rom;
    VEMIX_INSTALL_ZX81_ROM();
    set_model(0, 16);
  }
  void TearDown() override {
    headless_disable();
    headless.watch = nullptr;
    machine_host.ear = nullptr;
    machine_host.load = trap_load;
    machine_host.save = trap_save;
    player = ear_player();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    zx81rom = saved_rom_;
    LoadSaveFixture::TearDown();
  }

  // Boots the machine with the ROM as it is, types LOAD "" and plays the
  // runs; returns when LOAD is done, or the tape has ended and the ROM had
  // time to finish.
  void rom_load(const std::vector<vemix_test::run_list::entry> &runs) {
    player = ear_player();
    player.runs = runs;
    player.run_end = runs.empty() ? 0 : runs[0].t_states;
    std::uint64_t length = 0;
    for (const auto &run : runs) length += run.t_states;
    machine_host.ear = player_level;
    machine_host.load = no_trap;
    machine_host.save = no_trap;
    traps_called = 0;

    headless_run_frames(0);
    std::memcpy(mem, zx81rom.data, sizeof zx81rom.data);  // the patches undone
    headless_continue_frames(KEY_START);
    typing_then_tape t;
    std::string bad;
    ASSERT_EQ(typing_parse("J SHIFT+P SHIFT+P NEWLINE", &t.typing, &bad), 0) << bad;
    t.tape_frame = typing_end_frame(t.typing);
    const long tape_frames = static_cast<long>(length / tsmax) + 1;
    headless.watch = loaded;
    headless_continue_frames(static_cast<int>(t.tape_frame + tape_frames + SETTLE_FRAMES), type_then_play, &t);
    headless.watch = nullptr;
    EXPECT_EQ(pc, LOAD_DONE) << "LOAD did not finish";
    EXPECT_EQ(traps_called, 0);
  }

 private:
  zx81rom_t saved_rom_;
};

// The runs of a tape file, as the decoder plays them.
std::vector<vemix_test::run_list::entry> played(const std::vector<unsigned char> &bytes, tape_kind_t kind) {
  vemix_test::run_list runs;
  tape_t tape;
  std::string error;
  EXPECT_EQ(tape_play(bytes.data(), bytes.size(), kind, runs, &tape, &error), 0) << error;
  return runs.runs;
}

TEST_F(RomTapeLoad, LoadsWrittenRecordingsAndImages) {
  for (const char *program : {"minimal.p", "hello.p"}) {
    // SAVE sends the bytes up to E_LINE; a file may hold more after them.
    std::vector<unsigned char> file = vemix_test::read_file(PROGRAMS + program);
    ASSERT_GT(file.size(), 13u);
    const std::size_t e_line = file[0x4014 - 0x4009] | (file[0x4015 - 0x4009] << 8);
    ASSERT_LE(e_line - 0x4009, file.size());
    file.resize(e_line - 0x4009);
    const std::vector<unsigned char> name = tape_name_from_text("TAPE");
    const std::vector<unsigned char> wav = tape_encode_wav(name, file.data(), file.size());
    vemix_test::degradation worn{"level down, offset, inverted, noisy, 22.05 kHz, 8% slow", -20, 0.05, true, -20,
                                 22050, 0.92};
    struct test_case {
      const char *name;
      std::vector<unsigned char> bytes;
      tape_kind_t kind;
    } cases[] = {
        {"recording", wav, TAPE_WAV},
        {"worn recording", vemix_test::wav_of(vemix_test::degrade(vemix_test::recording_of(wav), worn)), TAPE_WAV},
        {"image", tape_encode_tzx(name, file.data(), file.size()), TAPE_TZX},
    };
    for (const test_case &c : cases) {
      SCOPED_TRACE(std::string(program) + ", " + c.name);
      rom_load(played(c.bytes, c.kind));
      // LOAD has stored every byte from 0x4009 up to E_LINE.
      EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + file.size()), file);
    }
  }
}

}  // namespace
