// A video mode under SDL's dummy driver with the generated test images, and
// the hotspot table built for it from the start-up state.
#pragma once

#include <gtest/gtest.h>

#include "ui/hotspots.h"
#include "video/video_fixture.h"

namespace vemix_test {

struct rect_t {
  int x, y, w, h;
};

inline rect_t hit_rect(int index) {
  const hotspot_t &hs = hotspots[index];
  return {hs.hit_x, hs.hit_y, hs.hit_w, hs.hit_h};
}
inline rect_t highlight_rect(int index) {
  const hotspot_t &hs = hotspots[index];
  return {hs.hl_x, hs.hl_y, hs.hl_w, hs.hl_h};
}
inline bool operator==(const rect_t &a, const rect_t &b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline std::ostream &operator<<(std::ostream &os, const rect_t &r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The screen of a given scale: 320 x 240 times the scale.
class HotspotsFixture : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    dialog = dialog_t{};
  }
  void TearDown() override {
    dialog = dialog_t{};
    VideoFixture::TearDown();
  }
  void set_scale(int s, int model_zx80 = 0) {
    vemix_test::set_model(model_zx80);
    set_mode(320 * s, 240 * s);
    hotspots_init();
  }
};

}  // namespace vemix_test
