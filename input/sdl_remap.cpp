// The table of remapped controls. Every entry starts free; the keyboard
// module installs the default controls over it at start-up and the
// configuration file may replace it whole.
#include "input/sdl_remap.h"

ctrl_remap_t ctrl_remaps[MAX_CTRL_REMAPS];
ctrl_remapper_t ctrl_remapper;

namespace {

struct all_free {
  all_free() {
    for (ctrl_remap_t &entry : ctrl_remaps) entry = {-1, -1, -1, -1, -1, -1, -1};
  }
};
const all_free start_free;

}  // namespace
