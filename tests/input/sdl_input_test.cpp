/*
 * Queues SDL events, runs keyboard_update() passes and checks what each pass left in
 * keyboard_buffer, current_input_id and the queue. On the way to the buffer an event may be
 * rewritten by a record in ctrl_remaps. A keyboard change ends its pass, so results depend on how
 * many passes have run. The axis tests follow stick positions through pseudo-buttons, while the
 * repeat tests arm key_repeat_manager() directly and wait for the key to come back through the
 * same passes.
 */
#include "input/input_fixture.h"
#include "base/front_end.h"
#include "ui/requests.h"
#include "input/sdl_events.h"
#include "input/sdl_input.h"
#include "ui/keys.h"

using EventCollection = InputFixture;

// From the start-up state the first call handles the queue, the next one
// skips it, and so on.
TEST_F(EventCollection, EventsAreHandledOnlyOnEverySecondCall) {
  push_key(SDLK_a, true);
  EXPECT_EQ(keyboard_update(), 1) << "a keyboard record ends the pass with 1";
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1);
  push_key(SDLK_b, true);
  // A skipped call returns 0 just as a drained queue does, so the buffer entry and the queue
  // length are what tell the two apart.
  EXPECT_EQ(keyboard_update(), 0);
  EXPECT_EQ(keyboard_buffer[SDLK_b], 0) << "a skipped call polled the queue";
  EXPECT_EQ(queued(), 1);
  EXPECT_EQ(keyboard_update(), 1);
  EXPECT_EQ(keyboard_buffer[SDLK_b], 1);
  EXPECT_EQ(queued(), 0);
  // Uses up the skipped turn, so that the call below is a handling one that finds the queue empty.
  keyboard_update();
  EXPECT_EQ(keyboard_update(), 0) << "a pass that drains the queue returns 0";
}

// A press and release queued together must not cancel out: the pass stops after the press, so code
// reading the buffer between passes sees the key down.
TEST_F(EventCollection, EachKeyboardChangeTakesItsOwnPass) {
  push_key(SDLK_q, true);
  push_key(SDLK_q, false);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_q], 1);
  EXPECT_EQ(queued(), 1);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_q], 0);
  EXPECT_EQ(queued(), 0);
}

TEST_F(EventCollection, RecordsWithoutKeyboardEffectAreAllHandledInOnePass) {
  push_joy_button(2, true);
  push_joy_button(2, false);
  push_mouse_button(SDL_BUTTON_RIGHT, true);
  push_axis(3, 100);
  push_type(SDL_ACTIVEEVENT);
  // The five records above do not end the pass, so z is reached in the same one; z then ends it
  // and x stays queued.
  push_key(SDLK_z, true);
  push_key(SDLK_x, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_z], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_x], 0);
  EXPECT_EQ(queued(), 1);
}

TEST_F(EventCollection, WindowCloseActsAsTheExitKey) {
  push_type(SDL_QUIT);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_F10], 1);
  EXPECT_EQ(emulator_request, 4);
}

TEST_F(EventCollection, MouseWheelBecomesPseudoKeys) {
  struct wheel_case {
    int button;
    int key;
  } const cases[] = {{SDL_BUTTON_WHEELUP, HSKEY_WHEEL_UP}, {SDL_BUTTON_WHEELDOWN, HSKEY_WHEEL_DOWN}};
  for (const wheel_case &c : cases) {
    push_mouse_button(c.button, true);
    pass();
    EXPECT_EQ(keyboard_buffer[c.key], 1) << c.button;
    // The wheel sets its own pseudo-key and no other entry.
    EXPECT_EQ(held_count(), 1);
    push_mouse_button(c.button, false);
    pass();
    EXPECT_EQ(keyboard_buffer[c.key], 0) << c.button;
  }
}

TEST_F(EventCollection, ShownInputIdFollowsPressAndRelease) {
  show_input_id = 1;
  push_joy_button(7, true);
  pass();
  EXPECT_EQ(current_input_id, 7);
  push_joy_button(7, false);
  pass();
  EXPECT_EQ(current_input_id, -1);
  // With show_input_id off, a press is no longer recorded, so the -1 left by the last release
  // stays.
  show_input_id = 0;
  push_key(SDLK_k, true);
  pass();
  EXPECT_EQ(current_input_id, -1);
}

