// The runtime options' behaviour: the controls of each page on the working
// copies and the live settings, Back and Next, what Save commits (the
// joystick captures of page 4 included) and what leaving puts back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/rcfile.h"
#include "engine/sdl_start_up.h"
#include "base/front_end.h"
#include "input/runopts_controls.h"
#include "sound/sdl_sound.h"
#include "support/start_state.h"
#include "ui/options.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/zxpand_options.h"
#include "video/sdl_video.h"

namespace {

// Drives the options the way the program does, through its globals. A test sets live settings,
// opens a page, sends keys and then reads the working copies or the live settings. Since all of
// that state is global, it is reset both before and after each test so that no edit reaches the
// next one.
class RunoptsTest : public ::testing::Test {
 protected:
  void SetUp() override { vemix_test::start_state(); }
  void TearDown() override { vemix_test::start_state(); }

  // Shows page (0 ... 3) as the options do when they open.
  static void open_on(int page) {
    // The page's flag must be set before the transit. The other pages' flags are not cleared here,
    // so a caller has to start with the pages closed.
    runtime_options[page].state = 1;
    runopts_transit(RUNOPTS_OPEN);
  }
  static void leave(void) {
    // All flags are cleared first, so this works from whichever page is shown.
    for (runtime_options_t &page : runtime_options) page.state = 0;
    runopts_transit(RUNOPTS_LEAVE);
  }
  // Fills the global input record and calls the handler directly. The event queue and the control
  // remapper are bypassed, so the keycode is exactly what the page sees.
  static void key(int keycode, int pressed = 1) {
    input.device = DEVICE_KEYBOARD;
    input.id = keycode;
    input.state = pressed;
    input.mod_id = -1;
    manage_runopts_input();
  }
  // Each press is followed by its release, so times counts separate steps.
  static void press(int keycode, int times = 1) {
    for (int n = 0; n < times; n++) {
      key(keycode, 1);
      key(keycode, 0);
    }
  }
};

// ---------------------------------------------------------------------------
// Page 1

struct RamCase {
  // Size before the key, the key, and the working size expected after it.
  int from, keycode, to;
};
// The rows step along 1, 2, 4, 16, 32, 48 and 56, INSERT going down and DELETE going up. At the
// ends, 1 and 56 stay as they are. A size that is not on offer moves to a neighbour: 3 with DELETE
// gives 4.
const RamCase RAM_CASES[] = {
    {16, SDLK_INSERT, 4}, {4, SDLK_DELETE, 16},  {56, SDLK_INSERT, 48}, {56, SDLK_DELETE, 56},
    {1, SDLK_INSERT, 1},  {1, SDLK_DELETE, 2},   {3, SDLK_DELETE, 4},   {48, SDLK_DELETE, 56},
    {32, SDLK_INSERT, 16}, {2, SDLK_INSERT, 1},
};

class RamStepTest : public RunoptsTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamStepTest, StepsThroughTheOfferedSizesAndStopsAtTheEnds) {
  const RamCase &tc = GetParam();
  // Set before opening, because opening copies the live size into the working copy that the key
  // then steps.
  machine_settings.ramsize = tc.from;
  open_on(0);
  press(tc.keycode);
  EXPECT_EQ(tc.to, option_working[OPTION_RAMSIZE]);
  EXPECT_EQ(tc.from, machine_settings.ramsize) << "only the working copy changes before Save";
}

INSTANTIATE_TEST_SUITE_P(Page1, RamStepTest, ::testing::ValuesIn(RAM_CASES),
                         [](const ::testing::TestParamInfo<RamCase> &info) {
                           // Gives names such as 16_down. The test library needs them unique, so a
                           // size may appear only once for each direction.
                           return std::to_string(info.param.from) +
                                  (info.param.keycode == SDLK_INSERT ? "_down" : "_up");
                         });

