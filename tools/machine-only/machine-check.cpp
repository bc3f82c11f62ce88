// A check of the machine alone, for builds without SDL (the cross build for
// the handheld's processor): through the machine's door only, with nothing
// connected to it, boots the real ZX81 ROM, waits for its K cursor, types
// PRINT 1+1 by setting the key matrix from outside, and reads the picture
// back as text after each step. The rows read are
// printed, so two builds can be compared line by line; the exit status is 0
// when every step shows what the ROM shows, 1 otherwise.
//
// usage: machine-check ZX81-ROM
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/common.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/z80.h"

namespace {

constexpr int RAM_KIB = 16;
constexpr int BOOT_FRAMES = 200;  // the ROM waits at its cursor by then
constexpr int HOLD_FRAMES = 5;
constexpr int GAP_FRAMES = 20;
constexpr int SETTLE_FRAMES = 150;
constexpr int SHIFT_ROW = 0, SHIFT_BIT = 0;

// A key of the matrix: half-row and bit; shifted keys hold SHIFT as well.
struct matrix_key_t {
  const char *name;
  int row;
  int bit;
  int shifted;
};
constexpr matrix_key_t PRINT_KEYS[] = {
    {"P", 5, 0, 0}, {"1", 3, 0, 0}, {"SHIFT+K", 6, 2, 1}, {"1", 3, 0, 0},
};
constexpr matrix_key_t NEWLINE_KEY = {"NEWLINE", 6, 0, 0};
constexpr int PRINT_KEY_COUNT = sizeof PRINT_KEYS / sizeof PRINT_KEYS[0];

// What the picture must show after each step: row 0 and row 23, trailing
// spaces removed; every other row blank.
struct step_t {
  const char *name;
  int frame;  // frames completed when the picture is read
  const char *top;
  const char *bottom;
};
constexpr int KEY_FRAMES = HOLD_FRAMES + GAP_FRAMES;
constexpr int TYPED_FRAME = BOOT_FRAMES + PRINT_KEY_COUNT * KEY_FRAMES;
constexpr int RUN_FRAME = TYPED_FRAME + KEY_FRAMES + SETTLE_FRAMES;
constexpr step_t STEPS[] = {
    {"booted", BOOT_FRAMES, "", "k"},
    {"typed", TYPED_FRAME, "", "PRINT 1+1l"},
    {"run", RUN_FRAME, "2", "0/0"},
};
constexpr int STEP_COUNT = sizeof STEPS / sizeof STEPS[0];

int failures;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The half-rows of the key matrix with the key (and SHIFT for a shifted
// one) held, or none when key is null.
void set_keys(const matrix_key_t *key) {
  unsigned char rows[8];
  std::memset(rows, 0xFF, sizeof rows);
  if (key) {
    rows[key->row] &= (unsigned char)~(1 << key->bit);
    if (key->shifted) rows[SHIFT_ROW] &= (unsigned char)~(1 << SHIFT_BIT);
  }
  machine_set_keys(rows);
}

// The key held during the given frame after the boot, if any.
const matrix_key_t *key_at(int frame) {
  int t = frame - BOOT_FRAMES;
  if (t < 0) return nullptr;
  int index = t / KEY_FRAMES;
  if (t % KEY_FRAMES >= HOLD_FRAMES) return nullptr;
  if (index < PRINT_KEY_COUNT) return &PRINT_KEYS[index];
  if (index == PRINT_KEY_COUNT) return &NEWLINE_KEY;
  return nullptr;
}

void check_step(const step_t &step) {
  screen_grid_t grid;
  int unread = screen_read(scrnbmp, &grid);
  std::printf("%s (frame %d):\n", step.name, step.frame);
  int wrong = unread;
  for (int row = 0; row < SCREEN_ROWS; row++) {
    std::string text = trimmed(screen_row_text(grid, row, 0));
    std::string want = row == 0 ? step.top : row == SCREEN_ROWS - 1 ? step.bottom : "";
    if (text != want) wrong = 1;
    std::printf("  %2d|%s\n", row, text.c_str());
  }
  if (wrong) {
    std::printf("FAIL: %s: expected row 0 \"%s\" and row 23 \"%s\"%s\n", step.name, step.top,
                step.bottom, unread ? ", and some cells match no character" : "");
    failures++;
  }
}

void per_frame(int frame) {
  for (const step_t &step : STEPS) {
    if (frame == step.frame) check_step(step);
  }
  set_keys(key_at(frame));
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ZX81-ROM\n", argv[0]);
    return 1;
  }
  std::FILE *fp = std::fopen(argv[1], "rb");
  if (!fp) {
    std::fprintf(stderr, "%s: Cannot read from %s\n", "main", argv[1]);
    return 1;
  }
  static unsigned char rom[ZX81_ROM_SIZE];
  size_t got = std::fread(rom, 1, ZX81_ROM_SIZE, fp);
  std::fclose(fp);
  if (got != (size_t)ZX81_ROM_SIZE) {
    std::fprintf(stderr, "%s: %s is not a ZX81 ROM of %d bytes\n", "main", argv[1], ZX81_ROM_SIZE);
    return 1;
  }
  const machine_config_t config = {{MACHINE_ZX81, RAM_KIB, 1, 0, 0, 0, 0}, MACHINE_AY_NONE, rom, 1};
  machine_build(config);
  for (int frame = 1; frame <= STEPS[STEP_COUNT - 1].frame; frame++) {
    machine_run_frame();
    per_frame(frame);
  }
  std::printf("%s\n", failures ? "machine check failed" : "machine check passed");
  return failures ? 1 : 0;
}
