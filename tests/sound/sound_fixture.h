// Start-up state of the sound globals, a sound run without an audio device
// (its frames are read back from the output ring), and runs of the machine
// whose sound goes through SDL's disk audio driver into a file.
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"
#include "support/rom_files.h"
#include "support/start_state.h"

namespace vemix_test {

// Everything the ring holds, taken as SDL's audio thread would take it.
inline std::vector<unsigned char> drain_ring(void) {
  std::vector<unsigned char> bytes((size_t)sdl_sound_queued());
  if (!bytes.empty()) sdl_sound_callback(nullptr, bytes.data(), (int)bytes.size());
  return bytes;
}

// The audio driver SDL opens the device with from now on.
inline void use_audio_driver(const char *name) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", name, 1);
}

inline void sound_start_state(void) {
  sound_end();
  sdl_sound_end();
  sound_reset();
  sdl_sound_defaults();
  sound_globals_from_device(DEVICE_NONE, 0);
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    start_state();
    sound_start_state();
  }
  void TearDown() override {
    sound_start_state();
    use_audio_driver("dummy");
  }

  // Starts sound for a run of the given device as if the audio device had
  // opened with the channels and sample size given; nothing is played, the
  // frames stay in the ring.
  void start(int device, int stereo = 0, int volume = SOUND_VOLUME_MAX, int device_stereo = -1,
             int device_sixteenbit = 0) {
    sdl_sound.volume = volume;
    sound_globals_from_device(device, stereo);
    if (device_stereo >= 0) sound_stereo = device_stereo;
    sixteenbit = device_sixteenbit;
    sound_start();
  }

  // Completes the frame and returns its bytes.
  std::vector<unsigned char> frame(void) {
    sound_frame();
    return drain_ring();
  }

  // Queues a write of an AY register at the given T-state of the frame.
  static void ay(int reg, int value, unsigned at = 0) {
    tstates = at;
    sound_ay_write(reg, value);
  }
};

// Runs of the machine with SDL's disk audio driver, which writes what the
// audio callback supplies to a file, in the scratch directory given.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string &dir) : path_(dir + "/audio.raw") {
    use_audio_driver("disk");
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  ~DiskAudio() { use_audio_driver("dummy"); }

  // Opens the device for the selected sound device and runs the machine for
  // the given frames. The device is held paused meanwhile, so the frames
  // collect in the ring (it holds up to 102 mono or 51 stereo frames); then
  // it drains them into the file, without a gap, and is closed.
  // Returns 0, or 1 when the device could not be opened.
  int run(int frames, void (*per_frame)(void *) = nullptr, void *ctx = nullptr) {
    sound_init();
    if (!sound_enabled) return 1;
    SDL_PauseAudio(1);
    headless_run_frames(frames, per_frame, ctx);
    SDL_PauseAudio(0);
    while (sdl_sound_queued() > 0) SDL_Delay(1);
    SDL_Delay(20);  // the last stream is written before the device closes
    sound_end();
    sound_reset();
    return 0;
  }

  // The file's bytes, with the silence written while the device was held
  // paused and after the ring ran dry removed from both ends.
  std::vector<unsigned char> samples(int channels) const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return trim_silence(bytes, channels);
  }

  static std::vector<unsigned char> trim_silence(const std::vector<unsigned char> &bytes, int channels) {
    constexpr unsigned char SILENCE = 0x80;
    size_t frames = bytes.size() / (size_t)channels;
    auto silent = [&](size_t k) {
      for (int c = 0; c < channels; c++)
        if (bytes[k * (size_t)channels + (size_t)c] != SILENCE) return false;
      return true;
    };
    size_t first = 0, end = frames;
    while (first < end && silent(first)) first++;
    while (end > first && silent(end - 1)) end--;
    return std::vector<unsigned char>(bytes.begin() + (long)(first * (size_t)channels),
                                      bytes.begin() + (long)(end * (size_t)channels));
  }

 private:
  std::string path_;
};

inline std::string sound_program(const char *name) { return std::string(VEMIX_SOUND_PROGRAMS_DIR) + "/" + name; }

inline std::vector<unsigned char> read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The assembled machine programs come from the build (pasmo). Without them
// a test is skipped, or fails when CI=true.
#define VEMIX_REQUIRE_SOUND_PROGRAM(name)                                                     \
  do {                                                                                        \
    if (!std::filesystem::exists(vemix_test::sound_program(name))) {                          \
      if (vemix_test::ci_run())                                                               \
        FAIL() << vemix_test::sound_program(name) << " was not assembled (CI=true)";          \
      GTEST_SKIP() << vemix_test::sound_program(name) << " was not assembled: install pasmo"; \
    }                                                                                         \
  } while (0)

}  // namespace vemix_test
