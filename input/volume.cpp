/*
 * Steps the sound volume within its range, passes it on to a playing AY device and shows the
 * result.
 */
#include "input/volume.h"

#include <cstdio>

#include "base/notification.h"
#include "sound/sdl_sound.h"
#include "sound/sound_ay.h"
#include "ui/config.h"

constexpr int VOLUME_NOTIFICATION_MS = 750;

void sound_volume_step(int direction) {
  int volume = sdl_sound.volume + (direction < 0 ? -SOUND_VOLUME_STEP : SOUND_VOLUME_STEP);
  // At either end of the range a further step leaves the volume unchanged, yet the notification
  // still appears.
  if (volume < 0) volume = 0;
  if (volume > SOUND_VOLUME_MAX) volume = SOUND_VOLUME_MAX;
  sdl_sound.volume = volume;
  if (sdl_sound.state && sound_device_is_ay(sdl_sound.device))
    sound_ay_setvol();
  char text[16];
  std::snprintf(text, sizeof text, "Volume:%i", sdl_sound.volume);
  notification_show("Sound", text, VOLUME_NOTIFICATION_MS);
  rcfile.rewrite = 1;
}
