// The save-state dialog's slot grid: its size and its cells' places, which
// the hotspots' layout and the drawing share, and the label under a slot.
#pragma once

// The dialog's size without its shadow (which adds 8 on the right and
// below), in unscaled pixels, and a slot cell's place in it: the picture,
// and under it the label. Three rows of three cells, Exit under them.
constexpr int SAVE_STATE_DIALOG_W = 208, SAVE_STATE_DIALOG_H = 200;
constexpr int SAVE_STATE_GRID_SIDE = 3;
constexpr int SAVE_STATE_CELL_X0 = 4, SAVE_STATE_CELL_Y0 = 8;
constexpr int SAVE_STATE_CELL_W = 64, SAVE_STATE_CELL_H = 56;
constexpr int SAVE_STATE_CELL_PITCH_X = 68, SAVE_STATE_CELL_PITCH_Y = 60;
constexpr int SAVE_STATE_EXIT_Y = 184;

// A slot's label: its number, then when its state was written: the time of
// day ("21:52") when that was the day of now, else the day ("02 Jan"); the
// number alone for an empty slot, and "?" for a time that cannot be told.
constexpr int SAVE_STATE_LABEL_SIZE = 9;  // eight characters, the cell's width
const char *save_state_slot_label(int slot, int used, long long saved_at, long long now,
                                  char (&out)[SAVE_STATE_LABEL_SIZE]);
