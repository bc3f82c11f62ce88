#include "ui/requests.h"

#include <SDL/SDL.h>

#include "files/file_list.h"
#include "machine/emulator.h"
#include "machine/frontend.h"
#include "ui/components.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/runopts.h"
#include "ui/toggles.h"

int emulator_held = 0;

int emulator_hold(int *watched) {
  const int entry_value = *watched;
  emulator_held++;
  int ended_by_exit;
  for (;;) {
    frame_pause();
    do_interrupt();
    if (*watched != entry_value) {
      ended_by_exit = interrupted == INTERRUPT_EXIT;
      break;
    }
    if (interrupted == INTERRUPT_EXIT) {
      ended_by_exit = 1;
      break;
    }
  }
  emulator_held--;
  return ended_by_exit;
}

// Shared by the reset key and the executive's rebuild after a change of
// model, RAM size or sound device: the remembered program belongs to the
// machine being thrown away.
void emulator_reset(void) {
  load_file_dialog.last_loaded[0] = '\0';
  if (sdl_emulator.paused) toggle_emulator_paused(1);
  interrupted = INTERRUPT_RESET;
}

// Asks whether to write the changed configuration; keeps the front end
// going meanwhile. No clears the rewrite flag, so the exit handler writes
// nothing. Returns 1 when a quit request ended the wait instead.
static int exit_question(void) {
  dialog.title = "Exit";
  dialog.lines[0] = "Write to";
  dialog.lines[1] = "vemixrc.4?";
  dialog.lines[2] = nullptr;
  dialog.flags = DIALOG_EXIT_FLAGS;
  dialog.retval = -1;
  dialog.state = 1;
  while (dialog.state == 1 && interrupted != INTERRUPT_EXIT) {
    frame_pause();
    do_interrupt();
  }
  if (dialog.state) return 1;
  if (dialog.retval == SDLK_n) rcfile.rewrite = 0;
  return 0;
}

void emulator_exit(void) {
  int quit_while_asking = rcfile.rewrite ? exit_question() : 0;
  // Unsaved edits on the option pages are put back before the exit handler
  // writes the configuration.
  if (!quit_while_asking && runtime_options_which() < RUNTIME_OPTIONS_PAGES) runopts_transit(RUNOPTS_LEAVE);
  interrupted = INTERRUPT_EXIT;
}
