// A fixture for the component handlers, the remapper and cursor navigation:
// the event side's start-up state with the hotspot table built, every
// component hidden but the emulator, no notification, no joystick, and
// helpers that show a component, move the selection and feed one input
// record straight to a handler.
#pragma once

#include <cstring>
#include <string>

#include "base/notification.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "input/input_fixture.h"
#include "input/sdl_controls.h"
#include "input/sdl_cursor.h"
#include "ui/hotspots.h"
#include "ui/runopts.h"

class ControlsFixture : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    hide_all();
    hotspots_init();
    notification_show("", "", 0);
    ctrl_remapper.state = 0;
    key_map_status = 0;
    saved_joystick = joystick;
  }

  void TearDown() override {
    hide_all();
    ctrl_remapper.state = 0;
    joystick = saved_joystick;
    Uint8 *held = SDL_GetKeyState(nullptr);
    for (int sym : {SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN, SDLK_TAB, SDLK_BACKSPACE, SDLK_LCTRL, SDLK_LALT})
      held[sym] = 0;
    InputFixture::TearDown();
  }

  static void hide_all(void) {
    emulator.state = 1;
    load_selector_state = 0;
    vkeyb.state = 0;
    load_file_dialog.state = 0;
    save_state_dialog.state = 0;
    dialog.state = 0;
    for (runtime_options_t &page : runtime_options) page.state = 0;
  }

  // Shows the component so that it becomes the active one (the emulator:
  // nothing else shown; 0: nothing at all).
  static void show(int component) {
    hide_all();
    switch (component) {
      case 0: emulator.state = 0; break;
      case COMP_EMU: break;
      case COMP_LOAD: load_selector_state = 1; break;
      case COMP_VKEYB:
      case COMP_CTB: vkeyb.state = 1; break;
      case COMP_LDFILE: load_file_dialog.state = 1; emulator.state = 0; break;
      case COMP_SSTATE: save_state_dialog.state = 1; break;
      case COMP_DIALOG: dialog.state = 1; break;
      default:
        for (int page = 0; page < RUNTIME_OPTIONS_PAGES; page++)
          if (component == (COMP_RUNOPTS0 << page)) runtime_options[page].state = 1;
        emulator.state = 0;
        break;
    }
    hotspots_update();
  }

  // The record alone holds its group's selection (the virtual keyboard and
  // the control bar share one).
  static void select_only(int record) {
    int group = hotspots[record].group;
    for (hotspot_t &spot : hotspots) {
      bool shared = (group == COMP_VKEYB || group == COMP_CTB) && (spot.group == COMP_VKEYB || spot.group == COMP_CTB);
      if (spot.group == group || shared) spot.flags &= ~HS_SELECTED;
    }
    hotspots[record].flags |= HS_SELECTED;
  }

  // Every record of group that holds HS_SELECTED, as text ("32" or "32 47").
  static std::string selected_in(int group) {
    std::string all;
    for (int n = 0; n < MAX_HOTSPOTS; n++) {
      if (hotspots[n].group != group || !(hotspots[n].flags & HS_SELECTED)) continue;
      if (!all.empty()) all += " ";
      all += std::to_string(n);
    }
    return all;
  }

  static void record(int dev, int what, int st) {
    input.device = dev;
    input.id = what;
    input.state = st;
    input.mod_id = -1;
  }

  // A cursor code pressed and released through cursor navigation.
  static void cursor(int code) {
    record(DEVICE_CURSOR, code, 1);
    manage_cursor_input();
    record(DEVICE_CURSOR, code, 0);
    manage_cursor_input();
  }

  // A key press (or release) given to the global controls.
  static void global_key(int key, int st = 1) {
    record(DEVICE_KEYBOARD, key, st);
    manage_all_input();
  }

  // What SDL's keyboard driver does for a physical key: the key-state array
  // and the event (events pushed by hand leave the array alone).
  static void physical_key(int sym, bool down) {
    SDL_GetKeyState(nullptr)[sym] = down ? 1 : 0;
    push_key(sym, down);
  }

  // Lets go of SELECT and START and closes the file selector they opened.
  static void release_and_close(void) {
    physical_key(SDLK_RETURN, false);
    physical_key(SDLK_ESCAPE, false);
    drain();
    toggle_ldfile_state();
    ASSERT_EQ(load_file_dialog.state, 0);
  }

  static std::string notified(void) {
    const notification_t &n = notification_current();
    return std::string(n.title) + "/" + n.text;
  }

  // SDL's dummy driver has no joystick; the remapper only asks whether one
  // is open, so a stand-in handle says so. No test moves an axis while it
  // is set (the axes ask the handle for its button count).
  static void attach_joystick(void) {
    static unsigned char stand_in[512];
    joystick = reinterpret_cast<SDL_Joystick *>(stand_in);
  }

  SDL_Joystick *saved_joystick = nullptr;
};
