// Cursor navigation: moving the selection mark through a component's
// hotspots by fixed per-record rules, the virtual click at the selected
// hotspot, and arming the control remapper.
#include "input/sdl_cursor.h"

#include <cstring>

#include "input/sdl_events.h"
#include "input/remap_capture.h"
#include "base/front_end.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/vkeyb.h"

namespace {

// The order is also the index order of move_rule's targets, so the enumerators and the tables must
// change together. DIRECTIONS, 4, sizes that array and spaces the key repeat ids in cursor_move.
enum direction { NORTH, SOUTH, WEST, EAST, DIRECTIONS };

// Turns a cursor code into an index for move_rule::to. Any other code gives -1, which must be
// rejected before a table lookup, as cursor_move_target does.
int direction_of(int code) {
  switch (code) {
    case CURSOR_N: return NORTH;
    case CURSOR_S: return SOUTH;
    case CURSOR_W: return WEST;
    case CURSOR_E: return EAST;
    default: return -1;
  }
}

// One record's targets, in the order N, S, W, E.
struct move_rule {
  // The hotspot the move starts from; table_target searches for it, so the order of a table's rows
  // does not matter.
  int record;
  // A target equal to record keeps the selection in place. That still counts as a move, unlike -1,
  // which means that no rule exists.
  int to[DIRECTIONS];
};

// The button mapper's drawn ZX keyboard: rows joined end to end, the top
// row under SELECT and START, the bottom row above Back, Save and Exit.
constexpr int ZX_KEY_FIRST = HS_RUNOPTS3_ZXKEY0;
// Inclusive. button_mapper_target works with rows of ten and takes offsets 30 to 39 as the bottom
// row.
constexpr int ZX_KEY_LAST = HS_RUNOPTS3_ZXKEY0 + HS_RUNOPTS3_ZXKEY_COUNT - 1;
constexpr int ZX_ROW = 10;
// Page 3's colour controls, in order.
constexpr int COLOUR0 = HS_RUNOPTS2_FIRST_COLOUR;
// The save-state dialog's three rows of three slots.
constexpr int SLOT_FIRST = HS_SSTATE_SLOT0;

// The runtime-options pages and the button mapper's own buttons.
constexpr move_rule PAGE1_RULES[] = {
    {HS_RUNOPTS0_ZX80, {HS_RUNOPTS0_SAVE, HS_RUNOPTS0_RAM_DN, HS_RUNOPTS0_ZX81, HS_RUNOPTS0_ZX81}},
    {HS_RUNOPTS0_ZX81, {HS_RUNOPTS0_EXIT, HS_RUNOPTS0_RAM_UP, HS_RUNOPTS0_ZX80, HS_RUNOPTS0_ZX80}},
    {HS_RUNOPTS0_RAM_DN, {HS_RUNOPTS0_ZX80, HS_RUNOPTS0_FRAMESKIP_DN, HS_RUNOPTS0_RAM_UP, HS_RUNOPTS0_RAM_UP}},
    {HS_RUNOPTS0_RAM_UP, {HS_RUNOPTS0_ZX81, HS_RUNOPTS0_FRAMESKIP_UP, HS_RUNOPTS0_RAM_DN, HS_RUNOPTS0_RAM_DN}},
    {HS_RUNOPTS0_FRAMESKIP_DN, {HS_RUNOPTS0_RAM_DN, HS_RUNOPTS0_WRX, HS_RUNOPTS0_FRAMESKIP_UP, HS_RUNOPTS0_FRAMESKIP_UP}},
    {HS_RUNOPTS0_FRAMESKIP_UP, {HS_RUNOPTS0_RAM_UP, HS_RUNOPTS0_WRX, HS_RUNOPTS0_FRAMESKIP_DN, HS_RUNOPTS0_FRAMESKIP_DN}},
    {HS_RUNOPTS0_WRX, {HS_RUNOPTS0_FRAMESKIP_DN, HS_RUNOPTS0_CHR128, HS_RUNOPTS0_CHROMA, HS_RUNOPTS0_CHROMA}},
    {HS_RUNOPTS0_CHROMA, {HS_RUNOPTS0_FRAMESKIP_UP, HS_RUNOPTS0_QSUDG, HS_RUNOPTS0_WRX, HS_RUNOPTS0_WRX}},
    {HS_RUNOPTS0_CHR128, {HS_RUNOPTS0_WRX, HS_RUNOPTS0_LOWRAM, HS_RUNOPTS0_CHR128, HS_RUNOPTS0_CHR128}},
    {HS_RUNOPTS0_LOWRAM, {HS_RUNOPTS0_CHR128, HS_RUNOPTS0_ZXPAND, HS_RUNOPTS0_QSUDG, HS_RUNOPTS0_QSUDG}},
    {HS_RUNOPTS0_QSUDG, {HS_RUNOPTS0_CHROMA, HS_RUNOPTS0_ZXPAND_HIGH, HS_RUNOPTS0_LOWRAM, HS_RUNOPTS0_LOWRAM}},
    {HS_RUNOPTS0_ZXPAND, {HS_RUNOPTS0_LOWRAM, HS_RUNOPTS0_ZXPAND_MENU, HS_RUNOPTS0_ZXPAND_HIGH, HS_RUNOPTS0_ZXPAND_LOW}},
    {HS_RUNOPTS0_ZXPAND_LOW, {HS_RUNOPTS0_LOWRAM, HS_RUNOPTS0_RAMTOP_DN, HS_RUNOPTS0_ZXPAND, HS_RUNOPTS0_ZXPAND_HIGH}},
    {HS_RUNOPTS0_ZXPAND_HIGH, {HS_RUNOPTS0_LOWRAM, HS_RUNOPTS0_RAMTOP_UP, HS_RUNOPTS0_ZXPAND_LOW, HS_RUNOPTS0_ZXPAND}},
    {HS_RUNOPTS0_ZXPAND_MENU, {HS_RUNOPTS0_ZXPAND, HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_RAMTOP_UP, HS_RUNOPTS0_RAMTOP_DN}},
    {HS_RUNOPTS0_RAMTOP_DN, {HS_RUNOPTS0_ZXPAND_LOW, HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_ZXPAND_MENU, HS_RUNOPTS0_RAMTOP_UP}},
    {HS_RUNOPTS0_RAMTOP_UP, {HS_RUNOPTS0_ZXPAND_HIGH, HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_RAMTOP_DN, HS_RUNOPTS0_ZXPAND_MENU}},
    {HS_RUNOPTS0_ZXPAND_CARD, {HS_RUNOPTS0_ZXPAND_MENU, HS_RUNOPTS0_SAVE, HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_ZXPAND_CARD}},
    {HS_RUNOPTS0_SAVE, {HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_ZX80, HS_RUNOPTS0_NEXT, HS_RUNOPTS0_EXIT}},
    {HS_RUNOPTS0_EXIT, {HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_ZX81, HS_RUNOPTS0_SAVE, HS_RUNOPTS0_NEXT}},
    {HS_RUNOPTS0_NEXT, {HS_RUNOPTS0_ZXPAND_CARD, HS_RUNOPTS0_ZX81, HS_RUNOPTS0_EXIT, HS_RUNOPTS0_SAVE}},
};
// The sound devices form one column, so W and E stay put there. N from the top entry and S from
// the bottom one both enter the button row at Save, while W and E wrap within that row.
constexpr move_rule PAGE2_RULES[] = {
    {HS_RUNOPTS1_DEVICE_NONE, {HS_RUNOPTS1_SAVE, HS_RUNOPTS1_DEVICE_AY, HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_DEVICE_NONE}},
    {HS_RUNOPTS1_DEVICE_AY, {HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_DEVICE_QS, HS_RUNOPTS1_DEVICE_AY, HS_RUNOPTS1_DEVICE_AY}},
    {HS_RUNOPTS1_DEVICE_QS, {HS_RUNOPTS1_DEVICE_AY, HS_RUNOPTS1_DEVICE_ZONX, HS_RUNOPTS1_DEVICE_QS, HS_RUNOPTS1_DEVICE_QS}},
    {HS_RUNOPTS1_DEVICE_ZONX, {HS_RUNOPTS1_DEVICE_QS, HS_RUNOPTS1_ACB_STEREO, HS_RUNOPTS1_DEVICE_ZONX, HS_RUNOPTS1_DEVICE_ZONX}},
    {HS_RUNOPTS1_ACB_STEREO, {HS_RUNOPTS1_DEVICE_ZONX, HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_ACB_STEREO, HS_RUNOPTS1_ACB_STEREO}},
    {HS_RUNOPTS1_DEVICE_VSYNC, {HS_RUNOPTS1_ACB_STEREO, HS_RUNOPTS1_SAVE, HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_DEVICE_VSYNC}},
    {HS_RUNOPTS1_BACK, {HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_NEXT, HS_RUNOPTS1_SAVE}},
    {HS_RUNOPTS1_SAVE, {HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_BACK, HS_RUNOPTS1_EXIT}},
    {HS_RUNOPTS1_EXIT, {HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_SAVE, HS_RUNOPTS1_NEXT}},
    {HS_RUNOPTS1_NEXT, {HS_RUNOPTS1_DEVICE_VSYNC, HS_RUNOPTS1_DEVICE_NONE, HS_RUNOPTS1_EXIT, HS_RUNOPTS1_BACK}},
};
// The upper controls are pairs and the colours a grid of three rows of four, with COLOUR0 + 4 *
// row + column as the index. The left pair member leads S to column 0 and the right one to column
// 2; going back N, columns 0 and 1 reach the left member, 2 and 3 the right. For example, S from
// COLOUR0 + 5 gives COLOUR0 + 9, and S again gives Save.
constexpr move_rule PAGE3_RULES[] = {
    {HS_RUNOPTS2_VOLUME_DN, {HS_RUNOPTS2_SAVE, HS_RUNOPTS2_KRDELAY_DN, HS_RUNOPTS2_VOLUME_UP, HS_RUNOPTS2_VOLUME_UP}},
    {HS_RUNOPTS2_VOLUME_UP, {HS_RUNOPTS2_NEXT, HS_RUNOPTS2_KRDELAY_UP, HS_RUNOPTS2_VOLUME_DN, HS_RUNOPTS2_VOLUME_DN}},
    {HS_RUNOPTS2_KRDELAY_DN, {HS_RUNOPTS2_VOLUME_DN, HS_RUNOPTS2_KRINTERVAL_DN, HS_RUNOPTS2_KRDELAY_UP, HS_RUNOPTS2_KRDELAY_UP}},
    {HS_RUNOPTS2_KRDELAY_UP, {HS_RUNOPTS2_VOLUME_UP, HS_RUNOPTS2_KRINTERVAL_UP, HS_RUNOPTS2_KRDELAY_DN, HS_RUNOPTS2_KRDELAY_DN}},
    {HS_RUNOPTS2_KRINTERVAL_DN, {HS_RUNOPTS2_KRDELAY_DN, COLOUR0, HS_RUNOPTS2_KRINTERVAL_UP, HS_RUNOPTS2_KRINTERVAL_UP}},
    {HS_RUNOPTS2_KRINTERVAL_UP, {HS_RUNOPTS2_KRDELAY_UP, COLOUR0 + 2, HS_RUNOPTS2_KRINTERVAL_DN, HS_RUNOPTS2_KRINTERVAL_DN}},
    {COLOUR0, {HS_RUNOPTS2_KRINTERVAL_DN, COLOUR0 + 4, COLOUR0 + 3, COLOUR0 + 1}},
    {COLOUR0 + 1, {HS_RUNOPTS2_KRINTERVAL_DN, COLOUR0 + 5, COLOUR0, COLOUR0 + 2}},
    {COLOUR0 + 2, {HS_RUNOPTS2_KRINTERVAL_UP, COLOUR0 + 6, COLOUR0 + 1, COLOUR0 + 3}},
    {COLOUR0 + 3, {HS_RUNOPTS2_KRINTERVAL_UP, COLOUR0 + 7, COLOUR0 + 2, COLOUR0}},
    {COLOUR0 + 4, {COLOUR0, COLOUR0 + 8, COLOUR0 + 7, COLOUR0 + 5}},
    {COLOUR0 + 5, {COLOUR0 + 1, COLOUR0 + 9, COLOUR0 + 4, COLOUR0 + 6}},
    {COLOUR0 + 6, {COLOUR0 + 2, COLOUR0 + 10, COLOUR0 + 5, COLOUR0 + 7}},
    {COLOUR0 + 7, {COLOUR0 + 3, COLOUR0 + 11, COLOUR0 + 6, COLOUR0 + 4}},
    {COLOUR0 + 8, {COLOUR0 + 4, HS_RUNOPTS2_BACK, COLOUR0 + 11, COLOUR0 + 9}},
    {COLOUR0 + 9, {COLOUR0 + 5, HS_RUNOPTS2_SAVE, COLOUR0 + 8, COLOUR0 + 10}},
    {COLOUR0 + 10, {COLOUR0 + 6, HS_RUNOPTS2_EXIT, COLOUR0 + 9, COLOUR0 + 11}},
    {COLOUR0 + 11, {COLOUR0 + 7, HS_RUNOPTS2_NEXT, COLOUR0 + 10, COLOUR0 + 8}},
    {HS_RUNOPTS2_BACK, {COLOUR0 + 8, HS_RUNOPTS2_VOLUME_DN, HS_RUNOPTS2_NEXT, HS_RUNOPTS2_SAVE}},
    {HS_RUNOPTS2_SAVE, {COLOUR0 + 9, HS_RUNOPTS2_VOLUME_DN, HS_RUNOPTS2_BACK, HS_RUNOPTS2_EXIT}},
    {HS_RUNOPTS2_EXIT, {COLOUR0 + 10, HS_RUNOPTS2_VOLUME_UP, HS_RUNOPTS2_SAVE, HS_RUNOPTS2_NEXT}},
    {HS_RUNOPTS2_NEXT, {COLOUR0 + 11, HS_RUNOPTS2_VOLUME_UP, HS_RUNOPTS2_EXIT, HS_RUNOPTS2_BACK}},
};
// Device buttons L, R, LEFT, RIGHT, UP, DOWN, SELECT, START, A, B, Y, X,
// then Back, Save and Exit.
constexpr move_rule PAGE4_BUTTON_RULES[] = {
    {HS_RUNOPTS3_JDEV_LTRIG, {HS_RUNOPTS3_BACK, HS_RUNOPTS3_JDEV_UP, HS_RUNOPTS3_JDEV_RTRIG, HS_RUNOPTS3_JDEV_RTRIG}},
    {HS_RUNOPTS3_JDEV_RTRIG, {HS_RUNOPTS3_EXIT, HS_RUNOPTS3_JDEV_Y, HS_RUNOPTS3_JDEV_LTRIG, HS_RUNOPTS3_JDEV_LTRIG}},
    {HS_RUNOPTS3_JDEV_LEFT, {HS_RUNOPTS3_JDEV_UP, HS_RUNOPTS3_JDEV_DOWN, HS_RUNOPTS3_JDEV_A, HS_RUNOPTS3_JDEV_RIGHT}},
    {HS_RUNOPTS3_JDEV_RIGHT, {HS_RUNOPTS3_JDEV_UP, HS_RUNOPTS3_JDEV_DOWN, HS_RUNOPTS3_JDEV_LEFT, HS_RUNOPTS3_JDEV_Y}},
    {HS_RUNOPTS3_JDEV_UP, {HS_RUNOPTS3_JDEV_LTRIG, HS_RUNOPTS3_JDEV_LEFT, HS_RUNOPTS3_JDEV_X, HS_RUNOPTS3_JDEV_X}},
    {HS_RUNOPTS3_JDEV_DOWN, {HS_RUNOPTS3_JDEV_LEFT, HS_RUNOPTS3_JDEV_SELECT, HS_RUNOPTS3_JDEV_B, HS_RUNOPTS3_JDEV_B}},
    {HS_RUNOPTS3_JDEV_SELECT, {HS_RUNOPTS3_JDEV_DOWN, ZX_KEY_FIRST, HS_RUNOPTS3_JDEV_START, HS_RUNOPTS3_JDEV_START}},
    {HS_RUNOPTS3_JDEV_START, {HS_RUNOPTS3_JDEV_B, ZX_KEY_FIRST + 9, HS_RUNOPTS3_JDEV_SELECT, HS_RUNOPTS3_JDEV_SELECT}},
    {HS_RUNOPTS3_JDEV_A, {HS_RUNOPTS3_JDEV_X, HS_RUNOPTS3_JDEV_B, HS_RUNOPTS3_JDEV_Y, HS_RUNOPTS3_JDEV_LEFT}},
    {HS_RUNOPTS3_JDEV_B, {HS_RUNOPTS3_JDEV_Y, HS_RUNOPTS3_JDEV_START, HS_RUNOPTS3_JDEV_DOWN, HS_RUNOPTS3_JDEV_DOWN}},
    {HS_RUNOPTS3_JDEV_Y, {HS_RUNOPTS3_JDEV_X, HS_RUNOPTS3_JDEV_B, HS_RUNOPTS3_JDEV_RIGHT, HS_RUNOPTS3_JDEV_A}},
    {HS_RUNOPTS3_JDEV_X, {HS_RUNOPTS3_JDEV_RTRIG, HS_RUNOPTS3_JDEV_Y, HS_RUNOPTS3_JDEV_UP, HS_RUNOPTS3_JDEV_UP}},
    {HS_RUNOPTS3_BACK, {ZX_KEY_FIRST + 30, HS_RUNOPTS3_JDEV_LTRIG, HS_RUNOPTS3_EXIT, HS_RUNOPTS3_SAVE}},
    {HS_RUNOPTS3_SAVE, {ZX_KEY_FIRST + 32, HS_RUNOPTS3_JDEV_LTRIG, HS_RUNOPTS3_BACK, HS_RUNOPTS3_EXIT}},
    {HS_RUNOPTS3_EXIT, {ZX_KEY_FIRST + 39, HS_RUNOPTS3_JDEV_RTRIG, HS_RUNOPTS3_SAVE, HS_RUNOPTS3_BACK}},
};

// N is deduced from the array, so tables of different lengths share one search without passing a
// size. dir must be 0 to 3, because it indexes the targets unchecked.
template <int N>
int table_target(const move_rule (&rules)[N], int current, int dir) {
  for (const move_rule &rule : rules)
    if (rule.record == current) return rule.to[dir];
  // A hotspot without a row, or the value for no selection, ends here and the selection stays as
  // it is.
  return -1;
}

// Steps forwards (E) or backwards (W) through first ... last, wrapping.
int cycle(int first, int last, int current, int dir) {
  // A selection outside the range belongs to another group or is missing, so it has no neighbour
  // here.
  if (current < first || current > last) return -1;
  // With first 10 and last 12, E from 12 gives 10 and W from 10 gives 12.
  if (dir == EAST) return current == last ? first : current + 1;
  if (dir == WEST) return current == first ? last : current - 1;
  return -1;
}

// The dialog's buttons, skipping those without a key.
int dialog_target(int current, int dir) {
  // N and S have no rule in a dialog.
  if (dir != WEST && dir != EAST) return -1;
  int target = current;
  // One step per button is enough to come back to the start, so the loop ends even when no button
  // has a key. If only the current button has one, the last step returns that button itself. If
  // the middle button has none, E from the first skips it and returns the third.
  for (int step = 0; step < HS_DIALOG_BUTTON2 - HS_DIALOG_BUTTON0 + 1; step++) {
    target = cycle(HS_DIALOG_BUTTON0, HS_DIALOG_BUTTON2, target, dir);
    // Caught before target is used as an index into hotspots.
    if (target < 0) return -1;
    if (hotspots[target].key_id != -1) return target;
  }
  return -1;
}

// The virtual keyboard's four rows of ten keys and the control bar's eleven
// icons below and above them.
constexpr int KEY_FIRST = HS_VKEYB_KEY0;
constexpr int KEY_ROWS = 4;
constexpr int KEY_COLUMNS = 10;
// Inclusive: KEY_FIRST + 39.
constexpr int KEY_LAST = KEY_FIRST + KEY_ROWS * KEY_COLUMNS - 1;
constexpr int ICON_FIRST = HS_CTB_EXIT;
constexpr int ICON_LAST = HS_CTB_RUNOPTS;
// Relies on the icons' hotspot numbers running without a gap from ICON_FIRST to ICON_LAST.
// ICON_COLUMN is indexed by the offset in that run, so a new or moved icon needs its column
// updated there.
constexpr int ICON_COUNT = ICON_LAST - ICON_FIRST + 1;
// N from the top row, by column; S from the bottom row, by column.
constexpr int ICON_ABOVE_TOP_ROW[KEY_COLUMNS] = {
    HS_CTB_EXIT, HS_CTB_RESET, HS_CTB_AUTOHIDE, HS_CTB_SHIFT_TYPE, HS_CTB_ALPHA_DN,
    HS_CTB_ALPHA_UP, HS_CTB_INVERSE, HS_CTB_LOAD_STATE, HS_CTB_LDFILE, HS_CTB_RUNOPTS,
};
// Differs from the row above only in column 7: S reaches the save icon and N the load icon, which
// is how eleven icons are reached from ten columns.
constexpr int ICON_BELOW_BOTTOM_ROW[KEY_COLUMNS] = {
    HS_CTB_EXIT, HS_CTB_RESET, HS_CTB_AUTOHIDE, HS_CTB_SHIFT_TYPE, HS_CTB_ALPHA_DN,
    HS_CTB_ALPHA_UP, HS_CTB_INVERSE, HS_CTB_SAVE_STATE, HS_CTB_LDFILE, HS_CTB_RUNOPTS,
};
// The column an icon goes to, N into the bottom row and S into the top row.
constexpr int ICON_COLUMN[ICON_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9};

// Keys and icons form one field: moving N or S in a column passes through the control bar and
// comes in again at the opposite edge of the keyboard. W and E stay within the icon row or the key
// row.
int vkeyb_target(int current, int dir) {
  if (current >= ICON_FIRST && current <= ICON_LAST) {
    // The icons at offsets 7 and 8 share column 7. From either, N goes to key 37 and S to key 7,
    // counted from KEY_FIRST.
    int column = ICON_COLUMN[current - ICON_FIRST];
    if (dir == NORTH) return KEY_FIRST + (KEY_ROWS - 1) * KEY_COLUMNS + column;
    if (dir == SOUTH) return KEY_FIRST + column;
    return cycle(ICON_FIRST, ICON_LAST, current, dir);
  }
  if (current < KEY_FIRST || current > KEY_LAST) return -1;
  // Key 27 is row 2, column 7: N gives 17, S gives 37 and E gives 28. From key 29, E wraps to 20,
  // the start of the same row.
  int row = (current - KEY_FIRST) / KEY_COLUMNS;
  int column = (current - KEY_FIRST) % KEY_COLUMNS;
  int row_first = KEY_FIRST + row * KEY_COLUMNS;
  switch (dir) {
    case NORTH: return row == 0 ? ICON_ABOVE_TOP_ROW[column] : current - KEY_COLUMNS;
    case SOUTH: return row == KEY_ROWS - 1 ? ICON_BELOW_BOTTOM_ROW[column] : current + KEY_COLUMNS;
    default: return cycle(row_first, row_first + KEY_COLUMNS - 1, current, dir);
  }
}

// The save-state dialog's slots and its Exit button.
constexpr int SLOT_SIDE = 3;
// Inclusive: SLOT_FIRST + 8.
constexpr int SLOT_LAST = SLOT_FIRST + SLOT_SIDE * SLOT_SIDE - 1;
constexpr int SSTATE_EXIT = HS_SSTATE_EXIT;
constexpr int SSTATE_EXIT_NORTH = SLOT_FIRST + 7;  // the middle slot of the bottom row
constexpr int SSTATE_EXIT_SOUTH = SLOT_FIRST + 1;  // the middle slot of the top row

// Exit links the bottom row of slots to the top row, but the column is lost on the way: S from
// slot 8 selects Exit, and S again selects slot 1, not slot 2.
int sstate_target(int current, int dir) {
  if (current == SSTATE_EXIT) {
    if (dir == NORTH) return SSTATE_EXIT_NORTH;
    if (dir == SOUTH) return SSTATE_EXIT_SOUTH;
    // Exit has no neighbour beside it, so W and E name Exit itself.
    return SSTATE_EXIT;
  }
  if (current < SLOT_FIRST || current > SLOT_LAST) return -1;
  // Slot 5 is in row 1, whose first slot is 3, so E from it wraps to 3, W gives 4, N gives 2 and S
  // gives 8.
  int row = (current - SLOT_FIRST) / SLOT_SIDE;
  int row_first = SLOT_FIRST + row * SLOT_SIDE;
  switch (dir) {
    case NORTH: return row == 0 ? SSTATE_EXIT : current - SLOT_SIDE;
    case SOUTH: return row == SLOT_SIDE - 1 ? SSTATE_EXIT : current + SLOT_SIDE;
    default: return cycle(row_first, row_first + SLOT_SIDE - 1, current, dir);
  }
}


// The drawn keys follow arithmetic on their offset from ZX_KEY_FIRST; the device buttons and the
// bottom buttons follow the table.
int button_mapper_target(int current, int dir) {
  if (current < ZX_KEY_FIRST || current > ZX_KEY_LAST) return table_target(PAGE4_BUTTON_RULES, current, dir);
  switch (dir) {
    case NORTH:
      // Offsets 0 to 5 go up to SELECT and 6 to 9 to START. The way back is fixed by the table
      // instead: S from SELECT lands on offset 0 and from START on offset 9.
      if (current <= ZX_KEY_FIRST + 5) return HS_RUNOPTS3_JDEV_SELECT;
      if (current <= ZX_KEY_FIRST + 9) return HS_RUNOPTS3_JDEV_START;
      return current - ZX_ROW;
    case SOUTH:
      // Offsets 0 to 29 drop one row. In the bottom row 30 and 31 lead to Back, 32 to 34 to Save
      // and 35 to 39 to Exit.
      if (current < ZX_KEY_FIRST + 3 * ZX_ROW) return current + ZX_ROW;
      if (current <= ZX_KEY_FIRST + 31) return HS_RUNOPTS3_BACK;
      if (current <= ZX_KEY_FIRST + 34) return HS_RUNOPTS3_SAVE;
      return HS_RUNOPTS3_EXIT;
    // Inside the keyboard W and E run on across row ends, so W from offset 10 gives 9 and E from 9
    // gives 10. Just the two outer ends wrap within their own row: W from offset 0 gives 9, and E
    // from the last key gives offset 30.
    case WEST: return current == ZX_KEY_FIRST ? ZX_KEY_FIRST + ZX_ROW - 1 : current - 1;
    default: return current == ZX_KEY_LAST ? ZX_KEY_FIRST + 3 * ZX_ROW : current + 1;
  }
}

// With LOAD_LAST, the inclusive range that W and E cycle through while COMP_LOAD is active; the
// hotspots between them must be numbered in their order on screen.
constexpr int LOAD_FIRST = HS_LOAD_Q;
constexpr int LOAD_LAST = HS_LOAD_SPACE;

// Key repeat tells controls apart by an id of their own: one per
// component and direction, above every key's id.
constexpr int CURSOR_REPEAT_BASE = 0x100000;

// Not SDL's own number for the left button, which is 1, so an event carrying it can be told from a
// real left click.
constexpr Uint8 VIRTUAL_LEFT_BUTTON = 0x81;

// Builds the event in the shared virtualevent, which push_key_event overwrites too. That is
// harmless because SDL_PushEvent copies it into the queue. The click takes effect only when the
// queue is read, not before this returns.
void push_virtual_click(int pressed, int x, int y) {
  std::memset(&virtualevent, 0, sizeof virtualevent);
  virtualevent.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  virtualevent.button.button = VIRTUAL_LEFT_BUTTON;
  virtualevent.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  virtualevent.button.x = static_cast<Uint16>(x);
  virtualevent.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&virtualevent);
}

