// The panels over the picture: the runtime-options pages as text (fields,
// marks, the reset line, page 4's message lines), the file selector's name
// shortening, and golden screenshots of every page, the dialog box, the
// save-state dialog and the file selector at scale 1, compared pixel by pixel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "files/file_list.h"
#include "support/roms.h"
#include "files/program_files.h"
#include "engine/sdl_start_up.h"
#include "engine/headless.h"
#include "files/save_states.h"
#include "sound/sdl_sound.h"
#include "support/png_image.h"
#include "ui/hotspots.h"
#include "ui/options.h"
#include "ui/requests.h"
#include "ui/traps.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/zxpand_options.h"
#include "ui/runopts_page.h"
#include "video/panels.h"
#include "video/video_fixture.h"
#include "base/front_end.h"
#include "ui/keys.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

using vemix_test::rgb_image;

namespace {

// ---------------------------------------------------------------------------
// The page texts

TEST(PageTexts, EveryPageHas24LinesOf32ColumnsAtMost) {
  for (int page = 0; page < RUNTIME_OPTIONS_PAGES; page++) {
    const char *const *lines = runopts_page_text(page);
    ASSERT_NE(nullptr, lines);
    for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
      ASSERT_NE(nullptr, lines[l]) << "page " << page + 1 << " line " << l;
      int columns = 0, switches = 0;
      for (const char *p = lines[l]; *p; p++) {
        if (*p == PANEL_INVERSE) switches++;
        else if (*p != PANEL_FIELD) columns++;
      }
      EXPECT_LE(columns, PANEL_COLUMNS) << "page " << page + 1 << " line " << l;
      EXPECT_EQ(0, switches % 2) << "page " << page + 1 << " line " << l << " must start and end in ink text";
    }
  }
}

// Composes pages into a grid of characters and inverse flags and checks that grid, so no screen
// surface is needed; the pixels are left to the screenshot tests further down.
class PageViewTest : public ::testing::Test {
 protected:
  // The options, sound, colour and remap values these tests change are globals, so the start state
  // is set up on both sides of every test.
  void SetUp() override { vemix_test::start_state(); }
  void TearDown() override { vemix_test::start_state(); }

  runopts_page_view_t view{};
  // Leaves the page's state at 1. A test that goes through several pages has to set it back
  // itself, as the reset-line test does. The helpers below read the result of the latest call.
  void compose(int page) {
    runtime_options[page].state = 1;
    runopts_page_compose(page, &view);
  }
  // Copies the row up to its terminating zero. Composed rows are padded with spaces to 32 columns,
  // so a whole-line comparison needs a padded expected text.
  std::string line(int l) const { return view.text[l]; }
  // Columns first ... first + n - 1 of a line.
  std::string cells(int l, int first, int n) const { return line(l).substr(first, n); }
  bool inverse(int l, int column) const { return view.inverse[l][column] != 0; }
};

TEST_F(PageViewTest, RamSizeSitsAfterTheLessButtonAndBeforeK) {
  runopts_transit(RUNOPTS_OPEN);
  compose(0);
  EXPECT_EQ("16K", cells(6, 13, 3));
  EXPECT_EQ("<", cells(6, 10, 1));
  EXPECT_TRUE(inverse(6, 10));
  EXPECT_FALSE(inverse(6, 13));
  option_working[OPTION_RAMSIZE] = 1;
  compose(0);
  EXPECT_EQ(" 1K", cells(6, 13, 3));
  EXPECT_EQ(std::to_string(FRAMESKIP_DEFAULT), cells(8, 15, 1)) << "frame skip";
}

TEST_F(PageViewTest, ModelMarkIsInverseForTheChosenModel) {
  runopts_transit(RUNOPTS_OPEN);
  // "  (O) ZX80  (O) ZX81": the marks are in columns 3 and 13.
  for (int model : {0, 1}) {
    option_working[OPTION_MODEL] = model;
    compose(0);
    EXPECT_EQ("  (O) ZX80  (O) ZX81", line(4).substr(0, 20));
    EXPECT_EQ(model == 1, inverse(4, 3));
    EXPECT_EQ(model == 0, inverse(4, 13));
    EXPECT_FALSE(inverse(4, 4)) << "the pair switches back after the mark";
    EXPECT_FALSE(inverse(4, 14));
  }
}

