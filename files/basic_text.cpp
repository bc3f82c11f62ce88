#include "files/basic_text.h"

#include <cstdio>
#include <cstring>

#include "machine/common.h"
#include "machine/screen.h"

namespace {

struct keyword_t {
  int code;
  const char *text;
};

// The keywords as the ROMs' own tables spell them (ZX81 at 0111, ZX80 at
// 00BB); codes the tables mark "?" are not keywords.
constexpr keyword_t ZX81_KEYWORDS[] = {
    {0x40, "RND"},    {0x41, "INKEY$"}, {0x42, "PI"},     {0xC0, "\"\""},   {0xC1, "AT"},     {0xC2, "TAB"},
    {0xC4, "CODE"},   {0xC5, "VAL"},    {0xC6, "LEN"},    {0xC7, "SIN"},    {0xC8, "COS"},    {0xC9, "TAN"},
    {0xCA, "ASN"},    {0xCB, "ACS"},    {0xCC, "ATN"},    {0xCD, "LN"},     {0xCE, "EXP"},    {0xCF, "INT"},
    {0xD0, "SQR"},    {0xD1, "SGN"},    {0xD2, "ABS"},    {0xD3, "PEEK"},   {0xD4, "USR"},    {0xD5, "STR$"},
    {0xD6, "CHR$"},   {0xD7, "NOT"},    {0xD8, "**"},     {0xD9, "OR"},     {0xDA, "AND"},    {0xDB, "<="},
    {0xDC, ">="},     {0xDD, "<>"},     {0xDE, "THEN"},   {0xDF, "TO"},     {0xE0, "STEP"},   {0xE1, "LPRINT"},
    {0xE2, "LLIST"},  {0xE3, "STOP"},   {0xE4, "SLOW"},   {0xE5, "FAST"},   {0xE6, "NEW"},    {0xE7, "SCROLL"},
    {0xE8, "CONT"},   {0xE9, "DIM"},    {0xEA, "REM"},    {0xEB, "FOR"},    {0xEC, "GOTO"},   {0xED, "GOSUB"},
    {0xEE, "INPUT"},  {0xEF, "LOAD"},   {0xF0, "LIST"},   {0xF1, "LET"},    {0xF2, "PAUSE"},  {0xF3, "NEXT"},
    {0xF4, "POKE"},   {0xF5, "PRINT"},  {0xF6, "PLOT"},   {0xF7, "RUN"},    {0xF8, "SAVE"},   {0xF9, "RAND"},
    {0xFA, "IF"},     {0xFB, "CLS"},    {0xFC, "UNPLOT"}, {0xFD, "CLEAR"},  {0xFE, "RETURN"}, {0xFF, "COPY"},
};
constexpr keyword_t ZX80_KEYWORDS[] = {
    {0xD4, "\""},     {0xD5, "THEN"},   {0xD6, "TO"},     {0xD7, ";"},      {0xD8, ","},      {0xD9, ")"},
    {0xDA, "("},      {0xDB, "NOT"},    {0xDC, "-"},      {0xDD, "+"},      {0xDE, "*"},      {0xDF, "/"},
    {0xE0, "AND"},    {0xE1, "OR"},     {0xE2, "**"},     {0xE3, "="},      {0xE4, ">"},      {0xE5, "<"},
    {0xE6, "LIST"},   {0xE7, "RETURN"}, {0xE8, "CLS"},    {0xE9, "DIM"},    {0xEA, "SAVE"},   {0xEB, "FOR"},
    {0xEC, "GO TO"},  {0xED, "POKE"},   {0xEE, "INPUT"},  {0xEF, "RANDOMISE"}, {0xF0, "LET"},  {0xF3, "NEXT"},
    {0xF4, "PRINT"},  {0xF6, "NEW"},    {0xF7, "RUN"},    {0xF8, "STOP"},   {0xF9, "CONTINUE"}, {0xFA, "IF"},
    {0xFB, "GO SUB"}, {0xFC, "LOAD"},   {0xFD, "CLEAR"},  {0xFE, "REM"},
};

constexpr int NEWLINE = 0x76;
constexpr int DIGITS_FIRST = 0x1C, LETTERS_END = 0x40;  // 0-9 then A-Z, the same codes on both models
constexpr int NUMBER_MARK = 0x7E;  // ZX81: five bytes of a number's form follow
constexpr int NUMBER_FORM_BYTES = 5;
constexpr int ZX81_QUOTE_IMAGE = 0xC0;
constexpr int ZX81_QUOTE = 11, ZX80_QUOTE = 1;
constexpr int ZX81_REM = 0xEA, ZX80_REM = 0xFE;
constexpr int ZX80_QUOTE_KEYWORD = 0xD4;  // looks like the quote character, which strings use
constexpr int ZX80_TWIN_FIRST = 16, ZX80_TWIN_LAST = 26;
constexpr int ZX81_PROGRAM = 0x407D, ZX80_PROGRAM = 0x4028;
constexpr int ZX81_D_FILE = 0x400C, ZX80_VARS = 0x4008;
constexpr int LAST_LINE_NUMBER = 9999;
constexpr long ZX80_LARGEST_NUMBER = 32767;
constexpr const char POUND[] = "£";
constexpr const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

struct model_t {
  const keyword_t *keywords;
  int keyword_count;
  int quote, rem;
  bool hidden_numbers;
};
const model_t ZX81_MODEL = {ZX81_KEYWORDS, sizeof ZX81_KEYWORDS / sizeof ZX81_KEYWORDS[0], ZX81_QUOTE, ZX81_REM, true};
const model_t ZX80_MODEL = {ZX80_KEYWORDS, sizeof ZX80_KEYWORDS / sizeof ZX80_KEYWORDS[0], ZX80_QUOTE, ZX80_REM, false};

const model_t &model_of(int is_zx80) { return is_zx80 ? ZX80_MODEL : ZX81_MODEL; }

bool is_letter(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

const keyword_t *keyword_of(const model_t &model, int code) {
  for (int n = 0; n < model.keyword_count; n++)
    if (model.keywords[n].code == code) return &model.keywords[n];
  return nullptr;
}

// The ROMs' spacing: a keyword that begins with a letter or digit (on the
// ZX81 only from ** on, the statements and operators; its functions never)
// gets a space before it unless the last thing printed was a keyword's
// space after; one that ends in a letter, digit or $ (on the ZX81 not RND,
// INKEY$ and PI) gets a space after it.
bool space_before(const model_t &model, const keyword_t &k) {
  const char first = k.text[0];
  if (!is_letter(first) && !is_digit(first)) return false;
  return !model.hidden_numbers || k.code >= 0xD8;
}
bool space_after(const model_t &model, const keyword_t &k) {
  const char last = k.text[std::strlen(k.text) - 1];
  if (!is_letter(last) && !is_digit(last) && last != '$') return false;
  return !model.hidden_numbers || k.code >= 0xC0;
}

std::string code_escape(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "\\{%d}", code);
  return text;
}

// A character code (not a keyword) as listed.
std::string character_text(int code, int is_zx80) {
  // The ZX80's keyboard types ( ) - + * / = > < ; , as keywords; the
  // characters of the same look (16-26) come only from machine code or
  // data, and keep their own codes in the listing.
  if ((code & 0x40) || (is_zx80 && code >= ZX80_TWIN_FIRST && code <= ZX80_TWIN_LAST)) return code_escape(code);
  const bool inverse = (code & 0x80) != 0;
  const screen_form_t &form = screen_character_form(code, is_zx80);
  if (form.quadrants >= 0 && form.quadrants < SCREEN_FORM_CHEQUER)
    return screen_quadrant_glyph(inverse ? form.quadrants ^ 15 : form.quadrants);
  std::string text = form.quadrants == SCREEN_FORM_CHEQUER       ? "▒"
                     : form.quadrants == SCREEN_FORM_CHEQUER_TOP ? (inverse ? "~~" : "\\~~")
                     : form.quadrants == SCREEN_FORM_CHEQUER_BOTTOM ? (inverse ? ",," : "\\,,")
                                                                    : form.glyph;
  return inverse ? "[" + text + "]" : text;
}

int peek16(int address) { return mem_peek(address) | mem_peek(address + 1) << 8; }

// One line's body as listed, bytes [at, end) without the closing NEWLINE.
std::string list_body(int at, int end, int is_zx80) {
  const model_t &model = model_of(is_zx80);
  std::string text;
  bool suppress = false, in_rem = false, in_string = false;
  while (at < end) {
    const int code = mem_peek(at++);
    if (model.hidden_numbers && !in_rem && code == NUMBER_MARK && end - at >= NUMBER_FORM_BYTES) {
      at += NUMBER_FORM_BYTES;
      continue;
    }
    if (code == model.quote && !in_rem) in_string = !in_string;
    const keyword_t *k = keyword_of(model, code);
    // The tokeniser reads ** <= >= <> in the ZX81's REMs as the characters
    // they are made of, and in strings a word that runs into letters or
    // digits (PIANO, CAT) as letters; these keywords there (bytes of
    // machine code, most often) keep their codes.
    bool as_code = k && model.hidden_numbers && in_rem && !is_letter(k->text[0]) && code != ZX81_QUOTE_IMAGE;
    if (k && in_string && is_letter(k->text[0])) {
      const char before = space_before(model, *k) && !suppress ? ' ' : text.empty() ? ' ' : text.back();
      const char last = k->text[std::strlen(k->text) - 1];
      const int next = at < end ? mem_peek(at) : NEWLINE;
      as_code = is_letter(before) || is_digit(before) ||
                (is_letter(last) && !space_after(model, *k) && next >= DIGITS_FIRST && next < LETTERS_END);
    }
    if (as_code) {
      text += code_escape(code);
      suppress = false;
    } else if (k && !(is_zx80 && code == ZX80_QUOTE_KEYWORD)) {
      if (space_before(model, *k) && !suppress) text += ' ';
      text += k->text;
      suppress = space_after(model, *k);
      if (suppress) text += ' ';
      if (code == model.rem) in_rem = true;
    } else {
      text += character_text(code, is_zx80);
      suppress = false;
    }
  }
  return text;
}

}  // namespace

