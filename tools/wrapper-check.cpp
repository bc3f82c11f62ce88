// Checks the handheld display wrapper linked into a real program: the
// physical screen is 400 x 240 at 16 bits whatever the program asks for, a
// smaller surface is shown centred with its border untouched, and a larger
// one is clipped to its centre. Prints what it finds; exit status 0 when all
// holds, 1 otherwise. Run it with SDL_VIDEODRIVER=dummy.
#include "video/sdlwrapper.cpp"

#include <cstdlib>

static int failures = 0;

static void expect(bool ok, const char *what) {
  printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) failures++;
}

static Uint16 pixel_at(SDL_Surface *surface, int x, int y) {
  return *(Uint16 *)((Uint8 *)surface->pixels + y * surface->pitch + x * 2);
}

static void put(SDL_Surface *surface, int x, int y, Uint32 colour) {
  SDL_Rect r = {(Sint16)x, (Sint16)y, 1, 1};
  SDL_FillRect(surface, &r, colour);
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "wrapper-check: Cannot initialise SDL: %s\n", SDL_GetError());
    return 1;
  }

  // A 320 x 240 picture is centred with 40-pixel columns left and right.
  SDL_Surface *small = SDL_SetVideoMode(320, 240, 16, SDL_FULLSCREEN | SDL_ANYFORMAT);
  SDL_Surface *phys = SDL_GetVideoSurface();
  expect(small && small->w == 320 && small->h == 240 && small->format->BitsPerPixel == 16,
         "drawing surface 320 x 240 at 16 bits");
  expect(phys && phys->w == 400 && phys->h == 240 && phys->format->BitsPerPixel == 16,
         "physical screen 400 x 240 at 16 bits");
  if (!small || !phys) return 1;
  printf("physical %d x %d, %d bits\n", phys->w, phys->h, phys->format->BitsPerPixel);

  Uint32 border = SDL_MapRGB(phys->format, 0, 0, 255);
  SDL_FillRect(phys, nullptr, border);
  SDL_FillRect(small, nullptr, SDL_MapRGB(small->format, 255, 0, 0));
  SDL_Flip(small);
  Uint16 red = (Uint16)SDL_MapRGB(phys->format, 255, 0, 0);
  expect(pixel_at(phys, 39, 0) == border && pixel_at(phys, 360, 239) == border, "border columns untouched");
  expect(pixel_at(phys, 40, 0) == red && pixel_at(phys, 359, 239) == red, "picture at x = 40 ... 359");

  // An 800 x 480 picture shows only its centre: source (200, 120) at (0, 0).
  SDL_Surface *large = SDL_SetVideoMode(800, 480, 16, 0);
  phys = SDL_GetVideoSurface();
  expect(large && large->w == 800 && large->h == 480, "drawing surface 800 x 480");
  if (!large || !phys) return 1;
  Uint32 green = SDL_MapRGB(large->format, 0, 255, 0);
  Uint32 white = SDL_MapRGB(large->format, 255, 255, 255);
  SDL_FillRect(large, nullptr, green);
  put(large, 200, 120, white);
  put(large, 599, 359, white);
  SDL_Flip(large);
  expect(pixel_at(phys, 0, 0) == (Uint16)white && pixel_at(phys, 399, 239) == (Uint16)white,
         "source (200, 120) and (599, 359) at the physical corners");
  expect(pixel_at(phys, 1, 0) == (Uint16)green, "the rest of the centre shown");

  // An update of some rows copies only those rows.
  SDL_FillRect(phys, nullptr, border);
  SDL_Rect rows = {0, 200, 800, 2};
  SDL_UpdateRects(large, 1, &rows);
  expect(pixel_at(phys, 0, 80) == (Uint16)green && pixel_at(phys, 399, 81) == (Uint16)green,
         "updated rows 200 and 201 shown at physical rows 80 and 81");
  expect(pixel_at(phys, 0, 79) == border && pixel_at(phys, 0, 82) == border && pixel_at(phys, 0, 0) == border,
         "rows outside the update untouched");
  SDL_Rect outside = {0, 0, 800, 100};
  SDL_UpdateRects(large, 1, &outside);
  expect(pixel_at(phys, 0, 0) == border, "an update outside the visible centre changes nothing");

  SDL_FreeSurface(large);
  SDL_Quit();
  printf("%s\n", failures ? "wrapper-check: FAILED" : "wrapper-check: all checks passed");
  return failures ? 1 : 0;
}