// Turns away both -1, the answer for no move, and MAX_HOTSPOTS, the answer for no selection,
// before either can index hotspots.
bool in_table(int hotspot) { return hotspot >= 0 && hotspot < MAX_HOTSPOTS; }

void cursor_hit(int active, int current) {
  if (!in_table(current)) return;
  // The button mapper's device buttons and ZX keys are chosen by a hit; the
  // edit leaves every other hotspot alone.
  key_map_edit(current);
  // The emulator and the state without a component get no click, although the key map edit above
  // has already run.
  if (active == COMP_EMU || active == 0) return;
  const hotspot_t &spot = hotspots[current];
  // Aims at the middle of the hit rectangle, rounded down: hit_x 40 with hit_w 17 gives x 48.
  push_virtual_click(1, spot.hit_x + spot.hit_w / 2, spot.hit_y + spot.hit_h / 2);
}

// Moves the selection mark by one rule and arms the repeat for as long as the control is held. A
// move without a target changes no mark and arms nothing.
void cursor_move(int active, int current, int code) {
  // current is checked first because its flags are written below, not only read.
  int target = in_table(current) ? cursor_move_target(active, current, code) : -1;
  if (in_table(target)) {
    // The id is different for each pair of component and direction: component 4 moving E gives
    // 0x100000 + 4 * 4 + 3. A new id makes key_repeat_manager start again with the initial delay,
    // while the same id, as from a repeated copy, keeps the running interval. The SDL event is
    // stored, not the input record, so each copy goes through the queue like the first press.
    key_repeat_manager(KEY_REPEAT_ARM, &event, CURSOR_REPEAT_BASE + active * DIRECTIONS + direction_of(code));
    // Clearing comes before setting: when a rule names its own record as target, the reverse order
    // would leave nothing selected.
    hotspots[current].flags &= ~HS_SELECTED;
    hotspots[target].flags |= HS_SELECTED;
  }
  // Runs even when the selection did not move.
  set_joy_cfg_text(JOY_CFG_TEXT_DEFAULT);
}

}  // namespace

