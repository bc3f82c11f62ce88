// The run loop: the one loop that runs the machine, for the SDL window, for
// the headless runs of vemix-run and the tests, and for the libretro core.
// Each of its frames asks the machine for a frame, hands the picture and
// the sound on, and serves the front end's requests between frames. The
// waits of the front end (pause, the save-state dialog, the exit question,
// a rewind held, a LOAD waiting for the selector's choice) are states of
// this loop: in them the machine stands and the rest of the frame goes on,
// so no handler runs frames of its own.
#include "engine/run_loop.h"

#include <csignal>

#include "base/front_end.h"
#include "base/headless.h"
#include "base/roms.h"
#include "engine/executive.h"
#include "engine/sdl_pacing.h"
#include "engine/sdl_timeshift.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/rewind.h"
#include "files/save_states.h"
#include "input/keymatrix.h"
#include "machine/machine.h"
#include "printer/zxprinter.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"
#include "ui/requests.h"
#include "ui/traps.h"
#include "video/picture.h"
#include "video/sdl_video.h"
#include "video/sdl_window.h"

namespace {

run_edge_t edge = RUN_EDGE_WINDOW;
// A machine is built and the devices of its run are open.
bool running;
// The frames since the last picture update, cleared by the defaults (so the
// first picture after them comes frameskip + 1 frames later).
int frames_since_picture;

// SIGTERM and SIGINT end the program: they are no click on the window's
// close box, which asks about the configuration first. Installed before
// SDL starts, SDL leaves them in place instead of turning them into a quit
// event; the next frame end turns the flag into the exit request.
volatile std::sig_atomic_t quit_signalled;
void quit_on_signal(int) { quit_signalled = 1; }

void open_sound(void) {
  if (!sound) return;
  if (edge == RUN_EDGE_WINDOW) {
    sound_init();
  } else if (edge == RUN_EDGE_LIBRETRO) {
    // The frontend plays the samples: no audio device of SDL's is opened.
    sixteenbit = 0;
    sound_start();
  }
}

// A new machine for a reset asked while a LOAD waited: the LOAD gets its
// answer first, as it did before the machine was thrown away.
void restart(void) {
  machine_finish_trap();
  run_loop_stop();
  run_loop_start(edge);
  timeshift_rewind_end();
}

// A request the loop serves now: an exit, or a reset, unless a LOAD still
// waits for the selector's choice, which keeps the machine until it has its
// answer (the frames go on meanwhile, so that the user can give it).
bool request_due(void) {
  return emulator_request == REQUEST_EXIT ||
         (emulator_request == REQUEST_RESET && run_loop_wait() != RUN_WAIT_LOAD_CHOICE);
}

// The requests made since the last frame. 1 when the loop ends.
int serve_requests(void) {
  if (emulator_request == REQUEST_EXIT) return 1;
  if (request_due()) {
    emulator_request = REQUEST_NONE;
    restart();
  }
  return 0;
}

// The end of a frame: its sound, then the wait for the frame's deadline.
// Turbo runs unpaced; a headless run and the libretro core do not wait, and
// a headless run counts its frames instead. 1 when the loop ends here: a
// headless run's budget is spent, or a quit signal came.
int frame_end(void) {
  if (sound_enabled) sound_frame();
  if (headless.active) {
    if (headless.per_frame) headless.per_frame(headless.ctx);
    return headless.frames_left > 0 && --headless.frames_left == 0;
  }
  // The device hears the silence kept ahead of turbo's muted frames.
  if (timeshift.turbo) sdl_sound_pad_to(SDL_SOUND_RING_TARGET);
  else if (!quit_signalled) pacing_wait();
  if (!quit_signalled) return 0;
  emulator_request = REQUEST_EXIT;
  return 1;
}

void picture_due(void) {
  if (headless.active) {
    if (headless.per_picture) headless.per_picture(headless.ctx);
    if (!headless.draw) return;
  }
  screen_update();
}

// The frame step: the picture (every frame for the libretro core, whose
// frontend shows each one; else every frameskip + 1 frames, every 8th in
// turbo), the input and the key matrix, then turbo and rewind.
void frame_step(void) {
  if (edge == RUN_EDGE_LIBRETRO) {
    screen_update();
  } else {
    frames_since_picture++;
    const int frameskip = timeshift.turbo ? TURBO_PICTURE_EVERY - 1 : emulator.frameskip;
    if (frameskip < frames_since_picture) {
      frames_since_picture = 0;
      picture_due();
    }
  }
  key_matrix_update();
  timeshift_frame(run_loop_wait() != RUN_WAIT_NONE);
}

}  // namespace

