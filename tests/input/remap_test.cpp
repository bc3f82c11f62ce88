// The control remapper: the default controls of the handheld and of the
// desktop, what the handheld's buttons do with them, the capture of a
// joystick control, and the button mapper's key-map edit.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/headless.h"

#include "engine/rcfile.h"
#include "input/controls_fixture.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "input/keymatrix.h"
#include "engine/run_loop.h"
#include "input/sdl_keyboard.h"
#include "input/sdl_input.h"
#include "ui/keys.h"

namespace {

// These short names keep each table record compact. In the tables SH stands just in the last
// column, where a record names the modifier held along with the target key; -1 there means no
// modifier.
constexpr int K = DEVICE_KEYBOARD;
constexpr int C = DEVICE_CURSOR;
constexpr int SH = SDLK_LSHIFT;

// The handheld's table as its buttons need it.
const ctrl_remap_t HANDHELD_DEFAULTS[] = {
    {0x001, 1, K, SDLK_UP, K, SDLK_7, -1},        {0x001, 1, K, SDLK_DOWN, K, SDLK_6, -1},
    {0x001, 1, K, SDLK_LEFT, K, SDLK_5, -1},      {0x001, 1, K, SDLK_RIGHT, K, SDLK_8, -1},
    {0x001, 1, K, SDLK_LCTRL, K, SDLK_0, -1},     {0x001, 1, K, SDLK_LALT, K, SDLK_9, -1},
    {0x001, 1, K, SDLK_SPACE, K, SDLK_RETURN, -1}, {0x001, 1, K, SDLK_LSHIFT, K, SDLK_y, -1},
    {0x001, 1, K, SDLK_TAB, K, SDLK_1, -1},       {0x001, 1, K, SDLK_BACKSPACE, K, SDLK_2, -1},
    {0x001, 1, K, SDLK_ESCAPE, K, SDLK_3, -1},    {0x001, 1, K, SDLK_RETURN, K, SDLK_4, -1},
    {0x002, 1, K, SDLK_TAB, K, SDLK_q, SH},       {0x002, 1, K, SDLK_BACKSPACE, K, SDLK_a, SH},
    {0x7f4, 1, K, SDLK_LEFT, C, CURSOR_W, -1},    {0x7f4, 1, K, SDLK_RIGHT, C, CURSOR_E, -1},
    {0x7f0, 1, K, SDLK_RETURN, C, CURSOR_HIT, -1}, {0x004, 1, K, SDLK_LALT, C, CURSOR_HIT, -1},
    {0x2f4, 1, K, SDLK_UP, C, CURSOR_N, -1},      {0x2f4, 1, K, SDLK_DOWN, C, CURSOR_S, -1},
    {0x004, 1, K, SDLK_BACKSPACE, K, SDLK_0, SH}, {0x004, 1, K, SDLK_TAB, K, SDLK_LSHIFT, -1},
    {0x004, 1, K, SDLK_RETURN, K, SDLK_RETURN, -1}, {0x004, 1, K, SDLK_SPACE, K, SDLK_SPACE, -1},
    {0x004, 1, K, SDLK_LSHIFT, K, SDLK_5, SH},    {0x004, 1, K, SDLK_LCTRL, K, SDLK_8, SH},
};

// On a desktop keyboard the face buttons' keys keep their own meaning.
const ctrl_remap_t DESKTOP_BUTTONS[] = {
    {0x001, 1, K, SDLK_LCTRL, K, SDLK_LCTRL, -1},  {0x001, 1, K, SDLK_LALT, K, SDLK_LALT, -1},
    {0x001, 1, K, SDLK_SPACE, K, SDLK_SPACE, -1},  {0x001, 1, K, SDLK_LSHIFT, K, SDLK_LSHIFT, -1},
    {0x001, 1, K, SDLK_TAB, K, SDLK_TAB, -1},      {0x001, 1, K, SDLK_BACKSPACE, K, SDLK_0, SH},
    {0x001, 1, K, SDLK_ESCAPE, K, SDLK_ESCAPE, -1}, {0x001, 1, K, SDLK_RETURN, K, SDLK_RETURN, -1},
};

// Compares the seven fields one by one and yields a bare bool, so a caller has to stream the
// record number or case itself for a failure to be traceable.
bool same(const ctrl_remap_t &a, const ctrl_remap_t &b) {
  return a.components == b.components && a.protected_ == b.protected_ && a.device == b.device && a.id == b.id &&
         a.remap_device == b.remap_device && a.remap_id == b.remap_id && a.remap_mod_id == b.remap_mod_id;
}

using DefaultControls = ControlsFixture;

// Builds each expected record in layers: free first, then the handheld record for the first 26,
// then the desktop one over records 4 to 11. Record 6 shows the difference: SPACE types RETURN on
// the handheld, but DESKTOP_BUTTONS[6 - 4] leaves it as SPACE.
TEST_F(DefaultControls, HandheldAndDesktopTables) {
  for (int handheld : {1, 0}) {
    ctrl_remaps_install_defaults(handheld);
    for (int n = 0; n < MAX_CTRL_REMAPS; n++) {
      ctrl_remap_t expected = CTRL_REMAP_FREE;
      if (n < 26) expected = HANDHELD_DEFAULTS[n];
      // Has to come after the handheld assignment, which it overrides. The D-pad records 0 to 3
      // and the panel records from 12 on are the same in both tables.
      if (!handheld && n >= 4 && n < 12) expected = DESKTOP_BUTTONS[n - 4];
      EXPECT_TRUE(same(ctrl_remaps[n], expected)) << (handheld ? "handheld" : "desktop") << " record " << n;
    }
  }
  // The build installs its own set at start-up.
  sdl_keyboard_init();
  // Record 6 has a different target in each table, so this one field tells which set the start-up
  // call installed.
  EXPECT_EQ(ctrl_remaps[6].remap_id, CTRL_REMAPS_FOR_HANDHELD ? SDLK_RETURN : SDLK_SPACE);
}

// Pressing one handheld button in a component: what reaches the key buffer
// and where the selection goes.
TEST_F(DefaultControls, ButtonKeysInTheEmulator) {
  struct button_case {
    int key;
    int handheld_typed, handheld_shift;
    int desktop_typed, desktop_shift;
  } const cases[] = {
      {SDLK_LEFT, SDLK_5, 0, SDLK_5, 0},           {SDLK_RIGHT, SDLK_8, 0, SDLK_8, 0},
      {SDLK_UP, SDLK_7, 0, SDLK_7, 0},             {SDLK_DOWN, SDLK_6, 0, SDLK_6, 0},
      {SDLK_LCTRL, SDLK_0, 0, SDLK_LCTRL, 0},      {SDLK_LALT, SDLK_9, 0, SDLK_LALT, 0},
      {SDLK_SPACE, SDLK_RETURN, 0, SDLK_SPACE, 0}, {SDLK_LSHIFT, SDLK_y, 0, SDLK_LSHIFT, 0},
      {SDLK_TAB, SDLK_1, 0, SDLK_TAB, 0},          {SDLK_BACKSPACE, SDLK_2, 0, SDLK_0, 1},
      {SDLK_ESCAPE, SDLK_3, 0, SDLK_ESCAPE, 0},    {SDLK_RETURN, SDLK_4, 0, SDLK_RETURN, 0},
      {SDLK_q, SDLK_q, 0, SDLK_q, 0},
  };
  for (int handheld : {1, 0}) {
    ctrl_remaps_install_defaults(handheld);
    for (const button_case &c : cases) {
      int typed = handheld ? c.handheld_typed : c.desktop_typed;
      int shift = handheld ? c.handheld_shift : c.desktop_shift;
      push_key(c.key, true);
      pass();
      EXPECT_EQ(keyboard_buffer[typed], 1) << handheld << " " << c.key;
      EXPECT_EQ(keyboard_buffer[SDLK_LSHIFT], shift || typed == SDLK_LSHIFT) << handheld << " " << c.key;
      EXPECT_EQ(held_count(), shift ? 2 : 1) << handheld << " " << c.key;
      push_key(c.key, false);
      pass();
      EXPECT_EQ(held_count(), 0) << handheld << " " << c.key;
    }
  }
  ctrl_remaps_install_defaults(1);
  // The machine's keyboard matrix sees D-pad LEFT as the key 5 (half-row 3,
  // bit 4).
  push_key(SDLK_LEFT, true);
  keyboard_update();
  key_matrix_update();
  EXPECT_EQ(keyports[3] & 0x1F, 0x0F);
}

// The same physical keys type 5 and 9 in the emulator, so besides the moved selection or the
// pressed key, the test checks that those digits stay out of the key buffer.
TEST_F(DefaultControls, HandheldButtonsOnThePanels) {
  ctrl_remaps_install_defaults(1);
  // D-pad LEFT moves the selection left on the virtual keyboard and between
  // Load and Exit in the file selector.
  show(COMP_VKEYB);
  select_only(HS_VKEYB_J);
  push_key(SDLK_LEFT, true);
  push_key(SDLK_LEFT, false);
  pass();
  pass();
  EXPECT_EQ(cursor_current_hotspot(COMP_VKEYB), HS_VKEYB_J - 1);
  EXPECT_EQ(held_count(), 0);

  show(COMP_LDFILE);
  select_only(HS_LDFILE_LOAD);
  // The first LEFT goes from Load to Exit and the second comes back to Load, so LEFT alone reaches
  // both controls.
  for (int expected : {HS_LDFILE_EXIT, HS_LDFILE_LOAD}) {
    push_key(SDLK_LEFT, true);
    push_key(SDLK_LEFT, false);
    pass();
    pass();
    EXPECT_EQ(get_selected_hotspot(COMP_LDFILE), expected);
  }

  // On the virtual keyboard B presses the selected key, as a click would.
  show(COMP_VKEYB);
  select_only(HS_VKEYB_Q);
  push_key(SDLK_LALT, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_q], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_9], 0);
  push_key(SDLK_LALT, false);
  // A cursor hit becomes a virtual click that returns through the event queue, so the release is
  // given a second pass before Q is expected to be up.
  pass();
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_q], 0);

}

