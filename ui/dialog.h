// The dialog box: its record, drawn by video/panels.cpp and answered
// through its hotspots.
#pragma once

#include <SDL/SDL_keysym.h>

// The dialog box (the exit question). Its box is laid out by
// hotspots_resize(COMP_DIALOG); the renderer draws it while state is 1.
constexpr int DIALOG_MAX_LINES = 19;
struct dialog_t {
  int state;    // 1 while shown
  int flags;    // DIALOG_* bits
  int retval;   // key identifier of the button chosen
  int x, y, w, h;
  const char *title;
  // Up to DIALOG_MAX_LINES lines, ended by a null pointer (the extra entry
  // keeps a terminator in place when every line is used).
  const char *lines[DIALOG_MAX_LINES + 1];
};
extern dialog_t dialog;

// Dialog flags: the icon (the renderer's), the buttons, the first selection.
constexpr int DIALOG_ICON_EXCLAMATION = 0x01;
constexpr int DIALOG_ICON_INFORMATION = 0x02;
constexpr int DIALOG_ICON_QUESTION = 0x04;
constexpr int DIALOG_BUTTONS_YES_NO = 0x10;
constexpr int DIALOG_BUTTONS_YES_NO_CANCEL = 0x20;
constexpr int DIALOG_BUTTONS_OK_CANCEL = 0x40;
constexpr int DIALOG_SELECT_FIRST = 0x80;
constexpr int DIALOG_SELECT_FIRST_TOO = 0x100;  // the same as DIALOG_SELECT_FIRST
constexpr int DIALOG_SELECT_SECOND = 0x200;
constexpr int DIALOG_SELECT_CANCEL = 0x400;     // Cancel, whichever button it is
// The exit question: a question, Yes and No, Yes selected.
constexpr int DIALOG_EXIT_FLAGS = DIALOG_ICON_QUESTION | DIALOG_BUTTONS_YES_NO_CANCEL | DIALOG_SELECT_FIRST;
// The key of every Cancel button; Escape answers a dialog with it too.
constexpr int DIALOG_CANCEL_KEY = SDLK_c;
