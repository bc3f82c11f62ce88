#include "engine/sdl_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dirs.h"
#include "base/roms.h"
#include "base/leftovers.h"
#include "engine/headless.h"
#include "engine/rcfile.h"
#include "engine/sdl_pacing.h"
#include "engine/sdl_timeshift.h"
#include "files/rewind.h"
#include "files/sdl_loadsave.h"
#include "files/zxpand_card.h"
#include "input/sdl_controls.h"
#include "input/sdl_file_dialogs.h"
#include "input/sdl_input.h"
#include "machine/common.h"
#include "machine/frontend.h"
#include "machine/z80.h"
#include "machine/zxpand.h"
#include "printer/zxprinter.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/images.h"
#include "video/sdl_video.h"
#include "video/sdl_window.h"

#include "engine/version.h"

// The front end's start-up values; sdl_init_defaults puts them back.
static constexpr sdl_emulator_t SDL_EMULATOR_DEFAULT = {
    1,      // state: the emulator is shown
    0,      // paused
    0, 0,   // xoffset, yoffset: set with the video mode
    0,      // timer_id: no timer; frames are paced in the main thread
    20,     // speed: ms per frame
    1,      // frameskip
    &zx80,  // model
    16,     // ramsize (KiB)
    0,      // invert
    0,      // autoload
    1,      // wrx: like a machine with static RAM
    0,      // chr128
    0,      // lowram
};

sdl_emulator_t sdl_emulator = SDL_EMULATOR_DEFAULT;
sdl_com_line_t sdl_com_line = SDL_COM_LINE_DEFAULT;

// The frames since do_interrupt's last picture update, cleared by
// sdl_init_defaults (so the first picture after it comes frameskip + 1
// frames later).
static int frames_since_picture;
int interrupted;

/* ------------------------------------------------------------------------ */
/* Defaults and SDL start-up                                                 */
/* ------------------------------------------------------------------------ */

// The installed command runs the program in the user's own directory and
// names the folder it was started in, where the user's program files are,
// in VEMIX_PROGRAM_DIR. Only an absolute path of a directory is taken.
static int program_dir_given(char *dir, size_t size) {
  const char *given = std::getenv("VEMIX_PROGRAM_DIR");
  struct stat st;
  if (!given || given[0] != '/' || std::strlen(given) >= size || stat(given, &st) != 0 || !S_ISDIR(st.st_mode))
    return 0;
  std::strcpy(dir, given);
  return 1;
}

static void file_selector_defaults(void) {
  load_file_dialog.state = 0;
  load_file_dialog.top_row = 0;
  load_file_dialog.selected_row = 0;
  load_file_dialog.last_loaded[0] = '\0';
  load_file_dialog.method = LOAD_VIA_NONE;
  save_state_dialog.state = 0;
  save_state_dialog.mode = 0;
  for (int &slot : save_state_dialog.slots) slot = 0;
  if (!program_dir_given(load_file_dialog.dir, sizeof load_file_dialog.dir) &&
      !getcwd(load_file_dialog.dir, sizeof load_file_dialog.dir)) {
    std::strcpy(load_file_dialog.dir, ".");
  }
  load_file_dialog.dir[sizeof load_file_dialog.dir - 1] = '\0';
  load_file_dialog_dirlist_populate(0);
}

// What the executive saw at its last call. sdl_init_defaults sets it to the
// defaults it has just put in place, so the first call takes every
// configured change.
namespace {
struct executive_memory_t {
  int components;
  int remapper_state;
  int autohide;
  int toggle_shift;
  int invert;
  int alpha;
  int model;
  int ramsize;
  int lowram;
  int sound_device;
  int sound_stereo;
  zxpand_settings_t zxpand;
};
}  // namespace
static executive_memory_t executive_seen;

static void executive_remember_current(void) {
  executive_seen = {0, ctrl_remapper.state, vkeyb.autohide, vkeyb.toggle_shift, sdl_emulator.invert,
                    vkeyb.alpha,  emulator_model(), sdl_emulator.ramsize, sdl_emulator.lowram, sdl_sound.device,
                    sdl_sound.stereo, zxpand_settings};
}