// SELECT held with B opens the load-state dialog, although B alone types a
// ZX key in the emulator.

TEST_F(DefaultControls, SelectWithBOpensTheLoadStateDialog) {
  ctrl_remaps_install_defaults(1);
  physical_key(SDLK_ESCAPE, true);
  pass();

  // The dialog opens in load mode and holds the emulator; the slots live
  // below the working directory.
  char tmpl[] = "/tmp/vemix-select-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  char cwd[1024];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(tmpl), 0);
  std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "%s/prog.p", tmpl);
  physical_key(SDLK_LALT, true);
  pass();
  EXPECT_EQ(save_state_dialog.state, 1);
  EXPECT_EQ(save_state_dialog.mode, 1);
  EXPECT_EQ(run_loop_wait(), RUN_WAIT_SAVE_STATE) << "the machine stands while the dialog is shown";
  save_state_dialog.state = 0;
  EXPECT_EQ(keyboard_buffer[SDLK_9], 1) << "B itself still types its ZX key";
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(std::system((std::string("rm -rf '") + tmpl + "'").c_str()), 0);
}

// SELECT and START pressed so close together that one pass finds both
// presses queued: the file selector opens once and stays open, whichever
// came first.
TEST_F(DefaultControls, SelectCombinationFoundWholeInTheQueueActsOnce) {
  ctrl_remaps_install_defaults(1);
  for (bool select_first : {true, false}) {
    SCOPED_TRACE(select_first ? "SELECT first" : "START first");
    for (int sym : select_first ? std::vector<int>{SDLK_ESCAPE, SDLK_RETURN} : std::vector<int>{SDLK_RETURN, SDLK_ESCAPE})
      physical_key(sym, true);
    for (int n = 0; n < 3; n++) pass();
    EXPECT_EQ(load_file_dialog.state, 1);
    release_and_close();
  }
}

