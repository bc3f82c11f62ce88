// The control remapper's table of remapped controls.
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

// The interactive remapper: armed (state 1) it captures the next control
// pressed. While armed the selection mark blinks: the component executive
// counts blink_countdown down from blink_reload once per screen update.
struct ctrl_remapper_t {
  int state;
  int blink_reload;
  int blink_countdown;
};
extern ctrl_remapper_t ctrl_remapper;
