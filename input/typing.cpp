/*
 * Turns a script of key names into chords and plays them back by frame number. typing_parse splits
 * the text into words and looks names up with typing_key; typing_per_frame works out the chord
 * from its frame counter alone, so changing start, hold or gap midway shifts which chord is due.
 */
#include "input/typing.h"
#include "ui/keys.h"

#include <cstring>

#include <strings.h>


namespace {

struct key_name_t {
  const char *name;
  int sdl_key;
};
constexpr key_name_t NAMED_KEYS[] = {
    {"SPACE", SDLK_SPACE}, {"NEWLINE", SDLK_RETURN}, {"SHIFT", SDLK_LSHIFT}, {"DOT", SDLK_PERIOD}};

constexpr const char *WAIT_NAME = "WAIT";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

int typing_key(const std::string &name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return SDLK_a + (c - 'A');
    if (c >= 'a' && c <= 'z') return SDLK_a + (c - 'a');
    if (c >= '0' && c <= '9') return SDLK_0 + (c - '0');
  }
  for (const key_name_t &key : NAMED_KEYS) {
    if (strcasecmp(name.c_str(), key.name) == 0) return key.sdl_key;
  }
  return -1;
}

int typing_parse(const std::string &text, typing_t *typing, std::string *bad_name) {
  std::size_t pos = 0;
  for (;;) {
    while (pos < text.size() && is_blank(text[pos])) pos++;
    if (pos >= text.size()) return 0;
    std::size_t end = pos;
    while (end < text.size() && !is_blank(text[end])) end++;
    std::vector<int> chord;
    if (strcasecmp(text.substr(pos, end - pos).c_str(), WAIT_NAME) == 0) {
      typing->chords.push_back(chord);  // one period with no key held
      pos = end;
      continue;
    }
    std::size_t start = pos;
    for (;;) {
      std::size_t plus = text.find('+', start);
      // The search covers the whole text, so a '+' in a later word is cut back to this word's end:
      // in "A SHIFT+K" the first chord ends at 1, not 7.
      if (plus == std::string::npos || plus > end) plus = end;
      const std::string name = text.substr(start, plus - start);
      const int key = typing_key(name);
      if (key < 0) {
        // Chords parsed before the bad name stay in typing. A trailing '+' also ends here, with an
        // empty name.
        if (bad_name) *bad_name = name;
        return 1;
      }
      chord.push_back(key);
      if (plus == end) break;
      start = plus + 1;
    }
    typing->chords.push_back(chord);
    pos = end;
  }
}

long typing_end_frame(const typing_t &typing) {
  return typing.start + static_cast<long>(typing.chords.size()) * (typing.hold + typing.gap);
}

void typing_per_frame(void *ctx) {
  typing_t *typing = static_cast<typing_t *>(ctx);
  const long since = static_cast<long>(typing->frame++) - typing->start;
  // Clearing everything first makes a release simply a frame that sets no key.
  std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
  const int period = typing->hold + typing->gap;
  if (since < 0 || period <= 0) return;
  // With start 0, hold 5 and gap 5, frame 12 gives index 1 and remainder 2, so the second chord is
  // down until frame 14.
  const std::size_t index = static_cast<std::size_t>(since / period);
  if (index >= typing->chords.size() || since % period >= typing->hold) return;
  for (int key : typing->chords[index]) keyboard_buffer[key] = 1;
}