std::vector<std::string> basic_list(int is_zx80) {
  std::vector<std::string> lines;
  const int start = is_zx80 ? ZX80_PROGRAM : ZX81_PROGRAM;
  const int end = peek16(is_zx80 ? ZX80_VARS : ZX81_D_FILE);
  int at = start;
  while (at + 2 < end && at + 2 < MEM_SIZE) {
    const int number = mem_peek(at) << 8 | mem_peek(at + 1);
    if (number > 0x3FFF) break;  // the ROM's own end mark of a program
    int body = at + 2, next;
    if (is_zx80) {
      next = body;
      while (next < end && mem_peek(next) != NEWLINE) next++;
      if (next >= end) break;
      next++;
    } else {
      body += 2;
      next = body + (mem_peek(at + 2) | mem_peek(at + 3) << 8);
      if (next > end || next <= body) break;
    }
    char head[8];
    std::snprintf(head, sizeof head, "%4d", number);
    // The closing NEWLINE is not listed.
    lines.push_back(head + list_body(body, next - 1, is_zx80));
    at = next;
  }
  return lines;
}

namespace {

// The tokeniser's view of the text after the line number.
struct tokeniser_t {
  const std::string &text;
  int is_zx80;
  const model_t &model;
  basic_number_reader number_reader;
  std::vector<unsigned char> *out;
  std::string *reason;
  std::size_t at = 0;
  bool suppress = false, in_rem = false, in_string = false, in_identifier = false, inverse = false;

