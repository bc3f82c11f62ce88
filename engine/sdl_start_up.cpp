// Start-up and exit: every default of the front end, SDL, the command line,
// the order in which the program starts, and the exit handler.
#include "engine/sdl_start_up.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/dirs.h"
#include "base/leftovers.h"
#include "base/regular_file.h"
#include "base/roms.h"
#include "engine/executive.h"
#include "engine/rcfile.h"
#include "engine/run_loop.h"
#include "engine/sdl_pacing.h"
#include "engine/sdl_timeshift.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "files/program_names.h"
#include "files/save_states.h"
#include "files/zxpand_card.h"
#include "input/key_feed.h"
#include "input/sdl_controls.h"
#include "input/sdl_file_dialogs.h"
#include "input/sdl_input.h"
#include "base/front_end.h"
#include "machine/machine.h"
#include "input/sdl_events.h"
#include "input/sdl_keyboard.h"
#include "machine/common.h"
#include "machine/zxpand.h"
#include "printer/zxprinter.h"
#include "sound/sdl_sound.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"

#include "engine/version.h"
#include "ui/requests.h"

/* ------------------------------------------------------------------------ */
/* Defaults and SDL                                                          */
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

void front_end_defaults(void) {
  emulator = EMULATOR_DEFAULT;
  machine_settings = MACHINE_SETTINGS_DEFAULT;
  com_line = COM_LINE_DEFAULT;
  refresh_screen = 1;
  requests_init_defaults();
  load_selector_state = 0;
  timeshift = TIMESHIFT_DEFAULT;
  run_loop_defaults();

  SDL_Surface *screen = video.screen;  // the mode set, if any, stays
  video = VIDEO_DEFAULT;
  video.screen = screen;
  video_composition_defaults();

  key_repeat = KEY_REPEAT_DEFAULT;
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
  zx80rom.state = 0;
  zx81rom.state = 0;

  file_selector_defaults();
  zxp_init_defaults();
  zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
  zxpand_card_dir[0] = '\0';
  executive_defaults();
}

int sdl_init(void) {
  // The file selector's first listing (made by the defaults) shows local/.
  local_data_dir_init();
  zxpand_card_install(1);
  local_leftovers_remove(std::time(nullptr));
  front_end_defaults();
  // Closing the terminal ends the program as an interrupt does, the
  // changed settings saved.
  quit_signals_catch();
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
    "usage: vemix [-fhw] [-XRESxYRES] [--type FILE] [filename.{o|p|80|81|p81|tzx|wav}]\n\n"
    "  -f  run the program fullscreen\n"
    "  -h  this usage help\n"
    "  -w  run the program in a window\n"
    "  -XRESxYRES e.g. -800x480\n"
    "  --type FILE  type the BASIC listing in FILE once the machine is ready\n\n";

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

std::string com_line_type_file;

int com_line_usage_asked(int argc, char **argv) {
  for (int n = 1; n < argc; n++) {
    if (std::strcmp(argv[n], "-h") == 0) {
      std::fputs(USAGE_TEXT, stdout);
      return 1;
    }
  }
  return 0;
}

int com_line_process(int argc, char **argv) {
  for (int n = 1; n < argc; n++) {
    const char *arg = argv[n];
    long xres, yres;
    if (std::strcmp(arg, "-f") == 0) {
      com_line.fullscreen = 1;
    } else if (std::strcmp(arg, "-w") == 0) {
      com_line.fullscreen = 0;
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
      com_line.xres = static_cast<int>(xres);
      com_line.yres = static_cast<int>(yres);
    } else if (is_program_file_name(arg)) {
      if (com_line_set_filename(arg)) {
        std::fprintf(stderr, "%s: Program file name too long: a maximum of %i characters is allowed\n",
                     "sdl_com_line_process", static_cast<int>(sizeof com_line.filename) - 1);
        return 1;
      }
    } else if (std::strcmp(arg, "-h") == 0) {
      std::fputs(USAGE_TEXT, stdout);
      return COM_LINE_USAGE_SHOWN;
    } else if (std::strcmp(arg, "--type") == 0 && n + 1 < argc) {
      com_line_type_file = argv[++n];
    } else {
      if (arg[0] == '-') std::printf("Unknown option: %s\n", arg);
      else std::printf("Not a program or tape file (.o, .80, .p, .81, .tzx or .wav): %s\n", arg);
      std::fputs(USAGE_TEXT, stdout);
      return 1;
    }
  }

  // The last of -f and -w decides; without either the video default stays.
  if (com_line.fullscreen == 1) video.flags = SDL_FULLSCREEN;
  if (com_line.fullscreen == 0) video.flags &= ~static_cast<Uint32>(SDL_FULLSCREEN);

  if (com_line.xres != -1) {
    int by_height = com_line.yres / MIN_RESOLUTION;
    int by_width = com_line.xres / MIN_RESOLUTION;
    com_line.scale = by_height < by_width ? by_height : by_width;
    video.scale = com_line.scale;
    video.xres = com_line.xres;
    video.yres = com_line.yres;
  }

  com_line_queue_load();
  return 0;
}

int com_line_set_filename(const char *name) {
  if (std::strlen(name) >= sizeof com_line.filename) return 1;
  std::strcpy(com_line.filename, name);
  return 0;
}

void com_line_model_from_file(void) {
  if (!com_line.filename[0]) return;
  const int model = program_file_model(com_line.filename);
  if (model >= 0 && model != emulator_model()) emulator_set_model(model);
}

void com_line_queue_load(void) {
  if (!com_line.filename[0]) return;
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  emulator.autoload = 1;
}

/* ------------------------------------------------------------------------ */
/* Start-up and exit                                                         */
/* ------------------------------------------------------------------------ */

// The listing of --type, tokenised for the model the settings chose and
// handed to the key feed, which types it when the ROM waits for keys.
static int type_listing_given(void) {
  if (com_line_type_file.empty()) return 0;
  std::string text, reason;
  std::FILE *file = open_regular_file(com_line_type_file.c_str());
  if (!file) {
    std::fprintf(stderr, "%s: Cannot read from %s\n", "sdl_start_up", com_line_type_file.c_str());
    return 1;
  }
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  if (key_feed_type_listing(text, &reason)) {
    std::fprintf(stderr, "%s: %s: %s\n", "sdl_start_up", com_line_type_file.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}

int sdl_start_up(int argc, char **argv) {
  // The usage needs no display, no sound and no folders: SDL, started
  // without a display, would take over the terminal.
  if (com_line_usage_asked(argc, argv)) return COM_LINE_USAGE_SHOWN;
  int result = sdl_init();
  if (result) return result;
  result = com_line_process(argc, argv);
  if (result) return result;
  std::printf("PACKAGE_DATA_DIR is %s\n", PACKAGE_DATA_DIR);
  result = sdl_video_setmode();
  if (result) return result;

  // The configuration replaces the defaults and the command line; the ROMs
  // and the hotspot layout depend on the model it selects.
  sdl_keyboard_init();
  rcfile_read();
  com_line_model_from_file();
  hotspots_init();
  zxroms_init();
  pacing_restart();
  component_executive();
  // Turbo, rewind and the snapshots are the interactive program's.
  timeshift.enabled = 1;
  return type_listing_given();
}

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
