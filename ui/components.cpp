/*
 * Reduces the components' separate shown flags to the one that takes input: the first shown, in a
 * fixed order, wins.
 */
#include "ui/components.h"

#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "ui/dialog.h"
#include "ui/vkeyb.h"

runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];
int load_selector_state;

int runtime_options_which(void) {
  int page = 0;
  while (page < RUNTIME_OPTIONS_PAGES && !runtime_options[page].state) page++;
  return page;
}

int get_active_component(void) {
  if (dialog.state) return COMP_DIALOG;
  int page = runtime_options_which();
  // Page 2 gives 0x010 << 2 = 0x040, COMP_RUNOPTS2, so the page bits must stay consecutive.
  if (page < RUNTIME_OPTIONS_PAGES) return COMP_RUNOPTS0 << page;
  if (save_state_dialog.state) return COMP_SSTATE;
  if (load_file_dialog.state) return COMP_LDFILE;
  if (vkeyb.state) return COMP_VKEYB;
  if (load_selector_state) return COMP_LOAD;
  if (emulator.state) return COMP_EMU;
  return 0;
}
