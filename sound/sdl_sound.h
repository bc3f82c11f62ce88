// Audio output: the user's sound settings, and the ring buffer through which
// the frames synthesised on the main thread reach SDL's audio thread.
// Nothing here pulls in SDL.
#pragma once

constexpr int DEVICE_NONE = 0;
constexpr int DEVICE_QUICKSILVA = 1;
constexpr int DEVICE_ZONX = 2;
constexpr int DEVICE_VSYNC = 3;

// Whether a sound device is one of the two AY boards.
constexpr int sound_device_is_ay(int device) { return device == DEVICE_QUICKSILVA || device == DEVICE_ZONX; }

constexpr int SOUND_VOLUME_MAX = 128;
constexpr int SOUND_VOLUME_STEP = 2;

// The ring holds at most SDL_SOUND_RING_SIZE - 1 unread bytes.
constexpr int SDL_SOUND_RING_SIZE = 65536;
// Sample frames SDL's audio thread asks for at a time.
constexpr int SDL_SOUND_CALLBACK_SAMPLES = 1024;
// The fill the frame pacing keeps the ring at, and the distance from it at
// which the pacing steers hardest: the fill stays between a quarter and a
// half of the ring while the device's clock is within 1% of the machine's.
constexpr int SDL_SOUND_RING_TARGET = SDL_SOUND_RING_SIZE * 3 / 8;
constexpr int SDL_SOUND_RING_STEER_SPAN = SDL_SOUND_RING_SIZE / 8;
// Below this fill (a device just opened, a stall) the pacing puts silence
// ahead of the queued bytes up to the target.
constexpr int SDL_SOUND_RING_LOW = SDL_SOUND_RING_SIZE / 8;

struct sdl_sound_t {
  int state;    // the SDL audio device is open
  int volume;   // 0 ... SOUND_VOLUME_MAX
  int device;   // DEVICE_NONE ... DEVICE_VSYNC
  int stereo;   // stereo wanted (the AY boards)
  unsigned char buffer[SDL_SOUND_RING_SIZE];
  int read_pos;   // next byte the audio callback takes
  int write_pos;  // next byte the producer stores
};
extern sdl_sound_t sdl_sound;
// Closed, volume 30, no sound device, mono, the ring empty.
constexpr sdl_sound_t SDL_SOUND_DEFAULT = {0, 30, DEVICE_NONE, 0, {}, 0, 0};

// The start-up settings, an empty ring and no overflow counted yet.
void sdl_sound_defaults(void);

// Opens the audio device for 8-bit samples at the given rate, mono or
// stereo as *stereo says, and writes back what the device gave: *stereo
// (0 or 1) and *sixteenbit (the device insists on 16-bit samples).
// Returns 0, or 1 with a message when no device could be opened.
int sdl_sound_init(int frequency, int *stereo, int *sixteenbit);

// Appends one frame's bytes to the ring. When the ring is full the oldest
// unread bytes are dropped; the first ten of them are reported.
void sdl_sound_frame(unsigned char *data, int len);
// A sink that takes each frame's samples instead of the ring, for a
// recording made without an audio device (vemix-run --wav); null puts the
// ring back.
using sdl_sound_sink_t = void (*)(const unsigned char *data, int len, void *ctx);
void sdl_sound_set_sink(sdl_sound_sink_t sink, void *ctx);

// SDL's audio callback: drains the ring into the stream and fills whatever
// the ring could not supply with the device's silence.
void sdl_sound_callback(void *userdata, unsigned char *stream, int len);

// Closes the audio device if it is open.
void sdl_sound_end(void);

// Unread bytes in the ring.
int sdl_sound_queued(void);

// Puts the open device's silence, in whole sample frames, ahead of the
// unread bytes until the ring holds about `fill` bytes, so the device plays
// it before them and what is queued stays one unbroken stream; never drops
// a byte. Returns the unread bytes then (nothing is added while no device
// is open).
int sdl_sound_pad_to(int fill);

// Audio callbacks since the device opened that found the ring short of what
// they asked for.
unsigned long sdl_sound_underruns(void);

// Bytes dropped from the ring since the program started.
unsigned long sdl_sound_overflows(void);
