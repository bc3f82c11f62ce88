// The RetroPad and the keyboard of the frontend, as the program's input.
#pragma once

void core_input_announce(void);   // input descriptors and the keyboard callback
void core_input_install(void);    // the control table the pad and keyboard need
void core_input_poll(void);       // the pad's changes since the last frame, into SDL's queue
void core_input_forget(void);     // no button held (a new game)
