// The handheld display wrapper: the program draws into an off-screen surface
// of the size it asked for, and every flip shows that surface centred on the
// fixed 400 x 240, 16-bit physical screen (a larger surface is clipped to its
// centre, a smaller one leaves the border untouched).
#pragma once

#include <SDL/SDL.h>

constexpr int WRAPPER_SCREEN_WIDTH = 400;
constexpr int WRAPPER_SCREEN_HEIGHT = 240;
constexpr int WRAPPER_SCREEN_BPP = 16;

// Where a surface of the given size lands on the physical screen: its
// top-left corner, negative when the surface is larger (w and h are 0, so
// the blit takes the whole source).
inline SDL_Rect sdlwrapper_placement(int real_w, int real_h, int surface_w, int surface_h) {
  SDL_Rect at;
  at.x = (Sint16)((real_w - surface_w) / 2);
  at.y = (Sint16)((real_h - surface_h) / 2);
  at.w = 0;
  at.h = 0;
  return at;
}

// Copies surface centred onto real with SDL's clipping blit; the result of
// the blit (0, or -1 on failure).
inline int sdlwrapper_present(SDL_Surface *surface, SDL_Surface *real) {
  if (!surface || !real) return -1;
  SDL_Rect at = sdlwrapper_placement(real->w, real->h, surface->w, surface->h);
  return SDL_BlitSurface(surface, nullptr, real, &at);
}

// Copies one rectangle of surface (in its own coordinates) to its place on
// real, clipped to real; shown receives the part of real it covered (width
// or height 0 when none). The result of the blit (0, or -1 on failure).
inline int sdlwrapper_present_rect(SDL_Surface *surface, SDL_Surface *real, const SDL_Rect &rect, SDL_Rect *shown) {
  if (!surface || !real) return -1;
  SDL_Rect at = sdlwrapper_placement(real->w, real->h, surface->w, surface->h);
  SDL_Rect from = rect;
  shown->x = (Sint16)(at.x + rect.x);
  shown->y = (Sint16)(at.y + rect.y);
  shown->w = 0;
  shown->h = 0;
  return SDL_BlitSurface(surface, &from, real, shown);
}
