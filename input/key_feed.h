// The keys the machine's keyboard matrix shows, fed from the key buffer and
// from text being typed.
//
// The ROMs read one key at a time and must see it for a few frames, with a
// few frames of no key before the next. A person typing fast presses the
// next key before letting go of the last; so each press becomes a chord (a
// key and whether SHIFT was down) in a queue, shown for at least
// KEY_FEED_PRESS_FRAMES and for as long as it is held, then followed by
// KEY_FEED_GAP_FRAMES with no key: the chords reach the ROM one by one, in
// order. A key held longer than KEY_FEED_LONG_HOLD_FRAMES is a hold (a
// game's): keys pressed while only holds are shown join them at once.
//
// Text (a listing being pasted or typed at start) is fed behind the
// queue, as presses of the same length, each when the ROM is back waiting
// for a key (after a NEWLINE, once it has taken the line in and listed the
// program), so that a busy ROM loses none of them.
#pragma once

#include <string>
#include <vector>

#include "files/basic_typing.h"

constexpr int KEY_FEED_PRESS_FRAMES = 4;
constexpr int KEY_FEED_GAP_FRAMES = 4;
constexpr int KEY_FEED_LONG_HOLD_FRAMES = 8;
// The most frames a key of typed text waits for the ROM to be ready for it
// (a line the ROM refused stays in its edit line).
constexpr int KEY_FEED_TEXT_WAIT_FRAMES = 500;

// One frame of the feed: reads the key buffer and sets the eight half-rows
// of held keys (bit set = key down, as the matrix wants them inverted).
void key_feed_frame(unsigned char held[8]);

// Appends keystrokes to the text being typed.
void key_feed_type(const std::vector<zx_keystroke_t> &keys);
// Tokenises a listing for the current model and appends its lines; returns
// 0, or 1 with the reason (nothing is typed then).
int key_feed_type_listing(const std::string &text, std::string *reason);
// The line of the typed text (counted from 1 since the text began) that
// the ROM refused, keeping it in its edit line: the text after it was
// dropped. 0 when none was.
int key_feed_refused_line(void);
// Whether text or queued presses are still to be given to the machine.
bool key_feed_busy(void);
// Forgets every queued press and the text still to type.
void key_feed_reset(void);
