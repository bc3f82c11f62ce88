// The save-state slots' small pictures at the screen's scale, in the
// frame's ink and paper.
#pragma once

#include <SDL/SDL.h>

// One surface of the nine pictures one under the other (slot n's at
// n * SAVE_STATE_PICTURE_HEIGHT * scale), in the screen's format; made again
// only after a new scan of the slots or a change of the screen, its scale
// or the colours, not on every frame the dialog is drawn. Null when it
// cannot be made.
SDL_Surface *slot_pictures_surface(void);
