// Event collection: every SDL event becomes one input record (device, id,
// state, mod_id), which is remapped, offered to the global controls and, for
// the keyboard device, recorded in keyboard_buffer for the machine's keyboard
// matrix. Also the automatic key repeat used by the on-screen components.
#include "input/sdl_input.h"

#include "input/sdl_events.h"

#include "base/headless.h"
#include "files/basic_typing.h"
#include "input/sdl_controls.h"
#include "input/sdl_cursor.h"
#include "input/key_feed.h"
#include "input/sdl_file_dialogs.h"
#include "input/remap_capture.h"
#include "input/runopts_controls.h"
#include "base/front_end.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/vkeyb.h"

#include <cstring>

// Whether the negative (0) and positive (1) pseudo-button of each axis is held.
static int axisstates[JOYSTICK_AXIS_COUNT][2];

// The hotspot pressed by the real left mouse button (0) and by the cursor's
// virtual left button (1); -1 for none.
static int last_hs_pressed[2] = {-1, -1};
// Mouse motion events since the last one that acted as a drag.
static int skip_drag = 1;
// Set while the current record is the key of a hotspot the user clicked (or
// hit with the cursor): it is the key shown on screen, so the remaps of the
// physical controls do not apply to it.
static int record_from_hotspot = 0;

// ---------------------------------------------------------------------------
// Translation of one event into the input record

static void push_joystick_button(Uint8 which, int button, int pressed) {
  std::memset(&virtualevent, 0, sizeof virtualevent);
  virtualevent.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  virtualevent.jbutton.which = which;
  virtualevent.jbutton.button = static_cast<Uint8>(button);
  virtualevent.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&virtualevent);
}

// An axis acts as two buttons numbered after the real ones: one for each
// direction, pressed once the value leaves the dead zone.
static void translate_axis(const SDL_JoyAxisEvent &axis) {
  int axis_number = axis.axis;
  if (axis_number >= JOYSTICK_AXIS_COUNT) return;
  int buttons = joystick != nullptr ? SDL_JoystickNumButtons(joystick) : 0;
  if (buttons < 0) buttons = 0;
  int first = buttons + 2 * axis_number;
  // Joystick button numbers are one byte in SDL's events.
  if (first + 1 > 255) return;

  int value = axis.value;
  int threshold = joystick_dead_zone * 32767 / 100;
  int *held = axisstates[axis_number];
  if (value > -threshold && value < threshold) {
    for (int dir = 0; dir < 2; dir++) {
      if (held[dir]) {
        push_joystick_button(axis.which, first + dir, 0);
        held[dir] = 0;
      }
    }
    return;
  }
  int dir = value >= threshold ? 1 : 0;
  if (!held[dir]) {
    push_joystick_button(axis.which, first + dir, 1);
    held[dir] = 1;
  }
  if (held[!dir]) {
    push_joystick_button(axis.which, first + !dir, 0);
    held[!dir] = 0;
  }
}

// The topmost live hotspot under the point: later records lie over earlier ones.
static int hotspot_at(int x, int y) {
  for (int index = MAX_HOTSPOTS - 1; index >= 0; index--) {
    const hotspot_t &hs = hotspots[index];
    if (hs.group == -1 || !(hs.flags & HS_LIVE)) continue;
    if (x >= hs.hit_x && x < hs.hit_x + hs.hit_w && y >= hs.hit_y && y < hs.hit_y + hs.hit_h) return index;
  }
  return -1;
}

// A left-button press on a hotspot produces its key; SHIFT's press latches
// or unlatches it instead of following the button.
static void hotspot_press(int which, int x, int y) {
  int index = hotspot_at(x, y);
  if (index < 0 || hotspots[index].key_id == -1) return;
  hotspot_t &hs = hotspots[index];
  input.device = DEVICE_KEYBOARD;
  input.state = 1;
  if (hs.flags & (HS_STICKY | HS_TOGGLE)) {
    if (hs.flags & HS_PRESSED) {
      hs.flags &= ~HS_PRESSED;
      input.state = 0;
    } else {
      hs.flags |= HS_PRESSED;
    }
  }
  last_hs_pressed[which] = index;
  input.id = hs.key_id;
  record_from_hotspot = 1;
}

