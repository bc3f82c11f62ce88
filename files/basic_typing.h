// A BASIC listing as the keys a person presses to type it into the machine:
// each line is tokenised, and each code becomes the keys that give it on the
// model's own keyboard (a statement keyword its key in K mode, a ZX81
// function FUNCTION then its key, a graphic or an inverse character the
// GRAPHICS mode's keys, the punctuation its SHIFT combination).
#pragma once

#include <string>
#include <vector>

// One key of the ZX keyboard, pressed alone or with SHIFT: 'A'-'Z',
// '0'-'9', '.', ' ' (SPACE) or '\n' (NEWLINE).
struct zx_keystroke_t {
  char key;
  bool shift;
};

// The keystrokes of one line of a listing, its line number first and a
// NEWLINE last; a line without a number is a command, typed without one. Returns 0, or 1 with the reason when the line cannot be
// tokenised or holds a code no key types.
int basic_line_keystrokes(const std::string &line, int is_zx80, std::vector<zx_keystroke_t> *keys,
                          std::string *reason);

// Every line of a listing (empty lines and lines of spaces skipped) as its
// keystrokes. Returns 0, or 1 with "line N: reason".
int basic_listing_keystrokes(const std::string &text, int is_zx80, std::vector<std::vector<zx_keystroke_t>> *lines,
                             std::string *reason);

// The keystroke that types the printable ASCII character ch (a host
// keyboard's punctuation, letter, digit or space) on the model's keyboard
// in L mode; false for a character the keyboard has not.
bool basic_character_keystroke(unsigned ch, int is_zx80, zx_keystroke_t *key);