// The queue looked through for a waiting press may hold presses pushed with
// any number as their symbol, beyond SDL's own: SELECT and START with such a
// press between them still act once.
TEST_F(DefaultControls, SelectCombinationLooksPastPressesOfAnySymbol) {
  ctrl_remaps_install_defaults(1);
  for (int stray : {SDLK_LAST + 1, 0x7FFFFFFF, -1}) {
    SCOPED_TRACE(stray);
    physical_key(SDLK_ESCAPE, true);
    push_key(stray, true);
    physical_key(SDLK_RETURN, true);
    for (int n = 0; n < 3; n++) pass();
    EXPECT_EQ(load_file_dialog.state, 1);
    release_and_close();
  }
}

// SELECT with the button that shows a panel while that panel is shown:
// SELECT's press closes it and the button's press leaves it closed. The next
// such combination, SELECT pressed anew, opens it again, also after SELECT
// alone closed it.
TEST_F(DefaultControls, SelectWithTheShownPanelsButtonLeavesItClosed) {
  ctrl_remaps_install_defaults(1);
  const struct {
    const char *what;
    int component, button;
  } cases[] = {
      {"virtual keyboard, R", COMP_VKEYB, SDLK_BACKSPACE},
      {"file selector, START", COMP_LDFILE, SDLK_RETURN},
      {"option pages, L", COMP_RUNOPTS0, SDLK_TAB},
  };
  // SELECT held with button (none: SELECT alone).
  auto combination = [](int button) {
    physical_key(SDLK_ESCAPE, true);
    pass();
    if (button) {
      physical_key(button, true);
      pass();
      physical_key(button, false);
    }
    physical_key(SDLK_ESCAPE, false);
    pass();
    pass();
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    show(c.component);
    combination(c.button);
    EXPECT_EQ(get_active_component(), COMP_EMU);
    combination(c.button);
    EXPECT_EQ(get_active_component(), c.component);
    combination(0);
    EXPECT_EQ(get_active_component(), COMP_EMU);
    combination(c.button);
    EXPECT_EQ(get_active_component(), c.component);
    hide_all();
  }
}