// Releasing the button releases the hotspot pressed with it; a virtual key
// also releases a SHIFT latched sticky before it.
static void hotspot_release(int which) {
  int index = last_hs_pressed[which];
  if (index < 0 || !(hotspots[index].flags & HS_MOMENTARY)) return;
  if (hotspots[index].group == COMP_VKEYB) {
    for (int k = MAX_HOTSPOTS - 1; k >= 0; k--) {
      hotspot_t &latched = hotspots[k];
      if ((latched.flags & HS_STICKY) && (latched.flags & HS_PRESSED)) {
        latched.flags &= ~HS_PRESSED;
        push_key_event(latched.key_id, 0);
      }
    }
  }
  input.device = DEVICE_KEYBOARD;
  input.state = 0;
  input.id = hotspots[index].key_id;
  last_hs_pressed[which] = -1;
  record_from_hotspot = 1;
}

static void translate_mouse_button(const SDL_MouseButtonEvent &button) {
  if (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN) {
    input.device = DEVICE_KEYBOARD;
    input.id = button.button == SDL_BUTTON_WHEELUP ? HSKEY_WHEEL_UP : HSKEY_WHEEL_DOWN;
    input.state = button.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
    return;
  }
  // Bit 7 marks the virtual left button of cursor navigation.
  if ((button.button & 0x7F) != SDL_BUTTON_LEFT) return;
  int which = (button.button & 0x80) ? 1 : 0;
  if (button.state == SDL_PRESSED) hotspot_press(which, button.x, button.y);
  else hotspot_release(which);
}

// Dragging with the button held on a draggable hotspot repeats its key with
// state 2; one motion event in five acts.
static void translate_mouse_motion(void) {
  if (skip_drag++ < 4) return;
  skip_drag = 0;
  int index = last_hs_pressed[0] != -1 ? last_hs_pressed[0] : last_hs_pressed[1];
  if (index < 0) return;
  const hotspot_t &hs = hotspots[index];
  if (hs.group == -1 || !(hs.flags & HS_LIVE) || !(hs.flags & HS_DRAGGABLE) || hs.key_id == -1) return;
  if (!keyboard_buffer_index_ok(hs.key_id) || keyboard_buffer[hs.key_id] != 1) return;
  input.device = DEVICE_KEYBOARD;
  input.id = hs.key_id;
  input.state = 2;
}

static void translate_event(void) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input.device = DEVICE_KEYBOARD;
      input.id = pushed_key_symbol(event.key.keysym);
      input.state = event.key.state;
      break;
    case SDL_MOUSEMOTION:
      translate_mouse_motion();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translate_mouse_button(event.button);
      break;
    case SDL_JOYAXISMOTION:
      translate_axis(event.jaxis);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      input.device = DEVICE_JOYSTICK;
      input.id = event.jbutton.button;
      input.state = event.jbutton.state;
      break;
    case SDL_QUIT:
      // Closing the window is the exit control.
      input.device = DEVICE_KEYBOARD;
      input.id = SDLK_F10;
      input.state = 1;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The steps after translation

static void show_input(void) {
  if (!show_input_id || input.device == -1) return;
  if (input.state == 1) current_input_id = input.id;
  else if (input.state == 0) current_input_id = -1;
}

// The first record in use for the active component, device and id replaces
// the control; free records between used ones do not end the search.
static void apply_remaps(void) {
  if (input.device == -1) return;
  int active = get_active_component();
  for (const ctrl_remap_t &remap : ctrl_remaps) {
    if (remap.device == -1 || !(remap.components & active)) continue;
    if (remap.device != input.device || remap.id != input.id) continue;
    input.device = remap.remap_device;
    input.id = remap.remap_id;
    input.mod_id = remap.remap_mod_id;
    return;
  }
}

// The ZX key each host key's press was typed as (0: none), so that its
// release lets go of the same key.
static int typed_as[SDLK_LAST];

// The SDL key of a ZX key of the keystroke tables.
static int zx_key_symbol(char key) {
  if (key >= 'A' && key <= 'Z') return SDLK_a + (key - 'A');
  if (key >= '0' && key <= '9') return SDLK_0 + (key - '0');
  return key == '\n' ? SDLK_RETURN : key == '.' ? SDLK_PERIOD : SDLK_SPACE;
}