  bool code_context() const { return !in_rem && !in_string; }
  bool starts(const std::string &s, std::size_t pos) const { return text.compare(pos, s.size(), s) == 0; }

  // The longest keyword whose listed form (with its spaces) is at pos; the
  // quotes are left to the string rules. When bare, only the keyword's own
  // text counts, as typed by hand (below).
  const keyword_t *match_keyword(std::size_t pos, bool bare, std::size_t *length) const {
    const keyword_t *best = nullptr;
    for (int n = 0; n < model.keyword_count; n++) {
      const keyword_t &k = model.keywords[n];
      if (k.code == (model.hidden_numbers ? ZX81_QUOTE_IMAGE : ZX80_QUOTE_KEYWORD)) continue;
      // In the ZX81's strings and REMs ** <= >= <> are the characters they
      // are made of, as typed there.
      if (model.hidden_numbers && !code_context() && !is_letter(k.text[0])) continue;
      // Bare forms: the words that a listing spaces, where that space is missing.
      if (bare && (!is_letter(k.text[0]) || !space_after(model, k))) continue;
      std::string form = (!bare && space_before(model, k) && !suppress ? " " : "") + std::string(k.text);
      if (!bare && space_after(model, k)) form += ' ';
      // A listing may drop the space after a keyword at the line's end.
      if (!starts(form, pos) && form.back() == ' ' && pos + form.size() - 1 == text.size()) form.pop_back();
      if (!starts(form, pos) || (best && form.size() <= *length)) continue;
      // In the program's own code a keyword is no part of a name: PIE is a
      // variable, not PI and E. A bare statement or operator may be followed
      // by its number (GOTO10, 1TO10); a function may not, LN1 is a name.
      // In a string a word is no part of a longer one: PIANO, CAT.
      if (code_context() || in_string) {
        const char first = form[0], last = form[form.size() - 1];
        const char before = pos > 0 ? text[pos - 1] : ' ';
        const bool after_name = code_context() ? in_identifier && pos == at : is_letter(before) || is_digit(before);
        if (is_letter(first) && after_name) continue;
        const char after = pos + form.size() < text.size() ? text[pos + form.size()] : ' ';
        const bool number_may_follow = bare && space_before(model, k);
        if (is_letter(last) && (is_letter(after) || (!number_may_follow && is_digit(after)))) continue;
      }
      best = &k;
      *length = form.size();
    }
    return best;
  }

