// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box.
#pragma once

#include "ui/runopts_page.h"  // PANEL_COLUMNS

// The file selector shows a name of up to 30 characters whole and a longer
// one as its first 15 characters, "~" and its last 14. Returns out.
constexpr int FILE_DIALOG_SHOWN_NAME = 30;
const char *file_dialog_shown_name(const char *name, char (&out)[FILE_DIALOG_SHOWN_NAME + 1]);
// The selector's folder as its line under the title shows it: whole when it
// fits the panel's width, else "~" and its end.
const char *file_dialog_shown_folder(const char *dir, char (&out)[PANEL_COLUMNS + 1]);

// Panels drawn over the picture by the dialog renderer, called by the frame
// composition in this order on every frame. Each draws its panel only while
// the panel is shown (its record's state is nonzero); the runtime-options
// page is drawn when runtime_options_which() names one (page 0 ... 3).
void save_state_dialog_render(void);
void load_file_dialog_render(void);
void runtime_options_render(int page);
void dialog_render(void);