// The sound page's six marks: line and column of each, and which devices
// (bits 0 ... 3) make it inverse; the stereo box goes with the stereo flag.
struct Mark {
  int line, column;
  int devices;
};
const Mark SOUND_MARKS[] = {
    {4, 3, 1 << DEVICE_NONE},
    {6, 3, 1 << DEVICE_QUICKSILVA | 1 << DEVICE_ZONX},
    {8, 6, 1 << DEVICE_QUICKSILVA},
    {10, 6, 1 << DEVICE_ZONX},
    {14, 3, 1 << DEVICE_VSYNC},
};

TEST_F(PageViewTest, SoundMarksFollowTheWorkingDevice) {
  for (int dev = DEVICE_NONE; dev <= DEVICE_VSYNC; dev++) {
    option_working[OPTION_SOUND_DEVICE] = dev;
    option_working[OPTION_STEREO] = 0;
    compose(1);
    for (const Mark &m : SOUND_MARKS) {
      EXPECT_EQ("O", cells(m.line, m.column, 1));
      EXPECT_EQ((m.devices >> dev & 1) != 0, inverse(m.line, m.column))
          << "device " << dev << " line " << m.line;
    }
    // The ACB stereo check box: empty while off.
    EXPECT_EQ("[ ]", cells(12, 5, 3));
  }
  // A cross while on, in the page's own text mode.
  option_working[OPTION_STEREO] = 1;
  compose(1);
  EXPECT_EQ("[X]", cells(12, 5, 3));
  EXPECT_FALSE(inverse(12, 6));
}

// The reset line is field 6, 12 and 9 of pages 1, 2 and 3, all on line 21.
TEST_F(PageViewTest, ScheduledResetShowsTheWarningAcrossLine21) {
  const std::string warning = "* A reset is scheduled on save *";
  for (int page = 0; page < 3; page++) {
    runopts_transit(RUNOPTS_OPEN);
    compose(page);
    EXPECT_EQ(std::string(32, ' '), line(21)) << "page " << page + 1;
    option_working[OPTION_RAMSIZE] = 48;
    compose(page);
    EXPECT_EQ(warning, line(21)) << "page " << page + 1;
    runtime_options[page].state = 0;
  }
}

TEST_F(PageViewTest, GuiPageShowsVolumeRepeatAndColourChannels) {
  sdl_sound.volume = 128;
  key_repeat.delay = 80;
  key_repeat.interval = 520;
  colours.emu_fg = 0x123456;
  colours.emu_bg = 0xa0b0c0;
  compose(2);
  EXPECT_EQ("128", cells(2, 15, 3));
  EXPECT_EQ(" 80ms", cells(6, 13, 5));
  EXPECT_EQ("520ms", cells(8, 13, 5));
  EXPECT_EQ("12", cells(12, 11, 2));
  EXPECT_EQ("a0", cells(12, 26, 2));
  EXPECT_EQ("34", cells(14, 11, 2));
  EXPECT_EQ("b0", cells(14, 26, 2));
  EXPECT_EQ("56", cells(16, 11, 2));
  EXPECT_EQ("c0", cells(16, 26, 2));
}

// Page 4, lines 19 ... 22, by the key-map edit state; lines 21 and 22 carry
// the joystick capture's messages.
struct ButtonMapperCase {
  const char *name;
  int key_map_status;
  // Given without trailing spaces; the test pads them to the width of a line.
  const char *line19, *line20;
};
const ButtonMapperCase BUTTON_MAPPER_CASES[] = {
    {"Idle", 0, "A=0 B=9 X=R Y=y L=1 R=2 SEL=3", "UP=7 DOWN=6 LEFT=5 RIGHT=8 STR=4"},
    {"WaitingForAZxKey", 1, "", "  Select a Key on ZX keyboard"},
    {"WaitingForADeviceButton", 2, "", "   Select a button on Dingoo"},
    {"BothChosen", 3, "", ""},
};

