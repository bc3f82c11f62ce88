// What the parts of the libretro core share (libretro/core_host.h): the
// frontend's callbacks and its messages.
#include "core_host.h"

core_host_t core_host = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, RETRO_PIXEL_FORMAT_RGB565};

void core_message(const char *text) {
  struct retro_message message = {text, 180};
  core_environment(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
  if (core_host.log) core_host.log(RETRO_LOG_ERROR, "%s\n", text);
}

bool core_environment(unsigned command, void *data) {
  return core_host.environment && core_host.environment(command, data);
}
