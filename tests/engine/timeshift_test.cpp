// Turbo and rewind in the frame loop, driven headless with scripted
// controls over a real program: rewinding three steps after 40 seconds
// shows and restores the snapshot of three seconds before, turbo shows
// every 8th picture with the sound muted, and releasing either lets go of
// every key; reset and load empty the ring.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "engine/sdl_timeshift.h"
#include "files/rewind.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "machine/machine.h"
#include "base/roms.h"
#include "machine/z80.h"
#include "sound/sound.h"
#include "ui/hotspots.h"
#include "ui/toggles.h"
#include "support/rom_files.h"
#include "support/roms.h"
#include "support/start_state.h"
#include "ui/requests.h"
#include "ui/traps.h"

namespace {

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";

// The scripted controls: each held over a range of frames.
struct script_t {
  int frame;
  int turbo_from, turbo_to;
  int rewind_from, rewind_to;
  // What the rewind showed and restored when it was let go, and what it
  // should have.
  bool released;
  std::vector<unsigned char> want_picture, want_state, got_picture, got_state;
  int pictures;
  // The frame at which a pause ends (-1: never).
  int unpause_at = -1;
} script;

void next_frame(void *) { script.frame++; }
void count_picture(void *) { script.pictures++; }

int scripted_held(timeshift_control control) {
  const int at = script.frame;
  if (at == script.unpause_at) emulator.paused = 0;
  if (control == TIMESHIFT_TURBO) return at >= script.turbo_from && at < script.turbo_to;
  const bool held = at >= script.rewind_from && at < script.rewind_to;
  if (held && at == script.rewind_from && script.want_picture.empty()) {
    // Three steps back: the newest snapshot, then two before it.
    script.want_picture.assign(rewind_picture(2), rewind_picture(2) + SCRNBMP_SIZE);
    script.want_state.assign(rewind_state(2), rewind_state(2) + SAVE_STATE_FILE_SIZE);
  }
  if (!held && at >= script.rewind_to && !script.released && !script.want_picture.empty()) {
    script.released = true;
    script.got_picture.assign(scrnbmp, scrnbmp + SCRNBMP_SIZE);
    script.got_state.resize(SAVE_STATE_FILE_SIZE);
    save_state_encode(script.got_state.data());
  }
  return held;
}

class Timeshift : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_rom_ = zx81rom;
    VEMIX_INSTALL_ZX81_ROM();
    emulator.state = 1;
    emulator.paused = 0;
    script = script_t{0, -1, -1, -1, -1, false, {}, {}, {}, {}, 0};
    timeshift.enabled = 1;
    timeshift_held = scripted_held;
    headless_enable();
    headless_run_frames(0);
  }
  void TearDown() override {
    headless_disable();
    timeshift = TIMESHIFT_DEFAULT;
    timeshift_held = timeshift_keys_held;
    sound_muted = 0;
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    rewind_clear();
    zx81rom = saved_rom_;
    emulator_request = REQUEST_NONE;
  }

  // A fresh machine with the program loaded as from the command line.
  void run_program(const char *name, int frames) {
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", (PROGRAMS + name).c_str());
    load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
    emulator.autoload = 1;
    headless_run_frames(frames, next_frame);
  }

 private:
  decltype(zx81rom) saved_rom_;
};

TEST_F(Timeshift, RewindShowsAndRestoresTheSnapshotThreeSecondsBack) {
  const int played = 40 * REWIND_FRAMES_PER_SNAPSHOT;
  // Held over three steps (its first frame, then every tenth), released after.
  script.rewind_from = played;
  script.rewind_to = played + 2 * REWIND_STEP_FRAMES + 1;
  run_program("tetris16K.p", played + 3 * REWIND_STEP_FRAMES);
  ASSERT_TRUE(script.released);
  EXPECT_EQ(script.got_picture, script.want_picture);
  EXPECT_EQ(script.got_state, script.want_state);
  // The game moved in those three seconds, so the picture is not the one
  // the rewind began from.
  EXPECT_NE(script.want_picture, std::vector<unsigned char>(rewind_picture(0), rewind_picture(0) + SCRNBMP_SIZE));
  // 30 seconds kept, three taken back; the frames after the release
  // brought no new one yet.
  EXPECT_EQ(rewind_count(), REWIND_SNAPSHOTS - 3);
  EXPECT_LT(rewind_memory(), 4u << 20);
}