class ButtonMapperLinesTest : public PageViewTest, public ::testing::WithParamInterface<ButtonMapperCase> {};

// Appends a full line of spaces and cuts at 32, so the result has 32 characters for any input: ""
// becomes a blank line, and a longer text would lose its end.
std::string padded(const char *text) { return (text + std::string(32, ' ')).substr(0, 32); }

TEST_P(ButtonMapperLinesTest, Lines19To22) {
  const ButtonMapperCase &tc = GetParam();
  ctrl_remaps_install_defaults(1);
  key_map_status = tc.key_map_status;
  compose(3);
  EXPECT_EQ(padded(tc.line19), line(19));
  EXPECT_EQ(padded(tc.line20), line(20));
  EXPECT_EQ(padded(""), line(21));
  EXPECT_EQ(padded(""), line(22));
  std::snprintf(joy_cfg.text[0], JOY_CFG_TEXT_SIZE, "%s", "Press a similar control for");
  std::snprintf(joy_cfg.text[1], JOY_CFG_TEXT_SIZE, "%s", "Newline/Selector Hit");
  compose(3);
  EXPECT_EQ(padded("Press a similar control for"), line(21));
  EXPECT_EQ(padded("Newline/Selector Hit"), line(22));
  key_map_status = 0;
}

INSTANTIATE_TEST_SUITE_P(Page4, ButtonMapperLinesTest, ::testing::ValuesIn(BUTTON_MAPPER_CASES),
                         [](const ::testing::TestParamInfo<ButtonMapperCase> &info) { return info.param.name; });

TEST_F(PageViewTest, KeyWithoutANameShowsNothingForIt) {
  ctrl_remaps_install_defaults(1);
  // An id below and one above the valid range. Each field shrinks to nothing instead of leaving a
  // gap, so the text after it moves left: "A= B=9".
  ctrl_remaps[4].remap_id = -1;  // A
  ctrl_remaps[0].remap_id = 9999;  // UP
  compose(3);
  EXPECT_EQ(padded("A= B=9 X=R Y=y L=1 R=2 SEL=3"), line(19));
  EXPECT_EQ(padded("UP= DOWN=6 LEFT=5 RIGHT=8 STR=4"), line(20));
}

// ---------------------------------------------------------------------------
// File selector names

struct NameCase {
  int length;
  const char *shown;
};

TEST(FileSelectorNames, ThirtyCharactersWholeLongerOnesShortened) {
  // 26 + 10 + 26 = 62 different characters, so a wrong cut position always shows up as a different
  // letter.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const NameCase cases[] = {
      {0, ""},
      {29, "abcdefghijklmnopqrstuvwxyz012"},
      {30, "abcdefghijklmnopqrstuvwxyz0123"},
      {31, "abcdefghijklmno~rstuvwxyz01234"},
      {62, "abcdefghijklmno~QRSTUVWXYZ"},
  };
  for (const NameCase &tc : cases) {
    std::string name = alphabet.substr(0, tc.length);
    char shown[FILE_DIALOG_SHOWN_NAME + 1];
    std::string expected = tc.shown;
    // A shortened name is its first 15 characters, "~" and its last 14, 30 in all. At length 62
    // the tail starts at index 48 and reads M ... Z; at length 31 it starts at index 17, so only p
    // and q are dropped.
    if (tc.length == 62) expected = name.substr(0, 15) + "~" + name.substr(62 - 14);
    EXPECT_EQ(expected, file_dialog_shown_name(name.c_str(), shown)) << tc.length;
    // The line above checks the returned text; this one checks that the caller's buffer was filled
    // within the limit too.
    EXPECT_LE(std::strlen(shown), 30u);
  }
}

// ---------------------------------------------------------------------------
// Golden screenshots

const std::string GOLDEN_DIR = std::string(VEMIX_SOURCE_DIR) + "/tests/data/";
// Screenshots go to the build folder, so an ordinary run leaves the golden images in the source
// folder untouched.
const std::string OUTPUT_DIR = std::string(VEMIX_BINARY_DIR) + "/test-output/panels/";

