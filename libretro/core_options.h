// The core options: the program's option table as the frontend offers it.
#pragma once

void core_options_announce(void);
// Reads the options into the settings. Returns 1 when one that only a new
// machine can take (model, RAM, sound device) changed.
int core_options_apply(void);
// The model an option asks for, -1 for the content's own.
int core_options_model(void);