TEST_F(EventCollection, RemapReplacesDeviceIdAndModifier) {
  // The modifier travels with the key: the press sets both entries, and the release must clear
  // both or shift would stay held.
  remap(5, DEVICE_JOYSTICK, 3, DEVICE_KEYBOARD, SDLK_0, SDLK_LSHIFT);
  push_joy_button(3, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_0], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_LSHIFT], 1);
  push_joy_button(3, false);
  pass();
  EXPECT_EQ(held_count(), 0);
}

TEST_F(EventCollection, RemapSearchSkipsFreeRecordsAndOtherComponents) {
  // This record matches the key but belongs to COMP_VKEYB, so it must be passed over although it
  // comes first. The search then has to cross the free records up to 40, and it stops there: 41
  // matches too, but SDLK_8 is not typed.
  ctrl_remaps[0] = {COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_9, -1};
  remap(40, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_7, -1);
  remap(41, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_8, -1);
  push_key(SDLK_UP, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_7], 1);
  EXPECT_EQ(held_count(), 1);
}

// An exclusion of 0 keeps nothing, not even entry 0, and one outside the buffer (9999, -3) is
// ignored. A set shift_reset overrides the exclusion of 304, the left shift, which is otherwise
// kept. 357 is the last entry.
TEST_F(EventCollection, KeyBufferResetKeepsOnlyTheExcludedEntries) {
  struct reset_case {
    int shift_reset, exclude_a, exclude_b;
    int kept_a, kept_b;  // entries expected to stay set, -1 none
  } const cases[] = {
      {0, 0, 0, -1, -1},
      {1, 304, 0, -1, -1},
      {0, 304, 0, 304, -1},
      {0, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_PAGEUP, SDLK_PAGEDOWN},
      {0, 357, 0, 357, -1},
      {0, 9999, -3, -1, -1},
  };
  for (const reset_case &c : cases) {
    for (int &entry : keyboard_buffer) entry = 1;
    keyboard_buffer_reset(c.shift_reset, c.exclude_a, c.exclude_b);
    for (int k = 0; k < KEYBOARD_BUFFER_SIZE; k++) {
      int expected = (k == c.kept_a || k == c.kept_b) ? 1 : 0;
      ASSERT_EQ(keyboard_buffer[k], expected) << "entry " << k << " after reset(" << c.shift_reset << ", "
                                              << c.exclude_a << ", " << c.exclude_b << ")";
    }
  }
}

// The buffer has 358 entries, 0 to 357. Both press and release are tried because each of them
// writes to the buffer. Since -1 in sym selects the joystick button, the negative key symbol is
// -2.
TEST_F(EventCollection, IdentifiersOutsideTheBufferNeverIndexIt) {
  struct bad_case {
    const char *what;
    int sym;        // key symbol of the event, or -1 for a joystick button
    int remap_id;   // id produced by a remap, or 0 for none
    int remap_mod;  // modifier produced by the remap
  } const cases[] = {
      {"key symbol one past the buffer", 358, 0, -1},
      {"large key symbol", 4000, 0, -1},
      {"cursor code as key symbol", CURSOR_HIT, 0, -1},
      {"negative key symbol", -2, 0, -1},
      {"remapped to an id past the buffer", -1, 358, -1},
      {"remapped to a negative id", -1, -100, -1},
      {"remapped modifier past the buffer", -1, SDLK_a, 5000},
      {"remapped negative modifier", -1, SDLK_a, -7},
  };
  for (const bad_case &c : cases) {
    if (c.sym == -1) remap(0, DEVICE_JOYSTICK, 1, DEVICE_KEYBOARD, c.remap_id, c.remap_mod);
    for (int down = 1; down >= 0; down--) {
      if (c.sym == -1) push_joy_button(1, down);
      else push_key(c.sym, down);
      pass();
      EXPECT_EQ(queued(), 0) << c.what;
      // A bad modifier is dropped alone: the valid SDLK_a it came with is still typed, so one
      // entry is held after the press.
      int expected = (down && c.remap_id == SDLK_a) ? 1 : 0;
      EXPECT_EQ(held_count(), expected) << c.what << (down ? " press" : " release");
    }
    // Frees the record, so that no remap outlives its case.
    ctrl_remaps[0] = {-1, -1, -1, -1, -1, -1, -1};
  }
  // The last valid entry is still reachable.
  push_key(KEYBOARD_BUFFER_SIZE - 1, true);
  pass();
  EXPECT_EQ(keyboard_buffer[KEYBOARD_BUFFER_SIZE - 1], 1);
}

