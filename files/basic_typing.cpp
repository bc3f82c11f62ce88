#include "files/basic_typing.h"

#include <cstring>

#include "files/basic_text.h"

namespace {

struct code_key_t {
  int code;
  char key;
  bool shift;
};

// What the keyboards type in L mode, read off the ROMs: a key alone or with
// SHIFT. Letters, digits, SPACE and "." are the keys themselves.
constexpr code_key_t ZX81_L_MODE[] = {
    {0x0B, 'P', true},  {0x0C, ' ', true},  {0x0D, 'U', true},  {0x0E, 'Z', true},  {0x0F, 'C', true},
    {0x10, 'I', true},  {0x11, 'O', true},  {0x12, 'M', true},  {0x13, 'N', true},  {0x14, 'L', true},
    {0x15, 'K', true},  {0x16, 'J', true},  {0x17, 'B', true},  {0x18, 'V', true},  {0x19, 'X', true},
    {0x1A, '.', true},  {0xC0, 'Q', true},  {0xD8, 'H', true},  {0xD9, 'W', true},  {0xDA, '2', true},
    {0xDB, 'R', true},  {0xDC, 'Y', true},  {0xDD, 'T', true},  {0xDE, '3', true},  {0xDF, '4', true},
    {0xE0, 'E', true},  {0xE1, 'S', true},  {0xE2, 'G', true},  {0xE3, 'A', true},  {0xE4, 'D', true},
    {0xE5, 'F', true},
};
// The ZX81's functions: FUNCTION (SHIFT NEWLINE), then the key.
constexpr code_key_t ZX81_FUNCTIONS[] = {
    {0xCA, 'A', false}, {0x41, 'B', false}, {0xC1, 'C', false}, {0xCC, 'D', false}, {0xC9, 'E', false},
    {0xD1, 'F', false}, {0xD2, 'G', false}, {0xD0, 'H', false}, {0xC4, 'I', false}, {0xC5, 'J', false},
    {0xC6, 'K', false}, {0xD4, 'L', false}, {0x42, 'M', false}, {0xD7, 'N', false}, {0xD3, 'O', false},
    {0xC2, 'P', false}, {0xC7, 'Q', false}, {0xCF, 'R', false}, {0xCB, 'S', false}, {0x40, 'T', false},
    {0xD6, 'U', false}, {0xC8, 'W', false}, {0xCE, 'X', false}, {0xD5, 'Y', false}, {0xCD, 'Z', false},
};
// The ZX81's GRAPHICS mode (SHIFT 9 in and out): SHIFT and a key give the
// key's graphic or inverse symbol; a key alone its inverse character.
constexpr code_key_t ZX81_GRAPHICS[] = {
    {0x01, '1', true}, {0x02, '2', true}, {0x03, '7', true}, {0x04, '4', true}, {0x05, '5', true},
    {0x06, 'T', true}, {0x07, 'E', true}, {0x08, 'A', true}, {0x09, 'D', true}, {0x0A, 'S', true},
    {0x81, 'Q', true}, {0x82, 'W', true}, {0x83, '6', true}, {0x84, 'R', true}, {0x85, '8', true},
    {0x86, 'Y', true}, {0x87, '3', true}, {0x88, 'H', true}, {0x89, 'G', true}, {0x8A, 'F', true},
    {0x8B, 'P', true}, {0x8C, ' ', true}, {0x8D, 'U', true}, {0x8E, 'Z', true}, {0x8F, 'C', true},
    {0x90, 'I', true}, {0x91, 'O', true}, {0x92, 'M', true}, {0x93, 'N', true}, {0x94, 'L', true},
    {0x95, 'K', true}, {0x96, 'J', true}, {0x97, 'B', true}, {0x98, 'V', true}, {0x99, 'X', true},
    {0x9A, '.', true},
};
// The ZX80 types its punctuation (but $ : ? £) as keywords of their own.
constexpr code_key_t ZX80_L_MODE[] = {
    {0x01, 'Y', true}, {0x02, 'Q', true}, {0x03, 'W', true}, {0x04, 'E', true}, {0x05, 'R', true},
    {0x06, 'D', true}, {0x07, 'F', true}, {0x08, 'S', true}, {0x09, 'A', true}, {0x0A, 'T', true},
    {0x0B, 'G', true}, {0x0C, ' ', true}, {0x0D, 'U', true}, {0x0E, 'Z', true}, {0x0F, 'C', true},
    {0xD4, 'Y', true}, {0xD5, '3', true}, {0xD6, '4', true}, {0xD7, 'X', true}, {0xD8, '.', true},
    {0xD9, 'O', true}, {0xDA, 'I', true}, {0xDB, '1', true}, {0xDC, 'J', true}, {0xDD, 'K', true},
    {0xDE, 'P', true}, {0xDF, 'V', true}, {0xE0, '2', true}, {0xE1, 'B', true}, {0xE2, 'H', true},
    {0xE3, 'L', true}, {0xE4, 'M', true}, {0xE5, 'N', true},
};

struct ascii_code_t {
  unsigned ch;
  int zx81, zx80;
};
// A host keyboard's characters as the models' codes. The apostrophe,
// which neither has, types the quote.
constexpr ascii_code_t ASCII_CODES[] = {
    {'"', 0x0B, 0xD4}, {'\'', 0x0B, 0xD4}, {'$', 0x0D, 0x0D}, {':', 0x0E, 0x0E}, {'?', 0x0F, 0x0F},
    {'(', 0x10, 0xDA}, {')', 0x11, 0xD9},  {'>', 0x12, 0xE4}, {'<', 0x13, 0xE5}, {'=', 0x14, 0xE3},
    {'+', 0x15, 0xDD}, {'-', 0x16, 0xDC},  {'*', 0x17, 0xDE}, {'/', 0x18, 0xDF}, {';', 0x19, 0xD7},
    {',', 0x1A, 0xD8}, {0xA3, 0x0C, 0x0C},  // the pound sign
};

constexpr int SPACE = 0x00, DOT = 0x1B, DIGITS = 0x1C, LETTERS = 0x26, LETTERS_END = 0x40;
constexpr int INVERSE = 0x80;
constexpr int NEWLINE = 0x76, NUMBER_MARK = 0x7E, NUMBER_FORM_BYTES = 5;
constexpr int K_MODE_FIRST = 0xE6;  // the statements, A to Z in code order on both models
constexpr int ZX81_THEN = 0xDE, ZX80_THEN = 0xD5;
constexpr int ZX81_REM = 0xEA, ZX80_REM = 0xFE;
constexpr int ZX81_QUOTE = 0x0B, ZX80_QUOTE = 0x01, ZX80_QUOTE_KEYWORD = 0xD4;
constexpr zx_keystroke_t FUNCTION_KEY = {'\n', true}, GRAPHICS_KEY = {'9', true}, NEWLINE_KEY = {'\n', false};

template <std::size_t N>
const code_key_t *find(const code_key_t (&table)[N], int code) {
  for (const code_key_t &entry : table)
    if (entry.code == code) return &entry;
  return nullptr;
}

// The key of a letter, digit, SPACE or "." code; 0 for any other.
char plain_key(int code) {
  if (code == SPACE) return ' ';
  if (code == DOT) return '.';
  if (code >= DIGITS && code < LETTERS) return static_cast<char>('0' + code - DIGITS);
  if (code >= LETTERS && code < LETTERS_END) return static_cast<char>('A' + code - LETTERS);
  return 0;
}

// The ZX81 ROM's syntax of a number, to find where one ends; the typed line
// gets its hidden form from the ROM itself.
int number_length(const std::vector<unsigned char> &codes, unsigned char form[5], std::string *reason) {
  std::memset(form, 0, 5);
  std::size_t n = 0;
  auto digits = [&] {
    while (n < codes.size() && codes[n] >= DIGITS && codes[n] < LETTERS) n++;
  };
  digits();
  if (n < codes.size() && codes[n] == DOT) {
    n++;
    digits();
  }
  const int exponent = 0x2A, plus = 0x15, minus = 0x16;
  if (n > 0 && n < codes.size() && codes[n] == exponent) {
    std::size_t e = n + 1;
    if (e < codes.size() && (codes[e] == plus || codes[e] == minus)) e++;
    if (e < codes.size() && codes[e] >= DIGITS && codes[e] < LETTERS) {
      n = e;
      digits();
    }
  }
  if (n == 0) *reason = "not a number";
  return static_cast<int>(n);
}

// Turns the codes of one line into keystrokes, keeping track of the
// keyboard's mode as the ROM does: K at the start and after THEN, L after
// anything else, FUNCTION for one key, GRAPHICS until left.
struct line_typist_t {
  int is_zx80;
  std::vector<zx_keystroke_t> *keys;
  std::string *reason;
  bool k_mode = true, graphics = false, in_rem = false, in_string = false;
  bool after_word = false;  // the last code was a keyword the ROM prints a space after

