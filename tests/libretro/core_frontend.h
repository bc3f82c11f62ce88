// A small libretro frontend for the tests: it loads the core with dlopen,
// answers its environment calls, keeps the last picture and the sound, and
// presses RetroPad buttons and keyboard keys.
#pragma once

#include <dlfcn.h>
#include <libretro.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tools/screen_text.h"

namespace vemix_test {

// An RGB565 pixel as 0xRRGGBB, each channel's bits at the top.
inline uint32_t rgb565_to_rgb(uint16_t p) {
  return ((p >> 11 & 0x1Fu) << 19) | ((p >> 5 & 0x3Fu) << 10) | ((p & 0x1Fu) << 3);
}

// PRINT 1+1 and NEWLINE: P is PRINT in the keyword cursor, + is SHIFT K.
// The left shift key arrives as the machine's SHIFT too.
inline const std::vector<std::vector<unsigned>> PRINT_ONE_PLUS_ONE = {
    {RETROK_p}, {RETROK_1}, {RETROK_LSHIFT, RETROK_k}, {RETROK_1}, {RETROK_RETURN}};

class CoreFrontend {
 public:
  // The core's entry points.
  unsigned (*api_version)(void) = nullptr;
  void (*set_environment)(retro_environment_t) = nullptr;
  void (*set_video_refresh)(retro_video_refresh_t) = nullptr;
  void (*set_audio_sample)(retro_audio_sample_t) = nullptr;
  void (*set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
  void (*set_input_poll)(retro_input_poll_t) = nullptr;
  void (*set_input_state)(retro_input_state_t) = nullptr;
  void (*init)(void) = nullptr;
  void (*deinit)(void) = nullptr;
  void (*get_system_info)(struct retro_system_info *) = nullptr;
  void (*get_system_av_info)(struct retro_system_av_info *) = nullptr;
  bool (*load_game)(const struct retro_game_info *) = nullptr;
  void (*unload_game)(void) = nullptr;
  void (*run)(void) = nullptr;
  void (*reset)(void) = nullptr;
  size_t (*serialize_size)(void) = nullptr;
  bool (*serialize)(void *, size_t) = nullptr;
  bool (*unserialize)(const void *, size_t) = nullptr;
  void *(*get_memory_data)(unsigned) = nullptr;
  size_t (*get_memory_size)(unsigned) = nullptr;

  // What the frontend offers the core.
  std::string system_dir;
  std::string save_dir;
  bool accepts_rgb565 = true;
  unsigned options_version = 2;                  // the core options version offered
  std::map<std::string, std::string> variables_v0;  // SET_VARIABLES: key, "Description; a|b|..."
  std::map<std::string, std::string> variables;  // core option values
  bool variables_changed = false;

  // What the core told the frontend.
  enum retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
  std::vector<std::string> messages;
  std::vector<std::string> option_keys;
  std::vector<struct retro_input_descriptor> descriptors;
  retro_keyboard_event_t keyboard = nullptr;
  std::vector<struct retro_memory_descriptor> memory;
  bool no_game_supported = false;

  // The last picture as 0xRRGGBB, and every sample pair since the last clear.
  int width = 0, height = 0;
  std::vector<uint32_t> picture;
  std::vector<int16_t> samples;
  std::vector<size_t> frame_pairs;  // pairs delivered in each retro_run
  uint16_t buttons = 0;             // RetroPad bits, 1 << RETRO_DEVICE_ID_JOYPAD_*
  bool keep_output = true;          // false: pictures and sound are taken and not looked at

  // Hands the core the environment again (as at loading), so that it
  // announces its options to what is offered now.
  void announce_again(void) { set_environment(environment_cb); }

  bool open(const char *path) {
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return false;
    current_ = this;
    bool ok = find(api_version, "retro_api_version") && find(set_environment, "retro_set_environment") &&
              find(set_video_refresh, "retro_set_video_refresh") && find(set_audio_sample, "retro_set_audio_sample") &&
              find(set_audio_sample_batch, "retro_set_audio_sample_batch") &&
              find(set_input_poll, "retro_set_input_poll") && find(set_input_state, "retro_set_input_state") &&
              find(init, "retro_init") && find(deinit, "retro_deinit") &&
              find(get_system_info, "retro_get_system_info") &&
              find(get_system_av_info, "retro_get_system_av_info") && find(load_game, "retro_load_game") &&
              find(unload_game, "retro_unload_game") && find(run, "retro_run") && find(reset, "retro_reset") &&
              find(serialize_size, "retro_serialize_size") && find(serialize, "retro_serialize") &&
              find(unserialize, "retro_unserialize") && find(get_memory_data, "retro_get_memory_data") &&
              find(get_memory_size, "retro_get_memory_size");
    if (!ok) return false;
    install_callbacks();
    init();
    return true;
  }

  // Hands the core every callback of this frontend (again).
  void install_callbacks(void) {
    set_environment(environment_cb);
    set_video_refresh(video_cb);
    set_audio_sample(audio_sample_cb);
    set_audio_sample_batch(audio_batch_cb);
    set_input_poll(input_poll_cb);
    set_input_state(input_state_cb);
  }

  // Loads a program (empty: no game).
  bool load(const std::string &program) {
    messages.clear();
    struct retro_game_info info = {program.c_str(), nullptr, 0, nullptr};
    return load_game(program.empty() ? nullptr : &info);
  }

  // Runs frames, collecting what they show and sound.
  void frames(int count) {
    for (int n = 0; n < count; n++) {
      size_t before = samples.size();
      run();
      if (keep_output) frame_pairs.push_back((samples.size() - before) / 2);
    }
  }

  // Frames as a frontend's run-ahead makes each: the state saved, `ahead`
  // frames run with their picture and sound thrown away, the state loaded
  // again, then the frame itself. False when a state is refused.
  bool frames_with_run_ahead(int count, int ahead) {
    std::vector<unsigned char> state(serialize_size());
    for (int n = 0; n < count; n++) {
      if (!serialize(state.data(), state.size())) return false;
      keep_output = false;
      frames(ahead);
      keep_output = true;
      if (!unserialize(state.data(), state.size())) return false;
      frames(1);
    }
    return true;
  }

  // A button held for some frames, then released for as many.
  void press_button(unsigned id, int held_frames = 6) {
    buttons |= 1u << id;
    frames(held_frames);
    buttons &= ~(1u << id);
    frames(held_frames);
  }

  // A key of the keyboard callback held for some frames, then released.
  void key(unsigned keycode, bool down) {
    if (keyboard) keyboard(down, keycode, 0, 0);
  }
  void press_key(unsigned keycode, int held_frames = 6) {
    key(keycode, true);
    frames(held_frames);
    key(keycode, false);
    frames(held_frames);
  }

  // Keys typed one chord after another through the keyboard callback, each
  // held long enough for the ROM's debounced scan; a modifier is held
  // around its key.
  void type(const std::vector<std::vector<unsigned>> &chords) {
    for (const auto &chord : chords) {
      for (unsigned k : chord) key(k, true), frames(2);
      frames(6);
      for (unsigned k : chord) key(k, false), frames(2);
      frames(6);
    }
  }

  uint32_t pixel(int x, int y) const { return picture[static_cast<size_t>(y) * width + x]; }

  // The picture as text, read with the ZX81 ROM's character patterns.
  std::vector<std::string> screen_lines(const unsigned char *zx81_rom) const {
    auto ink = [this](int x, int y) {
      uint32_t p = pixel(x, y);
      return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 384;
    };
    return screen_text::decode(ink, width, height, 1, zx81_rom + screen_text::ZX81_CHARSET_ADDRESS);
  }

 private:
  void *handle_ = nullptr;
  static inline CoreFrontend *current_ = nullptr;

  template <typename F>
  bool find(F &fn, const char *name) {
    fn = reinterpret_cast<F>(dlsym(handle_, name));
    return fn != nullptr;
  }

  static bool environment_cb(unsigned cmd, void *data) {
    CoreFrontend &f = *current_;
    switch (cmd) {
      case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        auto asked = *static_cast<enum retro_pixel_format *>(data);
        if (asked == RETRO_PIXEL_FORMAT_RGB565 && !f.accepts_rgb565) return false;
        f.format = asked;
        return true;
      }
      case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
        *static_cast<const char **>(data) = f.system_dir.c_str();
        return true;
      case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char **>(data) = f.save_dir.c_str();
        return true;
      case RETRO_ENVIRONMENT_SET_MESSAGE:
        f.messages.push_back(static_cast<const struct retro_message *>(data)->msg);
        return true;
      case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
        f.no_game_supported = *static_cast<const bool *>(data);
        return true;
      case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
        *static_cast<unsigned *>(data) = f.options_version;
        return true;
      case RETRO_ENVIRONMENT_SET_VARIABLES:
        for (const auto *v = static_cast<const struct retro_variable *>(data); v->key; v++)
          f.variables_v0[v->key] = v->value;
        return true;
      case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2: {
        const auto *options = static_cast<const struct retro_core_options_v2 *>(data);
        f.option_keys.clear();
        for (const auto *d = options->definitions; d->key; d++) {
          f.option_keys.push_back(d->key);
          if (!f.variables.count(d->key)) f.variables[d->key] = d->default_value;
        }
        return true;
      }
      case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto *variable = static_cast<struct retro_variable *>(data);
        auto it = f.variables.find(variable->key);
        variable->value = it == f.variables.end() ? nullptr : it->second.c_str();
        return it != f.variables.end();
      }
      case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool *>(data) = f.variables_changed;
        f.variables_changed = false;
        return true;
      case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
        f.descriptors.clear();
        for (const auto *d = static_cast<const struct retro_input_descriptor *>(data); d->description; d++)
          f.descriptors.push_back(*d);
        return true;
      case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        f.keyboard = static_cast<const struct retro_keyboard_callback *>(data)->callback;
        return true;
      case RETRO_ENVIRONMENT_SET_MEMORY_MAPS: {
        const auto *map = static_cast<const struct retro_memory_map *>(data);
        f.memory.assign(map->descriptors, map->descriptors + map->num_descriptors);
        return true;
      }
      default:
        return false;
    }
  }

