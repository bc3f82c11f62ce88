// Pasting text into the machine: the text of the desktop's clipboard (X11,
// through SDL's window-manager hooks), typed through the key feed as a
// listing is typed, line by line with NEWLINE; lines without a line number
// are typed as commands. Where there is no X11 clipboard (the handheld,
// another video driver) the text comes from the file paste.txt in the file
// selector's folder.
#pragma once

#include <string>

#include <SDL/SDL.h>

// The paste key: Insert (Shift+Insert too) in the emulator.
constexpr int PASTE_KEY = SDLK_INSERT;

// The clipboard's text (CLIPBOARD, else PRIMARY), or paste.txt; false when
// there is none.
bool paste_text(std::string *text);
// Types the text pasted now; shows why nothing is typed in a notification.
void paste_into_machine(void);