  // A listing typed by hand may give a keyword in code without the spaces
  // a listing has ("GOTO10", "SIN(1)", "1TO 10", PRINT"A"): it is still the
  // keyword where no name runs into it, and one space before and one after
  // it are its own. A space before a keyword in its listed form stays a
  // character, as the ROM lists it.
  const keyword_t *match_typed_keyword(std::size_t *length) const {
    std::size_t start = at, listed = 0, bare = 0;
    if (text[at] == ' ') {
      if (match_keyword(at + 1, false, &listed)) return nullptr;
      start++;
    }
    const keyword_t *k = match_keyword(start, true, &bare);
    if (!k) return nullptr;
    std::size_t end = start + bare;
    if (end < text.size() && text[end] == ' ') end++;
    *length = end - at;
    return k;
  }

  // The plain code (0-63) of a printable character, or -1.
  int glyph_code(const std::string &glyph) const {
    for (int code = 0; code < 64; code++) {
      const screen_form_t &form = screen_character_form(code, is_zx80);
      if (form.quadrants == SCREEN_FORM_GLYPH && glyph == form.glyph) return code;
    }
    return -1;
  }

  // A code of the given form (quadrants or a chequer); inverse codes stand
  // for the complements of the quadrant graphics.
  int form_code(int quadrants) const {
    for (int code = 0; code < 64; code++) {
      const int q = screen_character_form(code, is_zx80).quadrants;
      if (q == quadrants) return code;
      if (quadrants < SCREEN_FORM_CHEQUER && q >= 0 && q < SCREEN_FORM_CHEQUER && (q ^ 15) == quadrants) return code | 0x80;
    }
    return -1;
  }

  bool fail(const std::string &why) {
    *reason = why;
    return false;
  }