TEST_F(RunoptsTest, ModelChoicesSetTheWorkingCopy) {
  open_on(0);
  press(SDLK_HOME);
  EXPECT_EQ(1, option_working[OPTION_MODEL]);
  // The live machine type must not follow the working copy before Save.
  EXPECT_EQ(0, zx80);
  press(SDLK_END);
  EXPECT_EQ(0, option_working[OPTION_MODEL]);
}

TEST_F(RunoptsTest, FrameSkipStaysWithinZeroToNine) {
  open_on(0);
  // Frame skip has no working copy: the keys change the live value, so it can be set after
  // opening. Three steps down from 1 stop at 0, and twelve up from there stop at 9.
  emulator.frameskip = 1;
  press(SDLK_LEFTBRACKET, 3);
  EXPECT_EQ(0, emulator.frameskip);
  press(SDLK_RIGHTBRACKET, 12);
  EXPECT_EQ(9, emulator.frameskip);
}

// What leaving puts back: the live settings as they were at opening, unless
// the last transit was a Save.
struct LeaveCase {
  const char *name;
  bool save_before_edit;
  bool save_after_edit;
  int frameskip_after_leave;
};
// Both rows edit frame skip from 1 to 3. Leaving without Save brings back 1, and a Save after the
// edit keeps 3.
const LeaveCase LEAVE_CASES[] = {
    {"ExitWithoutSaveRestores", false, false, 1},
    {"SaveAfterTheEditKeepsIt", false, true, 3},
};

class LeaveTest : public RunoptsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, FrameSkipOnExit) {
  const LeaveCase &tc = GetParam();
  // Must precede the opening, which records the value that leaving puts back.
  emulator.frameskip = 1;
  open_on(0);
  if (tc.save_before_edit) press(HSKEY_CONFIRM);
  press(SDLK_RIGHTBRACKET, 2);
  EXPECT_EQ(3, emulator.frameskip) << "frame skip acts at once";
  if (tc.save_after_edit) press(HSKEY_CONFIRM);
  // After a Save the pages are already closed, so this is a further transit, and it must not undo
  // the saved value.
  leave();
  EXPECT_EQ(tc.frameskip_after_leave, emulator.frameskip);
}

INSTANTIATE_TEST_SUITE_P(Page1, LeaveTest, ::testing::ValuesIn(LEAVE_CASES),
                         [](const ::testing::TestParamInfo<LeaveCase> &info) { return info.param.name; });

TEST_F(RunoptsTest, LeavingPutsBackEveryLiveSetting) {
  open_on(2);
  press(SDLK_END, 3);           // delay
  press(SDLK_INSERT, 2);        // interval
  press(SDLK_2);                // foreground red
  press(SDLK_LEFTBRACKET);      // background blue
  // Switches from page 3 to page 4 by the flags alone, without a new opening. The values recorded
  // at the one opening must therefore cover the settings of both pages.
  runtime_options[2].state = 0;
  runtime_options[3].state = 1;
  press(SDLK_HOME);             // dead zone
  // Guards the checks below: if the keys had changed nothing, the restore would appear to work.
  // Three steps of ten take the delay from 320 to 350.
  ASSERT_NE(320, key_repeat.delay);
  leave();
  EXPECT_EQ(320, key_repeat.delay);
  EXPECT_EQ(120, key_repeat.interval);
  EXPECT_EQ(colours_default.emu_fg, colours.emu_fg);
  EXPECT_EQ(colours_default.emu_bg, colours.emu_bg);
  EXPECT_EQ(75, joystick_dead_zone);
}

