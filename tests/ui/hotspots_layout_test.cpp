/*
 * Pins the pixel rectangles, key codes and first selection that hotspots_resize writes into the
 * global hotspots table for the virtual keyboard, the file selector, the dialogs and sample
 * records of the other groups. A test first calls set_scale, which picks the model, sets the video
 * mode and builds the table, then fills in the component's global record, calls hotspots_resize
 * and compares the result. The expected rectangles are literal numbers in case tables, so a moved
 * record shows up under its case's name. The component records outlive a test, so the ones that
 * lend the file selector their own listing must put the old pointer back before that memory goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_list.h"
#include "files/save_states.h"
#include "tests/ui/hotspots_fixture.h"

namespace {

using vemix_test::hit_rect;
using vemix_test::highlight_rect;
using vemix_test::rect_t;

// Gives the plain tests their suite name and the parameterised suites a common base.
class LayoutTest : public vemix_test::HotspotsFixture {};

// Keys of the virtual keyboard with the keyboard's origin at (5, 7).
struct KeyCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores and
  // must be unique within its table.
  const char *name;
  // The scale multiplies the 320 x 240 screen; zx80 picks the model, whose keyboard has its own
  // row spacing; index is the record's place in hotspots.
  int scale, zx80, index;
  rect_t hit;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const KeyCase &tc, std::ostream *os) { *os << tc.name; }

// LayoutTest already descends from a fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would bring a second test base.
class KeyLayoutTest : public LayoutTest, public ::testing::WithParamInterface<KeyCase> {};

// The keyboard's origin is changed after set_scale has built the table, so the expected places
// come from hotspots_resize alone. The origin itself is in screen pixels and isn't scaled.
TEST_P(KeyLayoutTest, KeySitsOnItsRowAndColumn) {
  const KeyCase &tc = GetParam();
  set_scale(tc.scale, tc.zx80);
  vkeyb.xoffset = 5;
  vkeyb.yoffset = 7;
  hotspots_resize(COMP_VKEYB);
  EXPECT_EQ(hit_rect(tc.index), tc.hit);
  // A key has no highlight rectangle, which the table records as -1 in all four fields.
  EXPECT_EQ(highlight_rect(tc.index), (rect_t{-1, -1, -1, -1}));
  // The picture record covers the shown picture.
  EXPECT_EQ(hit_rect(HS_VKEYB_VKEYB), (rect_t{5, 7, 256 * tc.scale, 128 * tc.scale}));
}

// A key lies at the origin plus scale times (9 + 24 * column, y0 + pitch * row), with y0 and pitch
// 9 and 32 on the ZX81, 33 and 26 on the ZX80. The ZX81 space key is row 3, column 9, so at scale
// 2 it is at x = 5 + 2 * 225 = 455 and y = 7 + 2 * 105 = 217.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLayoutTest,
    ::testing::Values(KeyCase{"ZX81_1_scale1", 1, 0, HS_VKEYB_1, {14, 16, 22, 16}},
                      KeyCase{"ZX81_space_scale1", 1, 0, HS_VKEYB_SPACE, {230, 112, 22, 16}},
                      KeyCase{"ZX80_1_scale1", 1, 1, HS_VKEYB_1, {14, 40, 22, 16}},
                      KeyCase{"ZX80_space_scale1", 1, 1, HS_VKEYB_SPACE, {230, 118, 22, 16}},
                      KeyCase{"ZX81_1_scale2", 2, 0, HS_VKEYB_1, {23, 25, 44, 32}},
                      KeyCase{"ZX81_space_scale2", 2, 0, HS_VKEYB_SPACE, {455, 217, 44, 32}},
                      KeyCase{"ZX80_1_scale2", 2, 1, HS_VKEYB_1, {23, 73, 44, 32}},
                      KeyCase{"ZX80_space_scale2", 2, 1, HS_VKEYB_SPACE, {455, 229, 44, 32}},
                      KeyCase{"ZX81_shift_scale3", 3, 0, HS_VKEYB_SHIFT, {32, 322, 66, 48}},
                      KeyCase{"ZX81_space_scale3", 3, 0, HS_VKEYB_SPACE, {680, 322, 66, 48}},
                      KeyCase{"ZX80_1_scale3", 3, 1, HS_VKEYB_1, {32, 106, 66, 48}},
                      KeyCase{"ZX80_space_scale3", 3, 1, HS_VKEYB_SPACE, {680, 340, 66, 48}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// The scroll bar of the file selector, laid out at the origin.
struct ScrollCase {
  const char *name;
  // top is the index of the first entry shown, which goes into top_row.
  int scale, entries, top;
  rect_t handle, page_up, page_down;
};

void PrintTo(const ScrollCase &tc, std::ostream *os) { *os << tc.name; }

// Lends the file selector a listing held in the fixture, and hands back the previous list, count
// and entry size afterwards.
class ScrollLayoutTest : public LayoutTest, public ::testing::WithParamInterface<ScrollCase> {
 protected:
  // Backing store of the listing. load_file_dialog.list points into it, so it must stay alive and
  // unresized while the dialog uses it.
  std::vector<char> names;
  char *saved_list = nullptr;
  int saved_count = 0, saved_size = 0;

  void SetUp() override {
    LayoutTest::SetUp();
    saved_list = load_file_dialog.list;
    saved_count = load_file_dialog.entry_count;
    saved_size = load_file_dialog.entry_size;
  }
  // Runs before the fixture's members are destroyed, so the dialog never keeps a pointer into the
  // freed names.
  void TearDown() override {
    load_file_dialog.list = saved_list;
    load_file_dialog.entry_count = saved_count;
    load_file_dialog.entry_size = saved_size;
    load_file_dialog.top_row = 0;
    LayoutTest::TearDown();
  }
  // A listing of count entries whose names have lengths 1, 2, 3 ...
  void list_of(int count) {
    // The listing is one block of fixed-size entries, entry e starting at e * size. The zero fill
    // ends each name, which needs an entry size above 40, since the longest name made here has 40
    // characters.
    const int size = LOAD_FILE_DIALOG_ENTRY_SIZE;
    names.assign(static_cast<size_t>(count) * size, '\0');
    for (int e = 0; e < count; e++) std::fill_n(names.begin() + e * size, 1 + e % 40, 'x');
    // Taken only after assign, which may move the block.
    load_file_dialog.list = names.data();
    load_file_dialog.entry_count = count;
    load_file_dialog.entry_size = size;
  }
};

TEST_P(ScrollLayoutTest, HandleAndPageRegionsFillTheTrack) {
  const ScrollCase &tc = GetParam();
  set_scale(tc.scale);
  list_of(tc.entries);
  // With the origin at zero, the expected rectangles are simply the scale 1 numbers times the
  // scale.
  load_file_dialog.origin_x = load_file_dialog.origin_y = 0;
  load_file_dialog.top_row = tc.top;
  hotspots_resize(COMP_LDFILE);
  EXPECT_EQ(hit_rect(HS_LDFILE_SBHANDLE), tc.handle);
  EXPECT_EQ(hit_rect(HS_LDFILE_SBPGUP), tc.page_up);
  EXPECT_EQ(hit_rect(HS_LDFILE_SBPGDN), tc.page_down);
  // The highlights are the same strips, half as wide and centred.
  rect_t hl = highlight_rect(HS_LDFILE_SBHANDLE);
  // At scale 2 the handle spans x 488 to 520 and its highlight 496 to 512, leaving a quarter of
  // the width free on either side.
  EXPECT_EQ(hl, (rect_t{248 * tc.scale, tc.handle.y, 8 * tc.scale, tc.handle.h}));
}

// The three strips always add up to the track, 144 pixels from y 24 at scale 1: for 1000 entries
// from entry 500, page up takes 56, the handle 24 and page down 64. With ten entries the handle
// fills the track and both page strips have no height; with 21 entries from entry 1 only page down
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Track, ScrollLayoutTest,
    ::testing::Values(
        ScrollCase{"entries21_scale1", 1, 21, 1, {244, 32, 16, 136}, {244, 24, 16, 8}, {244, 168, 16, 0}},
        ScrollCase{"entries21_scale2", 2, 21, 1, {488, 64, 32, 272}, {488, 48, 32, 16}, {488, 336, 32, 0}},
        ScrollCase{"entries21_scale3", 3, 21, 1, {732, 96, 48, 408}, {732, 72, 48, 24}, {732, 504, 48, 0}},
        ScrollCase{"entries1000_scale1", 1, 1000, 500, {244, 80, 16, 24}, {244, 24, 16, 56}, {244, 104, 16, 64}},
        ScrollCase{"entries1000_scale2", 2, 1000, 500, {488, 160, 32, 48}, {488, 48, 32, 112}, {488, 208, 32, 128}},
        ScrollCase{"entries1000_scale3", 3, 1000, 500, {732, 240, 48, 72}, {732, 72, 48, 168}, {732, 312, 48, 192}},
        ScrollCase{"entries10_scale1", 1, 10, 0, {244, 24, 16, 144}, {244, 24, 16, 0}, {244, 168, 16, 0}}),
    [](const ::testing::TestParamInfo<ScrollCase> &info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ListLinesCoverTheirNamesAndOnlyLinesWithAnEntry) {
  set_scale(2);
  // Five entries, the last shown on line 2 once the list starts at entry 3;
  // a name over 30 characters is cut to the list's width.
  std::vector<char> names(5 * LOAD_FILE_DIALOG_ENTRY_SIZE, '\0');
  const char *entries[] = {"(..)", "a.p", "b.p", "program.p", "a-name-of-more-than-thirty-characters.p"};
  // The copy is unbounded, so each name and its terminator must fit one entry; the longest here
  // has 39 characters.
  for (int e = 0; e < 5; e++) std::strcpy(&names[e * LOAD_FILE_DIALOG_ENTRY_SIZE], entries[e]);
  char *saved = load_file_dialog.list;
  load_file_dialog.list = names.data();
  load_file_dialog.entry_count = 5;
  load_file_dialog.entry_size = LOAD_FILE_DIALOG_ENTRY_SIZE;
  load_file_dialog.origin_x = 10;
  load_file_dialog.origin_y = 20;
  load_file_dialog.top_row = 3;
  hotspots_resize(COMP_LDFILE);
  EXPECT_EQ(hit_rect(HS_LDFILE_LIST0), (rect_t{10, 20 + 32, 8 * 9 * 2, 16}));
  // Entry 4 is cut to 30 characters, so the width is 30 * 8 * 2 = 480.
  EXPECT_EQ(hit_rect(HS_LDFILE_LIST0 + 1), (rect_t{10, 20 + 48, 480, 16}));
  // Line 2 would show entry 5, past the end: an empty rectangle.
  EXPECT_EQ(hit_rect(HS_LDFILE_LIST0 + 2).w, 0);
  EXPECT_EQ(hit_rect(HS_LDFILE_LIST0 + 2).h, 0);
  // names is local to this test, so the old pointer goes back before it is freed. The checks above
  // are non-fatal, so a failed one doesn't skip this.
  load_file_dialog.list = saved;
  load_file_dialog.entry_count = 0;
  load_file_dialog.top_row = 0;
}

// The exit question at every scale.
struct DialogCase {
  const char *name;
  int scale;
  const char *second_line;
  rect_t box, yes, no, third;
};

void PrintTo(const DialogCase &tc, std::ostream *os) { *os << tc.name; }

class DialogLayoutTest : public LayoutTest, public ::testing::WithParamInterface<DialogCase> {};

// A Yes/No question (the exit question had this layout before it got Cancel).
TEST_P(DialogLayoutTest, YesNoQuestionBoxAndButtons) {
  const DialogCase &tc = GetParam();
  set_scale(tc.scale);
  dialog.title = "Exit";
  dialog.lines[0] = "Write to";
  dialog.lines[1] = tc.second_line;
  dialog.lines[2] = nullptr;
  dialog.flags = DIALOG_ICON_QUESTION | DIALOG_BUTTONS_YES_NO | DIALOG_SELECT_FIRST;
  hotspots_resize(COMP_DIALOG);
  EXPECT_EQ((rect_t{dialog.x, dialog.y, dialog.w, dialog.h}), tc.box);
  EXPECT_EQ(hit_rect(HS_DIALOG_BUTTON0), tc.yes);
  EXPECT_EQ(hit_rect(HS_DIALOG_BUTTON1), tc.no);
  EXPECT_EQ(hit_rect(HS_DIALOG_BUTTON2), tc.third);
  EXPECT_EQ(hotspots[HS_DIALOG_BUTTON0].key_id, SDLK_y);
  EXPECT_EQ(hotspots[HS_DIALOG_BUTTON1].key_id, SDLK_n);
  // The third button still gets a rectangle in a two-button question, as tc.third shows; the key
  // code of -1 is what marks it as having no key.
  EXPECT_EQ(hotspots[HS_DIALOG_BUTTON2].key_id, -1);
  EXPECT_EQ(get_selected_hotspot(COMP_DIALOG), HS_DIALOG_BUTTON0);
  // The highlight is the lower half of the hit rectangle.
  rect_t hl = highlight_rect(HS_DIALOG_BUTTON0);
  // At scale 1 this runs from y 132 to 140 within a button that spans 128 to 144.
  EXPECT_EQ(hl, (rect_t{tc.yes.x, tc.yes.y + 4 * tc.scale, tc.yes.w, 8 * tc.scale}));
  // The dialog's own record spans the whole screen, not just the box.
  EXPECT_EQ(hit_rect(HS_DIALOG_DIALOG), (rect_t{0, 0, 320 * tc.scale, 240 * tc.scale}));
}

// The box is centred and grows 8 pixels per character: ten characters give a width of 148 and x =
// (320 - 148) / 2 = 86, nine give 140 and x = 90. The buttons stay where they are in both cases.
INSTANTIATE_TEST_SUITE_P(
    Exit, DialogLayoutTest,
    ::testing::Values(
        // The program's own question: "vemixrc.4?" is ten characters.
        DialogCase{"scale1", 1, "vemixrc.4?", {86, 88, 148, 64}, {128, 128, 24, 16}, {168, 128, 16, 16}, {200, 128, 48, 16}},
        DialogCase{"scale2", 2, "vemixrc.4?", {172, 176, 296, 128}, {256, 256, 48, 32}, {336, 256, 32, 32}, {400, 256, 96, 32}},
        DialogCase{"scale3", 3, "vemixrc.4?", {258, 264, 444, 192}, {384, 384, 72, 48}, {504, 384, 48, 48}, {600, 384, 144, 48}},
        // A nine-character line gives the narrower box.
        DialogCase{"nine_characters", 1, "vemixrc.?", {90, 88, 140, 64}, {128, 128, 24, 16}, {168, 128, 16, 16}, {200, 128, 48, 16}}),
    [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Records of the other groups, each relative to its component's origin,
// which the test puts at (10, 20).
struct RecordCase {
  const char *name;
  int scale, index;
  rect_t hit, highlight;
};

void PrintTo(const RecordCase &tc, std::ostream *os) { *os << tc.name; }

class RecordLayoutTest : public LayoutTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordLayoutTest, RecordSitsWhereItsGroupPutsIt) {
  const RecordCase &tc = GetParam();
  set_scale(tc.scale);
  // Every group gets the same origin, so one COMP_ALL layout serves all the cases, and a record's
  // offset is its expected place less (10, 20), divided by the scale.
  control_bar.xoffset = vkeyb.xoffset = save_state_dialog.origin_x = load_file_dialog.origin_x = 10;
  control_bar.yoffset = vkeyb.yoffset = save_state_dialog.origin_y = load_file_dialog.origin_y = 20;
  emulator.xoffset = 10;
  emulator.yoffset = 20;
  for (runtime_options_t &page : runtime_options) {
    page.xoffset = 10;
    page.yoffset = 20;
  }
  hotspots_resize(COMP_ALL);
  EXPECT_EQ(hit_rect(tc.index), tc.hit);
  EXPECT_EQ(highlight_rect(tc.index), tc.highlight);
}

constexpr rect_t NO_HIGHLIGHT = {-1, -1, -1, -1};

// Some values don't follow from plain scaling. The joystick select button is 24 wide at scale 1
// but 49 at scale 2, so each scale is pinned by itself. The highlights of the two scroll arrows
// are half the size of their buttons and sit against the track: in the lower half for line up, in
// the upper half for line down.
INSTANTIATE_TEST_SUITE_P(
    Groups, RecordLayoutTest,
    ::testing::Values(
        RecordCase{"bar_last_icon", 1, HS_CTB_RUNOPTS, {232, 21, 16, 16}, {233, 22, 14, 14}},
        RecordCase{"bar_last_icon_scale2", 2, HS_CTB_RUNOPTS, {454, 22, 32, 32}, {456, 24, 28, 28}},
        RecordCase{"load_enter", 2, HS_LOAD_ENTER, {242, 372, 176, 32}, {242, 372, 178, 32}},
        RecordCase{"load_space", 1, HS_LOAD_SPACE, {214, 196, 80, 16}, NO_HIGHLIGHT},
        RecordCase{"page1_ram_up", 1, HS_RUNOPTS0_RAM_UP, {142, 64, 16, 16}, {142, 68, 16, 8}},
        // The check boxes span their labels: "(X) WRX Hi-res", "(X) CHR$128
        // Char Set", "(X) RAM at 8-16K", 8 pixels a character less the 4 left
        // of the bracket.
        RecordCase{"page1_wrx", 1, HS_RUNOPTS0_WRX, {30, 96, 108, 16}, {30, 100, 108, 8}},
        RecordCase{"page1_chr128", 1, HS_RUNOPTS0_CHR128, {30, 112, 156, 16}, {30, 116, 156, 8}},
        RecordCase{"page1_lowram", 1, HS_RUNOPTS0_LOWRAM, {30, 128, 124, 16}, {30, 132, 124, 8}},
        RecordCase{"page1_zxpand", 1, HS_RUNOPTS0_ZXPAND, {30, 144, 84, 16}, {30, 148, 84, 8}},
        RecordCase{"page1_ramtop_up", 1, HS_RUNOPTS0_RAMTOP_UP, {230, 160, 16, 16}, {230, 164, 16, 8}},
        RecordCase{"page1_zxpand_card", 1, HS_RUNOPTS0_ZXPAND_CARD, {30, 176, 228, 16}, {30, 180, 228, 8}},
        RecordCase{"page1_next", 2, HS_RUNOPTS0_NEXT, {410, 380, 104, 32}, {410, 388, 104, 16}},
        RecordCase{"page3_last_colour", 1, HS_RUNOPTS2_LAST_COLOUR, {238, 144, 16, 16}, {238, 148, 16, 8}},
        RecordCase{"page4_select_scale1", 1, HS_RUNOPTS3_JDEV_SELECT, {42, 96, 24, 16}, {42, 100, 24, 8}},
        RecordCase{"page4_select_scale2", 2, HS_RUNOPTS3_JDEV_SELECT, {74, 172, 49, 32}, {74, 180, 49, 16}},
        RecordCase{"page4_start_scale3", 3, HS_RUNOPTS3_JDEV_START, {610, 248, 74, 48}, {610, 260, 74, 24}},
        RecordCase{"page4_newline", 1, HS_RUNOPTS3_ZXKEY0 + 29, {202, 144, 56, 8}, {202, 148, 56, 8}},
        RecordCase{"page4_shift", 1, HS_RUNOPTS3_ZXKEY0 + 30, {10, 152, 56, 8}, {10, 156, 56, 8}},
        RecordCase{"page4_period", 2, HS_RUNOPTS3_ZXKEY0 + 38, {362, 284, 16, 16}, {362, 292, 16, 16}},
        RecordCase{"page_background", 2, HS_RUNOPTS3_RUNOPTS3, {10, 20, 512, 384}, NO_HIGHLIGHT},
        RecordCase{"slot_9", 2, HS_SSTATE_SLOT0 + 8, {290, 276, 128, 112}, NO_HIGHLIGHT},
        RecordCase{"sstate_exit", 1, HS_SSTATE_EXIT, {98, 204, 32, 16}, {98, 208, 32, 8}},
        RecordCase{"line_up", 2, HS_LDFILE_SBUP, {498, 36, 32, 32}, {506, 52, 16, 16}},
        RecordCase{"line_down", 1, HS_LDFILE_SBDOWN, {254, 188, 16, 16}, {258, 188, 8, 8}},
        RecordCase{"selector_exit", 3, HS_LDFILE_EXIT, {442, 560, 96, 48}, {442, 572, 96, 24}}),
    [](const ::testing::TestParamInfo<RecordCase> &info) { return std::string(info.param.name); });

// Which button a dialog starts with, and which keys its buttons give.
TEST_F(LayoutTest, DialogButtonsAndFirstSelection) {
  set_scale(1);
  struct {
    int flags;
    int keys[3];
    // Cancel is the last button present, so DIALOG_SELECT_CANCEL means button 2 with three buttons
    // but button 1 beside OK. Without a select flag nothing is selected.
    int selected;
  } const table[] = {
      {DIALOG_BUTTONS_YES_NO | DIALOG_SELECT_SECOND, {SDLK_y, SDLK_n, -1}, HS_DIALOG_BUTTON1},
      {DIALOG_BUTTONS_YES_NO_CANCEL | DIALOG_SELECT_CANCEL, {SDLK_y, SDLK_n, SDLK_c}, HS_DIALOG_BUTTON2},
      {DIALOG_BUTTONS_OK_CANCEL | DIALOG_SELECT_CANCEL, {SDLK_o, SDLK_c, -1}, HS_DIALOG_BUTTON1},
      {DIALOG_BUTTONS_OK_CANCEL | DIALOG_SELECT_FIRST_TOO, {SDLK_o, SDLK_c, -1}, HS_DIALOG_BUTTON0},
      {DIALOG_BUTTONS_YES_NO, {SDLK_y, SDLK_n, -1}, HS_NONE_SELECTED},
  };
  dialog.title = "Question";
  dialog.lines[0] = "Go on?";
  for (const auto &row : table) {
    SCOPED_TRACE(row.flags);
    // A selection left from before does not survive the layout.
    hotspots[HS_DIALOG_BUTTON2].flags |= HS_SELECTED;
    dialog.flags = row.flags;
    hotspots_resize(COMP_DIALOG);
    for (int b = 0; b < 3; b++) EXPECT_EQ(hotspots[HS_DIALOG_BUTTON0 + b].key_id, row.keys[b]) << "button " << b;
    EXPECT_EQ(get_selected_hotspot(COMP_DIALOG), row.selected);
  }
  // OK and Cancel with short texts: the button row decides the width.
  dialog.title = "Q";
  dialog.lines[0] = "Go";
  dialog.flags = DIALOG_BUTTONS_OK_CANCEL;
  hotspots_resize(COMP_DIALOG);
  // The width is 8 + 16 (OK) + 16 + 48 (Cancel) + 16 = 104, which centres the box at x = (320 -
  // 104) / 2 = 108 and puts OK at 116 and Cancel at 148.
  EXPECT_EQ((rect_t{dialog.x, dialog.y, dialog.w, dialog.h}), (rect_t{108, 88, 104, 64}));
  EXPECT_EQ(hit_rect(HS_DIALOG_BUTTON0), (rect_t{116, 128, 16, 16}));
  EXPECT_EQ(hit_rect(HS_DIALOG_BUTTON1), (rect_t{148, 128, 48, 16}));
}

}  // namespace