machine_config_t run_loop_machine_config(void) {
  const int is_zx80 = machine_settings.model == MACHINE_ZX80;
  machine_config_t config = {};
  config.settings = machine_settings;
  config.ay_board = sound_ay ? sound_ay_type : MACHINE_AY_NONE;
  config.rom = is_zx80 ? zx80rom.data : zx81rom.data;
  config.rom_read = is_zx80 ? zx80rom.state : zx81rom.state;
  return config;
}

void quit_signals_catch(void) {
  static constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
  for (int quit_signal : QUIT_SIGNALS) std::signal(quit_signal, quit_on_signal);
}

void run_loop_defaults(void) {
  pacing_restart();
  frames_since_picture = 0;
  machine_host = {sound_beeper, sound_ay_write, printer_inout, nullptr, trap_load, trap_save};
}

run_wait_t run_loop_wait(void) {
  if (emulator.paused) return RUN_WAIT_PAUSE;
  if (save_state_dialog.state) return RUN_WAIT_SAVE_STATE;
  if (exit_question_shown()) return RUN_WAIT_EXIT_QUESTION;
  if (timeshift.rewinding) return RUN_WAIT_REWIND;
  if (machine_trap_waiting() && load_file_dialog.state) return RUN_WAIT_LOAD_CHOICE;
  return RUN_WAIT_NONE;
}

void run_loop_start(run_edge_t new_edge) {
  edge = new_edge;
  // A reset asked before the machine was built (the executive's first call
  // at start-up) is done by this one.
  emulator_request = REQUEST_NONE;
  if (edge != RUN_EDGE_HEADLESS) zxprinter_init();
  machine_build(run_loop_machine_config());
  zxp_reset();
  refresh_screen = 1;
  rewind_clear();
  open_sound();
  running = true;
  if (emulator.autoload) {
    emulator.autoload = 0;
    if (load_file(0, LOAD_VIA_PENDING) == 0) machine_program_loaded();
  }
}

void run_loop_stop(void) {
  if (!running) return;
  running = false;
  // A headless run opens no device.
  if (edge == RUN_EDGE_HEADLESS) return;
  if (sound_enabled) {
    sound_end();
    sound_reset();
  }
  zxpclose();
}

int run_loop_frame(void) {
  if (serve_requests()) return 1;
  if (run_loop_wait() == RUN_WAIT_NONE) {
    // WRX and CHR$128 act at once (the option pages' Save, the core options).
    machine_set_display_boards(machine_settings.wrx, machine_settings.chr128);
    if (machine_run_frame() == MACHINE_BREAK) return 1;
  }
  if (frame_end()) return 1;
  // A request made at the frame's end (a headless run's hook) is served
  // before any more of the frame.
  if (request_due()) return serve_requests();
  frame_step();
  exit_question_serve();
  // The frame step's requests are served now, so that the machine the
  // libretro core describes after its frame is the one its next frame runs.
  return serve_requests();
}

void run_loop(void) {
  run_loop_start(RUN_EDGE_WINDOW);
  while (!run_loop_frame()) {
  }
  run_loop_stop();
}

void screen_compose(void) {
  component_executive();
  window_title_update();
  video_compose();
}

void screen_update(void) {
  picture_buffer_update();
  screen_compose();
}
