// What the parts of the libretro core share: the frontend's callbacks and
// its messages.
#pragma once

#include <libretro.h>

struct core_host_t {
  retro_environment_t environment;
  retro_video_refresh_t video;
  retro_audio_sample_batch_t audio_batch;
  retro_input_poll_t input_poll;
  retro_input_state_t input_state;
  retro_log_printf_t log;           // null when the frontend gives none
  enum retro_pixel_format format;   // the picture's format agreed with the frontend
};
extern core_host_t core_host;

// Shows text in the frontend for a few seconds (RETRO_ENVIRONMENT_SET_MESSAGE)
// and logs it.
void core_message(const char *text);

// The frontend's environment call; false (not done) for a frontend that
// gave none.
bool core_environment(unsigned command, void *data);
