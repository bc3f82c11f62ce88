#include "ui/requests.h"

#include <SDL/SDL.h>

#include "base/front_end.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "ui/components.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/runopts.h"

int emulator_request = REQUEST_NONE;

// The exit question was asked and its answer is awaited.
static int exit_asked;

void requests_init_defaults(void) {
  emulator_request = REQUEST_NONE;
  exit_asked = 0;
}

// Shared by the reset key and the executive's rebuild after a change of
// model, RAM size or sound device: the remembered program belongs to the
// machine being thrown away, and so does the name typed for its slots.
void emulator_reset(void) {
  load_file_dialog.last_loaded[0] = '\0';
  save_state_dialog.typed_name[0] = '\0';
  emulator.paused = 0;
  emulator_request = REQUEST_RESET;
}

// Unsaved edits on the option pages are put back before the exit handler
// writes the configuration.
static void request_exit(void) {
  if (runtime_options_which() < RUNTIME_OPTIONS_PAGES) runopts_transit(RUNOPTS_LEAVE);
  emulator_request = REQUEST_EXIT;
}

void exit_question_show(void) {
  dialog.title = "Exit";
  dialog.lines[0] = "Save settings";
  dialog.lines[1] = "before quitting?";
  dialog.lines[2] = nullptr;
  dialog.flags = DIALOG_EXIT_FLAGS;
  dialog.retval = -1;
  dialog.state = 1;
}

void emulator_exit(void) {
  if (!rcfile.rewrite) {
    request_exit();
    return;
  }
  exit_question_show();
  exit_asked = 1;
}

int exit_question_shown(void) { return exit_asked && dialog.state == 1; }

// A quit request that comes while the question is shown (a signal) ends the
// program with the flag as it is, so the configuration is written.
void exit_question_serve(void) {
  if (!exit_asked || dialog.state == 1) return;
  exit_asked = 0;
  // Cancel (or Escape) goes back to the machine.
  if (dialog.retval == DIALOG_CANCEL_KEY) return;
  // No clears the rewrite flag, so the exit handler writes nothing.
  if (dialog.retval == SDLK_n) rcfile.rewrite = 0;
  request_exit();
}
