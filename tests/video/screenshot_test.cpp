// Screenshots: numbered BMP files of the screen exactly as composed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/dirs.h"
#include "input/sdl_controls.h"
#include "tests/video/video_fixture.h"
#include "video/sdl_screenshot.h"

namespace {

// Drives save_screenshot and judges it by what it leaves behind: files in shots, the current
// notification and text on standard error. The fixture supplies a new temporary directory for each
// test, and each test sets a video mode before it takes a shot, since the picture comes from
// video.screen. Tests with several cases empty shots themselves, because the next file number
// depends on what is already there.
class Screenshot : public vemix_test::VideoFixture {
 protected:
  void SetUp() override {
    // Has to come first: dir is empty until the base class has made the temporary directory and
    // changed into it.
    VideoFixture::SetUp();
    ASSERT_EQ(local_data_dir_init(), 0);
    shots = dir + "/" LOCAL_DATA_DIR "/" LOCAL_SCNSHT_DIR;
  }

  // The text "old" lets a later read tell an untouched file from one replaced by a picture.
  void touch(const std::string &name) { std::ofstream(shots + "/" + name) << "old"; }

  // Sorted because directory_iterator gives no fixed order. It throws when shots does not exist.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string shots;
};

TEST_F(Screenshot, ShotsAreNumberedOneAboveTheHighestAndConfirmed) {
  struct Case {
    const char *name;
    std::vector<std::string> present;
    const char *expected;
  };
  // Numbering goes on from the highest shot and fills no gaps: after 7 comes 8, though 1 to 6 are
  // free. In the last case 40 belongs to another kind of file, so 2 is the highest.
  const Case cases[] = {
      {"empty directory", {}, "scnsht0001.bmp"},
      {"after 7", {"scnsht0007.bmp"}, "scnsht0008.bmp"},
      {"other files do not count", {"scnsht0002.bmp", "prtout0040.pbm", "notes.txt"}, "scnsht0003.bmp"},
  };
  set_mode(320, 240);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the previous case's scnsht0008.bmp would still be there and the third case
    // would get 0009.
    std::filesystem::remove_all(shots);
    std::filesystem::create_directory(shots);
    for (const std::string &name : c.present) touch(name);
    save_screenshot();
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + c.expected));
    EXPECT_EQ(files().size(), c.present.size() + 1);
    EXPECT_STREQ(notification_current().title, "Screenshot");
    EXPECT_STREQ(notification_current().text, c.expected);
    EXPECT_GT(notification_current().timeout, 0);
  }
}

TEST_F(Screenshot, TheBmpHoldsTheWholeLogicalScreenAsComposed) {
  set_mode(800, 480);
  // A picture no two rows or columns of which look alike.
  const Uint32 colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x000000, 0x808040};
  // One block to the right moves the index by 7, which is 1 modulo 6, and one block down moves it
  // by 3. So (0,0) is red, (16,0) green and (0,16) white, and adjoining blocks differ.
  for (int y = 0; y < 480; y += 16)
    for (int x = 0; x < 800; x += 16) vemix_test::fill_rgb(video.screen, x, y, 16, 16, colours[(x * 7 + y * 3) / 16 % 6]);
  // Yellow is not among the colours above, so a shot that misses the last row or column shows.
  vemix_test::fill_rgb(video.screen, 799, 479, 1, 1, 0xffff00);
  save_screenshot();

  SDL_Surface *shot = SDL_LoadBMP((shots + "/scnsht0001.bmp").c_str());
  ASSERT_NE(shot, nullptr) << SDL_GetError();
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 480);
  // Compared in the screen's own pixel format: the file holds 24-bit
  // colour, the screen may hold fewer bits.
  int differing = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 800; x++) {
      const Uint32 rgb = rgb_of_pixel(shot, x, y);
      // Counted, not asserted per pixel, so a wrong picture gives one failure instead of up to
      // 384000.
      differing += SDL_MapRGB(video.screen->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff) !=
                   get_pixel(video.screen, x, y);
    }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(shot);
}

// A failure is shown on screen and said on standard error; nothing is
// replaced.
TEST_F(Screenshot, AFailureIsReportedOnScreenAndStandardError) {
  struct Case {
    const char *name;
    std::function<void(const std::string &)> prepare;
    std::vector<std::string> files_after;  // of local/scnsht, when it exists
  };
  const Case cases[] = {
      {"no directory", [](const std::string &shots) { std::filesystem::remove_all(shots); }, {}},
      // From 10000 on the numbers are not read back: the next shot would
      // replace this one.
      {"numbers used up", [this](const std::string &) { touch("scnsht9999.bmp"); }, {"scnsht9999.bmp"}},
  };
  set_mode(320, 240);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(shots);
    std::filesystem::create_directory(shots);
    c.prepare(shots);
    notification_show("", "", 0);
    testing::internal::CaptureStderr();
    save_screenshot();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("save_screenshot: Cannot save screenshot: "), std::string::npos) << err;
    EXPECT_STREQ(notification_current().title, "Screenshot");
    EXPECT_STREQ(notification_current().text, "Failed");
    EXPECT_GT(notification_current().timeout, 0);
    if (std::filesystem::exists(shots)) {
      EXPECT_EQ(files(), c.files_after);
    }
  }
  std::ifstream kept(shots + "/scnsht9999.bmp");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "old");
}

// A folder that can be written but not listed gives no number that is
// known to be free: the shot is refused rather than taken as number 0 over
// and over. Root lists any folder, so the shot is taken by a child without
// root's privileges.
TEST_F(Screenshot, AFolderThatCannotBeListedIsRefused) {
  set_mode(320, 240);
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir + "/" LOCAL_DATA_DIR).c_str(), 0755), 0);
  ASSERT_EQ(chown(shots.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(shots.c_str(), 0333), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
    if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(4);
    save_screenshot();
    std::_Exit(std::strcmp(notification_current().text, "Failed") == 0 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(chmod(shots.c_str(), 0755), 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(Screenshot, ThePrintScreenKeyTakesOne) {
  set_mode(320, 240);
  input.device = DEVICE_KEYBOARD;
  input.id = SDLK_PRINT;
  input.state = 1;
  manage_all_input();
  EXPECT_EQ(files(), std::vector<std::string>{"scnsht0001.bmp"});
}

}  // namespace