  void press(zx_keystroke_t key) { keys->push_back(key); }
  void press(char key, bool shift) { keys->push_back({key, shift}); }
  void leave_graphics() {
    if (graphics) press(GRAPHICS_KEY);
    graphics = false;
  }
  void spell(const char *text) {
    for (const char *c = text; *c; c++) {
      zx_keystroke_t key;
      if (basic_character_keystroke(static_cast<unsigned char>(*c), is_zx80, &key)) press(key);
    }
  }

  bool type_zx81(int code) {
    const code_key_t *entry = nullptr;
    if ((entry = find(ZX81_GRAPHICS, code)) != nullptr || ((code & INVERSE) && plain_key(code & ~INVERSE))) {
      if (!graphics) press(GRAPHICS_KEY);
      graphics = true;
      if (entry) press(entry->key, true);
      else press(plain_key(code & ~INVERSE), false);
      return true;
    }
    leave_graphics();
    if (const char key = plain_key(code)) {
      press(key, false);
    } else if ((entry = find(ZX81_L_MODE, code)) != nullptr) {
      press(entry->key, entry->shift);
    } else if ((entry = find(ZX81_FUNCTIONS, code)) != nullptr) {
      press(FUNCTION_KEY);
      press(entry->key, false);
    } else {
      return false;
    }
    return true;
  }

