#include "ui/traps.h"

#include "files/rewind.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "ui/requests.h"
#include "ui/toggles.h"

int ldfile_wait_for_choice(void) {
  load_file_dialog.method = LOAD_VIA_ROM_UNNAMED;
  // The user may have the selector open already; it is then used as it is.
  if (!load_file_dialog.state) toggle_ldfile_state();
  if (!load_file_dialog.state) return 1;
  emulator_hold(&load_file_dialog.state);
  return load_file_dialog.method == LOAD_VIA_ROM_CHOSEN ? 0 : 1;
}

int load_file(int parameter, int method) {
  if (method == LOAD_VIA_PENDING) {
    method = load_file_dialog.method;
    load_file_dialog.method = LOAD_VIA_NONE;
  }
  int result;
  if (method == LOAD_VIA_STATE_SLOT) {
    // A state load leaves the pending method as it was.
    result = save_state_read(parameter);
  } else {
    // Without a name the selector is shown and the machine stands still
    // until it closes (for a model whose program files are known).
    const int model = loadsave_current_model();
    const int known_model = model == 0 || model == 1;
    result = method == LOAD_VIA_ROM_UNNAMED && known_model && ldfile_wait_for_choice() != 0
                 ? 1
                 : program_file_load(parameter, method);
    load_file_dialog.method = LOAD_VIA_NONE;
  }
  // The rewind's snapshots are of the machine before the load.
  if (result == 0) rewind_clear();
  return result;
}

int save_file(int parameter, int method) {
  if (method == SAVE_VIA_STATE_SLOT) return save_state_write(parameter);
  if (method != SAVE_VIA_ROM_NAMED && method != SAVE_VIA_ROM_ZX80) return 1;
  if (program_file_save(parameter, method) == 0) return 0;
  notify_failed("Save");
  return 1;
}
