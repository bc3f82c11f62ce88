// A fixture for the event side: SDL's queue under the dummy video driver and
// empty, the machine and front-end globals in their start-up state (headless
// mode off, so keyboard_update polls the queue; its next call handles the
// queue, no axis pseudo-button is held).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "input/sdl_input.h"
#include "support/start_state.h"
#include "ui/remap.h"
#include "video/sdl_images.h"
#include "ui/requests.h"

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    drain();
    vemix_test::start_state();
  }

  void TearDown() override {
    for (ctrl_remap_t &remap : ctrl_remaps) remap = vemix_test::FREE_REMAP;
    drain();
    emulator_request = 0;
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

  // One processing call, then one skipped call.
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

};
