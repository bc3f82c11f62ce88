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
