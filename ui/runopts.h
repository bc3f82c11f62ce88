// The four pages of runtime options: their records, the working copies of
// the settings they edit, the button mapper's state, and what Save does.
#pragma once

constexpr int RUNTIME_OPTIONS_PAGES = 4;
constexpr int RUNTIME_OPTIONS_LINES = 24;
// The pages in order: hardware, sound, the front end's settings, and the
// button mapper.
constexpr int RUNOPTS_HARDWARE_PAGE = 0;
constexpr int RUNOPTS_SOUND_PAGE = 1;
constexpr int RUNOPTS_GUI_PAGE = 2;
constexpr int RUNOPTS_BUTTON_MAPPER_PAGE = 3;

struct runtime_options_t {
  int state;          // 1 while the page is shown (at most one page at a time)
  int xoffset;        // top-left corner of the page on screen
  int yoffset;
  const char **text;  // the page's 24 text lines
};
extern runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];

// Working copies, filled when the options open and committed by Save.
extern int runopts_emulator_model;    // 1 ZX80, 0 ZX81
extern int runopts_emulator_ramsize;  // KiB
extern int runopts_emulator_wrx;      // the memory and video boards (page 1)
extern int runopts_emulator_chr128;
extern int runopts_emulator_lowram;
extern int runopts_sound_device;      // DEVICE_NONE ... DEVICE_VSYNC
extern int runopts_sound_stereo;

// Page 4's device buttons in the order of their hotspots: L, R, LEFT, RIGHT,
// UP, DOWN, SELECT, START, A, B, Y, X. Entry j holds the joystick button
// captured for device button j, or -1.
constexpr int JOY_CFG_BUTTONS = 12;
extern int runopts_joy_cfg_id[JOY_CFG_BUTTONS];

// The button mapper: state 1 while a joystick capture waits for Save; the
// two message lines of page 4 (32 characters and a NUL each).
constexpr int JOY_CFG_TEXT_SIZE = 33;
struct joy_cfg_t {
  int state;
  char text[2][JOY_CFG_TEXT_SIZE];
};
extern joy_cfg_t joy_cfg;

// The page that opens with the options (a COMP_RUNOPTS bit); Back and Next
// leave it on the page moved to.
extern int last_runopts_comp;

// Arguments of runopts_transit.
constexpr int RUNOPTS_LEAVE = 0;
constexpr int RUNOPTS_OPEN = 1;
constexpr int RUNOPTS_SAVE = 2;

// Opening copies the running settings and remembers the live ones; Save
// commits the working copies and any joystick captures; leaving puts the
// live settings back unless the last call was a Save.
void runopts_transit(int how);

// 1 when Save would rebuild the machine: the working model, RAM size,
// RAM at 8-16 KiB or sound device differs from the running one, or the
// stereo flag does while an AY board is running.
int runopts_is_a_reset_scheduled(void);

// Why a working board setting would have no effect with the working RAM
// size (a line of page 1), or null when it has one or is off.
const char *runopts_chr128_note(void);
const char *runopts_lowram_note(void);

// Requests of set_joy_cfg_text.
constexpr int JOY_CFG_TEXT_DEFAULT = 0;    // the selected device button's default function
constexpr int JOY_CFG_TEXT_PRESS = 1;      // the capture prompt
constexpr int JOY_CFG_TEXT_ACCEPTED = 2;   // a joystick control was captured
constexpr int JOY_CFG_TEXT_CANCELLED = 3;  // another kind of control arrived

// Writes the page-4 message lines while page 4 is shown; both lines are
// empty when no joystick is open or no device button is selected.
void set_joy_cfg_text(int request);

// The start-up state: every page closed with its text, nothing captured,
// the first page to open.
void runopts_init_defaults(void);
