// The RetroPad as the handheld's twelve buttons, and RetroArch's keyboard as
// the desktop's keyboard, both as SDL key events into the product's own
// input path (remapper, cursor navigation, virtual keyboard, key buffer).
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core_input.h"

#include "core_host.h"
#include "engine/sdl_start_up.h"
#include "input/sdl_events.h"
#include "ui/remap.h"
#include "video/sdl_video.h"
#include "ui/keys.h"

namespace {

// The RetroPad's buttons in the order of the default table's records 0 ...
// 11 (UP, DOWN, LEFT, RIGHT, A, B, X, Y, L, R, SELECT, START): the key the
// handheld's button sends. SELECT shows and hides the virtual keyboard.
constexpr unsigned PAD_BUTTONS[CTRL_REMAPS_BUTTON_COUNT] = {
    RETRO_DEVICE_ID_JOYPAD_UP, RETRO_DEVICE_ID_JOYPAD_DOWN,   RETRO_DEVICE_ID_JOYPAD_LEFT,
    RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_A,   RETRO_DEVICE_ID_JOYPAD_B,
    RETRO_DEVICE_ID_JOYPAD_X,  RETRO_DEVICE_ID_JOYPAD_Y,      RETRO_DEVICE_ID_JOYPAD_L,
    RETRO_DEVICE_ID_JOYPAD_R,  RETRO_DEVICE_ID_JOYPAD_SELECT, RETRO_DEVICE_ID_JOYPAD_START,
};
constexpr int SELECT_RECORD = 10;
constexpr int VKEYB_KEY = SDLK_F1;

bool pad_held[CTRL_REMAPS_BUTTON_COUNT];

// The handheld's face buttons send keys a desktop keyboard has too (A is
// Left Ctrl, START is Return ...), and the two tables give them different
// meanings. A key of the real keyboard that is one of them arrives as a
// stand-in key instead, which carries the desktop's records for it.
constexpr int DESKTOP_FIRST_RECORD = 4;
constexpr int STAND_IN_FIRST = SDLK_WORLD_0;
int stand_in[SDLK_LAST];  // 0: the key goes as it is

// The keys of the real keyboard that reach the product: the keys of the ZX
// keyboard and the global keys that work inside a frontend (the virtual
// keyboard, inverse video, reset). The other function keys open the
// program's own panels for files, states and exit, which the frontend's
// menu replaces.
bool keyboard_key_passes(unsigned key) {
  if (key >= SDLK_F1 && key <= SDLK_F15) return key == SDLK_F1 || key == SDLK_F8 || key == SDLK_F12;
  return key > 0 && key < SDLK_LAST;
}

void keyboard_event(bool down, unsigned keycode, uint32_t, uint16_t) {
  if (!video.screen || !keyboard_key_passes(keycode)) return;
  int key = stand_in[keycode] ? stand_in[keycode] : static_cast<int>(keycode);
  push_key_event(key, down ? 1 : 0);
}

// The ZX key that an SDL key is on the machine's keyboard, by its legend:
// "SDLK_y" as "Y", "SDLK_RETURN" as "NEWLINE".
void key_label(int keycode, char *out, std::size_t size) {
  if (keycode == SDLK_RETURN) {
    std::snprintf(out, size, "NEWLINE");
    return;
  }
  if (keycode == SDLK_LSHIFT || keycode == SDLK_RSHIFT) {
    std::snprintf(out, size, "SHIFT");
    return;
  }
  const char *name = keycode_to_keysym(keycode);
  if (std::strncmp(name, "SDLK_", 5) == 0) name += 5;
  std::size_t n = 0;
  for (; name[n] && n + 1 < size; n++) out[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[n])));
  out[n] = '\0';
}

}  // namespace

void core_input_install(void) {
  // The desktop's records of the face-button keys, moved to stand-in keys.
  ctrl_remaps_install_defaults(0);
  ctrl_remap_t desktop[MAX_CTRL_REMAPS];
  int desktop_count = 0;
  std::memset(stand_in, 0, sizeof stand_in);
  for (int n = DESKTOP_FIRST_RECORD; n < CTRL_REMAPS_BUTTON_COUNT; n++)
    stand_in[CTRL_REMAPS_HANDHELD[n].id] = STAND_IN_FIRST + n - DESKTOP_FIRST_RECORD;
  for (int n = 0; n < CTRL_REMAPS_DEFAULT_COUNT; n++) {
    const ctrl_remap_t &record = ctrl_remaps[n];
    if (record.device == DEVICE_KEYBOARD && stand_in[record.id]) {
      desktop[desktop_count] = record;
      desktop[desktop_count++].id = stand_in[record.id];
    }
  }
  // Elsewhere a stand-in means the key itself.
  for (int key = 0; key < SDLK_LAST; key++) {
    if (stand_in[key]) desktop[desktop_count++] = {COMP_ALL, 1, DEVICE_KEYBOARD, stand_in[key], DEVICE_KEYBOARD, key, -1};
  }
  ctrl_remaps_install_defaults(1);
  int free_record = CTRL_REMAPS_DEFAULT_COUNT;
  for (int n = 0; n < desktop_count && free_record < MAX_CTRL_REMAPS; n++) ctrl_remaps[free_record++] = desktop[n];
  // The pad's SELECT shows the virtual keyboard rather than typing.
  ctrl_remaps[SELECT_RECORD].id = VKEYB_KEY;
  ctrl_remaps[SELECT_RECORD].remap_id = VKEYB_KEY;
  ctrl_remaps[SELECT_RECORD].remap_mod_id = -1;
}

void core_input_forget(void) {
  for (bool &held : pad_held) held = false;
}

void core_input_announce(void) {
  // Each button is named after what the emulator's default table makes it type.
  static char labels[CTRL_REMAPS_BUTTON_COUNT][40];
  static struct retro_input_descriptor descriptors[CTRL_REMAPS_BUTTON_COUNT + 1];
  for (int n = 0; n < CTRL_REMAPS_BUTTON_COUNT; n++) {
    const ctrl_remap_t &record = ctrl_remaps[n];
    if (n == SELECT_RECORD) {
      std::strcpy(labels[n], "Virtual keyboard");
    } else {
      char key[24];
      key_label(record.remap_id, key, sizeof key);
      const char *shift = record.remap_mod_id == SDLK_LSHIFT ? "SHIFT " : "";
      std::snprintf(labels[n], sizeof labels[n], "ZX %s%s", shift, key);
    }
    descriptors[n] = {0, RETRO_DEVICE_JOYPAD, 0, PAD_BUTTONS[n], labels[n]};
  }
  descriptors[CTRL_REMAPS_BUTTON_COUNT] = {0, 0, 0, 0, nullptr};
  core_environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, descriptors);
  struct retro_keyboard_callback keyboard = {keyboard_event};
  core_environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
}

void core_input_poll(void) {
  // A frontend that gave no input callbacks holds no button.
  if (core_host.input_poll) core_host.input_poll();
  for (int n = 0; n < CTRL_REMAPS_BUTTON_COUNT; n++) {
    bool held = core_host.input_state && core_host.input_state(0, RETRO_DEVICE_JOYPAD, 0, PAD_BUTTONS[n]) != 0;
    if (held == pad_held[n]) continue;
    pad_held[n] = held;
    push_key_event(ctrl_remaps[n].id, held ? 1 : 0);
  }
}
