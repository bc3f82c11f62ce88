// Cursor navigation: every selection rule of every component, on the
// hotspot table itself, and what a hit, a held direction and the emulator
// do with cursor records.
#include <vector>

#include "input/controls_fixture.h"

namespace {

// From record, the selection goes to n, s, w, e on a move in that direction
// (the record itself: the selection stays).
struct rule_row {
  // These are hotspot record numbers, and the braces in the tables follow this order. {62, 70, 64,
  // 63, 63} means that from 62 up leads to 70, down to 64, and left and right both to 63.
  int record, n, s, w, e;
};

// The tables give each direction in full because moves need not be reversible: on page 1, down
// from 67 leads to 73, but up from 73 leads to 66.
class CursorRules : public ControlsFixture {
 protected:
  // Each record of the table, selected alone, moved once in every direction.
  void check_table(int component, const std::vector<rule_row> &rows) {
    // Showing the component again also runs hotspots_update, so a test may change the hotspots and
    // call this a second time.
    show(component);
    for (const rule_row &row : rows) {
      // The three arrays run in step: index d picks the code, the expected target and the letter
      // for the same direction.
      const int codes[] = {CURSOR_N, CURSOR_S, CURSOR_W, CURSOR_E};
      const int expected[] = {row.n, row.s, row.w, row.e};
      const char *names[] = {"N", "S", "W", "E"};
      for (int d = 0; d < 4; d++) {
        // The selection is put back before each move, so a wrong target spoils only its own check
        // and the order of the rows does not matter.
        select_only(row.record);
        // Presses and releases the direction, so it is not still held when the next move starts.
        cursor(codes[d]);
        int target = expected[d];
        std::string where = std::to_string(row.record) + " " + names[d];
        EXPECT_EQ(cursor_current_hotspot(component), target) << where;
        // cursor_current_hotspot gives one record only. This looks at the flags themselves and
        // fails if a second record of the group is still marked.
        EXPECT_EQ(selected_in(hotspots[target].group), std::to_string(target)) << where;
        // The virtual keyboard and the control bar are two groups with one selection between them.
        // When up from key 6 marks icon 47, the keyboard's own group must be left without a mark.
        if (hotspots[target].group != hotspots[row.record].group) {
          EXPECT_EQ(selected_in(hotspots[row.record].group), "") << where << ": the mark is shared";
        }
      }
    }
  }
};

// The buttons form a ring, left from 196 leading to 198, and up and down change nothing. The key
// ids are written straight into the hotspot table, which SetUp builds anew for each test.
TEST_F(CursorRules, DialogStepsThroughTheButtonsThatHaveKeys) {
  hotspots[HS_DIALOG_BUTTON0].key_id = SDLK_y;
  hotspots[HS_DIALOG_BUTTON1].key_id = SDLK_n;
  hotspots[HS_DIALOG_BUTTON2].key_id = SDLK_c;
  check_table(COMP_DIALOG, {{196, 196, 196, 198, 197}, {197, 197, 197, 196, 198}, {198, 198, 198, 197, 196}});
  // Yes/No: the keyless third button is skipped both ways.
  hotspots[HS_DIALOG_BUTTON2].key_id = -1;
  // With two buttons left the ring closes on them, so left and right from 196 both lead to 197.
  check_table(COMP_DIALOG, {{196, 196, 196, 197, 197}, {197, 197, 197, 196, 196}});
}

// The slots are three rows of three, 180 to 188, with Exit as 189. Left and right wrap within a
// row. Exit is reached from the top row by up and from the bottom row by down, and it always leads
// back to the middle column: up to 187, down to 181.
TEST_F(CursorRules, SaveStateSlotsAndExit) {
  check_table(COMP_SSTATE, {
                               {180, 189, 183, 182, 181},
                               {181, 189, 184, 180, 182},
                               {182, 189, 185, 181, 180},
                               {183, 180, 186, 185, 184},
                               {184, 181, 187, 183, 185},
                               {185, 182, 188, 184, 183},
                               {186, 183, 189, 188, 187},
                               {187, 184, 189, 186, 188},
                               {188, 185, 189, 187, 186},
                               {189, 187, 181, 189, 189},
                           });
}

// Left and right go round, 4 leading on to 1, while up and down stay put.
TEST_F(CursorRules, LoadSelectorStepsThroughItsFourButtons) {
  check_table(COMP_LOAD, {{1, 1, 1, 4, 2}, {2, 2, 2, 1, 3}, {3, 3, 3, 2, 4}, {4, 4, 4, 3, 1}});
}

// With two buttons, left and right have the same effect.
TEST_F(CursorRules, FileSelectorAlternatesBetweenLoadAndExit) {
  check_table(COMP_LDFILE, {{175, 175, 175, 176, 176}, {176, 176, 176, 175, 175}});
}

// The keys 6 to 45 are four rows of ten and the icons 47 to 57 one row of eleven, joined into a
// ring from top to bottom. Left and right wrap within their own row: left from 6 is 15, and right
// from 57 is 47.
TEST_F(CursorRules, VirtualKeyboardKeysAndControlBarIcons) {
  // Eleven icons share ten key columns, so one column has two. Icons 54 and 55 both lead up to 43
  // and down to 13, but down from 43 gives 54 and up from 13 gives 55. To the right of them the
  // offset between keys and icons is one larger.
  const std::vector<rule_row> rows = {
      {6, 47, 16, 15, 7},   {7, 48, 17, 6, 8},    {8, 49, 18, 7, 9},    {9, 50, 19, 8, 10},
      {10, 51, 20, 9, 11},  {11, 52, 21, 10, 12}, {12, 53, 22, 11, 13}, {13, 55, 23, 12, 14},
      {14, 56, 24, 13, 15}, {15, 57, 25, 14, 6},  {16, 6, 26, 25, 17},  {17, 7, 27, 16, 18},
      {18, 8, 28, 17, 19},  {19, 9, 29, 18, 20},  {20, 10, 30, 19, 21}, {21, 11, 31, 20, 22},
      {22, 12, 32, 21, 23}, {23, 13, 33, 22, 24}, {24, 14, 34, 23, 25}, {25, 15, 35, 24, 16},
      {26, 16, 36, 35, 27}, {27, 17, 37, 26, 28}, {28, 18, 38, 27, 29}, {29, 19, 39, 28, 30},
      {30, 20, 40, 29, 31}, {31, 21, 41, 30, 32}, {32, 22, 42, 31, 33}, {33, 23, 43, 32, 34},
      {34, 24, 44, 33, 35}, {35, 25, 45, 34, 26}, {36, 26, 47, 45, 37}, {37, 27, 48, 36, 38},
      {38, 28, 49, 37, 39}, {39, 29, 50, 38, 40}, {40, 30, 51, 39, 41}, {41, 31, 52, 40, 42},
      {42, 32, 53, 41, 43}, {43, 33, 54, 42, 44}, {44, 34, 56, 43, 45}, {45, 35, 57, 44, 36},
      {47, 36, 6, 57, 48},  {48, 37, 7, 47, 49},  {49, 38, 8, 48, 50},  {50, 39, 9, 49, 51},
      {51, 40, 10, 50, 52}, {52, 41, 11, 51, 53}, {53, 42, 12, 52, 54}, {54, 43, 13, 53, 55},
      {55, 43, 13, 54, 56}, {56, 44, 14, 55, 57}, {57, 45, 15, 56, 47},
  };
  check_table(COMP_VKEYB, rows);
}

// The page mixes rows of one, two and three hotspots, so several moves have no way straight back:
// down from 69 gives 78, but up from 78 gives 75. In a row of one, such as 74 or 82, left and
// right stay.
TEST_F(CursorRules, RuntimeOptionsPage1) {
  check_table(COMP_RUNOPTS0, {
                                 {62, 70, 64, 63, 63},
                                 {63, 71, 65, 62, 62},
                                 {64, 62, 66, 65, 65},
                                 {65, 63, 67, 64, 64},
                                 {66, 64, 73, 67, 67},
                                 {67, 65, 73, 66, 66},
                                 {73, 66, 74, 68, 68},
                                 {68, 67, 69, 73, 73},
                                 {74, 73, 75, 74, 74},
                                 {75, 74, 76, 69, 69},
                                 {69, 68, 78, 75, 75},
                                 {76, 75, 79, 78, 77},
                                 {77, 75, 80, 76, 78},
                                 {78, 75, 81, 77, 76},
                                 {79, 76, 82, 81, 80},
                                 {80, 77, 82, 79, 81},
                                 {81, 78, 82, 80, 79},
                                 {82, 79, 70, 82, 82},
                                 {70, 82, 62, 72, 71},
                                 {71, 82, 63, 70, 72},
                                 {72, 82, 63, 71, 70},
                             });
}

// 84 to 89 form a single column and 90 to 93 one row below it. Entering that row from either end
// of the column lands on 91; leaving it leads to 89 or 84 from whichever button is selected.
TEST_F(CursorRules, RuntimeOptionsPage2) {
  check_table(COMP_RUNOPTS1, {
                                 {84, 91, 85, 84, 84},
                                 {85, 84, 86, 85, 85},
                                 {86, 85, 87, 86, 86},
                                 {87, 86, 88, 87, 87},
                                 {88, 87, 89, 88, 88},
                                 {89, 88, 91, 89, 89},
                                 {90, 89, 84, 93, 91},
                                 {91, 89, 84, 90, 92},
                                 {92, 89, 84, 91, 93},
                                 {93, 89, 84, 92, 90},
                             });
}

// Three rows of two (101 to 106) stand above four rows of four (107 to 122). Where they meet, the
// left two columns belong to the left hotspot and the right two to the right one: up from 108
// gives 105, up from 109 gives 106. The same split holds from the last row down to 101 and 102.
TEST_F(CursorRules, RuntimeOptionsPage3) {
  check_table(COMP_RUNOPTS2, {
                                 {101, 120, 103, 102, 102}, {102, 122, 104, 101, 101}, {103, 101, 105, 104, 104},
                                 {104, 102, 106, 103, 103}, {105, 103, 107, 106, 106}, {106, 104, 109, 105, 105},
                                 {107, 105, 111, 110, 108}, {108, 105, 112, 107, 109}, {109, 106, 113, 108, 110},
                                 {110, 106, 114, 109, 107}, {111, 107, 115, 114, 112}, {112, 108, 116, 111, 113},
                                 {113, 109, 117, 112, 114}, {114, 110, 118, 113, 111}, {115, 111, 119, 118, 116},
                                 {116, 112, 120, 115, 117}, {117, 113, 121, 116, 118}, {118, 114, 122, 117, 115},
                                 {119, 115, 101, 122, 120}, {120, 116, 101, 119, 121}, {121, 117, 102, 120, 122},
                                 {122, 118, 102, 121, 119},
                             });
}

// The device buttons are 130 to 141 and the bottom buttons 142 to 144. Down from 136 and 137
// enters the ZX keyboard at 199 and 208, and up from the bottom buttons enters its last row, so
// these rules have to agree with those of the next test.
TEST_F(CursorRules, ButtonMapperDeviceButtonsAndBottomButtons) {
  check_table(COMP_RUNOPTS3, {
                                 {130, 142, 134, 131, 131}, {131, 144, 140, 130, 130}, {132, 134, 135, 138, 133},
                                 {133, 134, 135, 132, 140}, {134, 130, 132, 141, 141}, {135, 132, 136, 139, 139},
                                 {136, 135, 199, 137, 137}, {137, 139, 208, 136, 136}, {138, 141, 139, 140, 132},
                                 {139, 140, 137, 135, 135}, {140, 141, 139, 133, 138}, {141, 131, 140, 134, 134},
                                 {142, 229, 130, 144, 143}, {143, 231, 130, 142, 144}, {144, 238, 131, 143, 142},
                             });
}

// The forty keys are numbered in rows of ten, and sideways moves run on from row to row: right
// from 208 is 209. Only the outer ends turn back within their row, left from 199 to 208 and right
// from 238 to 229. Upwards the top row divides between 136 and 137 after key 204, and downwards
// the last row divides among 142, 143 and 144.
TEST_F(CursorRules, ButtonMapperZXKeyboard) {
  check_table(COMP_RUNOPTS3, {
                                 {199, 136, 209, 208, 200}, {200, 136, 210, 199, 201}, {201, 136, 211, 200, 202},
                                 {202, 136, 212, 201, 203}, {203, 136, 213, 202, 204}, {204, 136, 214, 203, 205},
                                 {205, 137, 215, 204, 206}, {206, 137, 216, 205, 207}, {207, 137, 217, 206, 208},
                                 {208, 137, 218, 207, 209}, {209, 199, 219, 208, 210}, {210, 200, 220, 209, 211},
                                 {211, 201, 221, 210, 212}, {212, 202, 222, 211, 213}, {213, 203, 223, 212, 214},
                                 {214, 204, 224, 213, 215}, {215, 205, 225, 214, 216}, {216, 206, 226, 215, 217},
                                 {217, 207, 227, 216, 218}, {218, 208, 228, 217, 219}, {219, 209, 229, 218, 220},
                                 {220, 210, 230, 219, 221}, {221, 211, 231, 220, 222}, {222, 212, 232, 221, 223},
                                 {223, 213, 233, 222, 224}, {224, 214, 234, 223, 225}, {225, 215, 235, 224, 226},
                                 {226, 216, 236, 225, 227}, {227, 217, 237, 226, 228}, {228, 218, 238, 227, 229},
                                 {229, 219, 142, 228, 230}, {230, 220, 142, 229, 231}, {231, 221, 143, 230, 232},
                                 {232, 222, 143, 231, 233}, {233, 223, 143, 232, 234}, {234, 224, 144, 233, 235},
                                 {235, 225, 144, 234, 236}, {236, 226, 144, 235, 237}, {237, 227, 144, 236, 238},
                                 {238, 228, 144, 237, 229},
                             });
}

using CursorInput = ControlsFixture;

TEST_F(CursorInput, CursorRecordsStopAtNavigation) {
  // In every component a cursor record is used up: no handler and not the
  // key buffer sees it, and in the emulator it has no effect at all.
  const int components[] = {0, COMP_EMU, COMP_LOAD, COMP_VKEYB, COMP_RUNOPTS0, COMP_RUNOPTS3,
                            COMP_LDFILE, COMP_SSTATE, COMP_DIALOG};
  const int codes[] = {CURSOR_N, CURSOR_S, CURSOR_W, CURSOR_E, CURSOR_HIT, CURSOR_REMAP};
  for (int component : components) {
    for (int code : codes) {
      show(component);
      // Empties SDL's queue, so that the count below holds only what the cursor record itself
      // produced.
      drain();
      record(DEVICE_CURSOR, code, 1);
      manage_cursor_input();
      EXPECT_EQ(input.device, -1) << component << " " << code;
      // Component 0 is the state with nothing shown at all, not even the emulator.
      if (component == COMP_EMU || component == 0) {
        EXPECT_EQ(queued(), 0) << "no click in the emulator: " << code;
        EXPECT_EQ(selected_in(COMP_EMU), "");
      }
    }
  }
  // Through event collection: a cursor code never reaches the key buffer,
  // whatever its id.
  show(COMP_VKEYB);
  // The id is a real key symbol, so A would appear as held if the target device were ignored and
  // only the id used.
  remap(30, DEVICE_JOYSTICK, 4, DEVICE_CURSOR, SDLK_a, -1);
  ctrl_remaps[30].components = COMP_ALL;
  push_joy_button(4, true);
  pass();
  EXPECT_EQ(held_count(), 0);
}

TEST_F(CursorInput, HitClicksTheCentreOfTheSelectedHotspot) {
  show(COMP_VKEYB);
  select_only(HS_VKEYB_W);
  drain();
  record(DEVICE_CURSOR, CURSOR_HIT, 1);
  manage_cursor_input();
  SDL_Event click;
  ASSERT_EQ(SDL_PollEvent(&click), 1);
  const hotspot_t &slot = hotspots[HS_VKEYB_W];
  EXPECT_EQ(click.type, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(click.button.button, 0x81);
  EXPECT_EQ(click.button.state, SDL_PRESSED);
  // The centre is reckoned with integer division, so an odd width rounds down: a hotspot 15 wide
  // is clicked 7 from its left edge.
  EXPECT_EQ(click.button.x, slot.hit_x + slot.hit_w / 2);
  EXPECT_EQ(click.button.y, slot.hit_y + slot.hit_h / 2);
  // The button release follows the release of the hit and is not sent with the press, so a key
  // clicked this way can be held down.
  record(DEVICE_CURSOR, CURSOR_HIT, 0);
  manage_cursor_input();
  ASSERT_EQ(SDL_PollEvent(&click), 1);
  EXPECT_EQ(click.type, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(click.button.button, 0x81);
  EXPECT_EQ(click.button.state, SDL_RELEASED);
}

TEST_F(CursorInput, HitOnASlotPressesItsDigitLikeAClick) {
  // Load mode with every slot empty: the digit only says so and the dialog
  // stays, so the key's press and release can be watched.
  show(COMP_SSTATE);
  save_state_dialog.mode = 1;
  for (int &slot : save_state_dialog.slots) slot = 0;
  // Slots are counted from 0 and digits from 1, so the third slot answers to the key 3.
  select_only(HS_SSTATE_SLOT0 + 2);
  remap(30, DEVICE_JOYSTICK, 0, DEVICE_CURSOR, CURSOR_HIT, -1);
  ctrl_remaps[30].components = COMP_SSTATE;
  push_joy_button(0, true);
  // One pass carries the whole chain: the joystick button becomes a hit, and the hit presses the
  // slot's digit in the key buffer.
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_3], 1);
  EXPECT_EQ(notified(), "Load State/Empty slot");
  EXPECT_EQ(save_state_dialog.state, 1);
  push_joy_button(0, false);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_3], 0);
}