TEST_F(RunoptsTest, SaveCommitsTheWorkingCopiesAndAsksToWriteTheConfiguration) {
  open_on(0);
  press(SDLK_HOME);
  // One step up from the 16K of the start state, hence the 32 expected after Save.
  press(SDLK_DELETE);
  runtime_options[0].state = 0;
  runtime_options[1].state = 1;
  // The order matters: 4 chooses the ZonX first, because 5 toggles stereo only while an AY board
  // is the working device.
  press(SDLK_4);
  press(SDLK_5);
  EXPECT_EQ(0, rcfile.rewrite);
  press(HSKEY_CONFIRM);
  EXPECT_EQ(1, machine_settings.model);
  EXPECT_EQ(32, machine_settings.ramsize);
  EXPECT_EQ(DEVICE_ZONX, sdl_sound.device);
  EXPECT_EQ(1, sdl_sound.stereo);
  EXPECT_EQ(1, rcfile.rewrite);
  // With no page shown, the lookup returns the number of pages instead of an index.
  EXPECT_EQ(RUNTIME_OPTIONS_PAGES, runtime_options_which()) << "Save leaves the pages";
  EXPECT_EQ(1, emulator.state);
}

// ---------------------------------------------------------------------------
// Page 2

struct DeviceCase {
  const char *name;
  int from_device, keycode, to_device;
};
// Key 2 asks for an AY board in general: it keeps a ZonX already chosen and otherwise picks the
// Quicksilva. The other keys each name one fixed device, whatever was set before.
const DeviceCase DEVICE_CASES[] = {
    {"AyKeepsZonX", DEVICE_ZONX, SDLK_2, DEVICE_ZONX},
    {"AyFromVsyncIsQuicksilva", DEVICE_VSYNC, SDLK_2, DEVICE_QUICKSILVA},
    {"AyFromNoneIsQuicksilva", DEVICE_NONE, SDLK_2, DEVICE_QUICKSILVA},
    {"None", DEVICE_ZONX, SDLK_1, DEVICE_NONE},
    {"Quicksilva", DEVICE_ZONX, SDLK_3, DEVICE_QUICKSILVA},
    {"ZonX", DEVICE_QUICKSILVA, SDLK_4, DEVICE_ZONX},
    {"Vsync", DEVICE_NONE, SDLK_6, DEVICE_VSYNC},
};

class DeviceTest : public RunoptsTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceTest, ChoiceSetsTheWorkingDevice) {
  const DeviceCase &tc = GetParam();
  sdl_sound.device = tc.from_device;
  open_on(1);
  press(tc.keycode);
  EXPECT_EQ(tc.to_device, option_working[OPTION_SOUND_DEVICE]);
  EXPECT_EQ(tc.from_device, sdl_sound.device);
}

INSTANTIATE_TEST_SUITE_P(Page2, DeviceTest, ::testing::ValuesIn(DEVICE_CASES),
                         [](const ::testing::TestParamInfo<DeviceCase> &info) { return info.param.name; });

TEST_F(RunoptsTest, StereoTogglesOnlyForAnAyBoard) {
  // Indexed by the device number, so it relies on DEVICE_NONE being 0 and DEVICE_VSYNC being 3,
  // with the two AY boards between them.
  const int toggles[] = {0, 1, 1, 0};  // by device 0 ... 3
  for (int dev = DEVICE_NONE; dev <= DEVICE_VSYNC; dev++) {
    sdl_sound.device = dev;
    // Back to 0 before each opening, so a working value of 1 can only come from this round's
    // toggle.
    sdl_sound.stereo = 0;
    open_on(1);
    press(SDLK_5);
    EXPECT_EQ(toggles[dev], option_working[OPTION_STEREO]) << "device " << dev;
    leave();
  }
}

// ---------------------------------------------------------------------------
// The reset line

