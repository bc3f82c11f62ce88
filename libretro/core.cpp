// The libretro entry points: the machine built and run one frame per
// retro_run, the picture and the sound handed to the frontend.
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <SDL/SDL.h>

#include "core_folder.h"
#include "core_host.h"
#include "core_input.h"
#include "core_options.h"
#include "core_state.h"
#include "base/dirs.h"
#include "base/paths.h"
#include "base/roms.h"
#include "base/strings.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/executive.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/zxpand_card.h"
#include "ui/hotspots.h"
#include "input/sdl_keyboard.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "printer/zxprinter.h"
#include "video/sdl_images.h"
#include "sound/sdl_sound.h"
#include "base/front_end.h"
#include "ui/requests.h"
#include "sound/sound_device.h"
#include "video/sdl_video.h"

namespace {

// The handheld's screen: the same picture at scale 1.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

char system_dir[PATH_BUFFER_SIZE];
bool machine_running;       // a game (or no game) is loaded and the machine built
char content_path[PATH_BUFFER_SIZE];
uint32_t xrgb_frame[SCREEN_WIDTH * SCREEN_HEIGHT];
// One frame's sound: 8-bit unsigned bytes from the ring, then stereo pairs.
unsigned char frame_bytes[SDL_SOUND_RING_SIZE];
int16_t frame_samples[SDL_SOUND_RING_SIZE * 2];
// A frame of silence as stereo pairs: zero from the start (in bss, not in
// the file) and never written, so that a silent frame costs no clearing.
int16_t silent_samples[SDL_SOUND_RING_SIZE * 2];

void fallback_log(enum retro_log_level, const char *, ...) {}

void nothing_to_undo(void) {}

// Memory running out within an entry point ends that call, never the
// frontend: what the call had begun is undone, and it returns as it does
// when it fails, with a message.
template <class Work>
bool guarded(Work work, void (*undo)(void) = nothing_to_undo) {
  try {
    return work();
  } catch (const std::bad_alloc &) {
    core_message("vemix: out of memory");
    undo();
    return false;
  }
}

int extension_is_zx80(const char *path) {
  return filetype_casecmp(path, ".o") == 0 || filetype_casecmp(path, ".80") == 0;
}

// Reads one ROM image from the system folder; 1 when it is not there.
int rom_from_system_dir(const char *name, int *state, unsigned char *data, int size) {
  char path[PATH_BUFFER_SIZE];
  const char *parts[] = {system_dir, name};
  if (path_join(path, sizeof path, parts, 2) || zxrom_read(path, data, size)) return 1;
  *state = 1;
  return 0;
}

// One frame of the run loop. The frontend decides when the program ends:
// an exit asked on the screen is dropped.
void run_one_frame(void) {
  run_loop_frame();
  if (emulator_request == REQUEST_EXIT) emulator_request = REQUEST_NONE;
}

void present_picture(void) {
  SDL_Surface *screen = video.screen;
  if (!core_host.video) return;
  if (core_host.format == RETRO_PIXEL_FORMAT_RGB565) {
    core_host.video(screen->pixels, SCREEN_WIDTH, SCREEN_HEIGHT, screen->pitch);
    return;
  }
  // RGB565 widened to XRGB8888, each channel's top bits repeated below.
  for (int y = 0; y < SCREEN_HEIGHT; y++) {
    const uint16_t *in = reinterpret_cast<const uint16_t *>(static_cast<const unsigned char *>(screen->pixels) +
                                                            y * screen->pitch);
    uint32_t *out = xrgb_frame + y * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; x++) {
      uint32_t p = in[x];
      uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      out[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
  }
  core_host.video(xrgb_frame, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH * sizeof(uint32_t));
}

// The 8-bit samples' level of silence.
constexpr int SAMPLE_MIDDLE = 128;

// The frame's samples, 8-bit unsigned mono or stereo, as signed 16-bit
// stereo pairs. Without a sound device the frame is silence, so that a
// frontend pacing itself by the sound still gets a frame's worth.
void present_sound(void) {
  if (!core_host.audio_batch) return;
  int channels = sound_enabled && sound_stereo ? 2 : 1;
  int bytes = sdl_sound_queued();
  if (bytes > 0) {
    sdl_sound_callback(nullptr, frame_bytes, bytes);
  } else {
    // Silence needs no conversion.
    int pairs = sound_freq * emulator.speed / 1000;
    core_host.audio_batch(silent_samples, static_cast<size_t>(pairs));
    return;
  }
  int pairs = bytes / channels;
  for (int n = 0; n < pairs; n++) {
    for (int side = 0; side < 2; side++) {
      int byte = frame_bytes[n * channels + (channels == 2 ? side : 0)];
      frame_samples[2 * n + side] = static_cast<int16_t>((byte - SAMPLE_MIDDLE) * 256);
    }
  }
  core_host.audio_batch(frame_samples, static_cast<size_t>(pairs));
}

// The model's ROM image when it was not found in the system folder: the
// frontend says which file is missing from which folder.
bool model_rom_missing(int model) {
  bool missing = model ? !zx80rom.state : !zx81rom.state;
  if (missing) {
    char text[PATH_BUFFER_SIZE + 64];
    std::snprintf(text, sizeof text, "vemix: %s is missing from %s", model ? "zx80.rom" : "zx81.rom", system_dir);
    core_message(text);
  }
  return missing;
}

bool set_pixel_format(void) {
  static const enum retro_pixel_format FORMATS[] = {RETRO_PIXEL_FORMAT_RGB565, RETRO_PIXEL_FORMAT_XRGB8888};
  for (enum retro_pixel_format format : FORMATS) {
    enum retro_pixel_format asked = format;
    if (core_environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &asked)) {
      core_host.format = format;
      return true;
    }
  }
  return false;
}

// A folder named relative to the frontend's folder, as its full path, so
// that it stays the same folder wherever the frontend moves later (one
// that is not there yet is named from the working folder). false with a
// message when the full path is too long for the core.
bool make_absolute(char *dir, const char *what) {
  char absolute[PATH_MAX], cwd[PATH_MAX];
  const char *parts[] = {cwd, dir};
  if (realpath(dir, absolute)) {
    if (std::strlen(absolute) < PATH_BUFFER_SIZE) {
      std::strcpy(dir, absolute);
      return true;
    }
  } else if (dir[0] == '/' || (getcwd(cwd, sizeof cwd) && path_join(absolute, PATH_BUFFER_SIZE, parts, 2) == 0)) {
    if (dir[0] != '/') std::strcpy(dir, absolute);
    return true;
  }
  const std::string text = std::string("vemix: the full path of the ") + what + " folder is too long: " + dir;
  core_message(text.c_str());
  return false;
}

// The frontend's folder of one kind (what) in out, or fallback when it
// names none. A path too long for the core is reported: false then.
bool ask_directory(unsigned command, const char *what, const char *fallback, char *out) {
  const char *dir = nullptr;
  if (!core_environment(command, &dir) || !dir || !*dir) dir = fallback;
  if (std::strlen(dir) >= PATH_BUFFER_SIZE) {
    const std::string text = std::string("vemix: the path of the ") + what + " folder is too long: " + dir;
    core_message(text.c_str());
    return false;
  }
  std::strcpy(out, dir);
  return true;
}

// Everything the program's start-up does, for a screen of the handheld's
// size in memory (SDL's dummy video driver, never a window).
int front_end_start(void) {
  local_data_dir_init();
  front_end_defaults();
  zxpand_card_install(1);
  const char *why = nullptr;
  if (sdl_video_start_in_memory(SCREEN_WIDTH, SCREEN_HEIGHT, &why)) {
    char text[256];
    std::snprintf(text, sizeof text, "vemix: SDL cannot start its video: %s", why);
    core_message(text);
    return 1;
  }
  sdl_keyboard_init();
  core_input_install();
  hotspots_init();
  return 0;
}

// The folder the file selector shows, where the machine's LOAD "name"
// looks and its SAVE writes: the folder a content file lies in, or else
// the core's own.
void file_selector_shows(const char *content) {
  char dir[PATH_MAX];
  if (!content[0] || !realpath(content, dir)) {
    std::snprintf(dir, sizeof dir, "%s", core_folder_path());
  } else {
    char *slash = std::strrchr(dir, '/');
    if (!slash) return;
    slash[slash == dir ? 1 : 0] = '\0';
  }
  if (std::strlen(dir) >= sizeof load_file_dialog.dir) return;
  std::strcpy(load_file_dialog.dir, dir);
  load_file_dialog_dirlist_populate(0);
}

// New option values. The executive rebuilds the machine for a new model,
// RAM size or sound device in this frame; the RAM at 8-16 KiB asks for it
// here. Without a program the model option chooses the machine, when its
// ROM image is there.
void options_changed(void) {
  if (core_options_apply()) emulator_reset();
  int model = core_options_model();
  if (!content_path[0] && model >= 0 && model != emulator_model() && !model_rom_missing(model)) emulator_set_model(model);
}

void queue_content(void) {
  if (!content_path[0]) return;
  com_line_set_filename(content_path);
  com_line_queue_load();
}

// Whether the content (if any) was loaded as the machine was built: a load
// that succeeds remembers its file.
bool content_loaded(void) {
  if (!content_path[0] || std::strcmp(load_file_dialog.last_loaded, content_path) == 0) return true;
  char text[PATH_BUFFER_SIZE + 64];
  std::snprintf(text, sizeof text, "vemix: cannot load %s", content_path);
  core_message(text);
  return false;
}

// The front end's screen and images, when no game runs.
void front_end_stop(void) { sdl_video_stop_in_memory(); }

// The machine's run ended: its sound and printer closed, the front end stopped.
void machine_stop(void) {
  run_loop_stop();
  machine_running = false;
  headless_disable();
  front_end_stop();
}

}  // namespace

