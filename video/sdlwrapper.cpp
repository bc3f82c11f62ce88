// The handheld display wrapper. It defines SDL_SetVideoMode, SDL_Flip,
// SDL_UpdateRects and SDL_FreeSurface under SDL's own names, so that every call of them, from
// the program and from inside SDL alike, comes here first; SDL's own
// definitions are reached through the dynamic linker's next definition, or
// the linker's renaming in a static build (video/sdl_interpose.h).
// The program gets an off-screen surface of exactly the size and depth it
// asked for, and each flip shows it centred on the 400 x 240 physical screen;
// an update of some rectangles copies only those.
#include <cstdio>

#include <SDL/SDL.h>

#include "video/sdl_interpose.h"
#include "video/sdlwrapper.h"

// SDL's own definitions.
static decltype(&SDL_SetVideoMode) setvideomode;
static decltype(&SDL_Flip) flip;
static decltype(&SDL_FreeSurface) freesurface;
static decltype(&SDL_UpdateRects) updaterects;
static SDL_Surface *real;
static SDL_Surface *virtual_sf;

SDL_OWN_DECLARE(SDL_SetVideoMode)
SDL_OWN_DECLARE(SDL_Flip)
SDL_OWN_DECLARE(SDL_FreeSurface)
SDL_OWN_DECLARE(SDL_UpdateRects)

static void look_up_sdl(void) {
  if (setvideomode) return;
  setvideomode = SDL_OWN(SDL_SetVideoMode);
  flip = SDL_OWN(SDL_Flip);
  freesurface = SDL_OWN(SDL_FreeSurface);
  updaterects = SDL_OWN(SDL_UpdateRects);
}

extern "C" {

SDL_Surface *SDL_INTERPOSED(SDL_SetVideoMode)(int width, int height, int bpp, Uint32 flags) {
  (void)flags;  // the physical display is fixed; full screen changes nothing
  printf("Wrapper SDL_SetVideoMode!\n");
  look_up_sdl();
  if (!setvideomode) {
    fprintf(stderr, "ERROR: unable to find the SDL_SetVideoMode symbol.\n");
    return nullptr;
  }
  if (!flip) {
    fprintf(stderr, "ERROR: unable to find the SDL_Flip symbol.\n");
    return nullptr;
  }
  if (!freesurface) {
    fprintf(stderr, "ERROR: unable to find the SDL_FreeSurface symbol.\n");
    return nullptr;
  }
  real = setvideomode(WRAPPER_SCREEN_WIDTH, WRAPPER_SCREEN_HEIGHT, WRAPPER_SCREEN_BPP, SDL_HWSURFACE);
  if (!real) return nullptr;
  // The surface handed out before is replaced, as SDL replaces its screen.
  if (virtual_sf) freesurface(virtual_sf);
  virtual_sf = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bpp, 0, 0, 0, 0);
  return virtual_sf;
}

int SDL_INTERPOSED(SDL_Flip)(SDL_Surface *surface) {
  look_up_sdl();
  if (!flip || !real) return -1;  // no mode has been set
  sdlwrapper_present(surface, real);
  return flip(real);
}

// SDL's own flip of the physical screen updates it through here as well:
// only the drawing surface is copied, anything else goes straight to SDL.
void SDL_INTERPOSED(SDL_UpdateRects)(SDL_Surface *surface, int count, SDL_Rect *rects) {
  look_up_sdl();
  if (!updaterects) return;
  if (!real || surface != virtual_sf) {
    updaterects(surface, count, rects);
    return;
  }
  constexpr int BATCH = 64;
  SDL_Rect shown[BATCH];
  int n = 0;
  for (int k = 0; k < count; k++) {
    if (sdlwrapper_present_rect(surface, real, rects[k], &shown[n]) == 0 && shown[n].w && shown[n].h) n++;
    if (n == BATCH || (k == count - 1 && n > 0)) {
      updaterects(real, n, shown);
      n = 0;
    }
  }
}

void SDL_INTERPOSED(SDL_FreeSurface)(SDL_Surface *surface) {
  look_up_sdl();
  if (!freesurface) return;
  freesurface(surface);
  if (surface && surface == virtual_sf) {
    virtual_sf = nullptr;
    freesurface(real);  // SDL ignores this for its screen surface
  }
}

}  // extern "C"
