/*
 * Checks the two parallel tables that pair key names with key codes, and the lookups that go from
 * one to the other. The first test pins the order of the tables, the second sends each entry
 * through both lookups, and the last two try chosen texts and codes, some matching no entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/keys.h"


// The SDL 1.2 key symbols in the tables, before the six cursor codes.
constexpr int KEYNAME_SDL_COUNT = 138;

TEST(KeyNames, TablesHoldEverySdlKeyInOrderThenTheCursorCodes) {
  EXPECT_STREQ(keysyms[0], "SDLK_UNKNOWN");
  EXPECT_STREQ(keysyms[1], "SDLK_FIRST");
  EXPECT_STREQ(keysyms[KEYNAME_SDL_COUNT - 1], "SDLK_LAST");
  EXPECT_EQ(keycodes[KEYNAME_SDL_COUNT - 1], 323);
  // Codes may repeat but not fall: entries 0 and 1 both hold 0.
  for (int i = 1; i < KEYNAME_SDL_COUNT; i++) EXPECT_LE(keycodes[i - 1], keycodes[i]) << keysyms[i];
  const char *cursor_names[] = {"CURSOR_REMAP", "CURSOR_N", "CURSOR_S", "CURSOR_W", "CURSOR_E", "CURSOR_HIT"};
  for (int k = 0; k < 6; k++) {
    EXPECT_STREQ(keysyms[KEYNAME_SDL_COUNT + k], cursor_names[k]);
    EXPECT_EQ(keycodes[KEYNAME_SDL_COUNT + k], 32762 + k);
  }
  for (int i = 0; i < KEYNAME_COUNT; i++) {
    // SDL's SDLK_WORLD_ names start at code 160, which is why the later tests expect no match for
    // SDLK_WORLD_0 or 160.
    EXPECT_EQ(std::string(keysyms[i]).find("WORLD"), std::string::npos) << keysyms[i];
    EXPECT_NE(keysyms[i], nullptr);
  }
}

TEST(KeyNames, EveryNameRoundTrips) {
  for (int i = 0; i < KEYNAME_COUNT; i++) {
    EXPECT_EQ(keysym_to_keycode(keysyms[i]), keycodes[i]) << keysyms[i];
    // SDLK_FIRST shares 0 with SDLK_UNKNOWN, which comes first.
    const char *expected = i == 1 ? "SDLK_UNKNOWN" : keysyms[i];
    EXPECT_STREQ(keycode_to_keysym(keycodes[i]), expected) << keycodes[i];
  }
}

// One pair serves both directions: the text is the input in TextToKeycode and the expected result
// in KeycodeToText.
struct name_case {
  const char *text;
  int keycode;
};

TEST(KeyNames, TextToKeycode) {
  // Names match whole and by case. Other text is read as a number with C prefixes, so "040" is
  // octal 32; "12abc" stops at 12, no digits give -1, and a huge value is held at 2147483647.
  const name_case cases[] = {
      {"SDLK_a", 97},          {"SDLK_BACKSPACE", 8},    {"SDLK_KP_EQUALS", 272}, {"SDLK_LSHIFT", 304},
      {"SDLK_F15", 296},       {"SDLK_EURO", 321},       {"SDLK_UNDO", 322},      {"SDLK_LAST", 323},
      {"CURSOR_HIT", 32767},   {"CURSOR_REMAP", 32762},  {"0x20", 32},            {"0X20", 32},
      {"32", 32},              {"040", 32},              {"-5", -5},              {"+7", 7},
      {"12abc", 12},           {" 13", 13},              {"0", 0},                {"", -1},
      {"sdlk_a", -1},          {"SDLK_A", -1},           {"SDLK_a ", -1},         {"SDLK_WORLD_0", -1},
      {"cursor_e", -1},        {"-", -1},                {"99999999999", 2147483647},
  };
  for (const name_case &c : cases) EXPECT_EQ(keysym_to_keycode(c.text), c.keycode) << '"' << c.text << '"';
  EXPECT_EQ(keysym_to_keycode(nullptr), -1);
}

TEST(KeyNames, KeycodeToText) {
  // A code without a name gives an empty string, not null; 32761 and 32768 lie just outside the
  // cursor codes.
  const name_case cases[] = {
      {"SDLK_UNKNOWN", 0}, {"SDLK_RETURN", 13}, {"SDLK_z", 122},    {"SDLK_LAST", 323},
      {"CURSOR_E", 32766}, {"", 1},             {"", 324},          {"", 350},
      {"", 160},           {"", -1},            {"", 32761},        {"", 32768},
  };
  for (const name_case &c : cases) EXPECT_STREQ(keycode_to_keysym(c.keycode), c.text) << c.keycode;
}
