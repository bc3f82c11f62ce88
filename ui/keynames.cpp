// The key-name tables and the conversions between key identifiers and their
// names, as the configuration file and the button mapper spell them.
#include "ui/keys.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// Translates between numeric key identifiers and the text that spells them, using two parallel
// tables searched from the front. The code at index i of one table belongs to the name at index i
// of the other, so an entry added, removed or moved in one needs the same change in the other, and
// in KEYNAME_COUNT. Going from name to code tries the text as a number first, so a key without a
// name can still be given by its value. The tables are constant, so no set-up call is needed.
const int keycodes[KEYNAME_COUNT] = {
    SDLK_UNKNOWN, SDLK_FIRST, SDLK_BACKSPACE, SDLK_TAB, SDLK_CLEAR, SDLK_RETURN,
    SDLK_PAUSE, SDLK_ESCAPE, SDLK_SPACE, SDLK_EXCLAIM, SDLK_QUOTEDBL, SDLK_HASH,
    SDLK_DOLLAR, SDLK_AMPERSAND, SDLK_QUOTE, SDLK_LEFTPAREN, SDLK_RIGHTPAREN, SDLK_ASTERISK,
    SDLK_PLUS, SDLK_COMMA, SDLK_MINUS, SDLK_PERIOD, SDLK_SLASH, SDLK_0,
    SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6,
    SDLK_7, SDLK_8, SDLK_9, SDLK_COLON, SDLK_SEMICOLON, SDLK_LESS,
    SDLK_EQUALS, SDLK_GREATER, SDLK_QUESTION, SDLK_AT, SDLK_LEFTBRACKET, SDLK_BACKSLASH,
    SDLK_RIGHTBRACKET, SDLK_CARET, SDLK_UNDERSCORE, SDLK_BACKQUOTE, SDLK_a, SDLK_b,
    SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h,
    SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_m, SDLK_n,
    SDLK_o, SDLK_p, SDLK_q, SDLK_r, SDLK_s, SDLK_t,
    SDLK_u, SDLK_v, SDLK_w, SDLK_x, SDLK_y, SDLK_z,
    SDLK_DELETE, SDLK_KP0, SDLK_KP1, SDLK_KP2, SDLK_KP3, SDLK_KP4,
    SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9, SDLK_KP_PERIOD,
    SDLK_KP_DIVIDE, SDLK_KP_MULTIPLY, SDLK_KP_MINUS, SDLK_KP_PLUS, SDLK_KP_ENTER, SDLK_KP_EQUALS,
    SDLK_UP, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_INSERT, SDLK_HOME,
    SDLK_END, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_F1, SDLK_F2, SDLK_F3,
    SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9,
    SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15,
    SDLK_NUMLOCK, SDLK_CAPSLOCK, SDLK_SCROLLOCK, SDLK_RSHIFT, SDLK_LSHIFT, SDLK_RCTRL,
    SDLK_LCTRL, SDLK_RALT, SDLK_LALT, SDLK_RMETA, SDLK_LMETA, SDLK_LSUPER,
    SDLK_RSUPER, SDLK_MODE, SDLK_COMPOSE, SDLK_HELP, SDLK_PRINT, SDLK_SYSREQ,
    SDLK_BREAK, SDLK_MENU, SDLK_POWER, SDLK_EURO, SDLK_UNDO, SDLK_LAST,
    CURSOR_REMAP, CURSOR_N, CURSOR_S, CURSOR_W, CURSOR_E, CURSOR_HIT,
};

