// Audio output settings and the ring buffer that feeds SDL's audio thread.
// Placeholder: only the settings exist yet; no audio device is opened.
#pragma once

constexpr int DEVICE_NONE = 0;
constexpr int DEVICE_QUICKSILVA = 1;
constexpr int DEVICE_ZONX = 2;
constexpr int DEVICE_VSYNC = 3;

struct sdl_sound_t {
  int state;    // the audio device is open
  int volume;   // 0 ... 128
  int device;   // DEVICE_NONE ... DEVICE_VSYNC
  int stereo;
};
extern sdl_sound_t sdl_sound;
// Closed, volume 30, no sound device, mono.
constexpr sdl_sound_t SDL_SOUND_DEFAULT = {0, 30, DEVICE_NONE, 0};

void sdl_sound_end(void);