  static void video_cb(const void *data, unsigned w, unsigned h, size_t pitch) {
    CoreFrontend &f = *current_;
    if (!data || !f.keep_output) return;  // the same picture again, or a benchmark's
    f.width = static_cast<int>(w);
    f.height = static_cast<int>(h);
    f.picture.resize(static_cast<size_t>(w) * h);
    for (unsigned y = 0; y < h; y++) {
      const unsigned char *row = static_cast<const unsigned char *>(data) + y * pitch;
      for (unsigned x = 0; x < w; x++) {
        uint32_t rgb;
        if (f.format == RETRO_PIXEL_FORMAT_RGB565) {
          uint16_t p;
          std::memcpy(&p, row + 2 * x, 2);
          rgb = rgb565_to_rgb(p);
        } else {
          std::memcpy(&rgb, row + 4 * x, 4);
          rgb &= 0xFFFFFF;
        }
        f.picture[static_cast<size_t>(y) * w + x] = rgb;
      }
    }
  }

  static void audio_sample_cb(int16_t left, int16_t right) {
    if (!current_->keep_output) return;
    current_->samples.push_back(left);
    current_->samples.push_back(right);
  }
  static size_t audio_batch_cb(const int16_t *data, size_t pairs) {
    if (!current_->keep_output) return pairs;
    current_->samples.insert(current_->samples.end(), data, data + 2 * pairs);
    return pairs;
  }
  static void input_poll_cb(void) {}
  static int16_t input_state_cb(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0 || device != RETRO_DEVICE_JOYPAD || id >= 16) return 0;
    return (current_->buttons >> id) & 1;
  }
};

}  // namespace vemix_test