// ---------------------------------------------------------------------------
// Capture

class Capture : public ControlsFixture {
 protected:
  // The defaults fill records 0 to 25, so the first free one is 26, the index many of these tests
  // use. The selected Q is the key that a successful capture binds.
  void SetUp() override {
    ControlsFixture::SetUp();
    ctrl_remaps_install_defaults(1);
    attach_joystick();
    show(COMP_VKEYB);
    select_only(HS_VKEYB_Q);
  }
  // F9 on the virtual keyboard, then the control given.
  void arm_with_f9(void) {
    // The F9 release is not sent. A failed assertion here leaves just this helper, not the calling
    // test, which would carry on with the remapper unarmed.
    push_key(SDLK_F9, true);
    pass();
    ASSERT_EQ(ctrl_remapper.state, 1);
  }
};

TEST_F(Capture, JoystickButtonIsBoundToTheSelectedKey) {
  arm_with_f9();
  push_joy_button(3, true);
  pass();
  EXPECT_EQ(ctrl_remapper.state, 0);
  EXPECT_EQ(notified(), "Remap/Accepted");
  // With no free-standing record for button 3, the capture takes the first free one: valid in all
  // components, unprotected, and without a modifier because SHIFT is not latched.
  EXPECT_TRUE(same(ctrl_remaps[26], {COMP_ALL, 0, DEVICE_JOYSTICK, 3, K, SDLK_q, -1}));
  EXPECT_EQ(rcfile.rewrite, 1);
  EXPECT_EQ(held_count(), 0) << "the captured press is used for nothing else";
  // The button now types Q in every component.
  for (int component : {COMP_EMU, COMP_VKEYB, COMP_SSTATE}) {
    show(component);
    push_joy_button(3, true);
    pass();
    EXPECT_EQ(keyboard_buffer[SDLK_q], 1) << component;
    push_joy_button(3, false);
    pass();
  }
}

