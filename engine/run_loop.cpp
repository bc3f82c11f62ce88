// The run loop: the machine built and run again and again until an exit is
// requested, the end of every emulated frame (its sound, then the wait for
// the frame's deadline) and the frame step that follows it (the picture
// every frameskip + 1 frames, the input, turbo and rewind).
#include "engine/run_loop.h"

#include <csignal>

#include "engine/executive.h"
#include "engine/headless.h"
#include "engine/sdl_pacing.h"
#include "engine/sdl_timeshift.h"
#include "files/rewind.h"
#include "machine/common.h"
#include "machine/frontend.h"
#include "machine/z80.h"
#include "printer/zxprinter.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "video/sdl_picture.h"
#include "video/sdl_video.h"
#include "video/sdl_window.h"

// The frames since do_interrupt's last picture update, cleared by
// front_end_defaults (so the first picture after it comes frameskip + 1
// frames later).
static int frames_since_picture;
int interrupted;

// SIGTERM and SIGINT end the program: they are no click on the window's
// close box, which asks about the configuration first. Installed before
// SDL starts, SDL leaves them in place instead of turning them into a quit
// event; the next frame end turns the flag into the exit request.
static volatile std::sig_atomic_t quit_signalled;
static void quit_on_signal(int) { quit_signalled = 1; }

void quit_signals_catch(void) {
  static constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
  for (int quit_signal : QUIT_SIGNALS) std::signal(quit_signal, quit_on_signal);
}

void run_loop_defaults(void) {
  pacing_restart();
  frames_since_picture = 0;
}

// The end of a headless frame: no waiting; the frame budget may end the run.
static void headless_frame_end(void) {
  if (headless.per_frame) headless.per_frame(headless.ctx);
  if (headless.frames_left > 0 && --headless.frames_left == 0) {
    interrupted = INTERRUPT_EXIT;
    return;
  }
  if (interrupted < INTERRUPT_RESET) interrupted = INTERRUPT_FRAME;
}

void frame_pause(void) {
  if (sound_enabled) sound_frame();
  if (headless.active) {
    headless_frame_end();
    return;
  }
  // Turbo runs unpaced; the device hears the silence kept ahead of the
  // muted frames.
  if (timeshift.turbo) sdl_sound_pad_to(SDL_SOUND_RING_TARGET);
  else if (!quit_signalled) pacing_wait();
  if (quit_signalled) interrupted = INTERRUPT_EXIT;
  if (interrupted < INTERRUPT_RESET) interrupted = INTERRUPT_FRAME;
}

static void picture_update(void) {
  if (headless.active) {
    if (headless.per_picture) headless.per_picture(headless.ctx);
    if (!headless.draw) return;
  }
  update_scrn();
}

void do_interrupt(void) {
  if (interrupted == INTERRUPT_FRAME) interrupted = INTERRUPT_NONE;
  frames_since_picture++;
  const int frameskip = timeshift.turbo ? TURBO_PICTURE_EVERY - 1 : sdl_emulator.frameskip;
  if (frameskip < frames_since_picture) {
    frames_since_picture = 0;
    picture_update();
  }
  check_events();
  timeshift_frame();
}


/* ------------------------------------------------------------------------ */
/* The run cycle                                                             */
/* ------------------------------------------------------------------------ */

void sdl_run_cycle(void) {
  while (interrupted != INTERRUPT_EXIT) {
    interrupted = INTERRUPT_NONE;
    zxprinter_init();
    initmem();
    rewind_clear();
    if (sound) sound_init();
    mainloop();
    if (sound_enabled) {
      sound_end();
      sound_reset();
    }
    zxpclose();
    z80_reset();
    common_reset();
  }
}

/* ------------------------------------------------------------------------ */
/* The frame step                                                            */
/* ------------------------------------------------------------------------ */

void sdl_video_update(void) {
  component_executive();
  window_title_update();
  video_compose();
}

void update_scrn(void) {
  picture_buffer_update();
  sdl_video_update();
}
