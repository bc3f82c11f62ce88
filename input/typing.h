// Typing on the emulated keyboard from a script of key names, for headless
// runs: a per-frame callback holds each chord for a few frames and then
// releases it, driving the key buffer that check_events turns into the
// keyboard matrix.
#pragma once

#include <string>
#include <vector>

struct typing_t {
  std::vector<std::vector<int>> chords;  // SDL key symbols held together
  int start = 0;  // frame at which the first chord is pressed
  int hold = 5;   // frames each chord is held
  int gap = 5;    // frames between two chords
  int frame = 0;  // frames seen so far
};

// Appends the chords of text to typing: whitespace-separated chords of key
// names joined by '+' (A-Z, 0-9, SPACE, NEWLINE, SHIFT, DOT; letters in
// either case), e.g. "P 1 SHIFT+K 1 NEWLINE"; the word WAIT holds no key
// for one chord's time, for the ROM to finish its work. Returns 0, or 1 with the
// offending name in bad_name.
int typing_parse(const std::string &text, typing_t *typing, std::string *bad_name);

// The SDL key of one ZX key name, or -1.
int typing_key(const std::string &name);

// The frame after the last chord was released.
long typing_end_frame(const typing_t &typing);

// Per-frame callback for headless_run_frames (ctx is a typing_t): sets the
// key buffer for the coming frame.
void typing_per_frame(void *ctx);