TEST_F(EventCollection, ReturnReleaseHidesTheVirtualKeyboardWhenAutoHideIsOn) {
  struct hide_case {
    int autohide, shift_held, key;
    int shown_after;
  } const cases[] = {
      {1, 0, SDLK_RETURN, 0},
      {1, 1, SDLK_RETURN, 1},
      {0, 0, SDLK_RETURN, 1},
      {1, 0, SDLK_SPACE, 1},
  };
  for (const hide_case &c : cases) {
    vkeyb.state = 1;
    vkeyb.autohide = c.autohide;
    // Shift is written straight into the buffer, which is where the release of Return finds it;
    // with shift held the keyboard stays shown.
    keyboard_buffer[SDLK_LSHIFT] = c.shift_held;
    push_key(c.key, false);
    pass();
    EXPECT_EQ(vkeyb.state, c.shown_after) << "autohide " << c.autohide << " shift " << c.shift_held << " key "
                                          << c.key;
  }
  vkeyb.state = 0;
}

// --- joystick axes --------------------------------------------------------

// With no joystick open the pseudo-buttons of axis a are 2a and 2a + 1.
class AxisFixture : public InputFixture {
 protected:
  // Pseudo-buttons have no keyboard entry of their own, so move() reads them from
  // current_input_id, which is recorded only while show_input_id is set.
  void SetUp() override {
    InputFixture::SetUp();
    show_input_id = 1;
  }
  // Moves an axis and returns the pseudo-button left held by the pass
  // (current_input_id), or -1.
  int move(int axis, int value) {
    // Clears the id of an earlier press, so that a move that presses nothing returns -1.
    current_input_id = -1;
    push_axis(axis, value);
    pass();
    return current_input_id;
  }
};

// The limit is 32767 * dead_zone / 100 rounded down, and reaching it counts as a press. For 75
// that is 24575.25, so 24575 presses and 24574 does not; for 99 it is 32439. Negative values use
// the same limit and press the even button.
TEST_F(AxisFixture, DeadZoneThreshold) {
  struct zone_case {
    int dead_zone, value;
    int pressed;  // pseudo-button of axis 0 pressed, -1 none
  } const cases[] = {
      {75, 24574, -1}, {75, 24575, 1}, {75, -24574, -1}, {75, -24575, 0}, {75, 32767, 1}, {75, -32768, 0},
      {75, 0, -1},     {1, 326, -1},   {1, 327, 1},      {1, -327, 0},    {99, 32439, 1}, {99, 32438, -1},
      {50, 16383, 1},  {50, -16382, -1},
  };
  for (const zone_case &c : cases) {
    joystick_dead_zone = c.dead_zone;
    EXPECT_EQ(move(0, c.value), c.pressed) << "dead zone " << c.dead_zone << " value " << c.value;
    // Centres the axis before the next case, because a direction that is still held is not pressed
    // again.
    move(0, 0);
  }
}

TEST_F(AxisFixture, PseudoButtonsAreNumberedPerAxis) {
  EXPECT_EQ(move(4, -30000), 8);
  EXPECT_EQ(move(4, 0), -1);
  // The last axis of the table is 19, whose positive side is 2 * 19 + 1 = 39.
  EXPECT_EQ(move(19, 30000), 39);
  EXPECT_EQ(move(20, 30000), -1) << "axes past the table are ignored";
  EXPECT_EQ(queued(), 0);
}

TEST_F(AxisFixture, FullSwingPressesTheNewDirectionBeforeReleasingTheOld) {
  // Both pseudo-buttons of axis 1 type keys, so each ends a pass.
  remap(0, DEVICE_JOYSTICK, 2, DEVICE_KEYBOARD, SDLK_a, -1);
  remap(1, DEVICE_JOYSTICK, 3, DEVICE_KEYBOARD, SDLK_b, -1);
  push_axis(1, -32768);
  pass();
  ASSERT_EQ(keyboard_buffer[SDLK_a], 1);
  push_axis(1, 32767);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_b], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1) << "the release came first";
  // The press of b ended the pass, so the release of a is still waiting and takes the next one.
  EXPECT_EQ(queued(), 1);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_a], 0);
  // Staying out of the zone presses nothing more.
  push_axis(1, 30000);
  pass();
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(keyboard_buffer[SDLK_b], 1);
  push_axis(1, 10);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_b], 0);
}

