// The runtime options' transits (opening, Save, leaving), the button
// mapper's state, and its joystick captures; the options themselves and the
// pages' working copies are the options table's (ui/options.h).
#pragma once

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

// Shows the options' page (0 ... 3) alone, for the pages already open.
void runopts_show_page(int page);

// Arguments of runopts_transit.
constexpr int RUNOPTS_LEAVE = 0;
constexpr int RUNOPTS_OPEN = 1;
constexpr int RUNOPTS_SAVE = 2;

// Opening copies the settings of the options taken on Save into their
// working copies and remembers those put back; Save takes the working
// copies and any joystick captures; leaving puts the remembered settings
// back unless the last call was a Save.
void runopts_transit(int how);

// Requests of set_joy_cfg_text.
constexpr int JOY_CFG_TEXT_DEFAULT = 0;    // the selected device button's default function
constexpr int JOY_CFG_TEXT_PRESS = 1;      // the capture prompt
constexpr int JOY_CFG_TEXT_ACCEPTED = 2;   // a joystick control was captured
constexpr int JOY_CFG_TEXT_CANCELLED = 3;  // another kind of control arrived

// Writes the page-4 message lines while page 4 is shown; both lines are
// empty when no joystick is open or no device button is selected.
void set_joy_cfg_text(int request);

// The start-up state: every page closed, nothing captured, the first page
// to open.
void runopts_init_defaults(void);
