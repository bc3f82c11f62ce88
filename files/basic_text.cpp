#include "files/basic_text.h"

#include <algorithm>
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

// What the lister knows at a code of a line's body: where it is, and how
// the codes before it leave the listing.
struct lister_state_t {
  std::size_t at = 0;  // index of the code in the body
  bool suppress = false, in_rem = false, in_string = false;
};

// Appends the text of the code at st.at (a keyword, a character, an escape,
// or nothing for a ZX81 number's hidden form, which the tokeniser makes
// again) and moves st past it. A code marked in forced is written as its
// escape: the code as it stands, which changes nothing of how the codes
// after it are read.
void list_code(const std::vector<unsigned char> &body, int is_zx80, const std::vector<bool> &forced,
               lister_state_t *st, std::string *text) {
  const model_t &model = model_of(is_zx80);
  const std::size_t end = body.size();
  const int code = body[st->at];
  if (forced[st->at++]) {
    *text += code_escape(code);
    st->suppress = false;
    return;
  }
  if (model.hidden_numbers && !st->in_rem && code == NUMBER_MARK && end - st->at >= NUMBER_FORM_BYTES) {
    st->at += NUMBER_FORM_BYTES;
    return;
  }
  if (code == model.quote && !st->in_rem) st->in_string = !st->in_string;
  const keyword_t *k = keyword_of(model, code);
  // The tokeniser reads ** <= >= <> in the ZX81's REMs as the characters
  // they are made of, and in strings a word that runs into letters or
  // digits (PIANO, CAT) as letters; these keywords there (bytes of
  // machine code, most often) keep their codes.
  bool as_code = k && model.hidden_numbers && st->in_rem && !is_letter(k->text[0]) && code != ZX81_QUOTE_IMAGE;
  if (k && st->in_string && is_letter(k->text[0])) {
    const char before = space_before(model, *k) && !st->suppress ? ' ' : text->empty() ? ' ' : text->back();
    const char last = k->text[std::strlen(k->text) - 1];
    const int next = st->at < end ? body[st->at] : NEWLINE;
    as_code = is_letter(before) || is_digit(before) ||
              (is_letter(last) && !space_after(model, *k) && next >= DIGITS_FIRST && next < LETTERS_END);
  }
  if (as_code) {
    *text += code_escape(code);
    st->suppress = false;
  } else if (k && !(is_zx80 && code == ZX80_QUOTE_KEYWORD)) {
    if (space_before(model, *k) && !st->suppress) *text += ' ';
    *text += k->text;
    st->suppress = space_after(model, *k);
    if (st->suppress) *text += ' ';
    if (code == model.rem) st->in_rem = true;
  } else {
    *text += character_text(code, is_zx80);
    st->suppress = false;
  }
}

// Where more of a text comes from while the tokeniser reads it: the
// lister, one code at a time.
class text_source {
 public:
  std::string text;
  // Appends more text; false once the whole text is there.
  virtual bool extend() = 0;

 protected:
  ~text_source() = default;
};

}  // namespace

const char *basic_keyword_text(int code, int is_zx80) {
  const keyword_t *k = keyword_of(model_of(is_zx80), code);
  return k ? k->text : nullptr;
}

namespace {

// Every token the tokeniser reads (a keyword, a character, an escape, the
// start of a number) lies within this many characters of its start.
constexpr std::size_t TOKEN_REACH = 24;

// The tokeniser's view of the text after the line number. It may read a
// text that a source lengthens as it goes, and may be stopped at the first
// byte that differs from the bytes expected and taken back to a token of
// its run.
struct tokeniser_t {
  tokeniser_t(const std::string &text_, int is_zx80_, basic_number_reader reader, std::vector<unsigned char> *out_,
              std::string *reason_)
      : text(text_), is_zx80(is_zx80_), model(model_of(is_zx80_)), number_reader(reader), out(out_), reason(reason_) {}

