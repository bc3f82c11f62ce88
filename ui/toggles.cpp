// Opening and closing the on-screen components. A handler opens or closes a
// component by writing its shown word; the component executive carries out
// the consequences (hiding the virtual keyboard behind full-screen panels,
// laying out hotspots, clearing stale keys) at the next displayed frame.
#include "ui/toggles.h"

#include "base/notification.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/runopts.h"
#include "ui/vkeyb.h"

// Hidden: nothing to restore before a panel has been opened.
static constexpr int LAST_VKEYB_STATE_DEFAULT = 0;
int last_vkeyb_state = LAST_VKEYB_STATE_DEFAULT;

void controls_init_defaults(void) { last_vkeyb_state = LAST_VKEYB_STATE_DEFAULT; }

namespace {

// The emulator and the virtual keyboard with its bar: the components from
// which every panel may be opened.
constexpr int EMULATOR_SIDE = COMP_EMU | COMP_VKEYB | COMP_CTB;

bool allowed(int components) { return (get_active_component() & components) != 0; }

}  // namespace

void toggle_vkeyb_state(void) {
  if (!allowed(EMULATOR_SIDE)) return;
  vkeyb.state = !vkeyb.state;
}

// The machine stands while paused; the run loop keeps input and drawing
// going (the paused box is shown) until a later press clears the flag.
void toggle_emulator_paused(int force) {
  if (!force && !allowed(EMULATOR_SIDE)) return;
  emulator.paused = !emulator.paused;
}

void toggle_ldfile_state(void) {
  if (!allowed(EMULATOR_SIDE | COMP_LDFILE)) return;
  if (load_file_dialog.state) {
    load_file_dialog.state = 0;
    emulator.state = 1;
    vkeyb.state = last_vkeyb_state;
  } else {
    // The selector always opens with Load selected.
    int selected = get_selected_hotspot(COMP_LDFILE);
    if (selected != HS_NONE_SELECTED) hotspots[selected].flags &= ~HS_SELECTED;
    hotspots[HS_LDFILE_LOAD].flags |= HS_SELECTED;
    // Files may have come or gone since the listing was made.
    load_file_dialog_dirlist_refresh();
    load_file_dialog.state = 1;
    last_vkeyb_state = vkeyb.state;
    emulator.state = 0;
  }
}

void toggle_sstate_state(int load) {
  if (!allowed(EMULATOR_SIDE | COMP_SSTATE)) return;
  if (save_state_dialog.state) {
    save_state_dialog.state = 0;
    vkeyb.state = last_vkeyb_state;
    return;
  }
  // The slots belong to the program last loaded or saved, or to the name
  // typed for a program typed in ("untitled" until one is).
  last_vkeyb_state = vkeyb.state;
  save_state_dialog.mode = load;
  save_state_dialog.state = 1;
  // The machine stands while the dialog is shown.
  save_state_dialog_slots_populate();
}

void toggle_runopts_state(void) {
  if (!allowed(EMULATOR_SIDE | COMP_RUNOPTS_ALL)) return;
  if (runtime_options_which() == RUNTIME_OPTIONS_PAGES) {
    // The options open on their first page, whichever was left.
    runopts_show_page(0);
    last_vkeyb_state = vkeyb.state;
    emulator.state = 0;
    runopts_transit(RUNOPTS_OPEN);
  } else {
    emulator.state = 1;
    vkeyb.state = last_vkeyb_state;
    for (runtime_options_t &options : runtime_options) options.state = 0;
    runopts_transit(RUNOPTS_LEAVE);
  }
}
