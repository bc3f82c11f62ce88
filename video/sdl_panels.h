// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box.
#pragma once

#include "input/sdl_runopts.h"

// The 24 lines of each runtime-options page, 32 columns wide. Inside a line
// PANEL_INVERSE switches between ink text and inverse text and PANEL_FIELD
// marks where a value is drawn; neither takes a column of its own.
constexpr char PANEL_FIELD = 0x01;
constexpr char PANEL_INVERSE = 0x02;
extern const char *runtime_options_text0[RUNTIME_OPTIONS_LINES];
extern const char *runtime_options_text1[RUNTIME_OPTIONS_LINES];
extern const char *runtime_options_text2[RUNTIME_OPTIONS_LINES];
extern const char *runtime_options_text3[RUNTIME_OPTIONS_LINES];

// A runtime-options page as it appears: 24 lines of 32 columns (the page
// texts with their fields filled in) and which cells are inverse text.
constexpr int PANEL_COLUMNS = 32;
struct runopts_page_view_t {
  char text[RUNTIME_OPTIONS_LINES][PANEL_COLUMNS + 1];
  unsigned char inverse[RUNTIME_OPTIONS_LINES][PANEL_COLUMNS];
};
// Lays out page (0 ... 3) from its text and the current settings.
void runopts_page_compose(int page, runopts_page_view_t *view);

// The file selector shows a name of up to 30 characters whole and a longer
// one as its first 15 characters, "~" and its last 14. Returns out.
constexpr int FILE_DIALOG_SHOWN_NAME = 30;
const char *file_dialog_shown_name(const char *name, char (&out)[FILE_DIALOG_SHOWN_NAME + 1]);