  const std::string &text;
  int is_zx80;
  const model_t &model;
  basic_number_reader number_reader;
  std::vector<unsigned char> *out;
  std::string *reason;
  // Lengthens text when more of it is needed; null for a whole text.
  text_source *source = nullptr;
  // When given, reading stops at the first byte that differs from these.
  const std::vector<unsigned char> *expected = nullptr;
  bool differs = false;
  // Where in the text each byte of out was read from (the start of its
  // keyword, character, escape or number), and where the text is wrong
  // when it cannot be tokenised: kept when not null.
  std::vector<std::size_t> *origins = nullptr;
  std::size_t failed_at = 0;

  // Everything a run depends on at the start of a token.
  struct state_t {
    std::size_t at = 0;
    std::size_t string_opened_at = 0;
    std::size_t out_size = 0;
    bool suppress = false, in_rem = false, in_string = false, in_identifier = false, inverse = false;
  } st;
  // The state at each token's start, and the furthest any token up to it
  // read: when the text from some place on changes, the run is taken back
  // to the first token that read that far.
  struct token_t {
    state_t start;
    std::size_t reach;
  };
  std::vector<token_t> tokens;
  std::size_t reach = 0;

  std::size_t &at = st.at;

  bool code_context() const { return !st.in_rem && !st.in_string; }

  // Makes sure text holds what lies at p (when anything does).
  void ensure(std::size_t p) {
    if (p > reach) reach = p;
    while (source && p >= text.size() && source->extend()) {
    }
  }
  bool has(std::size_t p) {
    ensure(p);
    return p < text.size();
  }
  bool starts(const char *s, std::size_t pos) const { return text.compare(pos, std::strlen(s), s) == 0; }

  void emit(int code, std::size_t origin) {
    out->push_back(static_cast<unsigned char>(code));
    if (origins) origins->push_back(origin);
    if (expected && (out->size() > expected->size() || (*expected)[out->size() - 1] != out->back())) differs = true;
  }

  // The length of a keyword's word with a space before (lead) and after
  // (trail) it at pos, 0 when the text does not hold it there. A listing
  // may drop the space after a keyword at the line's end.
  std::size_t form_at(std::size_t pos, bool lead, const char *word, bool trail) const {
    std::size_t p = pos;
    if (lead && (p >= text.size() || text[p++] != ' ')) return 0;
    const std::size_t length = std::strlen(word);
    if (text.compare(p, length, word) != 0) return 0;
    p += length;
    if (trail && p < text.size()) {
      if (text[p] != ' ') return 0;
      p++;
    }
    return p - pos;
  }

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
      const bool lead = !bare && space_before(model, k) && !st.suppress;
      const std::size_t form = form_at(pos, lead, k.text, !bare && space_after(model, k));
      if (!form || (best && form <= *length)) continue;
      // In the program's own code a keyword is no part of a name: PIE is a
      // variable, not PI and E. A bare statement or operator may be followed
      // by its number (GOTO10, 1TO10); a function may not, LN1 is a name.
      // In a string a word is no part of a longer one: PIANO, CAT.
      if (code_context() || st.in_string) {
        const char first = text[pos], last = text[pos + form - 1];
        const char before = pos > 0 ? text[pos - 1] : ' ';
        const bool after_name = code_context() ? st.in_identifier && pos == at : is_letter(before) || is_digit(before);
        if (is_letter(first) && after_name) continue;
        const char after = pos + form < text.size() ? text[pos + form] : ' ';
        const bool number_may_follow = bare && space_before(model, k);
        if (is_letter(last) && (is_letter(after) || (!number_may_follow && is_digit(after)))) continue;
      }
      best = &k;
      *length = form;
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

  bool fail(const std::string &why, std::size_t where) {
    *reason = why;
    failed_at = where;
    return false;
  }
  bool fail(const std::string &why) { return fail(why, at); }

