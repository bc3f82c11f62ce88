// Input handlers of the file selector and the save-state dialog.
#include "input/sdl_file_dialogs.h"

void manage_ldfile_input(void) {}
void manage_sstate_input(void) {}
