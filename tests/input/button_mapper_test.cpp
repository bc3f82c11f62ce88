// Page 4's joystick side: the two message lines set_joy_cfg_text writes, the
// letter keys that choose a device button for a capture, and a capture
// through the event path committed by Save.
#include <gtest/gtest.h>

#include <string>

#include "input/controls_fixture.h"
#include "input/runopts_controls.h"

namespace {

// joy_cfg is a global that holds both message lines and the capture state, so it is cleared here
// to keep one test's text from the next.
class ButtonMapper : public ControlsFixture {
 protected:
  void TearDown() override {
    joy_cfg = joy_cfg_t{};
    ControlsFixture::TearDown();
  }
  // Joins the two lines with a bar: a lone bar means both are blank, and old|lines means a call
  // left them untouched.
  static std::string lines(void) { return std::string(joy_cfg.text[0]) + "|" + joy_cfg.text[1]; }
};

struct TextCase {
  const char *what;
  bool page4_shown, joystick_open;
  int selected;  // page 4's selected hotspot
  int request;
  const char *expected;
};

// Two kinds of refusal are told apart. A selected ZX key or a missing joystick blanks both lines,
// while a hidden page or an unknown request leaves the earlier text standing.
const TextCase TEXT_CASES[] = {
    {"default function of L", true, true, HS_RUNOPTS3_JDEV_LTRIG, JOY_CFG_TEXT_DEFAULT,
     "This control defaults to|Shift/Page Up"},
    {"default function of X", true, true, HS_RUNOPTS3_JDEV_X, JOY_CFG_TEXT_DEFAULT, "This control defaults to|Space"},
    {"capture prompt for SELECT", true, true, HS_RUNOPTS3_JDEV_SELECT, JOY_CFG_TEXT_PRESS,
     "Press a similar control for|Options/Control Remapper"},
    {"accepted", true, true, HS_RUNOPTS3_JDEV_A, JOY_CFG_TEXT_ACCEPTED,
     "Accepted. Commit changes with|Save when you have finished."},
    {"cancelled", true, true, HS_RUNOPTS3_JDEV_B, JOY_CFG_TEXT_CANCELLED,
     "Cancelled. A joystick control|was expected but not found."},
    {"unknown request changes nothing", true, true, HS_RUNOPTS3_JDEV_B, 7, "old|lines"},
    {"a ZX key selected", true, true, HS_RUNOPTS3_ZXKEY0, JOY_CFG_TEXT_DEFAULT, "|"},
    {"no joystick", true, false, HS_RUNOPTS3_JDEV_A, JOY_CFG_TEXT_DEFAULT, "|"},
    {"page 4 not shown", false, true, HS_RUNOPTS3_JDEV_A, JOY_CFG_TEXT_DEFAULT, "old|lines"},
};

TEST_F(ButtonMapper, MessageLines) {
  for (const TextCase &tc : TEXT_CASES) {
    show(tc.page4_shown ? COMP_RUNOPTS3 : COMP_RUNOPTS2);
    select_only(tc.selected);
    joystick = saved_joystick;
    if (tc.joystick_open) attach_joystick();
    // Known text goes in first, since otherwise blanked lines could not be told from lines that
    // were never written.
    std::snprintf(joy_cfg.text[0], JOY_CFG_TEXT_SIZE, "old");
    std::snprintf(joy_cfg.text[1], JOY_CFG_TEXT_SIZE, "lines");
    set_joy_cfg_text(tc.request);
    EXPECT_EQ(tc.expected, lines()) << tc.what;
  }
}

TEST_F(ButtonMapper, EveryLabelFitsItsLine) {
  show(COMP_RUNOPTS3);
  attach_joystick();
  // The device buttons are consecutive hotspot records, so the loop needs only the first one and
  // the count.
  for (int hs = HS_RUNOPTS3_JDEV_LTRIG; hs < HS_RUNOPTS3_JDEV_LTRIG + HS_RUNOPTS3_JDEV_COUNT; hs++) {
    select_only(hs);
    set_joy_cfg_text(JOY_CFG_TEXT_PRESS);
    EXPECT_LT(0u, std::strlen(joy_cfg.text[1])) << hs;
    EXPECT_GE(32u, std::strlen(joy_cfg.text[0]));
  }
}

// Keys a ... l choose device buttons L ... X and arm the capture; without
// a joystick they do nothing.
TEST_F(ButtonMapper, LetterKeysChooseADeviceButtonForCapture) {
  show(COMP_RUNOPTS3);
  record(DEVICE_KEYBOARD, SDLK_i, 1);
  manage_runopts_input();
  // Comparing the whole list of selected records also shows that exactly one is marked.
  EXPECT_EQ(std::to_string(HS_RUNOPTS3_JDEV_LTRIG), selected_in(COMP_RUNOPTS3));
  EXPECT_EQ(0, ctrl_remapper.state);

  attach_joystick();
  // The first record was used by the call above, so the same key is given again, now with a
  // joystick attached.
  record(DEVICE_KEYBOARD, SDLK_i, 1);
  manage_runopts_input();
  EXPECT_EQ(std::to_string(HS_RUNOPTS3_JDEV_A), selected_in(COMP_RUNOPTS3));
  EXPECT_EQ(1, ctrl_remapper.state);
  EXPECT_EQ(1, joy_cfg.state);
  EXPECT_EQ("Press a similar control for|Newline/Selector Hit", lines());
  EXPECT_EQ(-1, input.device) << "the record went to cursor navigation";
}

// Follows one capture from the letter key through a queued joystick event to the remap table,
// which is examined after Save.
TEST_F(ButtonMapper, CapturedButtonIsCommittedBySave) {
  show(COMP_RUNOPTS3);
  runopts_transit(RUNOPTS_OPEN);
  attach_joystick();
  record(DEVICE_KEYBOARD, SDLK_l, 1);  // X, "Space"
  manage_runopts_input();
  push_joy_button(6, true);
  pass();
  EXPECT_EQ("Accepted. Commit changes with|Save when you have finished.", lines());
  // The array is indexed from the first device button, hence the subtraction.
  EXPECT_EQ(6, runopts_joy_cfg_id[HS_RUNOPTS3_JDEV_X - HS_RUNOPTS3_JDEV_LTRIG]);
  runopts_transit(RUNOPTS_SAVE);
  // A match adds 1, so the sum is the number of remap records that turn button 6 into SPACE.
  int space_records = 0;
  for (const ctrl_remap_t &r : ctrl_remaps)
    space_records += r.device == DEVICE_JOYSTICK && r.id == 6 && r.remap_id == SDLK_SPACE;
  EXPECT_EQ(2, space_records) << "SPACE in the emulator and on the load selector and virtual keyboard";
  // Saving also ends the capture state that the letter key had set to 1.
  EXPECT_EQ(0, joy_cfg.state);
}

}  // namespace
