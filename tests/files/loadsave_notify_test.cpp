// What the user is shown when a load or save fails: the notification drawn
// after the failure must be the very one its title and text describe.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/program_files.h"
#include "files/file_list.h"
#include "tests/files/loadsave_fixture.h"
#include "tests/support/program_file.h"

#include <sys/stat.h>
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

// A failed load is shown in the words standard error gives it; a failed
// save or state says "Failed".
TEST_F(LoadSaveNotification, FailuresAreShown) {
  const std::vector<Uint32> nothing = picture();
  auto load_told = [](int parameter, int method) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_file(parameter, method), 1);
    return vemix_test::load_error_words(testing::internal::GetCapturedStderr());
  };

  vemix_test::poke_name(0x4300, "ABSENT");
  std::string told = load_told(0x4300, LOAD_VIA_ROM_NAMED);
  EXPECT_EQ(told.rfind("Cannot read from " + dir + "/", 0), 0u) << told;
  std::vector<Uint32> shown = picture();
  EXPECT_NE(shown, nothing) << "named load";
  EXPECT_EQ(shown, picture_of("Load", told.c_str())) << "named load";
  notification_show("", "", 0);

  std::vector<char> list(64, '\0');
  std::snprintf(list.data(), list.size(), "%s", "absent.p");
  load_file_dialog.list = list.data();
  load_file_dialog.entry_size = 64;
  load_file_dialog.entry_count = 1;
  told = load_told(0, LOAD_VIA_SELECTOR);
  EXPECT_EQ(told, "Cannot read from " + dir + "/absent.p");
  EXPECT_EQ(picture(), picture_of("Load", told.c_str())) << "selector load";
  load_file_dialog.list = nullptr;
  notification_show("", "", 0);

  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", "absent.p");
  told = load_told(0, LOAD_VIA_COMMAND_LINE);
  EXPECT_EQ(told, "Cannot read from absent.p");
  EXPECT_EQ(picture(), picture_of("Load", told.c_str())) << "command-line load";
  com_line.filename[0] = '\0';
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

}  // namespace

namespace {

// Every file that gives no program, from the selector and from the command
// line: the window says why in the very words of standard error.
TEST_F(LoadSaveNotification, EveryLoadFailureIsShownInTheWordsOfStandardError) {
  const std::vector<unsigned char> program = vemix_test::program_file(vemix_test::counting_bytes(2048));
  // A TZX image whose one block (a standard-speed block, ID 0x10) says it
  // holds more bytes than follow.
  std::vector<unsigned char> damaged = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0x10, 0xE8, 0x03, 0x00, 0x10};
  damaged.insert(damaged.end(), 100, 0x55);
  struct Case {
    const char *what, *name;
    std::vector<unsigned char> bytes;
    int ramsize;
    const char *says;  // what the words begin with, after the path
  } const cases[] = {
      {"a directory", "folder.p", {}, 16, nullptr},
      {"a text file named .tzx", "notes.tzx", {'h', 'e', 'l', 'l', 'o', '\n'}, 16, nullptr},
      {"a .p shorter than its E_LINE", "short.p", std::vector<unsigned char>(program.begin(), program.end() - 100), 16,
       "its E_LINE"},
      {"a .p with its system variables outside the RAM", "big.p", program, 1, "its E_LINE"},
      {"an empty .p", "empty.p", {}, 16, "it ends before its system variables do"},
      {"a tape with a damaged block", "damaged.tzx", damaged, 16, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/" + c.name;
    if (std::string(c.what) == "a directory") {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else {
      vemix_test::write_file(path, c.bytes);
    }
    machine_settings.ramsize = c.ramsize;
    for (int method : {LOAD_VIA_SELECTOR, LOAD_VIA_COMMAND_LINE}) {
      SCOPED_TRACE(method == LOAD_VIA_SELECTOR ? "selector" : "command line");
      std::vector<char> list(64, '\0');
      std::snprintf(list.data(), list.size(), "%s", c.name);
      load_file_dialog.list = list.data();
      load_file_dialog.entry_size = 64;
      load_file_dialog.entry_count = 1;
      std::snprintf(com_line.filename, sizeof com_line.filename, "%s", path.c_str());
      notification_show("", "", 0);
      testing::internal::CaptureStderr();
      EXPECT_EQ(load_file(0, method), 1);
      const std::string err = testing::internal::GetCapturedStderr();
      load_file_dialog.list = nullptr;
      const std::string words = vemix_test::load_error_words(err);
      ASSERT_NE(words.find(path), std::string::npos) << err;
      if (c.says) {
        EXPECT_NE(words.find(c.says), std::string::npos) << words;
      }
      EXPECT_EQ(picture(), picture_of("Load", words.c_str())) << words;
    }
  }
  com_line.filename[0] = '\0';
  machine_settings.ramsize = 16;
}

}  // namespace
