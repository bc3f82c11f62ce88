// The table of selectable screen regions, their layout and selection.
#pragma once

// Fills the hotspot table with its default records and lays them out.
void sdl_hotspots_init(void);
// Lays out the hotspots of the given components for the current resolution.
void hotspots_resize(int components);
// Marks as live the hotspots of the components now shown.
void hotspots_update(void);
// Sets the virtual keyboard's SHIFT hotspot for the toggle-shift setting.
void hotspots_vkeyb_shift_init(void);
// Highlights the selected and pressed hotspots of the components shown.
void hotspots_render(void);