  // One character or escape at the cursor into *code; false on text that
  // is none.
  bool read_character(int *code) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    if (ch == '\\') {
      if (starts("\\{", at)) {
        // \{N} with one to three digits: the closing brace is looked for
        // no further than that.
        std::size_t close = std::string::npos;
        for (std::size_t p = at + 3; p < text.size() && p <= at + 5 && close == std::string::npos; p++)
          if (text[p] == '}') close = p;
        int n = -1;
        if (close != std::string::npos) {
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
    if (st.inverse && (starts("~~", at) || starts(",,", at))) {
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

  // The digits from p on; p after them.
  void skip_digits(std::size_t *p) {
    while (has(*p) && is_digit(text[*p])) ++*p;
  }

  // The longest text at pos that the ROM's number reader (DEC-TO-FP) could
  // take as one number: digits, a decimal point and digits, then E, a sign
  // and digits. Only this much is handed to it, so that reading every
  // number of a line takes time in proportion to the line.
  std::size_t number_extent(std::size_t pos) {
    std::size_t p = pos;
    skip_digits(&p);
    if (has(p) && text[p] == '.') p++, skip_digits(&p);
    if (has(p) && text[p] == 'E') {
      p++;
      if (has(p) && (text[p] == '+' || text[p] == '-')) p++;
      skip_digits(&p);
    }
    ensure(p + TOKEN_REACH);
    return p - pos;
  }

  // The ZX81's number at the cursor: its characters, then its hidden form.
  bool read_number() {
    std::vector<unsigned char> codes;
    const std::size_t extent = number_extent(at);
    for (std::size_t p = at; p < at + extent; p++) codes.push_back(static_cast<unsigned char>(glyph_code(text.substr(p, 1))));
    codes.push_back(NEWLINE);
    unsigned char form[NUMBER_FORM_BYTES];
    std::string why;
    const int count = number_reader ? number_reader(codes, form, &why) : 0;
    if (count <= 0) return fail("number " + text.substr(at, 12) + ": " + (number_reader ? why : "no reader"));
    for (int n = 0; n < count; n++) emit(codes[static_cast<std::size_t>(n)], at);
    emit(NUMBER_MARK, at);
    for (unsigned char byte : form) emit(byte, at);
    at += static_cast<std::size_t>(count);
    return true;
  }

  // The ZX80's numbers are whole, up to 32767: its ROM refuses a typed line
  // with a decimal point or a bigger number, and would run one it never
  // checked with a wrong value.
  bool check_zx80_number() {
    std::size_t end = at;
    skip_digits(&end);
    long value = 0;
    for (std::size_t p = at; p < end && value <= ZX80_LARGEST_NUMBER; p++) value = value * 10 + (text[p] - '0');
    const bool point = has(end) && text[end] == '.';
    if (point) skip_digits(&++end);
    ensure(end + TOKEN_REACH);
    const std::string number = text.substr(at, end - at);
    if (point) return fail("number " + number + ": the ZX80 has whole numbers only");
    if (value > ZX80_LARGEST_NUMBER) return fail("number " + number + ": above 32767, the ZX80's largest");
    return true;
  }

  // Reads one token at the cursor (a bracket of inverse characters too).
  // false when the text is wrong there.
  bool read_token() {
    const char ch = text[at];
    const std::size_t start = at;
    if (ch == '[' && !st.inverse) {
      st.inverse = true;
      at++;
      return true;
    }
    if (ch == ']' && st.inverse) {
      st.inverse = false;
      at++;
      return true;
    }
    std::size_t length = 0;
    const keyword_t *k = st.inverse ? nullptr : match_keyword(at, false, &length);
    if (!k && !st.inverse && code_context()) k = match_typed_keyword(&length);
    if (k) {
      emit(k->code, start);
      st.suppress = space_after(model, *k);
      st.in_identifier = false;
      if (k->code == model.rem && code_context()) st.in_rem = true;
      at += length;
      return true;
    }
    st.suppress = false;
    if (model.hidden_numbers && !st.inverse && starts("\"\"", at) && !code_context()) {
      emit(ZX81_QUOTE_IMAGE, start);  // a quote inside a string or a REM
      at += 2;
      return true;
    }
    const bool number_start = is_digit(ch) || (ch == '.' && at + 1 < text.size() && is_digit(text[at + 1]));
    if (model.hidden_numbers && !st.inverse && code_context() && !st.in_identifier && number_start) return read_number();
    const bool zx80_number_start = number_start && (at == 0 || !is_digit(text[at - 1]));
    if (!model.hidden_numbers && !st.inverse && code_context() && !st.in_identifier && zx80_number_start &&
        !check_zx80_number())
      return false;
    int code = 0;
    if (!read_character(&code)) return false;
    if (st.inverse && !(code & 0x40)) code |= 0x80;
    // A quote opens or closes a string; its code escape is the byte alone.
    if (code == model.quote && !st.in_rem && ch != '\\') {
      st.in_string = !st.in_string;
      st.string_opened_at = start;
    }
    st.in_identifier = code_context() && (is_letter(ch) || (st.in_identifier && is_digit(ch)));
    emit(code, start);
    return true;
  }

  // Reads on from the cursor to the end of the text, or until a byte
  // differs from the expected ones. false when the text is wrong.
  bool run() {
    for (;;) {
      // What the token may look at: as far as any token reads, or further.
      reach = at;
      ensure(at + TOKEN_REACH);
      if (at >= text.size() || differs) break;
      st.out_size = out->size();
      tokens.push_back({st, 0});
      const bool read = read_token();
      tokens.back().reach = tokens.size() > 1 && tokens[tokens.size() - 2].reach > reach ? tokens[tokens.size() - 2].reach
                                                                                           : reach;
      if (!read) return false;
    }
    if (differs) return true;
    if (st.inverse) return fail("no ']' closes the inverse characters");
    if (st.in_string) return fail("a string is not closed", st.string_opened_at);
    return true;
  }

  // Takes the run back to the first token that read as far as text_at,
  // so that it reads again from there once the text there has changed.
  void take_back_to(std::size_t text_at) {
    const auto first = std::partition_point(tokens.begin(), tokens.end(),
                                            [text_at](const token_t &token) { return token.reach < text_at; });
    if (first == tokens.end()) return;
    st = first->start;
    out->resize(st.out_size);
    if (origins) origins->resize(st.out_size);
    tokens.erase(first, tokens.end());
    differs = false;
  }
};

// One line's body (bytes without the closing NEWLINE) as a text that
// tokenises back to exactly those bytes. The lister lists code by code as
// the tokeniser reads on, and the tokeniser compares each byte it reads
// with the body. Where a byte differs, or the text cannot be read, the
// code that led the tokeniser astray is written as its escape instead:
// the lister lists again from that code, and the tokeniser reads again
// from the first token that had looked as far.
class verified_line final : public text_source {
 public:
  verified_line(const std::vector<unsigned char> &body, int is_zx80, basic_number_reader number_reader)
      : body_(body), is_zx80_(is_zx80), forced_(body.size(), false),
        reader_(text, is_zx80, number_reader, &read_, &why_) {
    reader_.source = this;
    reader_.expected = &body_;
    reader_.origins = &origins_;
  }

  std::string text_that_reads_back() {
    for (;;) {
      const bool tokenised = reader_.run();
      if (tokenised && !reader_.differs && read_ == body_) return text;
      escape_the_cause(tokenised);
    }
  }

  bool extend() override {
    if (lister_.at >= body_.size()) return false;
    units_.push_back({lister_, text.size()});
    list_code(body_, is_zx80_, forced_, &lister_, &text);
    // A digit first would be read as part of the line's number.
    if (units_.size() == 1 && is_digit(text[0])) escape_from(0);
    return true;
  }

 private:
  // A code's place in the listing: the lister's state at it and where its
  // text begins.
  struct unit_t {
    lister_state_t state;
    std::size_t text_at;
  };

  // Lists again from unit u, which is now an escape.
  void escape_from(std::size_t u) {
    forced_[units_[u].state.at] = true;
    lister_ = units_[u].state;
    text.resize(units_[u].text_at);
    units_.resize(u);
    extend();
  }

  void escape_the_cause(bool tokenised) {
    // The first byte read wrongly (or where reading ended), and where in
    // the text the reading of it began.
    std::size_t first = read_.size(), origin = text.size();
    if (reader_.differs) first = read_.size() - 1, origin = origins_[first];
    else if (!tokenised) origin = reader_.failed_at;
    // The unit whose text the reading began in and the one of the byte
    // read wrongly: the earlier of them that is no escape yet.
    const auto by_text = std::upper_bound(units_.begin(), units_.end(), origin,
                                          [](std::size_t at, const unit_t &unit) { return at < unit.text_at; });
    const std::size_t index = first < body_.size() ? first : body_.size() - 1;
    const auto by_byte = std::upper_bound(units_.begin(), units_.end(), index,
                                          [](std::size_t at, const unit_t &unit) { return at < unit.state.at; });
    std::size_t u = static_cast<std::size_t>(std::min(by_text, by_byte) - units_.begin());
    u = u ? u - 1 : 0;
    while (u > 0 && forced_[units_[u].state.at]) u--;
    if (forced_[units_[u].state.at]) {
      // Everything up to there is an escape already: so is the rest.
      for (std::size_t n = units_[u].state.at; n < body_.size(); n++) forced_[n] = true;
    }
    const std::size_t text_at = units_[u].text_at;
    escape_from(u);
    reader_.take_back_to(text_at);
  }

  const std::vector<unsigned char> &body_;
  int is_zx80_;
  std::vector<bool> forced_;
  lister_state_t lister_;
  std::vector<unit_t> units_;
  std::vector<unsigned char> read_;
  std::vector<std::size_t> origins_;
  std::string why_;
  tokeniser_t reader_;
};

}  // namespace

std::vector<std::string> basic_list(int is_zx80, basic_number_reader number_reader) {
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
    // The closing NEWLINE is not listed.
    std::vector<unsigned char> bytes;
    for (int n = body; n < next - 1; n++) bytes.push_back(static_cast<unsigned char>(mem_peek(n)));
    char head[8];
    std::snprintf(head, sizeof head, "%4d", number);
    lines.push_back(head + verified_line(bytes, is_zx80, number_reader).text_that_reads_back());
    at = next;
  }
  return lines;
}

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
  tokeniser_t t(rest, is_zx80, number_reader, body, reason);
  if (!t.run()) return 1;
  body->push_back(NEWLINE);
  *number = value;
  return 0;
}

int basic_text_lines(const std::string &text, const std::function<std::string(const std::string &line)> &line,
                     std::string *reason) {
  int line_index = 0;
  // Some editors begin a text file with the byte order mark.
  std::size_t at = text.compare(0, std::strlen(BYTE_ORDER_MARK), BYTE_ORDER_MARK) == 0 ? std::strlen(BYTE_ORDER_MARK) : 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(at, end - at);
    at = end + 1;
    line_index++;
    if (one.find_first_not_of(" \r") == std::string::npos) continue;
    const std::string why = line(one);
    if (!why.empty()) {
      *reason = "line " + std::to_string(line_index) + ": " + why;
      return 1;
    }
  }
  return 0;
}

int basic_tokenise(const std::string &text, int is_zx80, basic_number_reader number_reader,
                   std::vector<unsigned char> *program, std::string *reason) {
  program->clear();
  int previous = -1;
  return basic_text_lines(
      text,
      [&](const std::string &line) {
        int number = 0;
        std::vector<unsigned char> body;
        std::string why;
        if (basic_tokenise_line(line, is_zx80, number_reader, &number, &body, &why) == 0 && number <= previous)
          why = "line number " + std::to_string(number) + " is not above the line before";
        else if (why.empty() && !is_zx80 && body.size() > 0xFFFF)
          why = "line too long";
        if (why.empty()) {
          previous = number;
          basic_append_line(program, number, body, is_zx80);
        }
        return why;
      },
      reason);
}

void basic_append_line(std::vector<unsigned char> *program, int number, const std::vector<unsigned char> &body,
                       int is_zx80) {
  program->push_back(static_cast<unsigned char>(number >> 8));
  program->push_back(static_cast<unsigned char>(number & 0xFF));
  if (!is_zx80) {
    program->push_back(static_cast<unsigned char>(body.size() & 0xFF));
    program->push_back(static_cast<unsigned char>(body.size() >> 8));
  }
  program->insert(program->end(), body.begin(), body.end());
}
