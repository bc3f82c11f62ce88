#include "sound/sdl_sound.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>


sdl_sound_t sdl_sound = SDL_SOUND_DEFAULT;

namespace {

constexpr int RING_MASK = SDL_SOUND_RING_SIZE - 1;
constexpr int RING_CAPACITY = SDL_SOUND_RING_SIZE - 1;
constexpr unsigned long OVERFLOW_MESSAGES = 10;
constexpr unsigned char SILENCE_U8 = 0x80;

// Bytes dropped for lack of room since the program started.
unsigned long ovfcnt;
// The byte the opened device plays as silence, and the bytes of one sample
// frame (every channel's sample) in its format.
unsigned char device_silence = SILENCE_U8;
int device_frame_bytes = 1;
// Callbacks that found the ring short, since the device opened.
unsigned long underruns;

// The mask also corrects a negative difference: write_pos 10 and read_pos 65530 give 16.
int ring_used(void) { return (sdl_sound.write_pos - sdl_sound.read_pos) & RING_MASK; }

}  // namespace

void sdl_sound_defaults(void) {
  sdl_sound.volume = SDL_SOUND_DEFAULT.volume;
  sdl_sound.device = SDL_SOUND_DEFAULT.device;
  sdl_sound.stereo = SDL_SOUND_DEFAULT.stereo;
  sdl_sound.read_pos = sdl_sound.write_pos = 0;
  ovfcnt = 0;
  device_silence = SILENCE_U8;
  device_frame_bytes = 1;
  underruns = 0;
}

int sdl_sound_init(int frequency, int *stereo, int *sixteenbit) {
  sdl_sound.read_pos = sdl_sound.write_pos = 0;
  SDL_AudioSpec desired, obtained;
  std::memset(&desired, 0, sizeof desired);
  std::memset(&obtained, 0, sizeof obtained);
  desired.freq = frequency;
  desired.format = AUDIO_U8;
  desired.channels = (Uint8)(*stereo + 1);
  desired.samples = SDL_SOUND_CALLBACK_SAMPLES;
  desired.callback = sdl_sound_callback;
  desired.userdata = nullptr;
  if (SDL_OpenAudio(&desired, &obtained) < 0) {
    std::fprintf(stderr, "%s: Couldn't open audio: %s\n", "sdl_sound_init", SDL_GetError());
    return 1;
  }
  *stereo = obtained.channels - 1;
  *sixteenbit = ((obtained.format & 0xFF) >> 4) == 1;
  device_silence = obtained.silence;
  device_frame_bytes = obtained.channels * (*sixteenbit ? 2 : 1);
  underruns = 0;
  sdl_sound.state = 1;
  SDL_PauseAudio(0);
  return 0;
}

static sdl_sound_sink_t sound_sink = nullptr;
static void *sound_sink_ctx = nullptr;

void sdl_sound_set_sink(sdl_sound_sink_t sink, void *ctx) {
  sound_sink = sink;
  sound_sink_ctx = ctx;
}

void sdl_sound_frame(unsigned char *data, int len) {
  if (len <= 0) return;
  if (sound_sink) {
    sound_sink(data, len, sound_sink_ctx);
    return;
  }
  SDL_LockAudio();
  // Bytes that would only be overwritten again within this call are skipped:
  // the ring ends up holding the same newest bytes as when stored one by one.
  int overflow = ring_used() + len - RING_CAPACITY;
  if (len > RING_CAPACITY) {
    int skipped = len - RING_CAPACITY;
    data += skipped;
    sdl_sound.write_pos = (sdl_sound.write_pos + skipped) & RING_MASK;
    len = RING_CAPACITY;
  }
  int first = SDL_SOUND_RING_SIZE - sdl_sound.write_pos;
  if (first > len) first = len;
  std::memcpy(sdl_sound.buffer + sdl_sound.write_pos, data, (size_t)first);
  std::memcpy(sdl_sound.buffer, data + first, (size_t)(len - first));
  sdl_sound.write_pos = (sdl_sound.write_pos + len) & RING_MASK;
  if (overflow > 0) {
    // The oldest unread bytes make room.
    sdl_sound.read_pos = (sdl_sound.write_pos + 1) & RING_MASK;
    while (overflow > 0 && ovfcnt < OVERFLOW_MESSAGES) {
      ovfcnt++;
      overflow--;
      std::fprintf(stderr, "%s: Sound buffer overflow\n", "sdl_sound_frame");
    }
    ovfcnt += (unsigned long)overflow;
  }
  SDL_UnlockAudio();
}

// Runs on SDL's audio thread, which holds the audio lock meanwhile.
void sdl_sound_callback(void *, unsigned char *stream, int len) {
  if (len <= 0) return;
  int n = ring_used();
  if (n > len) n = len;
  int first = SDL_SOUND_RING_SIZE - sdl_sound.read_pos;
  if (first > n) first = n;
  std::memcpy(stream, sdl_sound.buffer + sdl_sound.read_pos, (size_t)first);
  std::memcpy(stream + first, sdl_sound.buffer, (size_t)(n - first));
  sdl_sound.read_pos = (sdl_sound.read_pos + n) & RING_MASK;
  // A dry ring plays silence rather than whatever the stream held before.
  if (n < len) {
    std::memset(stream + n, device_silence, (size_t)(len - n));
    underruns++;
  }
}

void sdl_sound_end(void) {
  // The state is set to 1 only after a successful open, so a second call does nothing.
  if (sdl_sound.state != 1) return;
  sdl_sound.state = 0;
  SDL_CloseAudio();
}

int sdl_sound_queued(void) {
  SDL_LockAudio();
  int n = ring_used();
  SDL_UnlockAudio();
  return n;
}

unsigned long sdl_sound_overflows(void) { return ovfcnt; }

int sdl_sound_pad_to(int fill) {
  if (fill > RING_CAPACITY) fill = RING_CAPACITY;
  SDL_LockAudio();
  int used = ring_used();
  if (sdl_sound.state == 1 && fill > used) {
    int len = (fill - used) / device_frame_bytes * device_frame_bytes;
    // The bytes before read_pos are free: the silence goes there.
    sdl_sound.read_pos = (sdl_sound.read_pos - len) & RING_MASK;
    int first = SDL_SOUND_RING_SIZE - sdl_sound.read_pos;
    if (first > len) first = len;
    std::memset(sdl_sound.buffer + sdl_sound.read_pos, device_silence, (size_t)first);
    std::memset(sdl_sound.buffer, device_silence, (size_t)(len - first));
    used += len;
  }
  SDL_UnlockAudio();
  return used;
}

unsigned long sdl_sound_underruns(void) { return underruns; }