void sdl_init_defaults(void) {
  sdl_emulator = SDL_EMULATOR_DEFAULT;
  sdl_com_line = SDL_COM_LINE_DEFAULT;
  load_selector_state = 0;
  timeshift = TIMESHIFT_DEFAULT;
  pacing_restart();
  frames_since_picture = 0;

  SDL_Surface *screen = video.screen;  // the mode set, if any, stays
  video = VIDEO_DEFAULT;
  video.screen = screen;
  video_composition_defaults();

  sdl_key_repeat = SDL_KEY_REPEAT_DEFAULT;
  joystick_dead_zone = JOYSTICK_DEAD_ZONE_DEFAULT;
  show_input_id = 0;
  current_input_id = -1;
  key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);  // after the delay it counts
  keyboard_update_reset();

  sdl_sound_defaults();

  vkeyb.state = VKEYB_DEFAULT.state;
  vkeyb.alpha = VKEYB_DEFAULT.alpha;
  vkeyb.autohide = VKEYB_DEFAULT.autohide;
  vkeyb.toggle_shift = VKEYB_DEFAULT.toggle_shift;
  controls_init_defaults();
  file_dialogs_init_defaults();

  colours = colours_default;
  dialog = dialog_t{};
  ctrl_remapper = ctrl_remapper_t{};
  runopts_init_defaults();
  rcfile.rewrite = rcfile.backup = rcfile.leave_alone = 0;
  sdl_zx80rom.state = 0;
  sdl_zx81rom.state = 0;

  file_selector_defaults();
  zxp_init_defaults();
  zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
  zxpand_card_dir[0] = '\0';
  executive_remember_current();
}

// SIGTERM and SIGINT end the program: they are no click on the window's
// close box, which asks about the configuration first. Installed before
// SDL starts, SDL leaves them in place instead of turning them into a quit
// event; the next frame end turns the flag into the exit request.
static volatile std::sig_atomic_t quit_signalled;
static void quit_on_signal(int) { quit_signalled = 1; }

int sdl_init(void) {
  // The file selector's first listing (made by the defaults) shows local/.
  local_data_dir_init();
  zxpand_card_install(1);
  local_leftovers_remove(std::time(nullptr));
  sdl_init_defaults();
  // Closing the terminal ends the program as an interrupt does, the
  // changed settings saved.
  static constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
  for (int quit_signal : QUIT_SIGNALS) std::signal(quit_signal, quit_on_signal);
  // Past a file-size limit a write fails (EFBIG) and takes the path of a
  // full disk, instead of the signal ending the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  // No SDL_INIT_TIMER: SDL's timer subsystem keeps a thread waking every
  // millisecond, and the pacing needs no timer (SDL_Delay works without).
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    std::fprintf(stderr, "%s: Cannot initialise SDL: %s", "sdl_init", SDL_GetError());
    return 1;
  }
  std::atexit(clean_up_before_exit);
  return 0;
}

/* ------------------------------------------------------------------------ */
/* Command line                                                              */
/* ------------------------------------------------------------------------ */

static const char USAGE_TEXT[] =
    "vemix " VEMIX_VERSION "\n"
    "A Sinclair ZX80/ZX81 emulator for SDL 1.2 handhelds and desktops\n"
    "\n"
    "usage: vemix [-fhw] [-XRESxYRES] [filename.{o|p|80|81|p81|tzx|wav}]\n\n"
    "  -f  run the program fullscreen\n"
    "  -h  this usage help\n"
    "  -w  run the program in a window\n"
    "  -XRESxYRES e.g. -800x480\n\n";

static constexpr int MIN_RESOLUTION = 240;
// SDL 1.2 keeps a surface's pitch in 16 bits and works out its size in an
// int: a wider or taller mode overflows inside SDL and writes past the
// screen it allocated. 16383 x 16383 at 4 bytes a pixel stays inside both.
static constexpr long MAX_RESOLUTION = 16383;

