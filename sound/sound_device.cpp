// The sound globals of a machine run (sound/sound_device.h).
#include "sound/sound_device.h"

#include "machine/zxpand.h"
#include "sound/sdl_sound.h"  // DEVICE_*

int sound, sound_ay, sound_ay_type, sound_vsync, sound_stereo, sound_stereo_acb;
int sound_quicksilva;
int sound_enabled;
int sound_freq = SOUND_FREQ_DEFAULT;
int sixteenbit;
int sound_framesiz;

namespace {

// Each sound device and what it implies.
struct sound_row_t {
  int sound, ay, ay_type, vsync, stereo_follows;
};
constexpr sound_row_t SOUND_DEVICE_ROWS[] = {
    {0, 0, 0, 0, 0},                    // DEVICE_NONE
    {1, 1, SOUND_AY_QUICKSILVA, 0, 1},  // DEVICE_QUICKSILVA
    {1, 1, SOUND_AY_ZONX, 0, 1},        // DEVICE_ZONX
    {1, 0, 0, 1, 0},                    // DEVICE_VSYNC: always mono
};

}  // namespace

void sound_globals_from_device(int device, int stereo) {
  // The ZXpand+ has an AY chip of its own, on the ZON X-81's ports: with
  // the interface on and no sound device chosen, that is what sounds.
  if (device == DEVICE_NONE && zxpand_settings.fitted) device = DEVICE_ZONX;
  const sound_row_t &row = SOUND_DEVICE_ROWS[(device >= DEVICE_NONE && device <= DEVICE_VSYNC) ? device : DEVICE_NONE];
  sound = row.sound;
  sound_ay = row.ay;
  sound_ay_type = row.ay_type;
  sound_quicksilva = row.ay && row.ay_type == SOUND_AY_QUICKSILVA;
  sound_vsync = row.vsync;
  sound_stereo = sound_stereo_acb = row.stereo_follows ? (stereo != 0) : 0;
}