struct ResetCase {
  const char *name;
  // The running values are the live sound settings at opening. The next four are the working
  // copies, compared with what is live.
  int running_device, running_stereo;
  int model, ramsize, device, stereo;
  int scheduled;
};
// The running machine is model 0 with 16K in each row. A stereo change counts only with an AY
// board: 0 to 1 schedules a reset on the Quicksilva but not with Vsync.
const ResetCase RESET_CASES[] = {
    {"Unchanged", DEVICE_NONE, 0, 0, 16, DEVICE_NONE, 0, 0},
    {"Model", DEVICE_NONE, 0, 1, 16, DEVICE_NONE, 0, 1},
    {"RamSize", DEVICE_NONE, 0, 0, 4, DEVICE_NONE, 0, 1},
    {"Device", DEVICE_NONE, 0, 0, 16, DEVICE_VSYNC, 0, 1},
    {"StereoWithQuicksilva", DEVICE_QUICKSILVA, 0, 0, 16, DEVICE_QUICKSILVA, 1, 1},
    {"StereoWithZonX", DEVICE_ZONX, 1, 0, 16, DEVICE_ZONX, 0, 1},
    {"StereoWithVsync", DEVICE_VSYNC, 0, 0, 16, DEVICE_VSYNC, 1, 0},
    {"StereoWithNone", DEVICE_NONE, 1, 0, 16, DEVICE_NONE, 0, 0},
};

class ResetTest : public RunoptsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, ScheduledWhenSaveWouldRebuildTheMachine) {
  const ResetCase &tc = GetParam();
  sdl_sound.device = tc.running_device;
  sdl_sound.stereo = tc.running_stereo;
  open_on(0);
  // Written straight into the working copies, and only after opening, which would otherwise
  // overwrite them with the live settings.
  option_working[OPTION_MODEL] = tc.model;
  option_working[OPTION_RAMSIZE] = tc.ramsize;
  option_working[OPTION_SOUND_DEVICE] = tc.device;
  option_working[OPTION_STEREO] = tc.stereo;
  EXPECT_EQ(tc.scheduled, option_reset_scheduled());
}

