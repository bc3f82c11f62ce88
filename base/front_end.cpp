// The front end's records that every floor reads (base/front_end.h).
#include "base/front_end.h"

emulator_t emulator = EMULATOR_DEFAULT;
machine_settings_t machine_settings = MACHINE_SETTINGS_DEFAULT;
com_line_t com_line = COM_LINE_DEFAULT;
int refresh_screen = 1;