  // One character or escape at the cursor into *code; false on text that
  // is none.
  bool read_character(int *code) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    if (ch == '\\') {
      if (starts("\\{", at)) {
        const std::size_t close = text.find('}', at);
        int n = -1;
        if (close != std::string::npos && close > at + 2 && close - at <= 5) {
          n = 0;
          for (std::size_t p = at + 2; p < close; p++) n = is_digit(text[p]) ? n * 10 + (text[p] - '0') : 256;
        }
        if (n < 0 || n > 255) return fail("bad code escape " + text.substr(at, 6));
        *code = n;
        at = close + 1;
        return true;
      }
      const std::string pair = text.substr(at + 1, 2);
      if (pair == "~~" || pair == ",,") {
        *code = form_code(pair == "~~" ? SCREEN_FORM_CHEQUER_TOP : SCREEN_FORM_CHEQUER_BOTTOM);
        at += 3;
        return true;
      }
      // Two halves, left and right, each ' ' (empty), '\'' (top), '.'
      // (bottom) or ':' (both).
      static const char HALVES[] = " '.:";
      if (pair.size() == 2 && std::strchr(HALVES, pair[0]) && std::strchr(HALVES, pair[1]) && pair[0] && pair[1]) {
        const int left = static_cast<int>(std::strchr(HALVES, pair[0]) - HALVES);
        const int right = static_cast<int>(std::strchr(HALVES, pair[1]) - HALVES);
        const int quadrants = (left & 1) | (right & 1) << 1 | (left & 2) << 1 | (right & 2) << 2;
        *code = form_code(quadrants);
        at += 3;
        return *code >= 0 || fail("no such block graphic " + text.substr(at - 3, 3));
      }
      return fail("unknown escape " + text.substr(at, 3));
    }
    if (inverse && (starts("~~", at) || starts(",,", at))) {
      *code = form_code(text[at] == '~' ? SCREEN_FORM_CHEQUER_TOP : SCREEN_FORM_CHEQUER_BOTTOM) | 0x80;
      at += 2;
      return true;
    }
    // A UTF-8 sequence: the pound sign, the chequer or a block element.
    std::size_t length = 1;
    if (ch >= 0xC0) length = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
    const std::string glyph = text.substr(at, length);
    at += length;
    if (glyph == "▒") {
      *code = form_code(SCREEN_FORM_CHEQUER);
      return true;
    }
    for (int q = 0; q < 16; q++) {
      if (glyph == screen_quadrant_glyph(q)) {
        *code = form_code(q);
        return *code >= 0 || fail("no such block graphic " + glyph);
      }
    }
    if (glyph == POUND || glyph == "\"") {
      *code = glyph == POUND ? glyph_code(POUND) : model.quote;
      return true;
    }
    // Lower-case letters are inverse capitals, as some listings write them.
    if (ch >= 'a' && ch <= 'z') {
      *code = glyph_code(std::string(1, static_cast<char>(ch - 'a' + 'A'))) | 0x80;
      return true;
    }
    *code = glyph_code(glyph);
    return *code >= 0 || fail("no such character '" + glyph + "'");
  }

  // The ZX81's number at the cursor: its characters, then its hidden form.
  bool read_number() {
    std::vector<unsigned char> codes;
    for (std::size_t p = at; p < text.size(); p++) {
      const int code = glyph_code(std::string(1, text[p]));
      if (code < 0) break;
      codes.push_back(static_cast<unsigned char>(code));
    }
    codes.push_back(NEWLINE);
    unsigned char form[NUMBER_FORM_BYTES];
    std::string why;
    const int count = number_reader ? number_reader(codes, form, &why) : 0;
    if (count <= 0) return fail("number " + text.substr(at, 12) + ": " + (number_reader ? why : "no reader"));
    out->insert(out->end(), codes.begin(), codes.begin() + count);
    out->push_back(NUMBER_MARK);
    out->insert(out->end(), form, form + NUMBER_FORM_BYTES);
    at += static_cast<std::size_t>(count);
    return true;
  }

  // The ZX80's numbers are whole, up to 32767: its ROM refuses a typed line
  // with a decimal point or a bigger number, and would run one it never
  // checked with a wrong value.
  bool check_zx80_number() {
    std::size_t end = at;
    long value = 0;
    while (end < text.size() && is_digit(text[end]) && value <= ZX80_LARGEST_NUMBER)
      value = value * 10 + (text[end++] - '0');
    while (end < text.size() && is_digit(text[end])) end++;
    const bool point = end < text.size() && text[end] == '.';
    if (point) while (++end < text.size() && is_digit(text[end])) {}
    const std::string number = text.substr(at, end - at);
    if (point) return fail("number " + number + ": the ZX80 has whole numbers only");
    if (value > ZX80_LARGEST_NUMBER) return fail("number " + number + ": above 32767, the ZX80's largest");
    return true;
  }