class PanelScreenshot : public vemix_test::VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    // The real front-end font, so the pictures show what users see.
    std::ifstream font(std::string(VEMIX_BINARY_DIR) + "/data/zx82font.bmp", std::ios::binary);
    ASSERT_TRUE(font) << "the generated font image is missing";
    std::ofstream(data + "/zx82font.bmp", std::ios::binary) << font.rdbuf();
    set_mode(320, 240);
    emulator.state = 0;
    // The pages' pictures show a frame skip of 1, whichever the build's
    // default is.
    emulator.frameskip = 1;
    clear_screen();
  }
  void TearDown() override {
    save_state_dialog.state = 0;
    dialog.state = 0;
    VideoFixture::TearDown();
  }

  static void clear_screen(void) {
    // The fill below uses frame_colours.paper, which has to be derived from the current colours
    // first.
    video_derive_frame_colours();
    video_fill_or_exit("test", video.screen, nullptr, frame_colours.paper);
  }

  // Compares the screen with tests/data/<name>.png pixel by pixel. The
  // screen is always written to the test output folder;
  // VEMIX_UPDATE_GOLDEN=1 makes it the new golden image.
  static void expect_golden(const std::string &name) {
    // The ASSERT checks below return from this helper only. A test that calls it goes on with its
    // next statement even when the golden image is missing or has another size.
    rgb_image actual = vemix_test::surface_rgb(video.screen);
    // mkdir creates one level at a time, so the parent comes first. The results are ignored
    // because the folders exist after the first run; a real failure shows when the image is
    // written.
    mkdir((std::string(VEMIX_BINARY_DIR) + "/test-output").c_str(), 0755);
    mkdir(OUTPUT_DIR.c_str(), 0755);
    ASSERT_TRUE(vemix_test::png_write(OUTPUT_DIR + name + ".png", actual));
    const char *update = std::getenv("VEMIX_UPDATE_GOLDEN");
    // Any value other than exactly "1" leaves the golden image alone. After an update the
    // comparison still runs, against the file just written and read back.
    if (update && std::strcmp(update, "1") == 0) {
      ASSERT_TRUE(vemix_test::png_write(GOLDEN_DIR + name + ".png", actual));
    }
    rgb_image golden;
    ASSERT_TRUE(vemix_test::png_read(GOLDEN_DIR + name + ".png", &golden)) << "no golden image " << name;
    // Both sizes must agree before the loop, which uses the actual image's bounds to index the
    // golden one.
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < actual.height; y++)
      for (int x = 0; x < actual.width; x++)
        if (actual.at(x, y) != golden.at(x, y)) {
          // Counts every differing pixel but keeps only the first position in row order, so a
          // changed panel gives one message instead of thousands.
          if (differ++ == 0) first_x = x, first_y = y;
        }
    EXPECT_EQ(0, differ) << name << ": first difference at (" << first_x << ", " << first_y << "); see "
                         << OUTPUT_DIR << name << ".png";
  }
};

struct PageShot {
  const char *name;
  int page;
  // Runs between opening the options and rendering; the lambdas in the table capture nothing, so
  // they convert to a plain function pointer.
  void (*setup)(void);
};