  bool type_zx80(int code) {
    if (const char key = plain_key(code)) {
      press(key, false);
      return true;
    }
    const code_key_t *entry = find(ZX80_L_MODE, code);
    if (entry) press(entry->key, entry->shift);
    return entry != nullptr;
  }

  bool type(int code) {
    const bool statement = code >= K_MODE_FIRST;
    if (statement && k_mode) {
      press(static_cast<char>('A' + code - K_MODE_FIRST), false);
    } else if (statement) {
      // Where the ROM is in L mode (a REM, a string) a statement's word is
      // its letters, with the spaces the ROM would have printed around it.
      leave_graphics();
      if (!after_word) press(' ', false);
      spell(basic_keyword_text(code, is_zx80));
      press(' ', false);
    } else if (!(is_zx80 ? type_zx80(code) : type_zx81(code))) {
      *reason = "code " + std::to_string(code) + " is on no key";
      return false;
    }
    // A space leaves the ROM in K mode, as THEN puts it there.
    k_mode = !in_rem && !in_string && (code == (is_zx80 ? ZX80_THEN : ZX81_THEN) || (k_mode && code == SPACE));
    const char *word = basic_keyword_text(code, is_zx80);
    after_word = word != nullptr && word[0] >= 'A' && word[0] <= 'Z' && word[std::strlen(word) - 1] != '$';
    if (code == (is_zx80 ? ZX80_REM : ZX81_REM)) in_rem = true;
    if (!in_rem && (code == (is_zx80 ? ZX80_QUOTE : ZX81_QUOTE) || (is_zx80 && code == ZX80_QUOTE_KEYWORD)))
      in_string = !in_string;
    return true;
  }
};

}  // namespace

bool basic_character_keystroke(unsigned ch, int is_zx80, zx_keystroke_t *key) {
  if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' || ch == '.') {
    *key = {static_cast<char>(ch), false};
    return true;
  }
  for (const ascii_code_t &entry : ASCII_CODES) {
    if (entry.ch != ch) continue;
    const code_key_t *found = is_zx80 ? find(ZX80_L_MODE, entry.zx80) : find(ZX81_L_MODE, entry.zx81);
    if (!found) return false;
    *key = {found->key, found->shift};
    return true;
  }
  return false;
}

int basic_line_keystrokes(const std::string &line, int is_zx80, std::vector<zx_keystroke_t> *keys,
                          std::string *reason) {
  // A line without a number is a command: it is tokenised as a line and
  // typed without the number.
  const std::size_t first = line.find_first_not_of(' ');
  const bool command = first == std::string::npos || line[first] < '0' || line[first] > '9';
  int number = 0;
  std::vector<unsigned char> body;
  if (basic_tokenise_line(command ? "0 " + line : line, is_zx80, number_length, &number, &body, reason)) return 1;
  keys->clear();
  if (!command)
    for (char digit : std::to_string(number)) keys->push_back({digit, false});
  line_typist_t typist{is_zx80, keys, reason};
  for (std::size_t at = 0; at < body.size(); at++) {
    const int code = body[at];
    if (code == NEWLINE) break;
    if (!is_zx80 && code == NUMBER_MARK && !typist.in_rem && !typist.in_string) {
      at += NUMBER_FORM_BYTES;
      continue;
    }
    if (!typist.type(code)) return 1;
  }
  typist.leave_graphics();
  keys->push_back(NEWLINE_KEY);
  return 0;
}

int basic_listing_keystrokes(const std::string &text, int is_zx80, std::vector<std::vector<zx_keystroke_t>> *lines,
                             std::string *reason) {
  lines->clear();
  return basic_text_lines(
      text,
      [&](const std::string &line) {
        std::vector<zx_keystroke_t> keys;
        std::string why;
        if (basic_line_keystrokes(line, is_zx80, &keys, &why) == 0) lines->push_back(keys);
        return why;
      },
      reason);
}
