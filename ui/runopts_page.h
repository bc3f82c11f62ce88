// The text of the runtime-options pages and each page as it appears, with
// the current settings in its fields (video/panels.cpp draws it).
#pragma once

#include "ui/options.h"  // RUNTIME_OPTIONS_LINES, PANEL_FIELD, PANEL_INVERSE

// The 24 lines of page (0 ... 3), 32 columns wide: pages 1 to 3 are laid
// out from the options table. Inside a line PANEL_INVERSE switches between
// ink text and inverse text and PANEL_FIELD marks where a value is drawn;
// neither takes a column of its own.
const char *const *runopts_page_text(int page);

// A runtime-options page as it appears: 24 lines of 32 columns (the page
// texts with their fields filled in) and which cells are inverse text.
constexpr int PANEL_COLUMNS = 32;
struct runopts_page_view_t {
  char text[RUNTIME_OPTIONS_LINES][PANEL_COLUMNS + 1];
  unsigned char inverse[RUNTIME_OPTIONS_LINES][PANEL_COLUMNS];
};
// Lays out page (0 ... 3) from its text and the current settings.
void runopts_page_compose(int page, runopts_page_view_t *view);
