// The input handlers of the virtual keyboard with its control bar, the dialog box, and the
// controls that work everywhere. Each handler reads the current input record
// (device, id, state) and may consume it by setting device to -1.
#pragma once

#include "ui/toggles.h"  // the toggles the handlers call

// The virtual keyboard's and control bar's own keys: auto-hide, toggle
// shift, translucency.
void manage_vkeyb_input(void);
// A key of one of the dialog box's buttons closes it with that key.
void manage_dialog_input(void);
// Function keys, pause, volume, screenshot, full screen, and the SELECT
// combinations of the handheld; run for every record after the component's
// handler.
void manage_all_input(void);
