// Arbitrary SDL event sequences through the front end's input path: key
// presses and releases with any symbol, mouse buttons and motion with any
// coordinates, joystick axes, buttons and hats with any numbers, and quit
// requests. They go through SDL's queue into keyboard_update (remapper,
// cursor navigation, the active component's handler, the global controls,
// the hotspots) and the frame composition, headless under the dummy
// drivers. The same sequence is played with each component shown in turn,
// at the scale the input chooses. Nothing may crash, read or write outside
// an array, or hang.
#include <sys/stat.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/dirs.h"
#include "base/notification.h"
#include "base/roms.h"
#include "engine/headless.h"
#include "engine/rcfile.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "input/sdl_controls.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"
#include "base/front_end.h"
#include "ui/requests.h"

namespace {

std::string work_dir;

void remove_work_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(work_dir, ignored);
}

void write_file(const std::string &path, const std::string &bytes) {
  std::FILE *fp = std::fopen(path.c_str(), "wb");
  if (!fp) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size()) std::abort();
  std::fclose(fp);
}

// The file selector's listing: program files of both models, a directory
// with one inside, names with parentheses and the longest name a directory
// entry holds.
void make_listing(void) {
  const std::string program(120, '\x76');
  for (const char *name : {"a.p", "b.81", "c.o", "d.80", "(paren).p", "notes.txt"}) write_file(name, program);
  write_file(std::string(251, 'z') + ".p", program);
  if (mkdir("tapes", 0755) != 0) std::abort();
  write_file("tapes/e.p", program);
  if (mkdir("(odd)", 0755) != 0) std::abort();
}

struct screen_mode {
  int xres, yres;
};
constexpr screen_mode MODES[] = {{320, 240}, {640, 480}, {800, 480}, {960, 720}};

// The stand-in for an attached joystick: SDL's dummy driver has none, and
// the remapper only needs one open. Zeroed, it reports no buttons.
unsigned char joystick_stand_in[512];

// The model whose keyboard picture is loaded, as the last run left it.
int model_pictured = -1;

// Header bits.
constexpr int OPT_ZX80 = 0x01;
constexpr int OPT_JOYSTICK = 0x02;
constexpr int OPT_TOGGLE_SHIFT = 0x04;
constexpr int OPT_AUTOHIDE = 0x08;
constexpr int OPT_REWRITE = 0x10;
constexpr int OPT_HANDHELD = 0x20;
constexpr int OPT_SHOW_INPUT = 0x40;
constexpr int OPT_FRAMESKIP = 0x80;

// The components shown in turn before the events arrive.
enum shown_first {
  SHOW_EMULATOR,
  SHOW_LOAD_SELECTOR,
  SHOW_VKEYB,
  SHOW_PAGE1,
  SHOW_PAGE2,
  SHOW_PAGE3,
  SHOW_PAGE4,
  SHOW_FILE_SELECTOR,
  SHOW_LOAD_STATE,
  SHOW_SAVE_STATE,
  SHOW_EXIT_QUESTION,
  SHOW_PAUSED,
  SHOW_COUNT
};

// Frames a burst of events may take.
constexpr int FRAMES_PER_BURST = 12;
constexpr int MAX_RECORDS = 96;
constexpr int RECORD_BYTES = 6;
constexpr int QUEUE_BURST = 24;

// Frames of the run loop; an exit ends nothing here, the next burst goes
// on (a reset builds the new machine, loading the program the selector
// chose).
void run_frames(int frames) {
  for (int n = 0; n < frames; n++) {
    run_loop_frame();
    emulator_request = REQUEST_NONE;
  }
}

