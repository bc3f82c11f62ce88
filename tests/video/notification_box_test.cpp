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
  // Inside every box at the corner, whatever its width.
  bool box_drawn() { return screen_rgb(320 - 4 - 8 - 6, 4 + 20) != background; }
};

}  // namespace

// In the top right-hand corner, off the middle of the picture.
TEST_F(Notification, BoxFramesTitleAndTextWithShadowInTheCorner) {
  notification_show("Sound", "Volume:64", 750);
  clear_and_draw();
  const Uint32 ink = as_screen(colours.emu_fg), paper = as_screen(colours.emu_bg);
  // n = 9: the box is 88 x 36; with its 8-pixel shadow it stands 4 pixels
  // from the top and the right-hand edge: at (220, 4).
  const int x0 = 320 - 4 - 8 - 88, y0 = 4;
  EXPECT_EQ(background, screen_rgb(160, 100)) << "nothing in the middle";
  EXPECT_EQ(background, screen_rgb(x0 - 1, y0));
  EXPECT_EQ(background, screen_rgb(x0, y0 - 1));
  EXPECT_EQ(ink, screen_rgb(x0, y0));
  EXPECT_EQ(ink, screen_rgb(x0 + 87, y0 + 35));
  EXPECT_EQ(ink, screen_rgb(x0 + 3, y0 + 12));   // frame left of the message area
  EXPECT_EQ(paper, screen_rgb(x0 + 4, y0 + 8));  // message area (x0 + 4, y0 + 8, 80, 24)
  EXPECT_EQ(paper, screen_rgb(x0 + 83, y0 + 31));
  EXPECT_EQ(ink, screen_rgb(x0 + 84, y0 + 31));
  // The title "Sound" (40 pixels) centred on the top line.
  int title_paper = 0;
  for (int x = x0 + 24; x < x0 + 64; x++)
    for (int y = y0; y < y0 + 8; y++) title_paper += screen_rgb(x, y) == paper;
  EXPECT_GT(title_paper, 0);
  for (int y = y0; y < y0 + 8; y++) EXPECT_EQ(ink, screen_rgb(x0 + 23, y));
  // The text at (x0 + 8, y0 + 16) in ink on paper.
  int text_ink = 0;
  for (int x = x0 + 8; x < x0 + 80; x++)
    for (int y = y0 + 16; y < y0 + 24; y++) text_ink += screen_rgb(x, y) == ink;
  EXPECT_GT(text_ink, 0);
  // Shadows: right (x0 + 88, y0 + 8, 8, 36) and bottom (x0 + 8, y0 + 36, 80, 8),
  // the right one ending at the margin.
  EXPECT_EQ(background, screen_rgb(x0 + 88, y0 + 7));
  EXPECT_LT(screen_rgb(x0 + 88, y0 + 8) & 0xff, 0x80u);
  EXPECT_LT(screen_rgb(x0 + 95, y0 + 43) & 0xff, 0x80u);
  EXPECT_EQ(background, screen_rgb(x0 + 96, y0 + 22));
  EXPECT_EQ(background, screen_rgb(x0 + 7, y0 + 36));
  EXPECT_LT(screen_rgb(x0 + 8, y0 + 36) & 0xff, 0x80u);
  EXPECT_EQ(background, screen_rgb(x0 + 8, y0 + 44));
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
  // n = 19: box 168 wide at x = 320 - 4 - 8 - 168 = 140.
  EXPECT_EQ(background, screen_rgb(139, 4));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(140, 4));
}

// A title is cut to 30 characters; a text longer than a line of 32 is
// broken after a space in its second half, into lines the box grows for.
TEST_F(Notification, OverlongTitlesAreCutAndTextsBrokenIntoLines) {
  notification_show("A title of more than thirty characters", "A text that runs past thirty-two characters", 100);
  EXPECT_STREQ(notification_current().title, "A title of more than thirty ch");
  EXPECT_STREQ(notification_current().text, "A text that runs past \nthirty-two characters");
  clear_and_draw();
  // n = 30 (the title): the box is 256 wide at x = 320 - 4 - 8 - 256 = 52,
  // and 44 high for its two lines of text.
  EXPECT_EQ(background, screen_rgb(51, 4));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(52, 4));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(307, 4));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(52, 4 + 43));
  EXPECT_EQ(background, screen_rgb(52, 4 + 44));
}

TEST_F(Notification, InvertedPictureSwapsInkAndPaper) {
  emulator.invert = 1;
  notification_show("Sound", "Volume:64", 750);
  clear_and_draw();
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(220, 4));
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(224, 12));
  emulator.invert = 0;
}
