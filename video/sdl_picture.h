// The emulated picture on the SDL screen: video.screen handed to the
// picture's drawing (video/picture.h) as a pixel buffer, and the images'
// surfaces enlarged through the same code.
#pragma once

#include <SDL/SDL.h>

#include "video/picture.h"

// Enlarges original onto scaled by video.scale; surfaces of another depth
// than the screen's are left alone.
void scale_surface(SDL_Surface *original, SDL_Surface *scaled);

// Draws the picture buffer onto video.screen at the origin, columns and
// colours of the current mode (picture_draw_into), the rectangles drawn
// stored in rects (room for PICTURE_HEIGHT); returns their count.
int picture_draw(int all_rows, SDL_Rect *rects);
