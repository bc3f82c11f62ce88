#include "input/key_feed.h"

#include <cstddef>
#include <cstdint>
#include <deque>

#include "machine/common.h"
#include "base/front_end.h"
#include "machine/z80.h"
#include "ui/keys.h"

namespace {

// A key's place in the matrix: half-row * 5 + bit. SHIFT (place 0) is no
// chord of its own: each chord carries it.
constexpr int PLACES = 40;
constexpr int SHIFT_PLACE = 0;

struct matrix_key_t {
  unsigned char place;
  short sdl_key;
};
constexpr matrix_key_t KEY_MATRIX[] = {
    {0, SDLK_LSHIFT}, {0, SDLK_RSHIFT}, {0, SDLK_LCTRL}, {0, SDLK_RCTRL},
    {1, SDLK_z},      {2, SDLK_x},      {3, SDLK_c},     {4, SDLK_v},
    {5, SDLK_a},      {6, SDLK_s},      {7, SDLK_d},     {8, SDLK_f},     {9, SDLK_g},
    {10, SDLK_q},     {11, SDLK_w},     {12, SDLK_e},    {13, SDLK_r},    {14, SDLK_t},
    {15, SDLK_1},     {16, SDLK_2},     {17, SDLK_3},    {18, SDLK_4},    {19, SDLK_5},
    {20, SDLK_0},     {21, SDLK_9},     {22, SDLK_8},    {23, SDLK_7},    {24, SDLK_6},
    {25, SDLK_p},     {26, SDLK_o},     {27, SDLK_i},    {28, SDLK_u},    {29, SDLK_y},
    {30, SDLK_RETURN}, {31, SDLK_l},    {32, SDLK_k},    {33, SDLK_j},    {34, SDLK_h},
    {35, SDLK_SPACE}, {36, SDLK_PERIOD}, {37, SDLK_m},   {38, SDLK_n},    {39, SDLK_b},
};

struct chord_t {
  std::uint64_t places;  // bit n: place n; keys that went down in one frame
  bool shift;
  bool held;   // the key is still down
  bool text;   // a key of typed text
  int shown;   // frames it has been in the matrix
};

// The presses waiting or shown, oldest first; the shown ones lead. Bounded,
// as a person cannot get far ahead of the machine.
constexpr std::size_t QUEUE_MAX = 64;
std::deque<chord_t> queue;
std::size_t shown_count = 0;
int gap_left = 0;
bool was_down[PLACES];

// Typed text.
std::deque<zx_keystroke_t> text;
// Frames the next key of the text has waited for the ROM, and whether the
// last key was a NEWLINE.
int text_wait_frames = 0;
bool line_typed = false;
// Lines of the text given so far, and the one the ROM refused (0: none).
int lines_typed = 0;
int refused_line = 0;

bool key_is_newline(const zx_keystroke_t &key) { return key.key == '\n' && !key.shift; }

// Whether the ROM waits for a key, as the processor shows when the frame
// ends: the ZX81 loops testing the flag its display routine sets for a new
// key (outside the picture it runs nothing else then); the ZX80 makes its
// picture (its display routine and the display file, run at 0x8000 and
// above) only while it waits. After a NEWLINE the edit line must be clear
// too: the line has gone in.
constexpr unsigned ZX81_KEY_WAIT_FIRST = 0x04CA, ZX81_KEY_WAIT_END = 0x04D3;
constexpr unsigned ZX80_DISPLAY_ROUTINE_END = 0x0200, DISPLAY_FILE_RUN = 0x8000;
bool rom_waits_for_key(void);

int e_line(void) {
  const int var = model_is_zx80() ? 0x400A : 0x4014;
  return mem_peek(var) | mem_peek(var + 1) << 8;
}

// The edit line holds its cursor alone: the ROM waits for a new line.
bool edit_line_empty(void) {
  const int at = e_line();
  constexpr int NEWLINE = 0x76, ZX81_CURSOR = 0x7F, ZX80_CURSOR = 0xB0;
  return mem_peek(at) == (model_is_zx80() ? ZX80_CURSOR : ZX81_CURSOR) && mem_peek(at + 1) == NEWLINE;
}

int place_of_key(char key) {
  int sdl_key = key == '\n'                  ? SDLK_RETURN
                : key == ' '                 ? SDLK_SPACE
                : key == '.'                 ? SDLK_PERIOD
                : key >= 'A' && key <= 'Z'   ? SDLK_a + (key - 'A')
                : key >= '0' && key <= '9'   ? SDLK_0 + (key - '0')
                                             : -1;
  for (const matrix_key_t &entry : KEY_MATRIX)
    if (entry.sdl_key == sdl_key) return entry.place;
  return -1;
}

// Which places are down, and which of them a typed character holds with SHIFT.
void read_key_buffer(bool down[PLACES], bool typed_shift[PLACES]) {
  for (int p = 0; p < PLACES; p++) down[p] = typed_shift[p] = false;
  for (const matrix_key_t &entry : KEY_MATRIX) {
    if (!keyboard_buffer[entry.sdl_key]) continue;
    down[entry.place] = true;
    if (keyboard_typed_shift[entry.sdl_key]) typed_shift[entry.place] = true;
  }
}

bool rom_waits_for_key(void) {
  const bool waits = model_is_zx80() ? pc < ZX80_DISPLAY_ROUTINE_END || pc >= DISPLAY_FILE_RUN
                                     : pc >= ZX81_KEY_WAIT_FIRST && pc < ZX81_KEY_WAIT_END;
  return waits && (!line_typed || edit_line_empty());
}

// Keys that went down in one frame are one chord; a chord is held while
// any of its keys is.
void note_presses_and_releases(const bool down[PLACES], const bool typed_shift[PLACES]) {
  chord_t pressed = {0, down[SHIFT_PLACE], true, false, 0};
  for (int p = 1; p < PLACES; p++) {
    const std::uint64_t bit = std::uint64_t{1} << p;
    if (down[p] && !was_down[p]) {
      pressed.places |= bit;
      pressed.shift = pressed.shift || typed_shift[p];
    }
    if (!down[p] && was_down[p]) {
      for (auto chord = queue.rbegin(); chord != queue.rend(); ++chord) {
        if ((chord->places & bit) && chord->held && !chord->text) {
          bool any_down = false;
          for (int q = 1; q < PLACES; q++) any_down = any_down || ((chord->places >> q & 1) && down[q]);
          chord->held = any_down;
          break;
        }
      }
    }
    was_down[p] = down[p];
  }
  if (pressed.places && queue.size() < QUEUE_MAX) queue.push_back(pressed);
}

// Shown chords that were shown long enough and are let go leave the matrix;
// when the last leaves, the gap begins.
void retire_shown(void) {
  if (shown_count == 0) return;
  std::size_t kept = 0;
  for (std::size_t n = 0; n < shown_count; n++) {
    chord_t &chord = queue[n];
    if (chord.held || chord.shown < KEY_FEED_PRESS_FRAMES) queue[kept++] = chord;
  }
  const std::size_t retired = shown_count - kept;
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept), queue.begin() + static_cast<std::ptrdiff_t>(shown_count));
  shown_count = kept;
  if (retired && shown_count == 0) gap_left = KEY_FEED_GAP_FRAMES;
}

