// The Chroma 81 colour interface and the QS Character Board: what is
// fitted, their RAM in the page tables, the port, and the picture's colours.
#include "machine/chroma.h"

#include <cstring>

#include "machine/zxpand.h"

int chroma_fitted;
int qs_fitted;
unsigned char chroma_port;
int chroma_colour;
unsigned char scrnclr_new[SCRNBMP_SIZE];
unsigned char scrnclr[SCRNBMP_SIZE];
int picture_colour;

const char *chroma_unavailable_reason(int is_zx80, int ramsize, int zxpand_fitted) {
  if (is_zx80) return "ZX81 only";
  if (ramsize > CHROMA_RAM_SIZE_MAX) return "16K RAM or less";
  if (zxpand_fitted) return "not with the ZXpand+";
  return nullptr;
}

static void map_ram(int start, int size) {
  for (int p = start / PAGE_SIZE; p < (start + size) / PAGE_SIZE; p++) {
    memptr[p] = mem + p * PAGE_SIZE;
    memattr[p] = 1;
  }
}

// The port on the expansion bus: the whole address 0x7FEF.
static bool is_chroma_port(int high, int low) { return high == CHROMA_PORT_HIGH && (low & 0xFF) == CHROMA_PORT_LOW; }
static int port_in(int high, int low) { return is_chroma_port(high, low) ? CHROMA_PORT_READ : -1; }
static int port_out(int high, int low, int value) {
  if (!is_chroma_port(high, low)) return 0;
  chroma_port_write(static_cast<unsigned char>(value));
  return 1;
}

void chroma_build(void) {
  const machine_settings_t &settings = machine_config.settings;
  const int available = !chroma_unavailable_reason(zx80, settings.ramsize, zxpand_settings.fitted);
  chroma_fitted = available && settings.chroma;
  qs_fitted = available && settings.qsudg;
  // Data reads and writes only: opcode fetches at 0xC000 keep the mirror.
  if (chroma_fitted) map_ram(CHROMA_RAM_START, CHROMA_RAM_SIZE);
  if (qs_fitted) {
    map_ram(QS_RAM_START, QS_RAM_SIZE);
    memptr_fetch[QS_RAM_START / PAGE_SIZE] = memptr[QS_RAM_START / PAGE_SIZE];
  }
  if (chroma_fitted) {
    expansion.in = port_in;
    expansion.out = port_out;
  }
  chroma_port = 0;
  chroma_colour = 0;
}

void chroma_port_restore(unsigned char value) {
  chroma_port = value;
  chroma_colour = chroma_fitted && (value & CHROMA_ENABLE);
}

void chroma_port_write(unsigned char value) {
  const int was_on = chroma_colour;
  chroma_port_restore(value);
  // Colour just switched on: the picture being made starts as border, not
  // as what an earlier picture in colour left.
  if (chroma_colour && !was_on) std::memset(scrnclr_new, chroma_border_attribute(), sizeof scrnclr_new);
}

void chroma_line_start(int line) {
  if ((unsigned)line < (unsigned)SCRNBMP_LINES)
    std::memset(scrnclr_new + line * SCRNBMP_LINE_BYTES, chroma_border_attribute(), SCRNBMP_LINE_BYTES);
}

void chroma_picture_rgb(unsigned char *out) {
  for (int line = 0; line < PICTURE_WINDOW_LINES; line++) {
    const int row = (PICTURE_WINDOW_FIRST_LINE + line) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE;
    for (int x = 0; x < PICTURE_WINDOW_BYTES; x++) {
      const unsigned char attribute = picture_colour ? scrnclr[row + x] : CHROMA_ATTRIBUTE_MONOCHROME;
      const chroma_rgb_t ink = chroma_palette_colour(attribute & 0x0F), paper = chroma_palette_colour(attribute >> 4);
      for (int bit = 7; bit >= 0; bit--) {
        const chroma_rgb_t &rgb = (scrnbmp[row + x] >> bit & 1) ? ink : paper;
        *out++ = rgb.r;
        *out++ = rgb.g;
        *out++ = rgb.b;
      }
    }
  }
}

void chroma_picture_complete(void) {
  picture_colour = chroma_colour;
  if (!chroma_colour) return;
  std::memcpy(scrnclr, scrnclr_new, sizeof scrnclr);
  std::memset(scrnclr_new, chroma_border_attribute(), sizeof scrnclr_new);
}