int queued(void) {
  SDL_Event peek[128];
  SDL_PumpEvents();
  return SDL_PeepEvents(peek, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

void run_until_queue_empty(void) {
  for (int n = 0; n < 4 * FRAMES_PER_BURST && queued() > 0; n++) run_frames(1);
}

void start_front_end(const screen_mode &mode, int options) {
  SDL_Event stale;
  while (SDL_PollEvent(&stale)) {
  }
  Uint8 *keys = SDL_GetKeyState(nullptr);
  std::memset(keys, 0, SDLK_LAST);

  front_end_defaults();
  emulator_set_model(options & OPT_ZX80 ? 1 : 0);
  headless_enable();
  headless.draw = 1;
  headless.poll_input = 1;
  emulator.frameskip = options & OPT_FRAMESKIP ? 0 : 1;
  zx80rom.state = zx81rom.state = 1;
  video.xres = mode.xres;
  video.yres = mode.yres;
  video.scale = (mode.xres < mode.yres ? mode.xres : mode.yres) / 240;
  video.flags = 0;
  vkeyb.toggle_shift = options & OPT_TOGGLE_SHIFT ? 1 : 0;
  vkeyb.autohide = options & OPT_AUTOHIDE ? 1 : 0;
  show_input_id = options & OPT_SHOW_INPUT ? 1 : 0;
  rcfile.rewrite = options & OPT_REWRITE ? 1 : 0;
  notification_show("", "", 0);

  // A mode set enlarges every image again, which costs more than the rest
  // of a run: it is made only when the mode is not the one in place.
  if (!video.screen || video.screen->w != mode.xres || video.screen->h != mode.yres ||
      (video.screen->flags & SDL_FULLSCREEN)) {
    if (sdl_video_setmode() != 0) std::abort();
  } else {
    // What a run before may have changed on the images in place.
    if (model_pictured != emulator_model() && vkeyb_init() != 0) std::abort();
    if (control_bar_init() != 0 || vkeyb_alpha_apply() != 0) std::abort();
  }
  keyboard_buffer_reset(1, 0, 0);
  ctrl_remaps_install_defaults(options & OPT_HANDHELD ? 1 : 0);
  joystick = options & OPT_JOYSTICK ? reinterpret_cast<SDL_Joystick *>(joystick_stand_in) : nullptr;
  hotspots_init();
  run_loop_start(RUN_EDGE_HEADLESS);
}

void show(int component) {
  switch (component) {
    case SHOW_LOAD_SELECTOR:
      load_selector_state = 1;
      break;
    case SHOW_VKEYB:
      vkeyb.state = 1;
      break;
    case SHOW_PAGE1:
    case SHOW_PAGE2:
    case SHOW_PAGE3:
    case SHOW_PAGE4:
      toggle_runopts_state();
      runopts_show_page(component - SHOW_PAGE1);
      break;
    case SHOW_FILE_SELECTOR:
      toggle_ldfile_state();
      break;
    case SHOW_LOAD_STATE:
    case SHOW_SAVE_STATE:
      std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "a.p");
      save_state_dialog.mode = component == SHOW_LOAD_STATE;
      save_state_dialog.state = 1;
      save_state_dialog_slots_populate();
      break;
    case SHOW_EXIT_QUESTION:
      // The question waits for its answer, the machine standing.
      rcfile.rewrite = 1;
      emulator_exit();
      break;
    case SHOW_PAUSED:
      emulator.paused = 1;
      break;
    default:
      break;
  }
}

Uint16 coordinate(const std::uint8_t *r, int limit) {
  // Mostly on the screen, where the hotspots are; sometimes anywhere.
  Uint16 raw = static_cast<Uint16>(r[0] | r[1] << 8);
  return r[1] & 0x80 ? raw : static_cast<Uint16>(r[0] * limit / 256);
}

// One record as one SDL event: what a driver would send, or anything an
// application might push.
void push_record(const std::uint8_t *r, const screen_mode &mode) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  switch (r[0] % 8) {
    case 0:
    case 1: {
      // A key: mostly one of SDL's symbols or the hotspots' pseudo-keys,
      // sometimes any 32-bit number.
      Uint32 sym = r[1] < 0xE0 ? static_cast<Uint32>(r[2] | (r[1] & 1) << 8)
                               : static_cast<Uint32>(r[2] | r[3] << 8 | r[4] << 16 | r[5] << 24);
      bool down = r[0] % 8 == 0;
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      std::memcpy(&e.key.keysym.sym, &sym, sizeof sym);
      e.key.keysym.mod = static_cast<SDLMod>(r[3]);
      if (sym < SDLK_LAST) SDL_GetKeyState(nullptr)[sym] = down;
      break;
    }
    case 2:
    case 3:
      e.type = r[0] % 8 == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = r[1];
      e.button.state = r[0] & 0x80 ? (e.type == SDL_MOUSEBUTTONDOWN ? SDL_RELEASED : SDL_PRESSED)
                                   : (e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
      e.button.x = coordinate(r + 2, mode.xres);
      e.button.y = coordinate(r + 4, mode.yres);
      break;
    case 4:
      if (r[1] & 1) {
        // Through SDL, which also moves the pointer the drag reads.
        SDL_WarpMouse(coordinate(r + 2, mode.xres), coordinate(r + 4, mode.yres));
        return;
      }
      e.type = SDL_MOUSEMOTION;
      e.motion.state = r[1];
      e.motion.x = coordinate(r + 2, mode.xres);
      e.motion.y = coordinate(r + 4, mode.yres);
      e.motion.xrel = static_cast<Sint16>(r[2] << 8 | r[3]);
      e.motion.yrel = static_cast<Sint16>(r[4] << 8 | r[5]);
      break;
    case 5:
      e.type = SDL_JOYAXISMOTION;
      e.jaxis.which = r[1] >> 4;
      e.jaxis.axis = r[2];
      e.jaxis.value = static_cast<Sint16>(r[3] | r[4] << 8);
      break;
    case 6:
      e.type = r[1] & 1 ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.which = r[1] >> 4;
      e.jbutton.button = r[2];
      e.jbutton.state = r[1] & 2 ? SDL_PRESSED : SDL_RELEASED;
      break;
    default:
      switch (r[1] % 4) {
        case 0:
          e.type = SDL_JOYHATMOTION;
          e.jhat.which = r[2];
          e.jhat.hat = r[3];
          e.jhat.value = r[4];
          break;
        case 1:
          e.type = SDL_QUIT;
          break;
        case 2:
          // Time passing without input.
          run_frames(r[2] % 16);
          return;
        default:
          // Any other event type, with arbitrary contents; a window-manager
          // event carries a message pointer that SDL itself follows, and
          // only the video driver makes those.
          if (r[2] == SDL_SYSWMEVENT) return;
          e.type = r[2];
          std::memcpy(reinterpret_cast<unsigned char *>(&e) + 1, r + 3, 3);
          break;
      }
      break;
  }
  SDL_PushEvent(&e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char templ[] = "/tmp/vemix-fuzz-events-XXXXXX";
  if (!mkdtemp(templ) || chdir(templ) != 0) std::abort();
  work_dir = templ;
  std::atexit(remove_work_dir);
  // The images the build generated, read from the package data directory.
  if (symlink(VEMIX_FUZZ_IMAGE_DIR, PACKAGE_DATA_DIR) != 0) std::abort();
  if (local_data_dir_init() != 0) std::abort();
  // Screenshots are refused (their directory is a file), so a long run
  // does not fill the disk; the refusal is a path of its own.
  std::filesystem::remove_all(LOCAL_DATA_DIR "/" LOCAL_SCNSHT_DIR);
  write_file(LOCAL_DATA_DIR "/" LOCAL_SCNSHT_DIR, "");
  make_listing();
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const screen_mode &mode = MODES[data[0] % (sizeof MODES / sizeof MODES[0])];
  const int options = data[1];
  const std::uint8_t *records = data + 2;
  std::size_t count = (size - 2) / RECORD_BYTES;
  if (count > MAX_RECORDS) count = MAX_RECORDS;

  for (int component = 0; component < SHOW_COUNT; component++) {
    start_front_end(mode, options);
    show(component);
    run_frames(2);
    for (std::size_t n = 0; n < count; n++) {
      push_record(records + n * RECORD_BYTES, mode);
      if (queued() >= QUEUE_BURST) run_until_queue_empty();
    }
    run_until_queue_empty();
    run_frames(2);
    model_pictured = emulator_model();
  }
  joystick = nullptr;
  return 0;
}
