// What the parts of the libretro core share: the frontend's callbacks, its
// messages, and the core's own folder.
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

// Chooses the core's folder below parent (a full path), created with its
// data/ images when missing, as the home folder of the layers below.
// Returns 0, or 1 with a message when it cannot be made.
int core_folder_prepare(const char *parent);
// Its full path; empty before core_folder_prepare.
const char *core_folder_path(void);
// Forgets the folder (at retro_deinit).
void core_folder_release(void);

// The RetroPad and the keyboard.
void core_input_announce(void);   // input descriptors and the keyboard callback
void core_input_install(void);    // the control table the pad and keyboard need
void core_input_poll(void);       // the pad's changes since the last frame, into SDL's queue
void core_input_forget(void);     // no button held (a new game)

// The core options.
void core_options_announce(void);
// Reads the options into the settings. Returns 1 when one that only a new
// machine can take (model, RAM, sound device) changed.
int core_options_apply(void);
// The model an option asks for, -1 for the content's own.
int core_options_model(void);