TEST_F(Capture, LatchedShiftBindsTheShiftedKeyAndAFreeRecordAnywhereIsUsed) {
  // Occupies records 26 to 39 with keyboard keys A to N, so the search for a free record has to go
  // on to 40. Setting SHIFT in the key buffer stands in for a latched one.
  for (int n = 26; n < 40; n++) ctrl_remaps[n] = {COMP_LOAD, 0, K, SDLK_a + n - 26, K, SDLK_b, -1};
  keyboard_buffer[SDLK_LSHIFT] = 1;
  arm_with_f9();
  push_joy_button(5, true);
  pass();
  EXPECT_TRUE(same(ctrl_remaps[40], {COMP_ALL, 0, DEVICE_JOYSTICK, 5, K, SDLK_q, SDLK_LSHIFT}));
}

// Each case must end the capture without a trace: table unchanged, no rewrite of the settings
// requested, and the captured press typed nowhere. The third case is refused although its record
// is unprotected, since rebinding it would take away the control that arms the remapper.
TEST_F(Capture, CancelCases) {
  struct cancel_case {
    const char *what;
    void (*prepare)(void);
    int push_keyboard;  // a key instead of a joystick button
  } const cases[] = {
      {"a keyboard key", [] {}, 1},
      {"a protected emulator record",
       [] { ctrl_remaps[26] = {COMP_EMU, 1, DEVICE_JOYSTICK, 3, K, SDLK_z, -1}; }, 0},
      {"the control that arms the remapper",
       [] { ctrl_remaps[26] = {COMP_VKEYB, 0, DEVICE_JOYSTICK, 3, C, CURSOR_REMAP, -1}; }, 0},
      {"a full table",
       [] {
         for (int n = 26; n < MAX_CTRL_REMAPS; n++) ctrl_remaps[n] = {COMP_LOAD, 0, K, n, K, SDLK_b, -1};
       },
       0},
  };
  for (const cancel_case &c : cases) {
    ctrl_remaps_install_defaults(1);
    c.prepare();
    // Taken after the case has prepared its records, so that the comparison covers what the
    // capture does and not the preparation.
    ctrl_remap_t before[MAX_CTRL_REMAPS];
    std::memcpy(before, ctrl_remaps, sizeof before);
    rcfile.rewrite = 0;
    arm_with_f9();
    if (c.push_keyboard) push_key(SDLK_m, true);
    else push_joy_button(3, true);
    pass();
    EXPECT_EQ(ctrl_remapper.state, 0) << c.what;
    EXPECT_EQ(notified(), "Remap/Cancelled") << c.what;
    EXPECT_EQ(std::memcmp(before, ctrl_remaps, sizeof before), 0) << c.what << ": the table changed";
    EXPECT_EQ(rcfile.rewrite, 0) << c.what;
    EXPECT_EQ(held_count(), 0) << c.what;
    drain();
  }
}

// The counterpart of the protected case above: the existing record is changed in place and stays
// limited to the emulator, even though the key was chosen on the virtual keyboard. Record 27 still
// has device -1, the mark of a free record, so no second binding was added.
TEST_F(Capture, AnUnprotectedEmulatorRecordIsRebound) {
  ctrl_remaps[26] = {COMP_EMU, 0, DEVICE_JOYSTICK, 3, K, SDLK_z, -1};
  arm_with_f9();
  push_joy_button(3, true);
  pass();
  EXPECT_TRUE(same(ctrl_remaps[26], {COMP_EMU, 0, DEVICE_JOYSTICK, 3, K, SDLK_q, -1}));
  EXPECT_EQ(ctrl_remaps[27].device, -1);
}

