// The on-screen components: their bits, which one is shown, and which one
// receives input.
#pragma once

#include "ui/options.h"  // RUNTIME_OPTIONS_PAGES

// Component bits.
constexpr int COMP_EMU = 0x001;
constexpr int COMP_LOAD = 0x002;
constexpr int COMP_VKEYB = 0x004;
constexpr int COMP_CTB = 0x008;
constexpr int COMP_RUNOPTS0 = 0x010;
constexpr int COMP_RUNOPTS1 = 0x020;
constexpr int COMP_RUNOPTS2 = 0x040;
constexpr int COMP_RUNOPTS3 = 0x080;
constexpr int COMP_RUNOPTS_ALL = 0x0F0;
constexpr int COMP_LDFILE = 0x100;
constexpr int COMP_SSTATE = 0x200;
constexpr int COMP_DIALOG = 0x400;
constexpr int COMP_ALL = 0x7FF;

// The runtime-options pages (COMP_RUNOPTS0 ... COMP_RUNOPTS3).
struct runtime_options_t {
  int state;    // 1 while the page is shown (at most one page at a time)
  int xoffset;  // top-left corner of the page on screen
  int yoffset;
};
extern runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];

// Shown word of the load selector under the picture (COMP_LOAD).
extern int load_selector_state;

// The component that receives input: the dialog, the first shown
// runtime-options page, the save-state dialog, the file selector, the
// virtual keyboard, the load selector, the emulator, in that order; 0 when
// none is shown.
int get_active_component(void);
// Index 0 ... 3 of the first shown runtime-options page, 4 when none is shown.
int runtime_options_which(void);
