// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box.
#pragma once

// The file selector shows a name of up to 30 characters whole and a longer
// one as its first 15 characters, "~" and its last 14. Returns out.
constexpr int FILE_DIALOG_SHOWN_NAME = 30;
const char *file_dialog_shown_name(const char *name, char (&out)[FILE_DIALOG_SHOWN_NAME + 1]);
