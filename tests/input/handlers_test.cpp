// The component handlers: the virtual keyboard's own keys, the dialog
// box's buttons, and the global controls in every component.
#include <string>
#include <vector>

#include "engine/rcfile.h"
#include "input/controls_fixture.h"
#include "sound/sdl_sound.h"
#include "video/sdl_video.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "ui/requests.h"

namespace {

// Shared base of the handler tests: it leaves the machine unpaused for whatever runs next and
// offers a shortcut that feeds one key straight to the virtual keyboard's handler.
class Handlers : public ControlsFixture {
 protected:
  // The pause flag is global and outlives a test, so it is cleared here, before the base fixture
  // takes down its own state.
  void TearDown() override {
    emulator.paused = 0;
    ControlsFixture::TearDown();
  }
  // Records the event as the current input and calls the handler at once, so neither the SDL queue
  // nor key repeat takes part. st is 1 for a press and 0 for a release.
  static void vkeyb_key(int key, int st = 1) {
    record(DEVICE_KEYBOARD, key, st);
    manage_vkeyb_input();
  }
};

// A step is 16, except between 255 and 240: there it is 15, which puts the other stops on
// multiples of 16.
TEST_F(Handlers, TranslucencyStepsBetweenOpaqueAndClear) {
  show(COMP_VKEYB);
  std::vector<int> down, up;
  vkeyb.alpha = 255;
  // Sixteen presses take 255 down to 0; the two extra ones show that the value stays at the end
  // instead of wrapping. The way up below is built the same way.
  for (int n = 0; n < 18; n++) {
    vkeyb_key(SDLK_HOME);
    down.push_back(vkeyb.alpha);
  }
  for (int n = 0; n < 18; n++) {
    vkeyb_key(SDLK_END);
    up.push_back(vkeyb.alpha);
  }
  EXPECT_EQ(down, (std::vector<int>{240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0, 0, 0}));
  EXPECT_EQ(up, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 255, 255,
                                   255}));
  // A value between the steps (from a configuration) keeps its offset.
  struct odd_case {
    // A step is taken only if its result lies within 0 to 255: 100 goes to 84 and 239 lands
    // exactly on 255, while 7 and 250 would overshoot and stay as they are.
    int from, key, to;
  } const odd[] = {{100, SDLK_HOME, 84}, {7, SDLK_HOME, 7}, {250, SDLK_END, 250}, {239, SDLK_END, 255}};
  for (const odd_case &c : odd) {
    vkeyb.alpha = c.from;
    vkeyb_key(c.key);
    EXPECT_EQ(vkeyb.alpha, c.to) << c.from;
  }
}

// Each press flips the setting and marks the configuration for rewriting; a release must do
// neither, or one keystroke would cancel itself.
TEST_F(Handlers, VirtualKeyboardOptionsFlipAndAreKept) {
  struct option_case {
    int key;
    int *setting;
  } const cases[] = {{SDLK_F6, &vkeyb.autohide}, {SDLK_F7, &vkeyb.toggle_shift}};
  for (const option_case &c : cases) {
    *c.setting = 0;
    rcfile.rewrite = 0;
    vkeyb_key(c.key);
    EXPECT_EQ(*c.setting, 1) << c.key;
    EXPECT_EQ(rcfile.rewrite, 1) << c.key;
    vkeyb_key(c.key, 0);
    EXPECT_EQ(*c.setting, 1) << "a release flipped it back: " << c.key;
    vkeyb_key(c.key);
    EXPECT_EQ(*c.setting, 0) << c.key;
  }
  // Another device with the same number does nothing.
  rcfile.rewrite = 0;
  record(DEVICE_JOYSTICK, SDLK_F6, 1);
  manage_vkeyb_input();
  // The loop's last press left autohide at 0, so a 1 here would mean that the handler had ignored
  // the device.
  EXPECT_EQ(vkeyb.autohide, 0);
  EXPECT_EQ(rcfile.rewrite, 0);
}