// "-%ix%i" with nothing left over. The numbers are read as "%i" reads them
// (sign, decimal, 0x hex or 0 octal), but with strtol, which reports a
// number too large for a long instead of leaving it undefined. A width of
// 0 followed by the separator ("-0x0", "-0x240") reads as hexadecimal
// first and leaves no separator; it is then read as the number 0.
static int parse_resolution(const char *arg, long *xres, long *yres) {
  if (arg[0] != '-') return 0;
  static constexpr int X_BASES[] = {0, 10};
  for (int xbase : X_BASES) {
    char *end = nullptr;
    const char *text = arg + 1;
    *xres = std::strtol(text, &end, xbase);
    if (end == text || *end != 'x') continue;
    text = end + 1;
    *yres = std::strtol(text, &end, 0);
    if (end != text && *end == '\0') return 1;
  }
  return 0;
}

int sdl_com_line_process(int argc, char **argv) {
  for (int n = 1; n < argc; n++) {
    const char *arg = argv[n];
    long xres, yres;
    if (std::strcmp(arg, "-f") == 0) {
      sdl_com_line.fullscreen = 1;
    } else if (std::strcmp(arg, "-w") == 0) {
      sdl_com_line.fullscreen = 0;
    } else if (parse_resolution(arg, &xres, &yres)) {
      if (xres < MIN_RESOLUTION || yres < MIN_RESOLUTION) {
        std::printf("Invalid resolution: a minimum of 240x240 is required.\n");
        return 1;
      }
      if (xres > MAX_RESOLUTION || yres > MAX_RESOLUTION) {
        std::printf("Invalid resolution: a maximum of %lix%li is allowed.\n", MAX_RESOLUTION, MAX_RESOLUTION);
        return 1;
      }
      const long scale = (xres < yres ? xres : yres) / MIN_RESOLUTION;
      if (scale > LARGEST_SCALE) {
        std::printf("Invalid resolution: it enlarges by %li, the largest enlargement that works is %i "
                    "(width or height below %i).\n",
                    scale, LARGEST_SCALE, (LARGEST_SCALE + 1) * MIN_RESOLUTION);
        return 1;
      }
      sdl_com_line.xres = static_cast<int>(xres);
      sdl_com_line.yres = static_cast<int>(yres);
    } else if (is_program_file_name(arg)) {
      if (sdl_com_line_set_filename(arg)) {
        std::fprintf(stderr, "%s: Program file name too long: a maximum of %i characters is allowed\n",
                     "sdl_com_line_process", static_cast<int>(sizeof sdl_com_line.filename) - 1);
        return 1;
      }
    } else if (std::strcmp(arg, "-h") == 0) {
      std::fputs(USAGE_TEXT, stdout);
      return COM_LINE_USAGE_SHOWN;
    } else {
      if (arg[0] == '-') std::printf("Unknown option: %s\n", arg);
      else std::printf("Not a program or tape file (.o, .80, .p, .81, .tzx or .wav): %s\n", arg);
      std::fputs(USAGE_TEXT, stdout);
      return 1;
    }
  }

  // The last of -f and -w decides; without either the video default stays.
  if (sdl_com_line.fullscreen == 1) video.flags = SDL_FULLSCREEN;
  if (sdl_com_line.fullscreen == 0) video.flags &= ~static_cast<Uint32>(SDL_FULLSCREEN);

  if (sdl_com_line.xres != -1) {
    int by_height = sdl_com_line.yres / MIN_RESOLUTION;
    int by_width = sdl_com_line.xres / MIN_RESOLUTION;
    sdl_com_line.scale = by_height < by_width ? by_height : by_width;
    video.scale = sdl_com_line.scale;
    video.xres = sdl_com_line.xres;
    video.yres = sdl_com_line.yres;
  }

  sdl_com_line_queue_load();
  return 0;
}

int sdl_com_line_set_filename(const char *name) {
  if (std::strlen(name) >= sizeof sdl_com_line.filename) return 1;
  std::strcpy(sdl_com_line.filename, name);
  return 0;
}

void sdl_com_line_queue_load(void) {
  if (!sdl_com_line.filename[0]) return;
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  sdl_emulator.autoload = 1;
}