const PageShot PAGE_SHOTS[] = {
    {"runopts_page1", 0, [] {}},
    {"runopts_page1_reset", 0, [] { option_working[OPTION_MODEL] = 1; }},
    // Both board settings without the RAM they need.
    {"runopts_page1_boards_unused", 0,
     [] {
       option_working[OPTION_RAMSIZE] = 48;
       option_working[OPTION_CHR128] = 1;
       option_working[OPTION_LOWRAM] = 1;
     }},
    // The ZXpand+ on with every setting of its own changed, the card fixed
    // at a folder too long to show whole, on a ZX80.
    {"runopts_page1_zxpand", 0,
     [] {
       option_working[OPTION_MODEL] = 1;
       option_working[OPTION_ZXPAND] = 1;
       option_working[OPTION_ZXPAND_RAM] = 1;
       option_working[OPTION_ZXPAND_AUTOLOAD] = 1;
       option_working[OPTION_ZXPAND_RAMTOP] = 40;
       std::snprintf(runopts_zxpand_dir, sizeof runopts_zxpand_dir, "%s", "/home/player/zx81/card of games");
     }},
    {"runopts_page2_zonx_stereo", 1,
     [] {
       option_working[OPTION_SOUND_DEVICE] = DEVICE_ZONX;
       option_working[OPTION_STEREO] = 1;
     }},
    {"runopts_page3", 2, [] {}},
    {"runopts_page4_capture", 3,
     [] {
       std::snprintf(joy_cfg.text[0], JOY_CFG_TEXT_SIZE, "%s", "Press a similar control for");
       std::snprintf(joy_cfg.text[1], JOY_CFG_TEXT_SIZE, "%s", "Newline/Selector Hit");
     }},
};

class PageScreenshot : public PanelScreenshot, public ::testing::WithParamInterface<PageShot> {};

TEST_P(PageScreenshot, MatchesTheGoldenImage) {
  const PageShot &shot = GetParam();
  ctrl_remaps_install_defaults(1);
  runtime_options[shot.page].state = 1;
  runopts_transit(RUNOPTS_OPEN);
  shot.setup();
  runtime_options_render(shot.page);
  expect_golden(shot.name);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageScreenshot, ::testing::ValuesIn(PAGE_SHOTS),
                         [](const ::testing::TestParamInfo<PageShot> &info) { return info.param.name; });