TEST_F(Capture, ArmingNeedsAJoystickAndAPlaceToBind) {
  struct arm_case {
    const char *what;
    int joystick_open;
    int component;
    int selected;  // selected hotspot of the page, or -1
    int armed;
  } const cases[] = {
      {"virtual keyboard", 1, COMP_VKEYB, -1, 1},
      {"no joystick", 0, COMP_VKEYB, -1, 0},
      {"button mapper on a device button", 1, COMP_RUNOPTS3, HS_RUNOPTS3_JDEV_A, 1},
      {"button mapper on a ZX key", 1, COMP_RUNOPTS3, HS_RUNOPTS3_ZXKEY0, 0},
      {"another page", 1, COMP_RUNOPTS0, -1, 0},
      {"emulator", 1, COMP_EMU, -1, 0},
      {"file selector", 1, COMP_LDFILE, -1, 0},
  };
  for (const arm_case &c : cases) {
    // An armed state lasts until a capture ends it, and none does here. Without this reset the
    // second case, which expects 0, would find the 1 left by the first.
    ctrl_remapper.state = 0;
    joy_cfg.state = 0;
    joystick = nullptr;
    if (c.joystick_open) attach_joystick();
    show(c.component);
    if (c.selected >= 0) select_only(c.selected);
    global_key(SDLK_F9);
    EXPECT_EQ(ctrl_remapper.state, c.armed) << c.what;
    if (c.component == COMP_RUNOPTS3) {
      EXPECT_EQ(joy_cfg.state, c.armed) << c.what;
    }
  }
}

TEST_F(Capture, ButtonMapperCollectsTheJoystickControlForTheSelectedButton) {
  show(COMP_RUNOPTS3);
  // The filler 7 differs from both expected results, 9 and -1, so an entry that was not written
  // shows up. The table is indexed from the left trigger: that button is entry 0, where a keyboard
  // key replaces the filler by -1.
  for (int &entry : runopts_joy_cfg_id) entry = 7;
  struct page_case {
    int button;
    int joystick_button;  // -1: a keyboard key instead
    int stored;
  } const cases[] = {{HS_RUNOPTS3_JDEV_A, 9, 9}, {HS_RUNOPTS3_JDEV_LTRIG, -1, -1}};
  for (const page_case &c : cases) {
    select_only(c.button);
    global_key(SDLK_F9);
    ASSERT_EQ(ctrl_remapper.state, 1);
    if (c.joystick_button >= 0) push_joy_button(c.joystick_button, true);
    else push_key(SDLK_m, true);
    pass();
    EXPECT_EQ(ctrl_remapper.state, 0);
    EXPECT_EQ(runopts_joy_cfg_id[c.button - HS_RUNOPTS3_JDEV_LTRIG], c.stored);
    drain();
  }
  EXPECT_EQ(runopts_joy_cfg_id[1], 7) << "another button's capture was touched";
}

// Arming with F9 is followed by F9's own release, which would end the capture at once if releases
// counted. Only the later press of button 3 does.
TEST_F(Capture, ReleasesAndEmptyRecordsDoNotEndTheCapture) {
  arm_with_f9();
  push_key(SDLK_F9, false);
  push_joy_button(3, false);
  push_type(SDL_ACTIVEEVENT);
  pass();
  pass();
  EXPECT_EQ(ctrl_remapper.state, 1);
  push_joy_button(3, true);
  pass();
  EXPECT_EQ(ctrl_remapper.state, 0);
}

// ---------------------------------------------------------------------------
// The button mapper's key map

using KeyMap = ControlsFixture;

