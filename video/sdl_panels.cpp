#include "video/sdl_video.h"

// The save-state dialog, the file selector, the option pages and the dialog
// box cannot be opened yet, so there is nothing of theirs to draw.
void sdl_save_state_dialog_render(void) {}
void sdl_load_file_dialog_render(void) {}
void sdl_runtime_options_render(int) {}
void sdl_dialog_render(void) {}
