// The Chroma 81 colour interface and the QS Character Board.
//
// The Chroma 81 adds 16 KiB of colour RAM at 0xC000-0xFFFF and the port
// 0x7FEF. Written, the port holds 32 * enable + 16 * mode + border; read,
// bit 5 is 0 while the interface is fitted (software detects it so). Data
// reads and writes at 0xC000-0xFFFF reach the colour RAM, while opcode
// fetches there still see the mirror of 0x4000-0x7FFF, so the display
// file runs there as ever. Each displayed byte of eight pixels takes an
// ink and a paper colour (an attribute: ink in bits 0-3, paper in 4-7,
// each blue 1, red 2, green 4, bright 8) from:
// - the attribute file: the colour RAM byte at the byte's fetch address
//   (the display file's address + 0x8000; with WRX the address of the
//   NOP fetched, so 32 x 24 cells of colour), or
// - the character-code table: one attribute per pixel line of each of the
//   128 displayable characters, inverse ones with their own.
// Ink colours the pixels the picture shows as ink (set bits, after the
// inversion of characters with bit 7), paper the others. Where no display
// byte lands, the line shows the border colour.
//
// The QS Character Board has 1 KiB of RAM at 0x8400-0x87FF, always
// readable and writable: the 64 normal characters, then the 64 inverse
// ones stored already inverted (the machine inverts them again). With its
// switch on the picture takes the patterns of the ROM's character set from
// it. The Chroma 81's switch 4 is the same board.
//
// Both keep their RAM in mem's own blocks, which a machine of up to 16 KiB
// leaves unused (its 0x8000-0xBFFF is the ROM's mirror, its 0xC000-0xFFFF
// the mirror of 0x4000-0x7FFF), so a save state holds them with the
// address space.
#pragma once

#include "machine/common.h"
#include "machine/z80.h"

constexpr int CHROMA_PORT_HIGH = 0x7F;
constexpr int CHROMA_PORT_LOW = 0xEF;
constexpr unsigned char CHROMA_ENABLE = 0x20;          // port bit 5: colour on
constexpr unsigned char CHROMA_ATTRIBUTE_FILE = 0x10;  // port bit 4: 1 attribute file, 0 character code
constexpr unsigned char CHROMA_BORDER = 0x0F;          // port bits 0-3: the border colour
// The port read with the interface fitted: bit 5 clear, the rest not driven.
constexpr unsigned char CHROMA_PORT_READ = 0xDF;

constexpr int CHROMA_RAM_START = 0xC000;
constexpr int CHROMA_RAM_SIZE = 0x4000;
// The character-code table: the attribute of line n of the character of
// index k (chroma_character_index) is at CHROMA_CODE_TABLE + 8 * k + n.
constexpr int CHROMA_CODE_TABLE = 0xC000;

constexpr int QS_RAM_START = 0x8400;
constexpr int QS_RAM_SIZE = 0x400;
// The character set the board stands in for: the ROM's, read with this I
// (bit 0 aside).
constexpr unsigned char QS_REPLACED_I = 0x1E;

// The largest RAM size (KiB) either is fitted with: above it RAM covers
// 0x8000-0xFFFF.
constexpr int CHROMA_RAM_SIZE_MAX = 16;

// The 128 displayable characters' index in the tables of both: the code's
// six bits, and bit 7 (inverse video) as bit 6.
constexpr unsigned chroma_character_index(unsigned char code) { return (code & 0x3Fu) | ((code & 0x80u) >> 1); }

// The palette: index bits blue 1, red 2, green 4, bright 8; a gun is
// CHROMA_GUN_LEVEL, or CHROMA_GUN_BRIGHT in a bright colour. Black is black
// both ways, so there are 15 colours.
constexpr int CHROMA_COLOURS = 16;
constexpr unsigned char CHROMA_GUN_LEVEL = 0xC0;
constexpr unsigned char CHROMA_GUN_BRIGHT = 0xFF;
struct chroma_rgb_t {
  unsigned char r, g, b;
};
constexpr chroma_rgb_t chroma_palette_colour(int index) {
  const unsigned char level = (index & 8) ? CHROMA_GUN_BRIGHT : CHROMA_GUN_LEVEL;
  return {static_cast<unsigned char>((index & 2) ? level : 0), static_cast<unsigned char>((index & 4) ? level : 0),
          static_cast<unsigned char>((index & 1) ? level : 0)};
}

// Why a setting cannot apply to the machine of this model, RAM size and
// ZXpand+ setting, or nullptr when it can. The same rule for both.
const char *chroma_unavailable_reason(int is_zx80, int ramsize, int zxpand_fitted);

// Built by initmem from the machine's settings (chroma, qsudg): 1 when
// the interface or the board is in the machine.
extern int chroma_fitted;
extern int qs_fitted;
// The port as last written (0 after a reset), and 1 while colour is on
// (the interface fitted and bit 5 of the port set).
extern unsigned char chroma_port;
extern int chroma_colour;

// The attributes of the picture being made and of the last completed one,
// one for each byte of the frame bitmaps. Written only while colour is on;
// picture_colour says whether the completed picture was made in colour.
extern unsigned char scrnclr_new[SCRNBMP_SIZE];
extern unsigned char scrnclr[SCRNBMP_SIZE];
extern int picture_colour;

// The shown window of the completed picture (PICTURE_WINDOW_BYTES * 8 by
// PICTURE_WINDOW_LINES pixels) as RGB triples, row by row from the top
// left: each byte's ink and paper from its attribute while the picture was
// made in colour, else ink black and paper bright white.
constexpr int CHROMA_PICTURE_WIDTH = PICTURE_WINDOW_BYTES * 8;
constexpr int CHROMA_PICTURE_RGB_SIZE = CHROMA_PICTURE_WIDTH * PICTURE_WINDOW_LINES * 3;
constexpr unsigned char CHROMA_ATTRIBUTE_MONOCHROME = 0xF0;
void chroma_picture_rgb(unsigned char *out);

// Maps the RAM of what is fitted into the page tables and plugs the port
// into the expansion bus (after initmem; the ZXpand+, which it does not go
// with, is the bus's other user).
void chroma_build(void);
// The port written; the port restored from a state (the same, without
// touching the picture being made).
void chroma_port_write(unsigned char value);
void chroma_port_restore(unsigned char value);

// The attribute of a display byte fetched at address with code, on the
// given character line (while colour is on).
inline unsigned char chroma_attribute(unsigned address, unsigned char code, int line) {
  if (chroma_port & CHROMA_ATTRIBUTE_FILE) return mem[CHROMA_RAM_START | (address & (CHROMA_RAM_SIZE - 1))];
  return mem[CHROMA_CODE_TABLE + 8 * chroma_character_index(code) + (line & 7)];
}
// The attribute of a line's bytes where nothing is drawn: the border.
inline unsigned char chroma_border_attribute(void) {
  return static_cast<unsigned char>((chroma_port & CHROMA_BORDER) * 0x11);
}
// A new line of the picture being made starts as border.
void chroma_line_start(int line);
// A picture completed: its colours become the shown ones.
void chroma_picture_complete(void);