// Hotspots 130 to 141 reach each of the records 0 to 11 once. Any other number gives 0, which is
// also the record of UP (hotspot 134), so the result alone does not tell a caller whether the
// hotspot was a device button.
TEST_F(KeyMap, DeviceButtonHotspotsToTheirRecords) {
  struct map_case {
    int hotspot, record;
  } const cases[] = {{130, 8}, {131, 9}, {132, 2}, {133, 3}, {134, 0}, {135, 1}, {136, 10},
                     {137, 11}, {138, 4}, {139, 5}, {140, 7}, {141, 6}, {129, 0}, {142, 0}, {200, 0}, {-1, 0}};
  for (const map_case &c : cases) EXPECT_EQ(key_to_keymap(c.hotspot), c.record) << c.hotspot;
}

TEST_F(KeyMap, ZXKeyHotspotsToKeys) {
  const int keys[] = {
      SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_0,
      SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_y, SDLK_u, SDLK_i, SDLK_o, SDLK_p,
      SDLK_a, SDLK_s, SDLK_d, SDLK_f, SDLK_g, SDLK_h, SDLK_j, SDLK_k, SDLK_l, SDLK_RETURN,
      SDLK_LSHIFT, SDLK_z, SDLK_x, SDLK_c, SDLK_v, SDLK_b, SDLK_n, SDLK_m, SDLK_PERIOD, SDLK_SPACE,
  };
  for (int n = 0; n < 40; n++) EXPECT_EQ(ZX_key_to_id(199 + n), keys[n]) << 199 + n;
  // The hotspots just outside the range, 198 and 239, are tried as well as distant ones. Unlike
  // the record lookup, 0 here is no valid answer, so it does mark a hotspot that is not a ZX key.
  for (int other : {198, 239, 0, -5, 141}) EXPECT_EQ(ZX_key_to_id(other), 0) << other;
}

// An edit completes once it has one button and one key; until then, a second hit of the same kind
// replaces the first. With A, UP and 238, UP takes A's place: record 0 gets SPACE while record 4
// keeps its default 0.
TEST_F(KeyMap, HitsOnAButtonAndAKeyBindThemInEitherOrder) {
  struct edit_case {
    const char *what;
    std::vector<int> hits;
    int record, key;
  } const cases[] = {
      {"A then Q", {HS_RUNOPTS3_JDEV_A, 209}, 4, SDLK_q},
      {"Q then A", {209, HS_RUNOPTS3_JDEV_A}, 4, SDLK_q},
      {"a second button replaces the first", {HS_RUNOPTS3_JDEV_A, HS_RUNOPTS3_JDEV_UP, 238}, 0, SDLK_SPACE},
      {"a second key replaces the first", {199, 200, HS_RUNOPTS3_JDEV_START}, 11, SDLK_2},
  };
  for (const edit_case &c : cases) {
    ctrl_remaps_install_defaults(1);
    // Zero means no half of a pair is waiting. A leftover half would pair with the first hit of
    // the next case.
    key_map_status = 0;
    show(COMP_RUNOPTS3);
    for (int hit : c.hits) {
      select_only(hit);
      record(DEVICE_CURSOR, CURSOR_HIT, 1);
      manage_cursor_input();
    }
    EXPECT_EQ(key_map_status, 0) << c.what;
    for (int n = 0; n < 12; n++) {
      // Just the bound record may change, and in it just the target key: the physical key it
      // listens to has to stay as installed.
      int expected = n == c.record ? c.key : HANDHELD_DEFAULTS[n].remap_id;
      EXPECT_EQ(ctrl_remaps[n].remap_id, expected) << c.what << ": record " << n;
      EXPECT_EQ(ctrl_remaps[n].id, HANDHELD_DEFAULTS[n].id) << c.what;
    }
    drain();
  }
  // A then Q: the handheld's A types "q" in the emulator.
  ctrl_remaps_install_defaults(1);
  // Calls the edit directly, without selecting hotspots, then checks its effect on typing. A held
  // count of one shows that Q has replaced A's default 0 and is not typed in addition to it.
  key_map_edit(HS_RUNOPTS3_JDEV_A);
  key_map_edit(209);
  show(COMP_EMU);
  push_key(SDLK_LCTRL, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_q], 1);
  EXPECT_EQ(held_count(), 1);
}

}  // namespace