RETRO_API unsigned retro_api_version(void) { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
  core_host.environment = cb;
  bool no_game = true;
  core_environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
  struct retro_log_callback logging = {nullptr};
  core_host.log = core_environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging) && logging.log ? logging.log : fallback_log;
  core_options_announce();
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { core_host.video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { core_host.audio_batch = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { core_host.input_poll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { core_host.input_state = cb; }

RETRO_API void retro_init(void) {
  if (!core_host.log) core_host.log = fallback_log;
}

RETRO_API void retro_deinit(void) { core_folder_release(); }

RETRO_API void retro_get_system_info(struct retro_system_info *info) {
  std::memset(info, 0, sizeof *info);
  info->library_name = "vemix";
  info->library_version = VEMIX_VERSION;
  info->valid_extensions = "p|81|p81|o|80|tzx|wav";
  info->need_fullpath = true;
  info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(struct retro_system_av_info *info) {
  std::memset(info, 0, sizeof *info);
  info->geometry.base_width = info->geometry.max_width = SCREEN_WIDTH;
  info->geometry.base_height = info->geometry.max_height = SCREEN_HEIGHT;
  info->geometry.aspect_ratio = 4.0f / 3.0f;
  // One emulated frame is one pacing period of the program.
  info->timing.fps = 1000.0 / emulator.speed;
  info->timing.sample_rate = sound_freq;
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_reset(void) {
  if (!machine_running) return;
  guarded([] {
    load_file_dialog.last_loaded[0] = '\0';
    queue_content();
    run_loop_stop();
    run_loop_start(RUN_EDGE_LIBRETRO);
    // The machine runs without the program when its file has gone meanwhile.
    content_loaded();
    return true;
  });
}

namespace {

bool load_game(const struct retro_game_info *game) {
  if (!set_pixel_format()) {
    core_message("vemix: the frontend takes neither RGB565 nor XRGB8888 pictures");
    return false;
  }
  if (!ask_directory(RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY, "system", ".", system_dir) ||
      !make_absolute(system_dir, "system"))
    return false;
  char save_dir[PATH_BUFFER_SIZE];
  if (!ask_directory(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, "save", system_dir, save_dir) ||
      !make_absolute(save_dir, "save"))
    return false;

  content_path[0] = '\0';
  if (game && game->path) {
    // A relative path names a file in the frontend's working folder, which
    // may be another one when the file is next read.
    char absolute[PATH_MAX];
    const char *path = realpath(game->path, absolute) ? absolute : game->path;
    if (std::strlen(path) >= sizeof com_line.filename) {
      core_message("vemix: the program's path is too long");
      return false;
    }
    std::strcpy(content_path, path);
  }
  int model = content_path[0] ? extension_is_zx80(content_path) : core_options_model();
  if (model < 0) model = 0;

  if (core_folder_prepare(save_dir) || front_end_start()) return false;

  // Both images when present; the model's own is required.
  rom_from_system_dir("zx80.rom", &zx80rom.state, zx80rom.data, ZX80_ROM_SIZE);
  rom_from_system_dir("zx81.rom", &zx81rom.state, zx81rom.data, ZX81_ROM_SIZE);
  if (model_rom_missing(model)) {
    front_end_stop();
    return false;
  }

  emulator_set_model(model);
  core_options_apply();
  file_selector_shows(content_path);
  queue_content();
  core_input_forget();
  core_input_announce();
  // The first executive call takes the settings, as at the program's start.
  component_executive();
  // A headless run that polls SDL's queue, into which the pad's and the
  // keyboard's changes go, and draws every frame itself.
  headless_enable();
  headless.poll_input = 1;
  run_loop_start(RUN_EDGE_LIBRETRO);
  if (!content_loaded()) {
    machine_stop();
    return false;
  }
  core_state_announce();
  machine_running = true;
  return true;
}

}  // namespace

RETRO_API bool retro_load_game(const struct retro_game_info *game) {
  if (machine_running) return false;
  return guarded([game] { return load_game(game); }, machine_stop);
}

RETRO_API bool retro_load_game_special(unsigned, const struct retro_game_info *, size_t) { return false; }

RETRO_API void retro_unload_game(void) {
  if (!machine_running) return;
  machine_stop();
}

RETRO_API void retro_run(void) {
  if (!machine_running) return;
  guarded([] {
    bool updated = false;
    if (core_environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) options_changed();
    core_input_poll();
    run_one_frame();
    // A machine rebuilt for new options may have another ROM, RAM or low RAM.
    if (updated) core_state_announce();
    present_picture();
    present_sound();
    return true;
  });
}

RETRO_API unsigned retro_get_region(void) { return RETRO_REGION_PAL; }

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char *) {}
