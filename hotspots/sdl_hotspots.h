// The table of selectable screen regions, their layout and selection.
#pragma once

// Fills the hotspot table with its default records and lays them out.
void sdl_hotspots_init(void);
// Lays out the hotspots of the given components for the current resolution.
void hotspots_resize(int components);
