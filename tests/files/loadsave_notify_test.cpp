// What the user is shown when a load or save fails: the notification drawn
// after the failure must be the very one its title and text describe.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/program_files.h"
#include "files/file_list.h"
#include "tests/files/loadsave_fixture.h"
#include "ui/traps.h"
#include "video/notification_box.h"
#include "video/video_fixture.h"

namespace {

class LoadSaveNotification : public vemix_test::VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
    std::memcpy(saved_memptr_, memptr, sizeof saved_memptr_);
    for (int p = 0; p < PAGE_COUNT; p++) memptr[p] = mem + p * PAGE_SIZE;
    std::memset(mem, 0, MEM_SIZE);
    vemix_test::set_model(0);
    machine_settings.ramsize = 16;
    std::memset(&load_file_dialog, 0, sizeof load_file_dialog);
    std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", dir.c_str());
  }
  void TearDown() override {
    std::memcpy(memptr, saved_memptr_, sizeof saved_memptr_);
    std::memset(&load_file_dialog, 0, sizeof load_file_dialog);
    notification_show("", "", 0);
    VideoFixture::TearDown();
  }

  // The screen with whatever notification is current drawn on grey.
  std::vector<Uint32> picture() {
    SDL_FillRect(video.screen, nullptr, SDL_MapRGB(video.screen->format, 0x80, 0x80, 0x80));
    notification_show(NOTIFICATION_SHOW, nullptr);
    std::vector<Uint32> pixels;
    for (int y = 0; y < video.screen->h; y++)
      for (int x = 0; x < video.screen->w; x++) pixels.push_back(screen_rgb(x, y));
    return pixels;
  }
  std::vector<Uint32> picture_of(const char *title, const char *text) {
    notification_show(title, text, 1250);
    return picture();
  }

 private:
  unsigned char *saved_memptr_[PAGE_COUNT];
};

TEST_F(LoadSaveNotification, FailuresTheUserAskedForAreShown) {
  const std::vector<Uint32> nothing = picture();

  vemix_test::poke_name(0x4300, "ABSENT");
  EXPECT_EQ(load_file(0x4300, LOAD_VIA_ROM_NAMED), 1);
  std::vector<Uint32> shown = picture();
  EXPECT_NE(shown, nothing) << "named load";
  EXPECT_EQ(shown, picture_of("Load", "Failed")) << "named load";
  notification_show("", "", 0);

  std::vector<char> list(64, '\0');
  std::snprintf(list.data(), list.size(), "%s", "absent.p");
  load_file_dialog.list = list.data();
  load_file_dialog.entry_size = 64;
  load_file_dialog.entry_count = 1;
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 1);
  EXPECT_EQ(picture(), picture_of("Load", "Failed")) << "selector load";
  load_file_dialog.list = nullptr;
  notification_show("", "", 0);

  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", (dir + "/missing").c_str());
  vemix_test::poke16(0x4014, 0x4100);
  EXPECT_EQ(save_file(0x4300, SAVE_VIA_ROM_NAMED), 1);
  shown = picture();
  EXPECT_NE(shown, nothing) << "save";
  EXPECT_EQ(shown, picture_of("Save", "Failed")) << "save";
  notification_show("", "", 0);

  // No program loaded or saved yet: there is no slot to read or write.
  EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 1);
  EXPECT_EQ(picture(), picture_of("Load State", "Failed")) << "state load";
  notification_show("", "", 0);
  EXPECT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 1);
  EXPECT_EQ(picture(), picture_of("Save State", "Failed")) << "state save";
}

TEST_F(LoadSaveNotification, CommandLineFailuresGoToStandardErrorOnly) {
  const std::vector<Uint32> nothing = picture();
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", "absent.p");
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(picture(), nothing);
  com_line.filename[0] = '\0';
}

}  // namespace
