// The control remapper: the table of remapped controls with its default
// controls, the remapper's state, and the button mapper's choice of which
// ZX key a device button types (input/remap_capture.h captures controls).
#pragma once

struct ctrl_remap_t {
  int components;
  int protected_;   // "protected" is a C++ keyword
  int device;       // -1: entry free
  int id;
  int remap_device;
  int remap_id;
  int remap_mod_id;
};

constexpr int MAX_CTRL_REMAPS = 64;
extern ctrl_remap_t ctrl_remaps[MAX_CTRL_REMAPS];

constexpr ctrl_remap_t CTRL_REMAP_FREE = {-1, -1, -1, -1, -1, -1, -1};

// The default controls: records 0 ... 11 are the emulator's mapping of the
// device buttons UP, DOWN, LEFT, RIGHT, A, B, X, Y, L, R, SELECT, START.
constexpr int CTRL_REMAPS_DEFAULT_COUNT = 26;
constexpr int CTRL_REMAPS_BUTTON_COUNT = 12;
// The handheld's buttons arrive as these keys.
extern const ctrl_remap_t CTRL_REMAPS_HANDHELD[CTRL_REMAPS_DEFAULT_COUNT];

#ifdef VEMIX_HANDHELD
constexpr int CTRL_REMAPS_FOR_HANDHELD = 1;
#else
constexpr int CTRL_REMAPS_FOR_HANDHELD = 0;
#endif

// Marks every record free.
void ctrl_remaps_free(void);

// Frees every record and installs the 26 default controls. The handheld's
// set maps its buttons to ZX keys in the emulator; a desktop keyboard sends
// the same keys as the handheld's face buttons, so there records 4 ... 11
// give each of those keys its own meaning (Return NEWLINE, Space SPACE, Left
// Shift SHIFT, Backspace RUBOUT) and only the arrows stay the cursor digits.
void ctrl_remaps_install_defaults(int handheld);

// The interactive remapper: armed (state 1) it captures the next control
// pressed. While armed the selection mark blinks: the component executive
// counts blink_countdown down from blink_reload once per screen update.
struct ctrl_remapper_t {
  int state;
  int blink_reload;
  int blink_countdown;
};
extern ctrl_remapper_t ctrl_remapper;

// The button mapper's pending choice: bit 0 a device button was chosen
// (dingoo_selected_key, 130 ... 141), bit 1 a ZX key (ZX_selected_key,
// 199 ... 238).
extern int key_map_status;
extern int dingoo_selected_key;
extern int ZX_selected_key;

// The device button 0 ... 11 (in hotspot order) of a button-mapper hotspot,
// -1 for any other hotspot.
int key_map_device_button(int hotspot);
// The record 0 ... 11 of a button-mapper device-button hotspot; 0 otherwise.
int key_to_keymap(int hotspot);
// The key identifier of a button-mapper ZX-keyboard hotspot; 0 otherwise.
int ZX_key_to_id(int hotspot);

// The button mapper's edit on a hit of its selected hotspot: a device
// button and a ZX key, chosen in either order, bind the key to the button.
// Any other hotspot changes nothing.
void key_map_edit(int hotspot);
