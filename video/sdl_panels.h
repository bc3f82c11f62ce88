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
