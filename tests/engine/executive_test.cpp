/*
 * Drives component_executive() by hand and checks what it does when settings or shown components
 * differ from those it saw on its previous call. A test first lets it take in the current state,
 * changes one or more globals, calls it again and reads the results in other globals: the request,
 * the sound settings, the redraw flag, the key buffer and the hotspot flags. Since all of this is
 * shared state, the order of calls matters, and the fixtures hide components and let the executive
 * see the defaults again before the next test. The last tests need no executive call: they ask
 * get_active_component() directly which shown component wins.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/executive.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "machine/common.h"
#include "sound/sdl_sound.h"
#include "sound/sound_device.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"
#include "base/front_end.h"
#include "ui/requests.h"

namespace {

// The executive with its memory brought up to the current settings, so a
// test sees only the change it makes.
class ExecutiveTest : public vemix_test::EngineFixture {
 protected:
  // The executive call may itself ask for a reset, so the request is cleared after it. The file
  // name goes in last, because a reset empties it and the tests use it to tell whether one
  // happened.
  void SetUp() override {
    EngineFixture::SetUp();
    vemix_test::set_model(0);
    component_executive();
    emulator_request = 0;
    std::strcpy(load_file_dialog.last_loaded, "/tmp/game.p");
  }
  // The executive runs once more after the defaults are back, so that its memory matches them when
  // the next test starts. The base class comes last, since it clears any request this call leaves.
  void TearDown() override {
    vemix_test::set_model(0);
    front_end_defaults();
    component_executive();
    EngineFixture::TearDown();
  }
  // 3 is the value emulator_reset() leaves in emulator_request; an exit leaves 4.
  bool reset_requested() const { return emulator_request == 3; }
};

// The first row of fields is what the user sets, the second what the sound globals must then hold.
// {DEVICE_ZONX, 1, 1, 1, 2, 0, 1} reads: that device with stereo on gives sound 1, an AY of type
// 2, no vsync sound and stereo output.
struct SoundCase {
  int device, stereo;
  int sound, ay, ay_type, vsync, stereo_out;
};

// The label is also the test's name suffix, so it may hold only letters, digits and underscores,
// and no two cases may share both device and stereo setting.
std::string sound_case_label(const SoundCase &tc) {
  const char *device = tc.device == DEVICE_NONE          ? "None"
                       : tc.device == DEVICE_QUICKSILVA ? "Quicksilva"
                       : tc.device == DEVICE_ZONX       ? "ZonX"
                       : tc.device == DEVICE_VSYNC      ? "Vsync"
                                                        : "Unknown";
  return std::string(device) + (tc.stereo ? "_stereo" : "_mono");
}

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SoundCase &tc, std::ostream *os) { *os << sound_case_label(tc); }

// WithParamInterface is used rather than TestWithParam because ExecutiveTest already brings in
// ::testing::Test, which must not be inherited twice.
class SoundDeviceTest : public ExecutiveTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundDeviceTest, DeviceSetsTheSoundGlobalsAndResets) {
  const SoundCase &tc = GetParam();
  // Start from a device other than the one under test.
  sdl_sound.device = tc.device == DEVICE_VSYNC ? DEVICE_ZONX : DEVICE_VSYNC;
  // Makes the executive remember the starting device. The reset this causes is cleared next, so
  // the one checked below can only come from the second change.
  component_executive();
  emulator_request = 0;

  sdl_sound.device = tc.device;
  sdl_sound.stereo = tc.stereo;
  component_executive();
  EXPECT_EQ(sound, tc.sound);
  EXPECT_EQ(sound_ay, tc.ay);
  EXPECT_EQ(sound_ay_type, tc.ay_type);
  EXPECT_EQ(sound_quicksilva, tc.device == DEVICE_QUICKSILVA ? 1 : 0);  // the store rule's flag
  EXPECT_EQ(sound_vsync, tc.vsync);
  EXPECT_EQ(sound_stereo, tc.stereo_out);
  EXPECT_EQ(sound_stereo_acb, tc.stereo_out);
  EXPECT_TRUE(reset_requested());
  EXPECT_STREQ(load_file_dialog.last_loaded, "");
}

// The DEVICE_NONE and DEVICE_VSYNC rows ask for stereo yet expect a stereo output of 0: the
// setting reaches the sound globals only with an AY device.
INSTANTIATE_TEST_SUITE_P(Devices, SoundDeviceTest,
                         ::testing::Values(SoundCase{DEVICE_NONE, 1, 0, 0, 0, 0, 0},
                                           SoundCase{DEVICE_QUICKSILVA, 0, 1, 1, 1, 0, 0},
                                           SoundCase{DEVICE_QUICKSILVA, 1, 1, 1, 1, 0, 1},
                                           SoundCase{DEVICE_ZONX, 1, 1, 1, 2, 0, 1},
                                           SoundCase{DEVICE_VSYNC, 1, 1, 0, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<SoundCase> &info) { return sound_case_label(info.param); });

TEST_F(ExecutiveTest, StereoAloneResetsOnlyWithAnAyBoard) {
  struct {
    int device;
    bool resets;
  } const table[] = {{DEVICE_NONE, false}, {DEVICE_VSYNC, false}, {DEVICE_QUICKSILVA, true}, {DEVICE_ZONX, true}};
  for (const auto &row : table) {
    // The device change is taken in with stereo off and its request dropped, which leaves the
    // stereo flag as the only difference at the next call.
    sdl_sound.device = row.device;
    sdl_sound.stereo = 0;
    component_executive();
    emulator_request = 0;
    sdl_sound.stereo = 1;
    component_executive();
    EXPECT_EQ(reset_requested(), row.resets) << "device " << row.device;
    if (row.resets) {
      EXPECT_EQ(sound_stereo, 1);
    }
    emulator_request = 0;
    // Nothing changed since: no further reset.
    component_executive();
    EXPECT_FALSE(reset_requested()) << "device " << row.device;
  }
}

// The rows build on each other: every "back" or "off" row undoes the one before it. Moved
// elsewhere, such a row might change nothing and no reset would follow.
TEST_F(ExecutiveTest, ModelRamSizeAndBoardChangesReset) {
  struct {
    const char *what;
    void (*change)();
  } const table[] = {
      {"model", [] { machine_settings.model = 1; }},
      {"model back", [] { machine_settings.model = 0; }},
      {"ramsize", [] { machine_settings.ramsize = 1; }},
      {"ramsize back", [] { machine_settings.ramsize = 16; }},
      {"Chroma 81", [] { machine_settings.chroma = 1; }},
      {"Chroma 81 off", [] { machine_settings.chroma = 0; }},
      {"QS board", [] { machine_settings.qsudg = 1; }},
      {"QS board off", [] { machine_settings.qsudg = 0; }},
  };
  for (const auto &row : table) {
    // Filled in again for each row, because the previous row's reset emptied it.
    std::strcpy(load_file_dialog.last_loaded, "/tmp/game.p");
    row.change();
    component_executive();
    EXPECT_TRUE(reset_requested()) << row.what;
    EXPECT_STREQ(load_file_dialog.last_loaded, "") << row.what;
    emulator_request = 0;
  }
  component_executive();
  EXPECT_FALSE(reset_requested());
}

// Choosing a file of the other model changes the model; the listing made
// again for it keeps that file chosen (not its row), so the load after the
// reset loads it.
TEST_F(ExecutiveTest, ModelChangeKeepsTheChosenFileSelected) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  // The names are relative and land in the scratch directory, which is the working directory by
  // now. Empty files will do, as only their names are listed.
  for (const char *name : {"a.p", "life.o", "zz.p"}) std::fclose(std::fopen(name, "wb"));
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", scratch.path().c_str());
  load_file_dialog_dirlist_populate(0);
  // The list is one block of fixed-width entries, so row r starts r * entry_size bytes in.
  const auto chosen = [] {
    return std::string(load_file_dialog.list + load_file_dialog.selected_row * load_file_dialog.entry_size);
  };
  // Stops at the last row even if the file is not listed; the assertion after the loop then
  // reports it.
  while (load_file_dialog.selected_row + 1 < load_file_dialog.entry_count && chosen() != "life.o")
    load_file_dialog.selected_row++;
  ASSERT_EQ(chosen(), "life.o");
  std::fclose(std::fopen((scratch.path() + "/0.o").c_str(), "wb"));  // comes before it
  machine_settings.model = 1;
  component_executive();
  EXPECT_TRUE(reset_requested());
  EXPECT_EQ(chosen(), "life.o");
  emulator_request = 0;
}

TEST_F(ExecutiveTest, RamSizeChangeWhilePausedUnpauses) {
  emulator.paused = 1;
  machine_settings.ramsize = 48;
  component_executive();
  EXPECT_EQ(emulator.paused, 0);
  EXPECT_TRUE(reset_requested());
  EXPECT_STREQ(load_file_dialog.last_loaded, "") << "the program belongs to the old machine";
}

// The baseline for the other tests: SetUp has already shown the executive these settings, so
// another call must neither request anything nor forget the loaded program.
TEST_F(ExecutiveTest, NothingChangedNothingHappens) {
  component_executive();
  EXPECT_EQ(emulator_request, 0);
  EXPECT_STREQ(load_file_dialog.last_loaded, "/tmp/game.p");
}

// Calls emulator_reset() directly, so unpausing and forgetting the program are shown to belong to
// the request itself and not to need a changed setting.
TEST_F(ExecutiveTest, ResetRequestWhilePausedUnpausesFirst) {
  emulator.paused = 1;
  emulator_reset();
  EXPECT_EQ(emulator.paused, 0);
  EXPECT_EQ(emulator_request, 3);
  EXPECT_STREQ(load_file_dialog.last_loaded, "");
}

TEST_F(ExecutiveTest, ExitRequest) {
  emulator_exit();
  EXPECT_EQ(emulator_request, 4);
}

// Shown components as the executive sees them from one call to the next.
class ComponentChangeTest : public ExecutiveTest {
 protected:
  // Everything is hidden before the base class runs, because its executive call records what is
  // shown at that moment for the next test.
  void TearDown() override {
    for (auto &page : runtime_options) page.state = 0;
    vkeyb.state = 0;
    load_file_dialog.state = 0;
    save_state_dialog.state = 0;
    dialog = dialog_t{};
    keyboard_buffer_reset(1, 0, 0);
    ExecutiveTest::TearDown();
  }
  // Lets the executive take in the present state and drops the redraw this may cause, so a redraw
  // seen later belongs to the test's own change. It leaves emulator_request alone.
  void settle() {
    component_executive();
    video.redraw = 0;
  }
};

TEST_F(ComponentChangeTest, FileSelectorHidesTheKeyboardRedrawsAndClearsKeys) {
  vkeyb.state = 1;
  settle();
  // Pressed after settling, so that the clearing seen below is the file selector's doing.
  keyboard_buffer[SDLK_a] = 1;
  load_file_dialog.state = 1;
  component_executive();
  EXPECT_EQ(vkeyb.state, 0);
  EXPECT_EQ(video.redraw, 1);
  EXPECT_EQ(keyboard_buffer[SDLK_a], 0);
  EXPECT_EQ(emulator_request, 0) << "showing a component never resets the machine";
}

// Going from one page to another clears the buffer except for the page key. The next test holds
// the same key while coming from the emulator, and there it is cleared too.
TEST_F(ComponentChangeTest, NextOptionsPageKeepsTheHeldPageKey) {
  runtime_options[0].state = 1;
  emulator.state = 0;
  settle();
  keyboard_buffer[SDLK_PAGEDOWN] = 1;
  keyboard_buffer[SDLK_a] = 1;
  runtime_options[0].state = 0;
  runtime_options[1].state = 1;
  component_executive();
  EXPECT_EQ(keyboard_buffer[SDLK_PAGEDOWN], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_a], 0);
}

TEST_F(ComponentChangeTest, OpeningOptionsFromTheEmulatorClearsEveryKey) {
  settle();
  keyboard_buffer[SDLK_PAGEDOWN] = 1;
  runtime_options[0].state = 1;
  emulator.state = 0;
  component_executive();
  EXPECT_EQ(keyboard_buffer[SDLK_PAGEDOWN], 0);
}

TEST_F(ComponentChangeTest, ClosingTheOptionsRedraws) {
  runtime_options[3].state = 1;
  settle();
  runtime_options[3].state = 0;
  component_executive();
  EXPECT_EQ(video.redraw, 1);
}

// Panels cover only part of the screen: opening or closing any component
// redraws the whole screen once, so nothing of what was shown before stays
// beside them.
TEST_F(ComponentChangeTest, EveryChangeOfTheShownComponentsRedrawsOnce) {
  struct {
    const char *what;
    int *shown;
    bool hides_emulator;
  } const table[] = {
      {"options page 1", &runtime_options[0].state, true},
      {"options page 4", &runtime_options[3].state, true},
      {"file selector", &load_file_dialog.state, true},
      {"save-state dialog", &save_state_dialog.state, false},
      {"virtual keyboard", &vkeyb.state, false},
      {"load selector", &load_selector_state, false},
      {"dialog box", &dialog.state, false},
  };
  for (const auto &row : table) {
    // Opening comes first, so the closing pass starts from a shown component and leaves the row
    // hidden for the next one.
    for (int shown : {1, 0}) {
      SCOPED_TRACE(std::string(row.what) + (shown ? " opened" : " closed"));
      settle();
      *row.shown = shown;
      // Options pages and the file selector take the emulator's place, so its state is the
      // opposite of theirs: 0 while open, 1 once closed.
      if (row.hides_emulator) emulator.state = !shown;
      component_executive();
      EXPECT_EQ(video.redraw, 1);
      video.redraw = 0;
      component_executive();
      EXPECT_EQ(video.redraw, 0) << "unchanged since";
    }
  }
}

// The test never shows the keyboard, so the changed alpha value alone is enough for a redraw.
TEST_F(ComponentChangeTest, TranslucencyChangeRedraws) {
  settle();
  vkeyb.alpha = 128;
  component_executive();
  EXPECT_EQ(video.redraw, 1);
  video.redraw = 0;
  component_executive();
  EXPECT_EQ(video.redraw, 0);
  vkeyb.alpha = 255;
}

// The control bar shows these settings: a change of any one redraws once.
TEST_F(ComponentChangeTest, ControlBarSettingChangeRedrawsOnce) {
  struct {
    const char *what;
    int *field;
  } const table[] = {
      {"autohide", &vkeyb.autohide},
      {"toggle_shift", &vkeyb.toggle_shift},
      {"invert", &emulator.invert},
  };
  for (const auto &row : table) {
    // Also takes in the previous row's return to 0, which is a change of its own and would
    // otherwise be counted here. The call after the loop does this for the last row.
    settle();
    *row.field = 1;
    component_executive();
    EXPECT_EQ(video.redraw, 1) << row.what;
    video.redraw = 0;
    component_executive();
    EXPECT_EQ(video.redraw, 0) << row.what << " unchanged since";
    EXPECT_EQ(emulator_request, 0) << row.what << " never resets the machine";
    *row.field = 0;
  }
  settle();
}

TEST_F(ComponentChangeTest, SaveStateDialogHidesTheKeyboard) {
  vkeyb.state = 1;
  settle();
  keyboard_buffer[SDLK_1] = 1;
  save_state_dialog.state = 1;
  component_executive();
  EXPECT_EQ(vkeyb.state, 0);
  EXPECT_EQ(keyboard_buffer[SDLK_1], 0);
  // The executive hid the keyboard within this same call, and its hotspots are already dead:
  // liveness follows the set of components left after hiding.
  EXPECT_TRUE(hotspots[HS_SSTATE_SLOT0].flags & HS_LIVE);
  EXPECT_FALSE(hotspots[HS_VKEYB_1].flags & HS_LIVE);
}

// Showing a component makes its hotspots live and those of a hidden one
// dead; the emulator's record stays live throughout.
TEST_F(ComponentChangeTest, ShownSetDecidesTheLiveHotspots) {
  settle();
  EXPECT_FALSE(hotspots[HS_VKEYB_J].flags & HS_LIVE);
  EXPECT_FALSE(hotspots[HS_CTB_EXIT].flags & HS_LIVE);
  vkeyb.state = 1;
  component_executive();
  EXPECT_TRUE(hotspots[HS_VKEYB_J].flags & HS_LIVE);
  EXPECT_TRUE(hotspots[HS_CTB_EXIT].flags & HS_LIVE) << "the control bar comes with the keyboard";
  load_file_dialog.state = 1;
  emulator.state = 0;
  component_executive();
  EXPECT_FALSE(hotspots[HS_VKEYB_J].flags & HS_LIVE);
  EXPECT_TRUE(hotspots[HS_LDFILE_LOAD].flags & HS_LIVE);
  // Live although emulator.state is 0.
  EXPECT_TRUE(hotspots[HS_EMU_EMU].flags & HS_LIVE);
  load_file_dialog.state = 0;
  emulator.state = 1;
}

TEST_F(ComponentChangeTest, DialogIsLaidOutWhenItOpensAndRedrawsBothWays) {
  settle();
  keyboard_buffer[SDLK_a] = 1;
  // Title, lines and flags must be in place before the executive sees the dialog open, since that
  // call lays it out: it sets the width, gives the buttons their keys and selects the first one.
  dialog.title = "Exit";
  dialog.lines[0] = "Write to";
  dialog.lines[1] = "vemixrc.4?";
  dialog.flags = DIALOG_EXIT_FLAGS;
  dialog.state = 1;
  component_executive();
  EXPECT_EQ(hotspots[HS_DIALOG_BUTTON0].key_id, SDLK_y);
  EXPECT_EQ(get_selected_hotspot(COMP_DIALOG), HS_DIALOG_BUTTON0);
  EXPECT_GT(dialog.w, 0);
  EXPECT_EQ(video.redraw, 1);
  EXPECT_EQ(keyboard_buffer[SDLK_a], 0);
  EXPECT_TRUE(hotspots[HS_DIALOG_BUTTON1].flags & HS_LIVE);
  video.redraw = 0;
  // Stands for the key that answered the question; closing must not leave it held in the buffer.
  keyboard_buffer[SDLK_y] = 1;
  dialog.state = 0;
  component_executive();
  EXPECT_EQ(video.redraw, 1);
  EXPECT_EQ(keyboard_buffer[SDLK_y], 0);
  EXPECT_FALSE(hotspots[HS_DIALOG_BUTTON1].flags & HS_LIVE);
}

TEST_F(ComponentChangeTest, ToggleShiftSettingChangesHowTheVirtualShiftLatches) {
  settle();
  EXPECT_TRUE(hotspots[HS_VKEYB_SHIFT].flags & HS_STICKY);
  // An unrelated bit, set to show that switching the latch kind replaces only the latch bits.
  hotspots[HS_VKEYB_SHIFT].flags |= HS_SELECTED;
  vkeyb.toggle_shift = 1;
  component_executive();
  // Masking with all three kinds and comparing for equality also proves that the old kind was
  // removed.
  EXPECT_EQ(hotspots[HS_VKEYB_SHIFT].flags & (HS_STICKY | HS_TOGGLE | HS_MOMENTARY), HS_TOGGLE);
  EXPECT_TRUE(hotspots[HS_VKEYB_SHIFT].flags & HS_SELECTED) << "other bits are kept";
  vkeyb.toggle_shift = 0;
  component_executive();
  EXPECT_EQ(hotspots[HS_VKEYB_SHIFT].flags & (HS_STICKY | HS_TOGGLE | HS_MOMENTARY), HS_STICKY);
}

TEST_F(ExecutiveTest, ModelChangeLaysTheKeysOutForTheOtherKeyboard) {
  // The picture may be rebuilt (and recentred) when a video mode is set.
  auto key_row_top = [] { return (hotspots[HS_VKEYB_1].hit_y - vkeyb.yoffset) / video.scale; };
  hotspots_resize(COMP_VKEYB);
  EXPECT_EQ(key_row_top(), 9);
  machine_settings.model = 1;
  component_executive();
  EXPECT_EQ(key_row_top(), 33);
}

// Armed at 20 ms a frame with every second frame drawn, the countdown runs
// 13 ... 1 and starts again at 13; disarmed it stops.
TEST_F(ExecutiveTest, RemapperBlinkCountdown) {
  // The period shrinks as the time between drawn frames grows, so a blink lasts about half a
  // second: 20 ms with one frame skipped is 40 ms, and 13 * 40 = 520; 40 ms with three skipped is
  // 160 ms, and 3 * 160 = 480.
  struct {
    int speed, frameskip, period;
  } const table[] = {{20, 1, 13}, {20, 0, 26}, {10, 1, 26}, {40, 3, 3}};
  for (const auto &row : table) {
    SCOPED_TRACE(row.speed * 100 + row.frameskip);
    emulator.speed = row.speed;
    emulator.frameskip = row.frameskip;
    // Armed after speed and frameskip are set, and each row ends disarmed, so every row arms
    // afresh and gets its own period.
    ctrl_remapper.state = 1;
    component_executive();
    EXPECT_EQ(ctrl_remapper.blink_reload, row.period);
    // The arming call already shows the full period. Each further call takes one off, and the call
    // after 1 reloads, so 0 is never seen.
    for (int expected = row.period; expected >= 1; expected--) {
      EXPECT_EQ(ctrl_remapper.blink_countdown, expected);
      component_executive();
    }
    EXPECT_EQ(ctrl_remapper.blink_countdown, row.period) << "reloaded";
    ctrl_remapper.state = 0;
    component_executive();
    int stopped = ctrl_remapper.blink_countdown;
    component_executive();
    EXPECT_EQ(ctrl_remapper.blink_countdown, stopped);
  }
  EXPECT_EQ(emulator_request, 0);
}

// Built on EngineFixture directly, as these tests only set state flags and read the answer back.
// The flags are cleared by hand because no other fixture does it here.
class ActiveComponentTest : public vemix_test::EngineFixture {
 protected:
  void TearDown() override {
    for (auto &page : runtime_options) page.state = 0;
    vkeyb.state = 0;
    load_file_dialog.state = 0;
    save_state_dialog.state = 0;
    dialog.state = 0;
    load_selector_state = 0;
    EngineFixture::TearDown();
  }
};

// Climbs from the lowest rank to the highest and leaves the earlier components shown, so each step
// proves that the newcomer outranks them. Page 2 is shown before page 1 to prove that the lower
// page wins.
TEST_F(ActiveComponentTest, Precedence) {
  EXPECT_EQ(get_active_component(), COMP_EMU);
  emulator.state = 0;
  EXPECT_EQ(get_active_component(), 0);
  load_selector_state = 1;
  EXPECT_EQ(get_active_component(), COMP_LOAD);
  vkeyb.state = 1;
  EXPECT_EQ(get_active_component(), COMP_VKEYB);
  load_file_dialog.state = 1;
  EXPECT_EQ(get_active_component(), COMP_LDFILE);
  runtime_options[2].state = 1;
  EXPECT_EQ(get_active_component(), COMP_RUNOPTS2);
  EXPECT_EQ(runtime_options_which(), 2);
  runtime_options[1].state = 1;
  EXPECT_EQ(get_active_component(), COMP_RUNOPTS1);
  EXPECT_EQ(runtime_options_which(), 1);
  dialog.state = 1;
  EXPECT_EQ(get_active_component(), COMP_DIALOG);
}

// Places the save-state dialog between the file selector and the options pages.
TEST_F(ActiveComponentTest, SaveStateDialogBeforeTheFileSelector) {
  vkeyb.state = 1;
  load_file_dialog.state = 1;
  save_state_dialog.state = 1;
  EXPECT_EQ(get_active_component(), COMP_SSTATE);
  runtime_options[0].state = 1;
  EXPECT_EQ(get_active_component(), COMP_RUNOPTS0);
}

// The answer without a page is 4; 0 would name the first page.
TEST_F(ActiveComponentTest, NoPageShown) { EXPECT_EQ(runtime_options_which(), 4); }

}  // namespace