/* ------------------------------------------------------------------------ */
/* Frame pacing and the per-frame pair                                       */
/* ------------------------------------------------------------------------ */

void sdl_timer_init(void) { pacing_restart(); }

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
/* Reset and exit                                                            */
/* ------------------------------------------------------------------------ */




void clean_up_before_exit(void) {
  if (load_file_dialog.list) {
    std::free(load_file_dialog.list);
    load_file_dialog.list = nullptr;
    load_file_dialog.entry_count = 0;
  }
  sdl_sound_end();
  if (rcfile.rewrite) rcfile_write();
  images_free_all();
  if (joystick) {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  SDL_Quit();
}

/* ------------------------------------------------------------------------ */
/* The run cycle                                                             */
/* ------------------------------------------------------------------------ */

void sdl_run_cycle(void) {
  while (interrupted != INTERRUPT_EXIT) {
    interrupted = INTERRUPT_NONE;
    sdl_zxprinter_init();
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
/* Components and the executive                                              */
/* ------------------------------------------------------------------------ */





// Screen updates in about 520 ms: the period of the selection's blink while
// the remapper is armed (13 at 20 ms a frame, every second frame drawn).
static int remapper_blink_period(void) {
  return 520 / sdl_emulator.speed / (sdl_emulator.frameskip + 1);
}

static void executive_remapper_blink(void) {
  if (ctrl_remapper.state != executive_seen.remapper_state) {
    executive_seen.remapper_state = ctrl_remapper.state;
    if (ctrl_remapper.state) ctrl_remapper.blink_reload = ctrl_remapper.blink_countdown = remapper_blink_period();
  } else if (ctrl_remapper.state) {
    if (--ctrl_remapper.blink_countdown <= 0) ctrl_remapper.blink_countdown = ctrl_remapper.blink_reload;
  }
}

// The control bar shows the autohide, shift and invert settings.
static void executive_control_bar(void) {
  if (vkeyb.autohide == executive_seen.autohide && vkeyb.toggle_shift == executive_seen.toggle_shift &&
      sdl_emulator.invert == executive_seen.invert)
    return;
  int shift_changed = vkeyb.toggle_shift != executive_seen.toggle_shift;
  executive_seen.autohide = vkeyb.autohide;
  executive_seen.toggle_shift = vkeyb.toggle_shift;
  executive_seen.invert = sdl_emulator.invert;
  if (shift_changed) hotspots_vkeyb_shift_init();
  control_bar_init();
  video.redraw = 1;
}

static void executive_alpha(void) {
  if (vkeyb.alpha == executive_seen.alpha) return;
  executive_seen.alpha = vkeyb.alpha;
  vkeyb_alpha_apply();
  video.redraw = 1;
}

// Model, RAM size and sound device: each change rebuilds the machine.
static int executive_machine(void) {
  int reset = 0;
  if (emulator_model() != executive_seen.model) {
    executive_seen.model = emulator_model();
    // The other keyboard picture and the other model's program files.
    vkeyb_init();
    load_file_dialog_dirlist_populate(0);
    hotspots_resize(COMP_VKEYB | COMP_LDFILE);
    reset = 1;
  }

  // RAM at 8-16 KiB changes the memory map as the size does.
  if (sdl_emulator.ramsize != executive_seen.ramsize || sdl_emulator.lowram != executive_seen.lowram) {
    executive_seen.ramsize = sdl_emulator.ramsize;
    executive_seen.lowram = sdl_emulator.lowram;
    reset = 1;
  }

  // The stereo flag matters only to the AY boards.
  int device_changed = sdl_sound.device != executive_seen.sound_device;
  int stereo_changed = sdl_sound.stereo != executive_seen.sound_stereo;
  if (device_changed || stereo_changed) {
    executive_seen.sound_device = sdl_sound.device;
    executive_seen.sound_stereo = sdl_sound.stereo;
    if (device_changed || sound_device_is_ay(sdl_sound.device)) {
      sound_globals_from_device(sdl_sound.device, sdl_sound.stereo);
      reset = 1;
    }
  }

  // The ZXpand+ brings its RAM map, its ports and its AY chip.
  if (std::memcmp(&zxpand_settings, &executive_seen.zxpand, sizeof zxpand_settings) != 0) {
    executive_seen.zxpand = zxpand_settings;
    sound_globals_from_device(sdl_sound.device, sdl_sound.stereo);
    reset = 1;
  }
  return reset;
}

static int seen_shown(int bit) { return (executive_seen.components & bit) != 0; }
static int shown(int word) { return word != 0; }

// The set of components shown now; of the runtime-options pages only the
// first shown one.
static int components_shown(void) {
  int page = runtime_options_which();
  return (shown(sdl_emulator.state) ? COMP_EMU : 0) | (shown(load_selector_state) ? COMP_LOAD : 0) |
         (shown(vkeyb.state) ? COMP_VKEYB : 0) | (page < RUNTIME_OPTIONS_PAGES ? COMP_RUNOPTS0 << page : 0) |
         (shown(load_file_dialog.state) ? COMP_LDFILE : 0) | (shown(save_state_dialog.state) ? COMP_SSTATE : 0) |
         (shown(dialog.state) ? COMP_DIALOG : 0);
}

// Stale key presses and key repeat belong to the components shown before.
static void components_clean_up(void) {
  keyboard_buffer_reset(0, 0, 0);
  key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
  hotspots_update();
}

// Full-screen panels hide the virtual keyboard; any change of the shown set
// drops stale key presses, recomputes which hotspots are live and redraws
// the whole screen once.
static void executive_components(void) {
  int changed = 0;

  if (shown(sdl_emulator.state) != seen_shown(COMP_EMU)) {
    changed = 1;
    if (!sdl_emulator.state) load_selector_state = 0;
  }
  if (shown(load_selector_state) != seen_shown(COMP_LOAD)) {
    changed = 1;
    if (load_selector_state) vkeyb.state = 0;
  }
  if (shown(load_file_dialog.state) != seen_shown(COMP_LDFILE)) {
    changed = 1;
    if (load_file_dialog.state) {
      vkeyb.state = 0;
      hotspots_resize(COMP_LDFILE);
    }
  }
  if (shown(save_state_dialog.state) != seen_shown(COMP_SSTATE)) {
    changed = 1;
    if (save_state_dialog.state) vkeyb.state = 0;
  }

  int pages_changed = 0;
  for (int p = 0; p < RUNTIME_OPTIONS_PAGES; p++)
    if (shown(runtime_options[p].state) != seen_shown(COMP_RUNOPTS0 << p)) pages_changed = 1;
  if (pages_changed) {
    if (runtime_options_which() < RUNTIME_OPTIONS_PAGES) {
      // Moving between pages keeps the held page keys, and is no change of
      // the shown set on its own.
      vkeyb.state = 0;
      set_joy_cfg_text(JOY_CFG_TEXT_DEFAULT);
      keyboard_buffer_reset(0, SDLK_PAGEUP, SDLK_PAGEDOWN);
      hotspots_update();
    }
  }

  // The keyboard may have been hidden by the steps above.
  if (shown(vkeyb.state) != seen_shown(COMP_VKEYB)) {
    changed = 1;
  }

  if (shown(dialog.state) != seen_shown(COMP_DIALOG)) {
    if (dialog.state) hotspots_resize(COMP_DIALOG);
    components_clean_up();
  } else if (changed) {
    components_clean_up();
  }

  // Panels cover only part of the screen: whatever the components shown
  // before left outside them is cleared by one full redraw.
  int now_shown = components_shown();
  if (now_shown != executive_seen.components) video.redraw = 1;
  executive_seen.components = now_shown;
}

void sdl_component_executive(void) {
  executive_remapper_blink();
  executive_control_bar();
  executive_alpha();
  if (executive_machine()) emulator_reset();
  executive_components();
}

/* ------------------------------------------------------------------------ */
/* The frame step                                                            */
/* ------------------------------------------------------------------------ */

void sdl_video_update(void) {
  sdl_component_executive();
  window_title_update();
  video_compose();
}

void update_scrn(void) {
  picture_buffer_update();
  sdl_video_update();
}