// The slot grid: a used slot shows its picture of the screen and when it
// was saved (slot 5, a state without a picture, its digit inverse), an
// empty one its digit; the title names whose slots they are.
TEST_F(PanelScreenshot, SaveStateDialogShowsEachSlotsPictureAndWhenItWasSaved) {
  const char *tz = std::getenv("TZ");
  const std::string saved_tz = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  save_state_dialog.state = 1;
  save_state_dialog.mode = 1;
  std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "%s", "/games/tetris16K.p");
  const int used[SAVE_STATE_SLOTS] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int n = 0; n < SAVE_STATE_SLOTS; n++) {
    save_state_dialog.slots[n] = used[n];
    save_state_dialog.has_picture[n] = used[n] && n != 4;
    save_state_dialog.saved_at[n] = used[n] ? 1704196800LL - n * 86400 : 0;  // 2 Jan 2024 and before
    // A picture of the screen: a band of text-like ink (half the squares'
    // pixels) down the left and a solid block at the bottom right.
    for (int y = 0; y < SAVE_STATE_PICTURE_HEIGHT; y++)
      for (int x = 0; x < SAVE_STATE_PICTURE_WIDTH; x++)
        save_state_dialog.pictures[n][y][x] =
            x < 20 + 4 * n && y % 2 == 0 ? 8 : (x >= 48 && y >= 36 ? SAVE_STATE_PICTURE_SHADES : 0);
  }
  save_state_dialog.scans++;
  save_state_dialog_render();
  expect_golden("save_state_load");
  // An empty cell's corner is paper, a used one's without a picture ink, a
  // picture's top left is a band of ink.
  const int s = video.scale;
  for (int n = 0; n < SAVE_STATE_SLOTS; n++) {
    int cx = save_state_dialog.origin_x + (4 + 68 * (n % 3)) * s;
    int cy = save_state_dialog.origin_y + (8 + 60 * (n / 3)) * s;
    EXPECT_EQ(as_screen(used[n] ? frame_colours.ink_rgb : frame_colours.paper_rgb), screen_rgb(cx, cy))
        << "slot " << n + 1;
  }
  load_file_dialog.last_loaded[0] = '\0';
  if (tz) setenv("TZ", saved_tz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// The exit question as the engine asks it.
void show_exit_question(void) {
  dialog = dialog_t{};
  exit_question_show();
  hotspots_resize(COMP_DIALOG);
}

TEST_F(PanelScreenshot, ExitQuestionShowsTheQuestionMarkAndYesNoCancel) {
  hotspots_init();
  show_exit_question();
  // The three buttons' row (Cancel from x + 136) is wider than 60 + 8 x 16
  // for "before quitting?": the box is 196 x 64.
  ASSERT_EQ(62, dialog.x);
  ASSERT_EQ(88, dialog.y);
  ASSERT_EQ(196, dialog.w);
  ASSERT_EQ(64, dialog.h);
  dialog_render();
  expect_golden("dialog_exit_question");
}

// The slot grid of states saved from the real ROM running real programs:
// each used slot shows the picture of the screen it was saved with.
TEST_F(PanelScreenshot, SaveStateDialogShowsThePicturesOfRealScreens) {
  VEMIX_INSTALL_ZX81_ROM();
  vemix_test::set_model(0);
  machine_settings.ramsize = 16;
  ASSERT_EQ(system("mkdir -p local/savsta"), 0);
  const std::string programs = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";
  struct Shot {
    const char *program;
    int slot, frames;
  } const shots[] = {{"TEST1.p", 0, 300}, {"tetris16K.p", 4, 400}, {"clock.p", 8, 300}};
  for (const Shot &shot : shots) {
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", (programs + shot.program).c_str());
    load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
    emulator.autoload = 1;
    headless_run_frames(shot.frames);
    // All three in the slots of one name, as typed on the dialog.
    load_file_dialog.last_loaded[0] = '\0';
    std::snprintf(save_state_dialog.typed_name, sizeof save_state_dialog.typed_name, "%s", "demo");
    ASSERT_EQ(save_state_dialog_slots_populate(), 0) << shot.program;
    ASSERT_EQ(save_file(shot.slot, SAVE_VIA_STATE_SLOT), 0) << shot.program;
  }
  headless_disable();
  com_line.filename[0] = '\0';
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  for (const Shot &shot : shots) {
    ASSERT_EQ(save_state_dialog.has_picture[shot.slot], 1) << shot.program;
    int ink = 0;
    for (const auto &row : save_state_dialog.pictures[shot.slot])
      for (unsigned char square : row) ink += square;
    EXPECT_GT(ink, 0) << shot.program << ": a blank picture";
  }
  save_state_dialog.state = 1;
  save_state_dialog.mode = 0;
  clear_screen();
  save_state_dialog_render();
  rgb_image shown = vemix_test::surface_rgb(video.screen);
  mkdir((std::string(VEMIX_BINARY_DIR) + "/test-output").c_str(), 0755);
  mkdir(OUTPUT_DIR.c_str(), 0755);
  ASSERT_TRUE(vemix_test::png_write(OUTPUT_DIR + "save_state_real_screens.png", shown));
  save_state_dialog.typed_name[0] = '\0';
}

// The dialog's three icons and its three kinds of button row.
struct DialogShot {
  const char *name;
  int flags;
  // Unused lines are null.
  const char *lines[3];
};
const DialogShot DIALOG_SHOTS[] = {
    {"dialog_exclamation_ok_cancel", DIALOG_ICON_EXCLAMATION | DIALOG_BUTTONS_OK_CANCEL | DIALOG_SELECT_FIRST,
     {"Something happened", nullptr, nullptr}},
    {"dialog_information_yes_no_cancel",
     DIALOG_ICON_INFORMATION | DIALOG_ICON_QUESTION | DIALOG_BUTTONS_YES_NO_CANCEL | DIALOG_SELECT_FIRST,
     {"Three lines", "of text", "to show"}},
    {"dialog_cross_yes_no", DIALOG_BUTTONS_YES_NO | DIALOG_SELECT_SECOND, {"No icon flag:", "the cross", nullptr}},
};

class DialogScreenshot : public PanelScreenshot, public ::testing::WithParamInterface<DialogShot> {};

TEST_P(DialogScreenshot, MatchesTheGoldenImage) {
  const DialogShot &shot = GetParam();
  hotspots_init();
  dialog = dialog_t{};
  dialog.title = "Title";
  for (int n = 0; n < 3; n++) dialog.lines[n] = shot.lines[n];
  dialog.flags = shot.flags;
  dialog.state = 1;
  hotspots_resize(COMP_DIALOG);
  dialog_render();
  expect_golden(shot.name);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogScreenshot, ::testing::ValuesIn(DIALOG_SHOTS),
                         [](const ::testing::TestParamInfo<DialogShot> &info) { return info.param.name; });

// A listing of 25 entries shown from entry 10: entries 10 ... 24 fill the
// first 15 lines, the rest of the list stays paper.
// The selector's folder line: the whole path while it fits the panel's 32
// columns, else "~" and its last 31 characters.
TEST(FileSelectorFolder, ShownWholeOrByItsEnd) {
  const struct {
    const char *dir, *shown;
  } cases[] = {
      {"/", "/"},
      {"/home/user/zx81/games", "/home/user/zx81/games"},
      {"/home/user/a/folder/of/32/chars!", "/home/user/a/folder/of/32/chars!"},
      {"/home/user/programs/zx81/games/1k", "~ome/user/programs/zx81/games/1k"},
  };
  for (const auto &c : cases) {
    char shown[PANEL_COLUMNS + 1];
    EXPECT_STREQ(file_dialog_shown_folder(c.dir, shown), c.shown) << c.dir;
  }
}

// A listing of 25 entries shown from entry 10: entries 10 ... 24 fill the
// first 15 lines, the rest of the list stays paper.
class FileSelectorScreenshot : public PanelScreenshot {
 protected:
  void TearDown() override {
    load_file_dialog.state = 0;
    // This runs while the test's list is still in place, before the base class restores the rest.
    load_file_dialog_dirlist_populate(0);  // frees the test's listing
    PanelScreenshot::TearDown();
  }
  static void list_entries(int count) {
    // The dialog owns its list and releases it later, so the old one is freed here and the new one
    // comes from calloc, to match.
    std::free(load_file_dialog.list);
    load_file_dialog.entry_size = LOAD_FILE_DIALOG_ENTRY_SIZE;
    load_file_dialog.entry_count = count;
    load_file_dialog.list = static_cast<char *>(std::calloc(count, LOAD_FILE_DIALOG_ENTRY_SIZE));
    for (int i = 0; i < count; i++) {
      char *entry = load_file_dialog.list + i * LOAD_FILE_DIALOG_ENTRY_SIZE;
      // Names 11 and 12 are 30 and 31 characters long, the longest shown whole and the shortest
      // that is shortened. Both are in view when the list starts at entry 10.
      if (i == 0) std::snprintf(entry, LOAD_FILE_DIALOG_ENTRY_SIZE, "(..)");
      else if (i == 11) std::snprintf(entry, LOAD_FILE_DIALOG_ENTRY_SIZE, "a_file_name_of_30_characters.p");
      else if (i == 12) std::snprintf(entry, LOAD_FILE_DIALOG_ENTRY_SIZE, "thirty_one_characters_in_name.p");
      else std::snprintf(entry, LOAD_FILE_DIALOG_ENTRY_SIZE, "program%02i.p", i);
    }
  }
};

// The folder on the line under the title, the list from the top row, the
// scroll bar.
TEST_F(FileSelectorScreenshot, ListFromTheTopRowWithScrollBar) {
  hotspots_init();
  list_entries(25);
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", "/home/user/zx81/games");
  load_file_dialog.top_row = 10;
  load_file_dialog.selected_row = 12;
  load_file_dialog.state = 1;
  hotspots_resize(COMP_LDFILE);
  load_file_dialog_render();
  expect_golden("file_selector");
  // Below the 15th line (entry 24) the list area is paper up to the scroll bar.
  const int x = load_file_dialog.origin_x, y = load_file_dialog.origin_y;
  const Uint32 paper = as_screen(frame_colours.paper_rgb);
  for (int line = 15; line < 20; line++)
    for (int px = 0; px < 240; px += 3)
      for (int py = 0; py < 8; py++)
        ASSERT_EQ(paper, screen_rgb(x + px, y + 8 * (line + 2) + py)) << "line " << line;
}

}  // namespace