int cursor_current_hotspot(int component) {
  switch (component) {
    case COMP_EMU:
      return HS_EMU_EMU;
    case COMP_VKEYB:
    case COMP_CTB: {
      // The keyboard and the control bar share one selection, held by either group. Keys are asked
      // first, and the icons only when no key is selected.
      int key = get_selected_hotspot(COMP_VKEYB);
      return key != HS_NONE_SELECTED ? key : get_selected_hotspot(COMP_CTB);
    }
    // No active component, hence no group to search.
    case 0:
      return HS_NONE_SELECTED;
    default:
      return get_selected_hotspot(component);
  }
}

int cursor_move_target(int component, int current, int code) {
  int dir = direction_of(code);
  // dir indexes the rule tables, so codes such as CURSOR_HIT must stop here.
  if (dir < 0) return -1;
  bool sideways = dir == WEST || dir == EAST;
  switch (component) {
    case COMP_DIALOG: return dialog_target(current, dir);
    // These controls form a single row, so N and S have no target.
    case COMP_LOAD: return sideways ? cycle(LOAD_FIRST, LOAD_LAST, current, dir) : -1;
    case COMP_LDFILE: return sideways ? cycle(HS_LDFILE_LOAD, HS_LDFILE_EXIT, current, dir) : -1;
    // Either component may be the active one, and a move can cross from one to the other, so both
    // use the same rules.
    case COMP_VKEYB:
    case COMP_CTB: return vkeyb_target(current, dir);
    case COMP_SSTATE: return sstate_target(current, dir);
    case COMP_RUNOPTS0: return table_target(PAGE1_RULES, current, dir);
    case COMP_RUNOPTS1: return table_target(PAGE2_RULES, current, dir);
    case COMP_RUNOPTS2: return table_target(PAGE3_RULES, current, dir);
    case COMP_RUNOPTS3: return button_mapper_target(current, dir);
    default: return -1;
  }
}

