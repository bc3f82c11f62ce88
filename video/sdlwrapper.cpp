// The handheld display wrapper. It defines SDL_SetVideoMode, SDL_Flip,
// SDL_UpdateRects and SDL_FreeSurface under SDL's own names, so that every call of them, from
// the program and from inside SDL alike, comes here first; SDL's own
// definitions are reached through the dynamic linker's next definition.
// The program gets an off-screen surface of exactly the size and depth it
// asked for, and each flip shows it centred on the 400 x 240 physical screen;
// an update of some rectangles copies only those.
#include <dlfcn.h>

#include <cstdio>

#include <SDL/SDL.h>

#include "video/sdlwrapper.h"

typedef SDL_Surface *(*setvideomode_fn)(int, int, int, Uint32);
typedef int (*flip_fn)(SDL_Surface *);
typedef void (*freesurface_fn)(SDL_Surface *);
typedef void (*updaterects_fn)(SDL_Surface *, int, SDL_Rect *);

static setvideomode_fn setvideomode;
static flip_fn flip;
static freesurface_fn freesurface;
static updaterects_fn updaterects;
static SDL_Surface *real;
static SDL_Surface *virtual_sf;

static void look_up_sdl(void) {
  if (setvideomode) return;
  setvideomode = (setvideomode_fn)dlsym(RTLD_NEXT, "SDL_SetVideoMode");
  flip = (flip_fn)dlsym(RTLD_NEXT, "SDL_Flip");
  freesurface = (freesurface_fn)dlsym(RTLD_NEXT, "SDL_FreeSurface");
  updaterects = (updaterects_fn)dlsym(RTLD_NEXT, "SDL_UpdateRects");
}

extern "C" {

SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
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

int SDL_Flip(SDL_Surface *surface) {
  look_up_sdl();
  if (!flip || !real) return -1;  // no mode has been set
  sdlwrapper_present(surface, real);
  return flip(real);
}

// SDL's own flip of the physical screen updates it through here as well:
// only the drawing surface is copied, anything else goes straight to SDL.
void SDL_UpdateRects(SDL_Surface *surface, int count, SDL_Rect *rects) {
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

void SDL_FreeSurface(SDL_Surface *surface) {
  look_up_sdl();
  if (!freesurface) return;
  freesurface(surface);
  if (surface && surface == virtual_sf) {
    virtual_sf = nullptr;
    freesurface(real);  // SDL ignores this for its screen surface
  }
}

}  // extern "C"
