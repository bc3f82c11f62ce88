#include "hotspots/sdl_hotspots.h"

// The hotspot table is still empty: no component offers selectable regions
// yet, so laying them out, updating and drawing them has nothing to do.
void sdl_hotspots_init(void) {}
void hotspots_resize(int) {}
void hotspots_update(void) {}
void hotspots_vkeyb_shift_init(void) {}
void hotspots_render(void) {}