// Follows keycodes entry by entry. An entry too many fails to compile, but a missing one leaves a
// null pointer at the end, which strcmp in keysym_to_keycode would then read.
const char *const keysyms[KEYNAME_COUNT] = {
    "SDLK_UNKNOWN", "SDLK_FIRST", "SDLK_BACKSPACE", "SDLK_TAB", "SDLK_CLEAR",
    "SDLK_RETURN", "SDLK_PAUSE", "SDLK_ESCAPE", "SDLK_SPACE", "SDLK_EXCLAIM",
    "SDLK_QUOTEDBL", "SDLK_HASH", "SDLK_DOLLAR", "SDLK_AMPERSAND", "SDLK_QUOTE",
    "SDLK_LEFTPAREN", "SDLK_RIGHTPAREN", "SDLK_ASTERISK", "SDLK_PLUS", "SDLK_COMMA",
    "SDLK_MINUS", "SDLK_PERIOD", "SDLK_SLASH", "SDLK_0", "SDLK_1",
    "SDLK_2", "SDLK_3", "SDLK_4", "SDLK_5", "SDLK_6",
    "SDLK_7", "SDLK_8", "SDLK_9", "SDLK_COLON", "SDLK_SEMICOLON",
    "SDLK_LESS", "SDLK_EQUALS", "SDLK_GREATER", "SDLK_QUESTION", "SDLK_AT",
    "SDLK_LEFTBRACKET", "SDLK_BACKSLASH", "SDLK_RIGHTBRACKET", "SDLK_CARET", "SDLK_UNDERSCORE",
    "SDLK_BACKQUOTE", "SDLK_a", "SDLK_b", "SDLK_c", "SDLK_d",
    "SDLK_e", "SDLK_f", "SDLK_g", "SDLK_h", "SDLK_i",
    "SDLK_j", "SDLK_k", "SDLK_l", "SDLK_m", "SDLK_n",
    "SDLK_o", "SDLK_p", "SDLK_q", "SDLK_r", "SDLK_s",
    "SDLK_t", "SDLK_u", "SDLK_v", "SDLK_w", "SDLK_x",
    "SDLK_y", "SDLK_z", "SDLK_DELETE", "SDLK_KP0", "SDLK_KP1",
    "SDLK_KP2", "SDLK_KP3", "SDLK_KP4", "SDLK_KP5", "SDLK_KP6",
    "SDLK_KP7", "SDLK_KP8", "SDLK_KP9", "SDLK_KP_PERIOD", "SDLK_KP_DIVIDE",
    "SDLK_KP_MULTIPLY", "SDLK_KP_MINUS", "SDLK_KP_PLUS", "SDLK_KP_ENTER", "SDLK_KP_EQUALS",
    "SDLK_UP", "SDLK_DOWN", "SDLK_RIGHT", "SDLK_LEFT", "SDLK_INSERT",
    "SDLK_HOME", "SDLK_END", "SDLK_PAGEUP", "SDLK_PAGEDOWN", "SDLK_F1",
    "SDLK_F2", "SDLK_F3", "SDLK_F4", "SDLK_F5", "SDLK_F6",
    "SDLK_F7", "SDLK_F8", "SDLK_F9", "SDLK_F10", "SDLK_F11",
    "SDLK_F12", "SDLK_F13", "SDLK_F14", "SDLK_F15", "SDLK_NUMLOCK",
    "SDLK_CAPSLOCK", "SDLK_SCROLLOCK", "SDLK_RSHIFT", "SDLK_LSHIFT", "SDLK_RCTRL",
    "SDLK_LCTRL", "SDLK_RALT", "SDLK_LALT", "SDLK_RMETA", "SDLK_LMETA",
    "SDLK_LSUPER", "SDLK_RSUPER", "SDLK_MODE", "SDLK_COMPOSE", "SDLK_HELP",
    "SDLK_PRINT", "SDLK_SYSREQ", "SDLK_BREAK", "SDLK_MENU", "SDLK_POWER",
    "SDLK_EURO", "SDLK_UNDO", "SDLK_LAST",
    "CURSOR_REMAP", "CURSOR_N", "CURSOR_S", "CURSOR_W", "CURSOR_E", "CURSOR_HIT",
};

const char *keycode_to_keysym(int keycode) {
  // The first match wins: SDL 1.2 gives SDLK_UNKNOWN and SDLK_FIRST the same value 0, so 0 comes
  // back as "SDLK_UNKNOWN".
  for (int i = 0; i < KEYNAME_COUNT; i++)
    if (keycodes[i] == keycode) return keysyms[i];
  return "";
}

// Both "13" and "SDLK_RETURN" give 13. The text "-1" gives the same answer as a failure, so a
// caller cannot tell the two apart.
int keysym_to_keycode(const char *keysym) {
  if (keysym == nullptr || keysym[0] == '\0') return -1;
  // The same syntax as scanf's "%i": optional sign, then decimal, 0x hex or
  // 0 octal. strtol reports overflow instead of leaving it undefined.
  char *end = nullptr;
  long number = std::strtol(keysym, &end, 0);
  // end moves only when digits were read. Text after them is ignored, so "12abc" gives 12, while
  // "SDLK_a" leaves end at the start and goes on to the table.
  if (end != keysym) {
    // A long may be wider than an int, so the value is clamped before it is narrowed: 3000000000
    // becomes INT_MAX.
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
  }
  // The comparison is exact, including case: "SDLK_a" is found, "SDLK_A" is not.
  for (int i = 0; i < KEYNAME_COUNT; i++)
    if (std::strcmp(keysyms[i], keysym) == 0) return keycodes[i];
  return -1;
}