// --- key repeat -------------------------------------------------------------

class KeyRepeat : public InputFixture {
 protected:
  // Passes until the armed key is typed again, up to a limit; 0 when it never is.
  int passes_to_next_repeat(int limit = 50) {
    for (int n = 1; n <= limit; n++) {
      pass();
      if (keyboard_buffer[SDLK_r]) {
        // Clears the entry by hand, so that the next time it is set can only be a new repeat.
        keyboard_buffer[SDLK_r] = 0;
        return n;
      }
    }
    return 0;
  }
  static SDL_Event key_press(int sym) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
  }
};

// A pass counts as 2 * speed, so the passes are delay or interval / (2 * speed), rounded to the
// nearest: 320 / 40 = 8, 120 / 80 = 1.5 gives 2, and 200 / 60 = 3.3 gives 3. Speed 0 counts like
// 20.
TEST_F(KeyRepeat, DelayAndIntervalCountedInPasses) {
  struct timing_case {
    int speed, delay, interval;
    int first, then;
  } const cases[] = {
      {20, 320, 120, 8, 3}, {20, 520, 80, 13, 2}, {40, 320, 120, 4, 2},
      {10, 80, 520, 4, 26}, {30, 200, 200, 3, 3}, {0, 320, 120, 8, 3},
  };
  for (const timing_case &c : cases) {
    emulator.speed = c.speed;
    key_repeat = {c.delay, c.interval};
    SDL_Event press = key_press(SDLK_r);
    // Each case arms the same control number, which would keep a countdown already running, so the
    // old one is dropped first.
    key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
    key_repeat_manager(KEY_REPEAT_ARM, &press, SDLK_r * 8);
    EXPECT_EQ(passes_to_next_repeat(), c.first) << "speed " << c.speed << " delay " << c.delay;
    EXPECT_EQ(passes_to_next_repeat(), c.then) << "speed " << c.speed << " interval " << c.interval;
    EXPECT_EQ(passes_to_next_repeat(), c.then) << "speed " << c.speed << " interval " << c.interval;
  }
}

TEST_F(KeyRepeat, RearmingKeepsTheCountdownAndAnotherControlRestartsIt) {
  SDL_Event press = key_press(SDLK_r);
  key_repeat_manager(KEY_REPEAT_ARM, &press, 1);
  for (int n = 0; n < 5; n++) pass();
  key_repeat_manager(KEY_REPEAT_ARM, &press, 1);
  // Five of the eight passes were spent before the second arming, which leaves three; a restart
  // would give eight.
  EXPECT_EQ(passes_to_next_repeat(), 3);

  key_repeat_manager(KEY_REPEAT_ARM, &press, 2);
  EXPECT_EQ(passes_to_next_repeat(), 8);
}

TEST_F(KeyRepeat, ResetStopsRepeating) {
  SDL_Event press = key_press(SDLK_r);
  key_repeat_manager(KEY_REPEAT_ARM, &press, 1);
  // Stops one pass short of the first repeat, so a countdown that survived the reset would show at
  // once.
  for (int n = 0; n < 7; n++) pass();
  key_repeat_manager(KEY_REPEAT_RESET, nullptr, 1);
  EXPECT_EQ(passes_to_next_repeat(30), 0);
  EXPECT_EQ(queued(), 0);
}

TEST_F(KeyRepeat, SkippedCallsDoNotCount) {
  SDL_Event press = key_press(SDLK_r);
  key_repeat_manager(KEY_REPEAT_ARM, &press, 1);
  for (int n = 0; n < 7; n++) pass();
  keyboard_update();  // skipped
  EXPECT_EQ(queued(), 0);
  // This is the eighth handled pass, so the key is typed here; had the skipped call counted, it
  // would have come one call earlier.
  keyboard_update();
  EXPECT_EQ(keyboard_buffer[SDLK_r], 1);
}