TEST_F(CursorInput, AHeldDirectionRepeatsWithTheKeyRepeatTimes) {
  // The default remaps must be in place before the key is pushed, as they are what turns the left
  // arrow into a cursor direction.
  ctrl_remaps_install_defaults(1);
  show(COMP_VKEYB);
  select_only(HS_VKEYB_KEY0 + 9);  // "0", the end of the top row
  // At 20 ms a frame the delay of 320 ms is 8 processing passes and the
  // interval of 120 ms is 3.
  push_key(SDLK_LEFT, true);
  pass();
  // The first step comes at once with the press; only the repeats wait for the delay.
  EXPECT_EQ(cursor_current_hotspot(COMP_VKEYB), HS_VKEYB_KEY0 + 8);
  std::vector<int> moved_at;
  int last = HS_VKEYB_KEY0 + 8;
  for (int p = 1; p <= 16; p++) {
    pass();
    int now = cursor_current_hotspot(COMP_VKEYB);
    if (now != last) moved_at.push_back(p);
    last = now;
  }
  // The first repeat comes after the delay of 8 passes, then one each 3 passes: 8, 11, 14. The
  // next would be 17, just past the end of the loop.
  EXPECT_EQ(moved_at, (std::vector<int>{8, 11, 14}));
  push_key(SDLK_LEFT, false);
  pass();
  // The position is read after the pass that handles the release. The 12 passes that follow are
  // longer than both the delay and the interval, so a repeat still running would show.
  int stopped = cursor_current_hotspot(COMP_VKEYB);
  for (int p = 0; p < 12; p++) pass();
  EXPECT_EQ(cursor_current_hotspot(COMP_VKEYB), stopped) << "the selection moved on after the release";
}

}  // namespace