  bool run() {
    while (at < text.size()) {
      const char ch = text[at];
      if (ch == '[' && !inverse) {
        inverse = true;
        at++;
        continue;
      }
      if (ch == ']' && inverse) {
        inverse = false;
        at++;
        continue;
      }
      std::size_t length = 0;
      const keyword_t *k = inverse ? nullptr : match_keyword(at, false, &length);
      if (!k && !inverse && code_context()) k = match_typed_keyword(&length);
      if (k) {
        out->push_back(static_cast<unsigned char>(k->code));
        suppress = space_after(model, *k);
        in_identifier = false;
        if (k->code == model.rem && code_context()) in_rem = true;
        at += length;
        continue;
      }
      suppress = false;
      if (model.hidden_numbers && !inverse && starts("\"\"", at) && !code_context()) {
        out->push_back(ZX81_QUOTE_IMAGE);  // a quote inside a string or a REM
        at += 2;
        continue;
      }
      const bool number_start = is_digit(ch) || (ch == '.' && at + 1 < text.size() && is_digit(text[at + 1]));
      if (model.hidden_numbers && !inverse && code_context() && !in_identifier && number_start) {
        if (!read_number()) return false;
        continue;
      }
      const bool zx80_number_start = number_start && (at == 0 || !is_digit(text[at - 1]));
      if (!model.hidden_numbers && !inverse && code_context() && !in_identifier && zx80_number_start &&
          !check_zx80_number())
        return false;
      int code = 0;
      if (!read_character(&code)) return false;
      if (inverse && !(code & 0x40)) code |= 0x80;
      if (code == model.quote && !in_rem) in_string = !in_string;
      in_identifier = code_context() && (is_letter(ch) || (in_identifier && is_digit(ch)));
      out->push_back(static_cast<unsigned char>(code));
    }
    if (inverse) return fail("no ']' closes the inverse characters");
    if (in_string) return fail("a string is not closed");
    return true;
  }
};

}  // namespace

int basic_tokenise_line(const std::string &text, int is_zx80, basic_number_reader number_reader, int *number,
                        std::vector<unsigned char> *body, std::string *reason) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') at++;
  int value = 0;
  const std::size_t digits = at;
  while (at < text.size() && is_digit(text[at]) && value <= LAST_LINE_NUMBER) value = value * 10 + (text[at++] - '0');
  if (at == digits) {
    *reason = "no line number";
    return 1;
  }
  if (value > LAST_LINE_NUMBER) {
    *reason = "line number above 9999";
    return 1;
  }
  std::string rest = text.substr(at);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
  body->clear();
  tokeniser_t t{rest, is_zx80, model_of(is_zx80), number_reader, body, reason};
  if (!t.run()) return 1;
  body->push_back(NEWLINE);
  *number = value;
  return 0;
}

int basic_tokenise(const std::string &text, int is_zx80, basic_number_reader number_reader,
                   std::vector<unsigned char> *program, std::string *reason) {
  program->clear();
  int previous = -1, line_index = 0;
  // Some editors begin a text file with the byte order mark.
  std::size_t at = text.compare(0, std::strlen(BYTE_ORDER_MARK), BYTE_ORDER_MARK) == 0 ? std::strlen(BYTE_ORDER_MARK) : 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    line_index++;
    if (line.find_first_not_of(" \r") == std::string::npos) continue;
    int number = 0;
    std::vector<unsigned char> body;
    std::string why;
    if (basic_tokenise_line(line, is_zx80, number_reader, &number, &body, &why) == 0 && number <= previous)
      why = "line number " + std::to_string(number) + " is not above the line before";
    else if (why.empty() && !is_zx80 && body.size() > 0xFFFF)
      why = "line too long";
    if (!why.empty()) {
      *reason = "line " + std::to_string(line_index) + ": " + why;
      return 1;
    }
    previous = number;
    program->push_back(static_cast<unsigned char>(number >> 8));
    program->push_back(static_cast<unsigned char>(number & 0xFF));
    if (!is_zx80) {
      program->push_back(static_cast<unsigned char>(body.size() & 0xFF));
      program->push_back(static_cast<unsigned char>(body.size() >> 8));
    }
    program->insert(program->end(), body.begin(), body.end());
  }
  return 0;
}