bool only_holds_shown(void) {
  for (std::size_t n = 0; n < shown_count; n++) {
    const chord_t &chord = queue[n];
    if (chord.text || !chord.held || chord.shown < KEY_FEED_LONG_HOLD_FRAMES) return false;
  }
  return true;
}

void admit_next(void) {
  if (gap_left > 0) {
    // Before typed text the ROM must see the gap while it reads the
    // keyboard (the ZX80 reads it only while it waits).
    const bool text_next = shown_count == queue.size() && !text.empty();
    if (!text_next || rom_waits_for_key() || ++text_wait_frames >= KEY_FEED_TEXT_WAIT_FRAMES) gap_left--;
    return;
  }
  if (shown_count < queue.size()) {
    if (shown_count == 0 || only_holds_shown()) shown_count++;
    return;
  }
  if (shown_count > 0 || text.empty()) return;
  // Each key waits for the ROM to have dealt with the one before (a long
  // line takes it a while), a new line for it to have taken in the last.
  if (!rom_waits_for_key() && ++text_wait_frames < KEY_FEED_TEXT_WAIT_FRAMES) return;
  if (text_wait_frames >= KEY_FEED_TEXT_WAIT_FRAMES && line_typed) {
    // The ROM kept the line in its edit line (it refused it): the rest
    // would only pile up behind it.
    refused_line = lines_typed;
    text.clear();
    text_wait_frames = 0;
    line_typed = false;
    return;
  }
  text_wait_frames = 0;
  line_typed = key_is_newline(text.front());
  if (line_typed) lines_typed++;
  // Typed text comes when nothing the person presses waits.
  const zx_keystroke_t key = text.front();
  text.pop_front();
  const int place = place_of_key(key.key);
  if (place < 0) return;
  queue.push_back({std::uint64_t{1} << place, key.shift, false, true, 0});
  shown_count = 1;
}

}  // namespace

void key_feed_frame(unsigned char held[8]) {
  bool down[PLACES], typed_shift[PLACES];
  read_key_buffer(down, typed_shift);
  note_presses_and_releases(down, typed_shift);
  const bool physical_shift = down[SHIFT_PLACE];
  retire_shown();
  admit_next();

  bool shift = false, any_press = false;
  for (int row = 0; row < 8; row++) held[row] = 0;
  for (std::size_t n = 0; n < shown_count; n++) {
    chord_t &chord = queue[n];
    for (int p = 1; p < PLACES; p++)
      if (chord.places >> p & 1) held[p / 5] |= static_cast<unsigned char>(1 << (p % 5));
    shift = shift || chord.shift;
    if (chord.text || chord.shown < KEY_FEED_LONG_HOLD_FRAMES) any_press = true;
    chord.shown++;
  }
  // SHIFT on its own, or with keys held long, is held as it is.
  if (physical_shift && !any_press) shift = true;
  if (shift) held[0] |= 1;
}

void key_feed_type(const std::vector<zx_keystroke_t> &keys) {
  if (text.empty()) lines_typed = refused_line = 0;
  text.insert(text.end(), keys.begin(), keys.end());
}

int key_feed_refused_line(void) { return refused_line; }

int key_feed_type_listing(const std::string &listing, std::string *reason) {
  std::vector<std::vector<zx_keystroke_t>> lines;
  if (basic_listing_keystrokes(listing, model_is_zx80(), &lines, reason)) return 1;
  for (const auto &line : lines) key_feed_type(line);
  return 0;
}

bool key_feed_busy(void) { return !queue.empty() || !text.empty(); }

void key_feed_reset(void) {
  queue.clear();
  text.clear();
  shown_count = 0;
  gap_left = 0;
  text_wait_frames = 0;
  line_typed = false;
  lines_typed = refused_line = 0;
  for (bool &down : was_down) down = false;
}
