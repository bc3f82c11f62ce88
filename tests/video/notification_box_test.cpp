// Notifications: the box and its shadow for a given text, replacement by a
// new posting, the real-time countdown, and the inverted colours.
#include "video/notification_box.h"

#include "video/video_fixture.h"

using vemix_test::VideoFixture;

namespace {

class Notification : public VideoFixture {
 protected:
  Uint32 background = 0;
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
    background = as_screen(0x808080);
    notification_show("", "", 0);  // nothing pending from an earlier test
  }
  void clear_and_draw() {
    SDL_FillRect(video.screen, nullptr, SDL_MapRGB(video.screen->format, 0x80, 0x80, 0x80));
    notification_show(NOTIFICATION_SHOW, nullptr);
  }
  bool box_drawn() { return screen_rgb(160, 100) != background; }
};

}  // namespace

TEST_F(Notification, BoxFramesTitleAndTextWithShadow) {
  notification_show("Sound", "Volume:64", 750);
  clear_and_draw();
  const Uint32 ink = as_screen(colours.emu_fg), paper = as_screen(colours.emu_bg);
  // n = 9: the box is 88 x 36 at (112, 98).
  EXPECT_EQ(background, screen_rgb(111, 98));
  EXPECT_EQ(ink, screen_rgb(112, 98));
  EXPECT_EQ(ink, screen_rgb(199, 133));
  EXPECT_EQ(ink, screen_rgb(115, 110));   // frame left of the message area
  EXPECT_EQ(paper, screen_rgb(116, 106));  // message area (116, 106, 80, 24)
  EXPECT_EQ(paper, screen_rgb(195, 129));
  EXPECT_EQ(ink, screen_rgb(196, 129));
  // The title "Sound" (40 pixels) centred on the top line: x 136 ... 175.
  int title_paper = 0;
  for (int x = 136; x < 176; x++)
    for (int y = 98; y < 106; y++) title_paper += screen_rgb(x, y) == paper;
  EXPECT_GT(title_paper, 0);
  for (int y = 98; y < 106; y++) EXPECT_EQ(ink, screen_rgb(135, y));
  // The text at (120, 114) in ink on paper.
  int text_ink = 0;
  for (int x = 120; x < 192; x++)
    for (int y = 114; y < 122; y++) text_ink += screen_rgb(x, y) == ink;
  EXPECT_GT(text_ink, 0);
  // Shadows: right (200, 106, 8, 36) and bottom (120, 134, 80, 8).
  EXPECT_EQ(background, screen_rgb(200, 105));
  EXPECT_LT(screen_rgb(200, 106) & 0xff, 0x80u);
  EXPECT_LT(screen_rgb(207, 141) & 0xff, 0x80u);
  EXPECT_EQ(background, screen_rgb(208, 120));
  EXPECT_EQ(background, screen_rgb(119, 134));
  EXPECT_LT(screen_rgb(120, 134) & 0xff, 0x80u);
  EXPECT_EQ(background, screen_rgb(120, 142));
}

TEST_F(Notification, CountsDownInRealTimeBetweenDraws) {
  notification_show("Load", "Failed", 60);
  clear_and_draw();
  EXPECT_TRUE(box_drawn());
  SDL_Delay(30);
  clear_and_draw();
  EXPECT_TRUE(box_drawn());  // about 30 ms left
  SDL_Delay(40);
  clear_and_draw();
  EXPECT_TRUE(box_drawn());  // drawn while positive at the start of the draw
  clear_and_draw();
  EXPECT_FALSE(box_drawn());
}

TEST_F(Notification, NewPostingReplacesTextAndTime) {
  notification_show("Load", "Failed", 20);
  notification_show("Save State", "Slot 1 written here", 5000);
  SDL_Delay(40);
  clear_and_draw();
  EXPECT_TRUE(box_drawn());
  // n = 19: box 168 wide at x = 160 - 4 - 84 = 72.
  EXPECT_EQ(background, screen_rgb(71, 98));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(72, 98));
}

TEST_F(Notification, OverlongTextsAreCut) {
  notification_show("A title of more than thirty characters", "A text that runs past thirty-two characters", 100);
  clear_and_draw();
  // n = 32: box 272 wide at x = 160 - 4 - 136 = 20.
  EXPECT_EQ(background, screen_rgb(19, 98));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(20, 98));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(291, 98));
}

TEST_F(Notification, InvertedPictureSwapsInkAndPaper) {
  emulator.invert = 1;
  notification_show("Sound", "Volume:64", 750);
  clear_and_draw();
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(112, 98));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(116, 106));
  emulator.invert = 0;
}