// Frames of the run loop, one after the other.
void frames_of_front_end(int count) {
  for (int n = 0; n < count; n++) {
    run_loop_frame();
    script.frame++;
  }
}

TEST_F(Timeshift, TurboShowsEveryEighthPictureMutedAndLetsGoOfKeys) {
  headless.per_picture = count_picture;
  emulator.frameskip = 0;
  script.turbo_from = 0;
  script.turbo_to = 10 * TURBO_PICTURE_EVERY;
  frames_of_front_end(10 * TURBO_PICTURE_EVERY);
  EXPECT_EQ(script.pictures, 10);
  EXPECT_EQ(sound_muted, 1);
  // A key held in turbo does not outlast it; then every frame is shown.
  keyboard_buffer[SDLK_q] = 1;
  script.pictures = 0;
  frames_of_front_end(5);
  EXPECT_EQ(sound_muted, 0);
  EXPECT_EQ(keyboard_buffer[SDLK_q], 0);
  EXPECT_EQ(script.pictures, 5);
}

// SHIFT latched on the virtual keyboard stays latched through either
// control, while the keys typed meanwhile are let go.
TEST_F(Timeshift, AShiftLatchedOnTheVirtualKeyboardOutlastsTheControls) {
  frames_of_front_end(3 * REWIND_FRAMES_PER_SNAPSHOT);
  hotspot_t &shift = hotspots[HS_VKEYB_SHIFT];
  const hotspot_t saved = shift;
  shift.key_id = SDLK_LSHIFT;
  shift.flags |= HS_PRESSED;
  for (const bool turbo : {true, false}) {
    SCOPED_TRACE(turbo ? "turbo" : "rewind");
    keyboard_buffer[SDLK_LSHIFT] = 1;
    keyboard_buffer[SDLK_q] = 1;
    const int from = script.frame + 1;
    (turbo ? script.turbo_from : script.rewind_from) = from;
    (turbo ? script.turbo_to : script.rewind_to) = from + 5;
    frames_of_front_end(10);
    EXPECT_EQ(keyboard_buffer[SDLK_q], 0);
    EXPECT_EQ(keyboard_buffer[SDLK_LSHIFT], 1);
  }
  shift = saved;
}

TEST_F(Timeshift, APauseTakesNoSnapshots) {
  frames_of_front_end(2 * REWIND_FRAMES_PER_SNAPSHOT);
  ASSERT_EQ(rewind_count(), 2);
  // Paused for five seconds: the machine stands while the frames go on.
  script.unpause_at = script.frame + 5 * REWIND_FRAMES_PER_SNAPSHOT;
  toggle_emulator_paused(1);
  ASSERT_EQ(run_loop_wait(), RUN_WAIT_PAUSE);
  frames_of_front_end(5 * REWIND_FRAMES_PER_SNAPSHOT + 1);
  ASSERT_EQ(emulator.paused, 0);
  EXPECT_EQ(rewind_count(), 2);
  // Running on, the seconds are counted again.
  frames_of_front_end(REWIND_FRAMES_PER_SNAPSHOT);
  EXPECT_EQ(rewind_count(), 3);
}

TEST_F(Timeshift, ResetAndLoadEmptyTheRing) {
  frames_of_front_end(3 * REWIND_FRAMES_PER_SNAPSHOT);
  EXPECT_EQ(rewind_count(), 3);
  // A fresh machine, as the run cycle builds after a reset or a change of
  // model.
  headless_run_frames(0);
  EXPECT_EQ(rewind_count(), 0);
  frames_of_front_end(REWIND_FRAMES_PER_SNAPSHOT);
  EXPECT_EQ(rewind_count(), 1);
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", (PROGRAMS + "TEST2.p").c_str());
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  ASSERT_EQ(load_file(0, LOAD_VIA_PENDING), 0);
  EXPECT_EQ(rewind_count(), 0);
}

}  // namespace
