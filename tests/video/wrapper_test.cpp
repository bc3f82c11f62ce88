// The display wrapper's presentation: where a drawing surface lands on the
// 400 x 240 physical screen, and what of it is shown.
#include "video/sdlwrapper.h"

#include <gtest/gtest.h>

namespace {

// Checks how a drawing surface is centred on the physical screen, first as bare arithmetic and
// then by its pixels. Both surfaces are 16-bit software surfaces, so no video mode is needed and
// this reads a pixel straight from memory, stepping rows by pitch. A negative position means the
// surface is larger than the screen and loses its edges.
Uint16 pixel16(SDL_Surface *s, int x, int y) { return *(Uint16 *)((Uint8 *)s->pixels + y * s->pitch + x * 2); }

SDL_Surface *surface16(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0, 0, 0, 0); }

}  // namespace

TEST(WrapperPlacement, CentresSmallerAndLargerSurfaces) {
  // Half the difference in size: (400 - 320) / 2 is 40. For 321 x 241, 79 / 2 gives 39 and -1 / 2
  // gives 0, where rounding down would give -1.
  struct {
    int w, h, x, y;
  } const cases[] = {
      {320, 240, 40, 0},
      {400, 240, 0, 0},
      {240, 240, 80, 0},
      {800, 480, -200, -120},
      {321, 241, 39, 0},  // halves truncate toward zero
      {640, 480, -120, -120},
  };
  for (const auto &c : cases) {
    SDL_Rect at = sdlwrapper_placement(WRAPPER_SCREEN_WIDTH, WRAPPER_SCREEN_HEIGHT, c.w, c.h);
    EXPECT_EQ(c.x, at.x) << c.w << "x" << c.h;
    EXPECT_EQ(c.y, at.y) << c.w << "x" << c.h;
  }
}

TEST(WrapperPresent, SmallerSurfaceLeavesTheBorderAndLargerShowsItsCentre) {
  SDL_Surface *real = surface16(WRAPPER_SCREEN_WIDTH, WRAPPER_SCREEN_HEIGHT);
  SDL_Surface *small = surface16(320, 240);
  SDL_Surface *large = surface16(800, 480);
  ASSERT_TRUE(real && small && large);
  SDL_FillRect(real, nullptr, 0x001f);
  SDL_FillRect(small, nullptr, 0xf800);
  ASSERT_EQ(0, sdlwrapper_present(small, real));
  EXPECT_EQ(0x001f, pixel16(real, 39, 120));
  EXPECT_EQ(0xf800, pixel16(real, 40, 120));
  EXPECT_EQ(0xf800, pixel16(real, 359, 239));
  EXPECT_EQ(0x001f, pixel16(real, 360, 0));

  SDL_FillRect(large, nullptr, 0x07e0);
  // Placed at -200, -120, the large surface shows its pixel (200, 120) at the screen's (0, 0) and
  // (599, 359) at (399, 239). Column 199 falls just off the left edge.
  SDL_Rect corner = {200, 120, 1, 1}, far_corner = {599, 359, 1, 1}, outside = {199, 120, 1, 1};
  SDL_FillRect(large, &corner, 0xffff);
  SDL_FillRect(large, &far_corner, 0xffff);
  SDL_FillRect(large, &outside, 0x1234);
  ASSERT_EQ(0, sdlwrapper_present(large, real));
  EXPECT_EQ(0xffff, pixel16(real, 0, 0));
  EXPECT_EQ(0xffff, pixel16(real, 399, 239));
  EXPECT_EQ(0x07e0, pixel16(real, 1, 0));

  EXPECT_EQ(-1, sdlwrapper_present(nullptr, real));
  SDL_FreeSurface(real);
  SDL_FreeSurface(small);
  SDL_FreeSurface(large);
}
