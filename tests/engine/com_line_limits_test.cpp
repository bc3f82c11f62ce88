// Resolutions at the edges of what SDL 1.2 can hold: a mode wider or taller
// than 16383 pixels overflows SDL's own size arithmetic, an enlargement
// above 17 would need a font strip wider than SDL creates, and a number
// past the range of an int must not wrap round into an accepted one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/sdl_start_up.h"
#include "video/sdl_video.h"

namespace {

const char TOO_SMALL[] = "Invalid resolution: a minimum of 240x240 is required.\n";
const char TOO_LARGE[] = "Invalid resolution: a maximum of 16383x16383 is allowed.\n";
const char SCALE_18[] =
    "Invalid resolution: it enlarges by 18, the largest enlargement that works is 17 (width or height below "
    "4320).\n";
const char SCALE_68[] =
    "Invalid resolution: it enlarges by 68, the largest enlargement that works is 17 (width or height below "
    "4320).\n";

struct LimitCase {
  const char *name;
  const char *arg;
  int result;
  const char *out;
  int xres, yres;  // the video record afterwards
};

void PrintTo(const LimitCase &tc, std::ostream *os) { *os << tc.name << " (" << tc.arg << ")"; }

class ComLineLimits : public vemix_test::EngineFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ComLineLimits, RefusedOrTaken) {
  const LimitCase &tc = GetParam();
  std::string program = "vemix", arg = tc.arg;
  std::vector<char *> argv = {program.data(), arg.data(), nullptr};

  testing::internal::CaptureStdout();
  int result = com_line_process(2, argv.data());
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(tc.result, result);
  EXPECT_EQ(tc.out, out);
  EXPECT_EQ(tc.xres, video.xres);
  EXPECT_EQ(tc.yres, video.yres);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComLineLimits,
    ::testing::Values(LimitCase{"LargestEnlargementTaken", "-4319x4319", 0, "", 4319, 4319},
                      LimitCase{"EnlargementPastTheLargest", "-4320x4320", 1, SCALE_18, 320, 240},
                      LimitCase{"LargestSizes", "-16383x16383", 1, SCALE_68, 320, 240},
                      LimitCase{"WidestTakenAtAnEnlargementThatWorks", "-16383x480", 0, "", 16383, 480},
                      LimitCase{"ZeroByZero", "-0x0", 1, TOO_SMALL, 320, 240},
                      LimitCase{"ZeroWidth", "-0x240", 1, TOO_SMALL, 320, 240},
                      LimitCase{"WidthPastTheLargest", "-16384x480", 1, TOO_LARGE, 320, 240},
                      LimitCase{"HeightPastTheLargest", "-640x65536", 1, TOO_LARGE, 320, 240},
                      // 2^32 + 240 would wrap to 240 if cut to an int.
                      LimitCase{"WidthThatWouldWrapAnInt", "-4294967536x240", 1, TOO_LARGE, 320, 240},
                      LimitCase{"WidthPastEveryInteger", "-99999999999999999999999x240", 1, TOO_LARGE, 320, 240},
                      LimitCase{"NegativeWidthPastEveryInteger", "--99999999999999999999999x240", 1, TOO_SMALL, 320,
                                240},
                      LimitCase{"HexadecimalSizes", "-0x280x0x1E0", 0, "", 640, 480}),
    [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

}  // namespace
