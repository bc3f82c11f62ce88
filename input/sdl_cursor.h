// Cursor navigation: a direction pad and one button drive every on-screen
// component. The remapping table turns buttons into the cursor codes
// CURSOR_N, CURSOR_S, CURSOR_W, CURSOR_E (move the selection), CURSOR_HIT
// (press the selected hotspot) and CURSOR_REMAP (arm the remapper).
#pragma once

// Acts on cursor-device records only, and then sets device to -1, so that
// no component handler and not the key buffer sees them.
void manage_cursor_input(void);

// The hotspot that holds the active component's selection: the selected
// record of its group; on the virtual keyboard the selected key or else the
// selected control-bar icon; record 0 for the emulator. MAX_HOTSPOTS when
// the group has no selection.
int cursor_current_hotspot(int component);

// The record a move in direction code (CURSOR_N ... CURSOR_E) leads to from
// record current in component's group, by fixed rules that depend neither
// on the layout nor on the model; -1 when the component has no rule for it.
int cursor_move_target(int component, int current, int code);