// A host key whose character is punctuation types that character's ZX key
// with SHIFT for the model in use ("+" is SHIFT K on both, """ SHIFT P on the
// ZX81 and SHIFT Y on the ZX80). Letters, digits, SPACE and "." stay the
// keys themselves, so a host Shift is the ZX SHIFT with them, as a game
// needs. Remapped keys and the keys of hotspots are left as they are.
static void type_host_character(void) {
  if (input.device != DEVICE_KEYBOARD || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return;
  const int sym = pushed_key_symbol(event.key.keysym);
  if (sym <= 0 || sym >= SDLK_LAST || input.id != sym) return;
  if (event.type == SDL_KEYUP) {
    if (!typed_as[sym]) return;
    input.id = typed_as[sym];
    keyboard_typed_shift[input.id] = 0;
    typed_as[sym] = 0;
    return;
  }
  if (!(get_active_component() & (COMP_EMU | COMP_VKEYB | COMP_CTB))) return;
  unsigned ch = event.key.keysym.unicode;
  // Without SDL's translation (a pushed event), an unshifted key is its own character.
  if (ch == 0 && sym < 0x7F && !(event.key.keysym.mod & KMOD_SHIFT)) ch = static_cast<unsigned>(sym);
  const bool key_itself = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == ' ' || ch == '.';
  zx_keystroke_t key;
  if (key_itself || !basic_character_keystroke(ch, model_is_zx80(), &key)) return;
  input.id = typed_as[sym] = zx_key_symbol(key.key);
  keyboard_typed_shift[input.id] = key.shift;
}

// The handler of the component that has the input.
static void manage_active_component(void) {
  int active = get_active_component();
  if (active == COMP_DIALOG) manage_dialog_input();
  else if (active & COMP_RUNOPTS_ALL) manage_runopts_input();
  else if (active == COMP_SSTATE) manage_sstate_input();
  else if (active == COMP_LDFILE) manage_ldfile_input();
  else if (active & (COMP_VKEYB | COMP_CTB)) manage_vkeyb_input();
}

static void set_key(int keycode, int value) {
  // Identifiers come from events, remaps and the configuration file; only
  // the ones that name an entry may index the buffer.
  if (keyboard_buffer_index_ok(keycode)) keyboard_buffer[keycode] = value;
}

// Whether a release of keycode is held back by a latched hotspot.
static bool latched_by_hotspot(int keycode) {
  for (int index = MAX_HOTSPOTS - 1; index >= 0; index--) {
    const hotspot_t &hs = hotspots[index];
    if (hs.group != -1 && (hs.flags & HS_PRESSED) && hs.key_id == keycode) return true;
  }
  return false;
}

// Records a keyboard-device record in the key buffer. Returns false when a
// release was dropped because a latched virtual key holds it down.
static bool record_key(void) {
  if (input.state == 1) {
    set_key(input.id, 1);
    if (input.mod_id != -1) set_key(input.mod_id, 1);
  } else if (input.state == 0) {
    if (latched_by_hotspot(input.id)) return false;
    set_key(input.id, 0);
    if (input.mod_id != -1 && !latched_by_hotspot(input.mod_id)) set_key(input.mod_id, 0);
    // Releasing RETURN ends a line typed on the virtual keyboard.
    if (input.id == SDLK_RETURN && vkeyb.state && vkeyb.autohide && !keyboard_buffer[SDLK_LSHIFT]) vkeyb.state = 0;
  }
  return true;
}

// keyboard_update handles the queue on every second call, the first call
// after start-up included: 1 when the next call handles it.
static int process_next = 1;

void keyboard_update_reset(void) {
  process_next = 1;
  std::memset(axisstates, 0, sizeof axisstates);
  last_hs_pressed[0] = last_hs_pressed[1] = -1;
  event.type = 0;
  std::memset(typed_as, 0, sizeof typed_as);
  key_feed_reset();
}

int keyboard_update(void) {
  // A headless run drives the key buffer itself.
  if (!headless_should_poll()) return 0;

  int process = process_next;
  process_next = !process_next;
  if (!process) return 0;

  key_repeat_manager(KEY_REPEAT_TICK, nullptr, 0);
  while (SDL_PollEvent(&event)) {
    input.device = input.id = input.state = input.mod_id = -1;
    record_from_hotspot = 0;
    translate_event();
    show_input();
    // While armed, the remapper takes the record for itself.
    if (ctrl_remapper.state) {
      ctrl_remapper_capture();
      continue;
    }
    if (!record_from_hotspot) {
      apply_remaps();
      type_host_character();
    }
    manage_cursor_input();
    manage_active_component();
    manage_all_input();
    if (input.device != DEVICE_KEYBOARD) continue;
    if (!record_key()) continue;
    // One keyboard change per processing pass, so the machine sees each for
    // at least one frame.
    return 1;
  }
  return 0;
}
