// A fixture for the event side: SDL's queue under the dummy video driver, the
// machine and front-end globals in their start-up state (headless mode off, so
// keyboard_update polls the queue), and keyboard_update aligned so that the
// next call is a skipped one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/sdl_engine.h"
#include "input/sdl_input.h"
#include "input/sdl_remap.h"
#include "resources/sdl_images.h"
#include "support/start_state.h"

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    vemix_test::start_state();
    centre_axes();
    align();
  }

  void TearDown() override {
    for (ctrl_remap_t &remap : ctrl_remaps) remap = vemix_test::FREE_REMAP;
    key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
    centre_axes();
    drain();
    interrupted = 0;
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }

  static void push_key(int sym, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Stored as raw bytes: the test pushes numbers that are not SDL key symbols.
    Uint32 raw = static_cast<Uint32>(sym);
    std::memcpy(&e.key.keysym.sym, &raw, sizeof raw);
    push(e);
  }

  static void push_joy_button(int button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }

  static void push_axis(int axis, int value) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    push(e);
  }

  static void push_mouse_button(int button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }

  static void push_type(Uint8 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    push(e);
  }

  static int queued(void) {
    SDL_Event peek[256];
    return SDL_PeepEvents(peek, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
  }

  static void drain(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

  // One skipped call, then one processing call.
  static void pass(void) {
    keyboard_update();
    keyboard_update();
  }

  // A remap record for the emulator component.
  static void remap(int slot, int from_device, int from_id, int to_device, int to_id, int to_mod) {
    ctrl_remaps[slot] = {COMP_EMU, 1, from_device, from_id, to_device, to_id, to_mod};
  }

  static int held_count(void) {
    int held = 0;
    for (int k = 0; k < KEYBOARD_BUFFER_SIZE; k++) held += keyboard_buffer[k] != 0;
    return held;
  }

 private:
  // Leaves keyboard_update so that its next call is a skipped one: a call
  // that processed empties the queue of the marker event.
  static void align(void) {
    drain();
    for (int attempt = 0; attempt < 2; attempt++) {
      push_type(SDL_USEREVENT);
      keyboard_update();
      if (queued() == 0) return;
      drain();
    }
    FAIL() << "keyboard_update never processed the queue";
  }

  // Releases any pseudo-button an earlier test left held.
  static void centre_axes(void) {
    drain();
    for (int axis = 0; axis < JOYSTICK_AXIS_COUNT; axis++) push_axis(axis, 0);
    for (int call = 0; call < 64 && queued() > 0; call++) keyboard_update();
    drain();
  }
};