INSTANTIATE_TEST_SUITE_P(Reset, ResetTest, ::testing::ValuesIn(RESET_CASES),
                         [](const ::testing::TestParamInfo<ResetCase> &info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Page 3 and page 4: live settings

TEST_F(RunoptsTest, KeyRepeatStepsByTenWithin80To520) {
  open_on(2);
  // From 320, thirty steps of ten would reach 20, so the delay stops at 80. Below, fifty steps up
  // from 120 would reach 620, so the interval stops at 520.
  press(SDLK_HOME, 30);
  EXPECT_EQ(80, key_repeat.delay);
  press(SDLK_DELETE, 50);
  EXPECT_EQ(520, key_repeat.interval);
  press(SDLK_END);
  EXPECT_EQ(90, key_repeat.delay);
}

struct ColourCase {
  // One button: its key, the colour it edits, and the channel and amount of one step.
  int keycode;
  bool foreground;
  int shift;  // bit position of the channel
  int step;
};
const ColourCase COLOUR_CASES[] = {
    {SDLK_1, true, 16, -8},  {SDLK_2, true, 16, 8},   {SDLK_3, true, 8, -8},   {SDLK_4, true, 8, 8},
    {SDLK_5, true, 0, -8},   {SDLK_6, true, 0, 8},    {SDLK_7, false, 16, -8}, {SDLK_8, false, 16, 8},
    {SDLK_9, false, 8, -8},  {SDLK_0, false, 8, 8},   {SDLK_LEFTBRACKET, false, 0, -8},
    {SDLK_RIGHTBRACKET, false, 0, 8},
};

TEST_F(RunoptsTest, EachColourButtonStepsItsOwnChannelAndRedraws) {
  for (const ColourCase &tc : COLOUR_CASES) {
    // Mid-range channels leave room for a step of 8 either way, so no limit is met and no carry
    // reaches a neighbouring channel.
    colours.emu_fg = colours.emu_bg = 0x808080;
    open_on(2);
    // Cleared after opening, so the flag checked below comes from the key press.
    video.redraw = 0;
    press(tc.keycode);
    int changed = tc.foreground ? colours.emu_fg : colours.emu_bg;
    int other = tc.foreground ? colours.emu_bg : colours.emu_fg;
    // Key 2 gives 0x888080 and key 1 gives 0x788080. The step is multiplied, not shifted, because
    // it can be negative and shifting a negative int left is undefined before C++20.
    EXPECT_EQ(0x808080 + tc.step * (1 << tc.shift), changed) << "key " << tc.keycode;
    EXPECT_EQ(0x808080, other) << "key " << tc.keycode;
    EXPECT_EQ(1, video.redraw);
    leave();
  }
}

TEST_F(RunoptsTest, ColourChannelsStayInRange) {
  colours.emu_fg = 0xf8f8f8;
  colours.emu_bg = 0x000000;
  open_on(2);
  // Red at 0xf8 plus 8 would be 0x100, so it is held at 0xff. Background green is already 0 and
  // must stay there without borrowing from red.
  press(SDLK_2, 3);
  press(SDLK_9, 3);
  EXPECT_EQ(0xfff8f8, colours.emu_fg);
  EXPECT_EQ(0x000000, colours.emu_bg);
}

TEST_F(RunoptsTest, DeadZoneStepsByTwoWithin2To98) {
  open_on(3);
  // From 75, eleven steps reach 97 and the twelfth reaches 99. The remaining presses do nothing.
  press(SDLK_END, 20);
  EXPECT_EQ(99, joystick_dead_zone) << "97 is still below 98, so it takes one more step";
  joystick_dead_zone = 4;
  press(SDLK_HOME, 3);
  EXPECT_EQ(2, joystick_dead_zone);
}

// ---------------------------------------------------------------------------
// Back and Next

TEST_F(RunoptsTest, BackAndNextStopAtTheFirstAndTheLastPage) {
  open_on(0);
  press(SDLK_PAGEUP);
  EXPECT_EQ(0, runtime_options_which());
  // The repeated 3 is the press of Next on the last page.
  const int expected[] = {1, 2, 3, 3};
  for (int want : expected) {
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(want, runtime_options_which());
  }
  // The sum of the flags shows that turning a page also hides the one before it.
  int shown = 0;
  for (const runtime_options_t &page : runtime_options) shown += page.state;
  EXPECT_EQ(1, shown);
  press(SDLK_PAGEUP, 5);
  EXPECT_EQ(0, runtime_options_which());
}

TEST_F(RunoptsTest, ReleasesAndOtherDevicesChangeNothing) {
  open_on(0);
  key(SDLK_PAGEDOWN, 0);
  key(SDLK_HOME, 0);
  // The same code as the Next key, but from a joystick, where the number means a button and must
  // not turn the page.
  input.device = DEVICE_JOYSTICK;
  input.id = SDLK_PAGEDOWN;
  input.state = 1;
  manage_runopts_input();
  EXPECT_EQ(0, runtime_options_which());
  EXPECT_EQ(0, option_working[OPTION_MODEL]);
}

// ---------------------------------------------------------------------------
// Save: joystick captures of page 4

// Device buttons of page 4 in capture order.
constexpr int BUTTON_L = 0, BUTTON_A = 8, BUTTON_B = 9;

// Counts the records in the whole table that have this joystick button as their source, in
// whatever component.
int records_for_button(int button) {
  int n = 0;
  for (const ctrl_remap_t &r : ctrl_remaps) n += r.device == DEVICE_JOYSTICK && r.id == button;
  return n;
}

// Compares source, components and target exactly. The modifier and the protected flag are ignored,
// so a test that cares about them reads the record itself.
bool has_mapping(int button, int components, int remap_device, int remap_id) {
  for (const ctrl_remap_t &r : ctrl_remaps)
    if (r.device == DEVICE_JOYSTICK && r.id == button && r.components == components &&
        r.remap_device == remap_device && r.remap_id == remap_id)
      return true;
  return false;
}

// Leaves the state a finished capture would: the button's number in its slot, and the pending flag
// without which Save ignores the slots.
void capture(int device_button, int joystick_button) {
  joy_cfg.state = 1;
  runopts_joy_cfg_id[device_button] = joystick_button;
}

TEST_F(RunoptsTest, ButtonsAAndBTakeOverTheSharedNewlineMapping) {
  open_on(3);
  capture(BUTTON_A, 3);
  capture(BUTTON_B, 4);
  runopts_transit(RUNOPTS_SAVE);
  EXPECT_EQ(0, joy_cfg.state);
  EXPECT_EQ(1, records_for_button(3)) << "A's button keeps only its cursor mapping";
  EXPECT_TRUE(has_mapping(3, COMP_ALL & ~COMP_EMU, DEVICE_CURSOR, CURSOR_HIT));
  // Return goes to B alone, as two records: one for the emulator and one shared by the load
  // selector and the virtual keyboard.
  EXPECT_EQ(2, records_for_button(4));
  EXPECT_TRUE(has_mapping(4, COMP_EMU, DEVICE_KEYBOARD, SDLK_RETURN));
  EXPECT_TRUE(has_mapping(4, COMP_LOAD | COMP_VKEYB, DEVICE_KEYBOARD, SDLK_RETURN));
}

TEST_F(RunoptsTest, CapturedButtonLosesItsOldFunctionsAndTheTableIsCompacted) {
  // Three used records with gaps between them. Record 5 has the captured button 7 as its source
  // and is removed, record 0 stays, and record 9 moves to 1. The four new mappings then fill 2 to
  // 5, and 6 is free.
  ctrl_remaps[0] = {COMP_EMU, 1, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_7, -1};
  ctrl_remaps[5] = {COMP_EMU, 0, DEVICE_JOYSTICK, 7, DEVICE_KEYBOARD, SDLK_z, -1};
  ctrl_remaps[9] = {COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_DOWN, DEVICE_CURSOR, CURSOR_S, -1};
  open_on(3);
  capture(BUTTON_L, 7);
  runopts_transit(RUNOPTS_SAVE);
  EXPECT_FALSE(has_mapping(7, COMP_EMU, DEVICE_KEYBOARD, SDLK_z));
  EXPECT_EQ(SDLK_UP, ctrl_remaps[0].id);
  EXPECT_EQ(SDLK_DOWN, ctrl_remaps[1].id) << "used records move down, keeping their order";
  // Components, target device and target key of each new record, in the order in which Save adds
  // them.
  const int l_functions[][3] = {
      {COMP_EMU, DEVICE_KEYBOARD, SDLK_LSHIFT},
      {COMP_LOAD, DEVICE_KEYBOARD, SDLK_q},
      {COMP_VKEYB, DEVICE_KEYBOARD, SDLK_LSHIFT},
      {COMP_RUNOPTS_ALL | COMP_LDFILE, DEVICE_KEYBOARD, SDLK_PAGEUP},
  };
  for (int n = 0; n < 4; n++) {
    const ctrl_remap_t &r = ctrl_remaps[2 + n];
    EXPECT_EQ(DEVICE_JOYSTICK, r.device);
    EXPECT_EQ(7, r.id);
    EXPECT_EQ(l_functions[n][0], r.components);
    EXPECT_EQ(l_functions[n][1], r.remap_device);
    EXPECT_EQ(l_functions[n][2], r.remap_id);
  }
  EXPECT_EQ(SDLK_LSHIFT, ctrl_remaps[3].remap_mod_id) << "L types SHIFT Q in the load selector";
  // The protected flag decides whether a later capture may rebind an emulator record, so the
  // emulator mapping is left open while the one for the load selector is not.
  EXPECT_EQ(0, ctrl_remaps[2].protected_);
  EXPECT_EQ(1, ctrl_remaps[3].protected_);
  EXPECT_EQ(-1, ctrl_remaps[6].device);
}

TEST_F(RunoptsTest, MappingsThatFindNoFreeRecordAreDropped) {
  // Fills the table with keyboard records, so none has the captured joystick button as its source
  // and removing old functions frees nothing.
  for (int n = 0; n < MAX_CTRL_REMAPS; n++)
    ctrl_remaps[n] = {COMP_EMU, 1, DEVICE_KEYBOARD, 1000 + n, DEVICE_KEYBOARD, SDLK_a, -1};
  // A device of -1 marks a record as free. L needs four records and finds only this one, so its
  // first mapping, the emulator's, is stored and the other three are dropped.
  ctrl_remaps[63].device = -1;
  open_on(3);
  capture(BUTTON_L, 2);
  runopts_transit(RUNOPTS_SAVE);
  EXPECT_EQ(1, records_for_button(2));
  EXPECT_TRUE(has_mapping(2, COMP_EMU, DEVICE_KEYBOARD, SDLK_LSHIFT));
}

TEST_F(RunoptsTest, CapturesWithoutAPendingCommitOrLeftUnsavedChangeNothing) {
  open_on(3);
  runopts_joy_cfg_id[BUTTON_A] = 3;  // joy_cfg.state still 0
  runopts_transit(RUNOPTS_SAVE);
  EXPECT_EQ(0, records_for_button(3));
  // Now the commit is pending, but the options are left without Save, which must drop it.
  capture(BUTTON_A, 3);
  leave();
  EXPECT_EQ(0, joy_cfg.state);
  runtime_options[3].state = 1;
  runopts_transit(RUNOPTS_OPEN);
  // Opening again empties the slots, so an abandoned capture cannot be committed by a later Save.
  for (int button : runopts_joy_cfg_id) EXPECT_EQ(-1, button);
}

}  // namespace

// The Chroma 81 and the QS board chosen where they cannot be fitted: the
// page's note says why, for the working model, RAM size and ZXpand+.
TEST_F(RunoptsTest, TheColourBoardsNoteSaysWhyTheyCannotBeFitted) {
  // Up to 16K both boards fit, and 32K is already too much. The last row has 56K and a ZXpand+ but
  // no board chosen, so there is nothing to explain.
  struct {
    int model, ramsize, zxpand, chroma, qsudg;
    const char *note;
  } const cases[] = {
      {0, 16, 0, 1, 1, nullptr},
      {0, 1, 0, 1, 0, nullptr},
      {0, 32, 0, 1, 0, "Chroma 81: 16K RAM or less"},
      {0, 48, 0, 0, 1, "QS UDG: 16K RAM or less"},
      {1, 16, 0, 1, 0, "Chroma 81: ZX81 only"},
      {0, 16, 1, 0, 1, "QS UDG: not with the ZXpand+"},
      {0, 56, 1, 0, 0, nullptr},
  };
  // Saved here and put back at the end by position, so both lists must name the options in the
  // same order.
  const int saved[] = {option_working[OPTION_MODEL], option_working[OPTION_RAMSIZE], option_working[OPTION_ZXPAND],
                       option_working[OPTION_CHROMA], option_working[OPTION_QSUDG], option_working[OPTION_LOWRAM],
                       option_working[OPTION_CHR128]};
  // Held at 0 so that only the five options of the rows vary.
  option_working[OPTION_LOWRAM] = option_working[OPTION_CHR128] = 0;
  for (const auto &c : cases) {
    option_working[OPTION_MODEL] = c.model;
    option_working[OPTION_RAMSIZE] = c.ramsize;
    option_working[OPTION_ZXPAND] = c.zxpand;
    option_working[OPTION_CHROMA] = c.chroma;
    option_working[OPTION_QSUDG] = c.qsudg;
    const char *note = option_boards_note();
    // No note is a null pointer, which must not be made into a std::string, so both sides use the
    // word none for it.
    EXPECT_EQ(std::string(note ? note : "none"), std::string(c.note ? c.note : "none"))
        << c.model << " " << c.ramsize << "K zxpand " << c.zxpand;
  }
  int k = 0;
  for (int id : {OPTION_MODEL, OPTION_RAMSIZE, OPTION_ZXPAND, OPTION_CHROMA, OPTION_QSUDG, OPTION_LOWRAM, OPTION_CHR128})
    option_working[id] = saved[k++];
}