// Looks up the active component and its selection, then acts on the press or release of a cursor
// code. manage_all_input also calls it directly for F9, after rewriting the record into a
// CURSOR_REMAP press.
void manage_cursor_input(void) {
  if (input.device != DEVICE_CURSOR) return;
  int active = get_active_component();
  int current = cursor_current_hotspot(active);
  if (input.state == 0) {
    // The release is pushed whatever is selected by now, and at 0, 0 rather than at the hotspot,
    // so its position says nothing about what was pressed.
    if (input.id == CURSOR_HIT) push_virtual_click(0, 0, 0);
    // The release of any cursor code stops the repeat. Id 0 matches no move's id, so the next move
    // starts with the full initial delay, even in the same direction.
    key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
  } else if (input.state == 1) {
    switch (input.id) {
      case CURSOR_HIT:
        cursor_hit(active, current);
        break;
      case CURSOR_REMAP:
        ctrl_remapper_arm();
        break;
      case CURSOR_N:
      case CURSOR_S:
      case CURSOR_W:
      case CURSOR_E:
        cursor_move(active, current, input.id);
        break;
      default:
        break;
    }
  }
  // Reached for unknown codes and states as well. Handlers that test for DEVICE_KEYBOARD, such as
  // manage_all_input, then skip the record.
  input.device = -1;
}
