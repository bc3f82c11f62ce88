// The table of selectable screen regions (hotspots) of every on-screen
// component, their layout for the current resolution, which of them are
// live, and which is selected (video/sdl_hotspot_marks.h draws the marks).
//
// A hotspot produces its key identifier exactly as if that key had been
// pressed, so every component is driven by one key vocabulary: SDL's key
// symbols and the HSKEY_* pseudo-keys of ui/keys.h.
#pragma once

#include "ui/components.h"  // the COMP_* component bits name the groups
#include "ui/dialog.h"      // the dialog box laid out with COMP_DIALOG
#include "ui/hotspot_records.h"  // HS_* record indices
#include "ui/keys.h"        // HSKEY_* pseudo-keys

// One record: the group (a COMP_* bit, or -1 for a record not in use), the
// HS_* property bits, the hit rectangle, the highlight rectangle (all four
// -1: the hit rectangle is drawn instead) and the key identifier produced
// (-1 for none). Rectangles are in screen pixels: a point hits when
// hit_x <= x < hit_x + hit_w and hit_y <= y < hit_y + hit_h.
struct hotspot_t {
  int group;
  int flags;
  int hit_x, hit_y, hit_w, hit_h;
  int hl_x, hl_y, hl_w, hl_h;
  int key_id;
};

extern hotspot_t hotspots[MAX_HOTSPOTS];

// Property bits of hotspot_t::flags.
constexpr int HS_MOMENTARY = 0x01;  // releasing the mouse button over it releases the key
constexpr int HS_STICKY = 0x02;     // a press latches it; released with the next virtual key
constexpr int HS_TOGGLE = 0x04;     // each press toggles the latch
constexpr int HS_PRESSED = 0x08;    // currently latched down
constexpr int HS_LIVE = 0x10;       // its component is shown: hit-tested and drawn
constexpr int HS_SELECTED = 0x20;   // the selected hotspot of its group
constexpr int HS_DRAGGABLE = 0x40;  // dragging while held repeats its key with state 2

// get_selected_hotspot's answer when a group has no selected record.
constexpr int HS_NONE_SELECTED = MAX_HOTSPOTS;


// Fills the table with its default records, lays out every group and marks
// the shown components' hotspots live. Called once at start-up, after the
// configuration file was read (the model and the toggle-shift option decide
// the first selection and the SHIFT key's behaviour).
void hotspots_init(void);
// Lays out the groups whose component bits are set in components for the
// current resolution; any runtime-options bit lays out all four pages.
void hotspots_resize(int components);
// Sets HS_LIVE on every record of each group from its component's shown
// word; the records of a hidden component also lose their latch
// (HS_PRESSED). The emulator's record and records not in use are left
// alone.
void hotspots_update(void);
// The virtual SHIFT key latches (sticky) or toggles as the toggle-shift
// option says; its other bits are kept.
void hotspots_vkeyb_shift_init(void);
// Index of the first record of group that has HS_SELECTED, or
// HS_NONE_SELECTED (239). group is a single component bit.
int get_selected_hotspot(int group);
