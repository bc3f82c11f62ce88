// The text of the runtime-options pages and each page as it appears, with
// the current settings in its fields (video/panels.cpp draws it).
#pragma once

#include "ui/runopts.h"  // RUNTIME_OPTIONS_LINES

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