// Unlike the tests that call the handler directly, this one queues real key events and lets the
// passes of the input loop produce the repeats.
TEST_F(Handlers, HeldTranslucencyKeyRepeatsUntilReleased) {
  ctrl_remaps_install_defaults(1);
  show(COMP_VKEYB);
  vkeyb.alpha = 255;
  push_key(SDLK_HOME, true);
  for (int p = 0; p < 12; p++) pass();  // the press, a delay of 8 passes, an interval of 3
  // Three steps in twelve passes: the press gives 240, then two repeats give 224 and 208.
  EXPECT_EQ(vkeyb.alpha, 208);
  push_key(SDLK_HOME, false);
  // Twelve passes would be enough for more repeats if the key still counted as held.
  for (int p = 0; p < 12; p++) pass();
  EXPECT_EQ(vkeyb.alpha, 208);
}

// Matching goes by keyboard key id, and press and release both close the box. The id that matched
// becomes the return value.
TEST_F(Handlers, DialogClosesWithTheKeyOfAButton) {
  struct dialog_case {
    const char *what;
    int dev, key, st;
    int closes;
  } const cases[] = {
      {"Yes pressed", DEVICE_KEYBOARD, SDLK_y, 1, 1},
      {"No released", DEVICE_KEYBOARD, SDLK_n, 0, 1},
      {"the keyless third button's key", DEVICE_KEYBOARD, SDLK_c, 1, 0},
      {"another key", DEVICE_KEYBOARD, SDLK_q, 1, 0},
      {"a joystick button numbered like Yes", DEVICE_JOYSTICK, SDLK_y, 1, 0},
  };
  for (const dialog_case &c : cases) {
    show(COMP_DIALOG);
    hotspots[HS_DIALOG_BUTTON0].key_id = SDLK_y;
    hotspots[HS_DIALOG_BUTTON1].key_id = SDLK_n;
    // An id of -1 marks a button without a key, so SDLK_c finds nothing to match.
    hotspots[HS_DIALOG_BUTTON2].key_id = -1;
    // Starts at a value that is none of the keys used, so an untouched result can be told from an
    // answer.
    dialog.retval = -1;
    record(c.dev, c.key, c.st);
    manage_dialog_input();
    EXPECT_EQ(dialog.state, c.closes ? 0 : 1) << c.what;
    EXPECT_EQ(dialog.retval, c.closes ? c.key : -1) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Global controls

// What one press of a global key did, as text, for tables.
std::string outcome(void) {
  // Words are added in a fixed order, whatever happened first, so the expected texts in the tables
  // must keep it: "exit vkeyb", not "vkeyb exit".
  std::string what;
  auto add = [&what](const char *text) { what += what.empty() ? text : std::string(" ") + text; };
  if (emulator_request == 4) add("exit");
  if (emulator_request == 3) add("reset");
  if (vkeyb.state) add("vkeyb");
  if (load_file_dialog.state) add("ldfile");
  if (save_state_dialog.state) add("sstate");
  // A page number below RUNTIME_OPTIONS_PAGES means that an options page is open.
  if (runtime_options_which() < RUNTIME_OPTIONS_PAGES) add("runopts");
  if (dialog.state) add("dialog");
  if (emulator.paused) add("paused");
  if (emulator.invert) add("inverted");
  const notification_t &shown = notification_current();
  // A notification counts only while its timeout is above zero, which is why press_in() can clear
  // the previous one by showing an empty one with timeout 0.
  if (shown.timeout > 0) add((std::string(shown.title) + ":" + shown.text).c_str());
  return what;
}

// Gives each table row the same start, so that the text returned describes one key press and
// nothing left over from the row before.
class GlobalKeys : public Handlers {
 protected:
  std::string press_in(int component, int key, int paused = 0) {
    show(component);
    emulator_request = 0;
    last_vkeyb_state = 0;
    rcfile.rewrite = 0;  // no exit question
    // Set after show(), so the row's own pause state is the one the key meets.
    emulator.paused = paused;
    emulator.invert = 0;
    notification_show("", "", 0);
    global_key(key);
    return outcome();
  }
};

// The dialog is the exception: it stays open on Escape, as its row expects.
TEST_F(GlobalKeys, EscapeClosesTheActiveComponent) {
  struct escape_case {
    const char *what;
    int component, paused;
    const char *after;
  } const cases[] = {
      {"dialog", COMP_DIALOG, 0, "dialog"},
      {"page 2", COMP_RUNOPTS1, 0, ""},
      {"save-state dialog", COMP_SSTATE, 0, ""},
      {"file selector", COMP_LDFILE, 0, ""},
      {"virtual keyboard", COMP_VKEYB, 0, ""},
      {"load selector", COMP_LOAD, 0, ""},
      {"paused emulator", COMP_EMU, 1, ""},
      {"running emulator", COMP_EMU, 0, ""},
  };
  for (const escape_case &c : cases) EXPECT_EQ(press_in(c.component, SDLK_ESCAPE, c.paused), c.after) << c.what;
  show(COMP_LOAD);
  global_key(SDLK_ESCAPE);
  // outcome() has no word for the load selector, so its state is read directly.
  EXPECT_EQ(load_selector_state, 1) << "the load selector has no close";
}

TEST_F(GlobalKeys, FunctionKeysInEveryComponent) {
  // No program is known: the save-state keys open the slots of "untitled".
  // PAUSE is pressed while paused (where it acts, it unpauses rather than
  // holds).
  struct key_case {
    int key;
    // The expected outcome by the component that was active when the key was pressed.
    const char *emulator, *vkeyb, *ldfile, *sstate, *page, *dialog;
  } const cases[] = {
      {SDLK_F1, "vkeyb", "", "ldfile", "sstate", "runopts", "dialog"},
      {SDLK_F2, "runopts", "vkeyb runopts", "ldfile", "sstate", "", "dialog"},
      {SDLK_F3, "ldfile", "vkeyb ldfile", "", "sstate", "runopts", "dialog"},
      {SDLK_F4, "sstate", "vkeyb sstate", "ldfile", "", "runopts", "dialog"},
      {SDLK_F5, "sstate", "vkeyb sstate", "ldfile", "", "runopts", "dialog"},
      {SDLK_F8, "inverted", "vkeyb inverted", "ldfile inverted", "sstate inverted", "runopts inverted",
       "dialog inverted"},
      {SDLK_F10, "exit", "exit vkeyb", "exit ldfile", "exit sstate", "exit runopts", "dialog"},
      {SDLK_F12, "reset", "reset vkeyb", "ldfile", "sstate", "runopts", "dialog"},
      {SDLK_PAUSE, "", "vkeyb", "ldfile paused", "sstate paused", "runopts paused", "dialog paused"},
  };
  for (const key_case &c : cases) {
    load_file_dialog.last_loaded[0] = '\0';
    // With PAUSE the machine starts paused, so "paused" in a result means that the component
    // ignored the key, as the file selector does.
    int paused = c.key == SDLK_PAUSE;
    EXPECT_EQ(press_in(COMP_EMU, c.key, paused), c.emulator) << c.key;
    EXPECT_EQ(press_in(COMP_VKEYB, c.key, paused), c.vkeyb) << c.key;
    EXPECT_EQ(press_in(COMP_LDFILE, c.key, paused), c.ldfile) << c.key;
    EXPECT_EQ(press_in(COMP_SSTATE, c.key, paused), c.sstate) << c.key;
    EXPECT_EQ(press_in(COMP_RUNOPTS2, c.key, paused), c.page) << c.key;
    EXPECT_EQ(press_in(COMP_DIALOG, c.key, paused), c.dialog) << c.key;
  }
}

// A step is 2, cut off at 0 and 128: 127 goes to 128 and 1 goes to 0. At a limit the value stays,
// yet the notification and the rewrite mark still come.
TEST_F(GlobalKeys, VolumeStaysWithinItsRangeAndIsAlwaysShown) {
  struct volume_case {
    int from, key, to;
  } const cases[] = {
      {30, VOLUME_UP_KEY, 32}, {30, VOLUME_DOWN_KEY, 28}, {128, VOLUME_UP_KEY, 128}, {127, VOLUME_UP_KEY, 128},
      {0, VOLUME_DOWN_KEY, 0}, {1, VOLUME_DOWN_KEY, 0},
  };
  for (const volume_case &c : cases) {
    sdl_sound.volume = c.from;
    rcfile.rewrite = 0;
    std::string shown = press_in(COMP_EMU, c.key);
    EXPECT_EQ(sdl_sound.volume, c.to) << c.from << " " << c.key;
    EXPECT_EQ(shown, "Sound:Volume:" + std::to_string(c.to));
    EXPECT_EQ(notification_current().timeout, 750);
    EXPECT_EQ(rcfile.rewrite, 1);
  }
  sdl_sound.volume = 30;
  // The bare "dialog" also shows that no volume notification appeared.
  EXPECT_EQ(press_in(COMP_DIALOG, VOLUME_UP_KEY), "dialog");
  EXPECT_EQ(sdl_sound.volume, 30) << "the dialog takes no volume keys";
}

// When several partners are held, the handler's own order decides, not the order in the row: A, B
// and START alone each have their result, and B with START gives START's.
TEST_F(GlobalKeys, SelectCombinations) {
  struct combination_case {
    const char *what;
    std::vector<int> held;
    const char *after;
  } const cases[] = {
      {"SELECT with X", {SDLK_ESCAPE, SDLK_SPACE}, "exit"},
      {"SELECT with START", {SDLK_ESCAPE, SDLK_RETURN}, "ldfile"},
      {"SELECT with L", {SDLK_ESCAPE, SDLK_TAB}, "runopts"},
      {"SELECT with R", {SDLK_ESCAPE, SDLK_BACKSPACE}, "vkeyb"},
      {"SELECT with A", {SDLK_ESCAPE, SDLK_LCTRL}, "sstate"},
      {"SELECT with B", {SDLK_ESCAPE, SDLK_LALT}, "sstate"},
      {"the first held one decides", {SDLK_ESCAPE, SDLK_LALT, SDLK_RETURN}, "ldfile"},
      {"X without SELECT", {SDLK_SPACE}, ""},
      {"SELECT alone", {SDLK_ESCAPE}, ""},
  };
  // SDL 1.2 hands out its internal key array here, indexed by key symbol, so writing to it makes
  // keys look held without any event.
  Uint8 *keys = SDL_GetKeyState(nullptr);
  for (const combination_case &c : cases) {
    for (int sym : c.held) keys[sym] = 1;
    // The record is a ZX key that the emulator's remapping made of the button.
    EXPECT_EQ(press_in(COMP_EMU, SDLK_9), c.after) << c.what;
    // Let go after each row, or the next one would inherit these keys.
    for (int sym : c.held) keys[sym] = 0;
  }
  // The press is repeated with SELECT and X held to prove that the combination works, so that the
  // release below differs in nothing but its state.
  keys[SDLK_ESCAPE] = keys[SDLK_SPACE] = 1;
  EXPECT_EQ(press_in(COMP_EMU, SDLK_9) , "exit");
  emulator_request = 0;
  show(COMP_EMU);
  global_key(SDLK_9, 0);
  EXPECT_EQ(emulator_request, 0) << "a release is no combination";
  // The array belongs to SDL and outlives the test, so the keys must not stay set.
  keys[SDLK_ESCAPE] = keys[SDLK_SPACE] = 0;
}

}  // namespace
