// The marks drawn over the shown components: which records get one, in
// which colour and translucency, and the blink while the remapper is armed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/file_list.h"
#include "tests/ui/hotspots_fixture.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/sdl_hotspot_marks.h"
#include "ui/keys.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

namespace {

using vemix_test::rect_t;

// Each test sets the program's own variables to show components, hold keys or move the selection,
// calls render(), and reads pixels back through expect_mark() or expect_no_mark(). Both checks
// rely on the black background that render() lays down, so they mean something only after it.
class RenderTest : public vemix_test::HotspotsFixture {
 protected:
  // The tests write these variables directly, so they are put back before the fixture's own
  // teardown. A component left shown or a key left held would add marks to the next test.
  void TearDown() override {
    vkeyb.state = 0;
    vkeyb.alpha = 255;
    vkeyb.toggle_shift = 0;
    for (auto &page : runtime_options) page.state = 0;
    load_file_dialog.state = 0;
    ctrl_remapper = ctrl_remapper_t{};
    keyboard_buffer_reset(1, 0, 0);
    HotspotsFixture::TearDown();
  }

  // The marks alone, drawn over a black screen.
  void render(void) {
    hotspots_update();
    // Black makes the marks measurable: an untouched pixel reads 0 and a blended one reads colour
    // * alpha / 255. The fill also wipes the marks of an earlier render() in the same test.
    video_fill_or_exit("test", video.screen, nullptr, 0);
    hotspots_render();
  }

  // The rectangle a record's mark should fill. With all four hl_ fields at -1 the record has no
  // highlight area of its own and its hit rectangle stands in; a single other value is enough to
  // select the highlight rectangle.
  static rect_t drawn_rect(int index) {
    const hotspot_t &hs = hotspots[index];
    if (hs.hl_x == -1 && hs.hl_y == -1 && hs.hl_w == -1 && hs.hl_h == -1) return vemix_test::hit_rect(index);
    return vemix_test::highlight_rect(index);
  }

  // The colour over black at the given translucency, within the rounding of
  // the screen's format and of SDL's blend.
  void expect_mark(int index, int rgb, int alpha) {
    rect_t r = drawn_rect(index);
    SDL_LockSurface(video.screen);
    Uint32 inside = screen_rgb(r.x + r.w / 2, r.y + r.h / 2);
    Uint32 corner = screen_rgb(r.x + r.w - 1, r.y + r.h - 1);
    // A mark touching the left or top edge has no neighbour there to read, so 0 is used and the
    // check below passes.
    Uint32 left = r.x > 0 ? screen_rgb(r.x - 1, r.y) : 0;
    Uint32 above = r.y > 0 ? screen_rgb(r.x, r.y - 1) : 0;
    SDL_UnlockSurface(video.screen);
    EXPECT_EQ(inside, corner) << "record " << index << " is filled evenly";
    for (int shift : {16, 8, 0}) {
      // Over black the blend reduces to a product: a channel of 0xff gives 128 at alpha 128, and
      // 96 at alpha 96.
      int want = ((rgb >> shift) & 0xff) * alpha / 255;
      int got = (inside >> shift) & 0xff;
      EXPECT_NEAR(got, want, 12) << "record " << index << " channel " << shift;
    }
    EXPECT_EQ(left, 0u) << "record " << index << ": nothing drawn beside the mark";
    EXPECT_EQ(above, 0u) << "record " << index << ": nothing drawn above the mark";
  }
  void expect_no_mark(int index) {
    rect_t r = drawn_rect(index);
    SDL_LockSurface(video.screen);
    Uint32 inside = screen_rgb(r.x + r.w / 2, r.y + r.h / 2);
    SDL_UnlockSurface(video.screen);
    EXPECT_EQ(inside, 0u) << "record " << index;
  }
};

// One row of the table: the model, the state to set up, and the record whose mark is then checked.
struct MarkCase {
  const char *name;
  int zx80;
  void (*arrange)();  // shows components, holds or latches keys
  int index;          // the record whose mark is checked
  // A pointer to a member, so the colour is looked up in colours when the test runs, not copied
  // when the table is built.
  int colours_t::*colour;
  int alpha;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.name; }

class MarkColourTest : public RenderTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkColourTest, MarkHasItsColourAndTranslucency) {
  const MarkCase &tc = GetParam();
  set_scale(2, tc.zx80);
  // Arranged only after set_scale(), because the selected record depends on the model: J for the
  // ZX81, W for the ZX80.
  tc.arrange();
  render();
  expect_mark(tc.index, colours.*tc.colour, tc.alpha);
}

void keyboard_shown() { vkeyb.state = 1; }
// Moves the selection the keyboard and the bar share. The old flag is cleared first so that one
// record holds it, and the keyboard must have a selected record, as the result is used as an index
// unchecked.
void selection_on_the_bar() {
  vkeyb.state = 1;
  hotspots[get_selected_hotspot(COMP_VKEYB)].flags &= ~HS_SELECTED;
  hotspots[HS_CTB_INVERSE].flags |= HS_SELECTED;
}
void p_held() {
  vkeyb.state = 1;
  keyboard_buffer[SDLK_p] = 1;
}
void sticky_shift_latched() {
  vkeyb.state = 1;
  hotspots[HS_VKEYB_SHIFT].flags |= HS_PRESSED;
  keyboard_buffer[SDLK_LSHIFT] = 1;
}
// The setting is changed before the shift record is initialised, and the latch is applied last so
// that initialising cannot undo it.
void toggled_shift_latched() {
  vkeyb.state = 1;
  vkeyb.toggle_shift = 1;
  hotspots_vkeyb_shift_init();
  sticky_shift_latched();
}
void half_translucent_keyboard() {
  vkeyb.state = 1;
  vkeyb.alpha = 128;
}
// Pages count from 0, so index 1 is the second page and goes with the HS_RUNOPTS1_ records.
void options_page_2() { runtime_options[1].state = 1; }
void options_next_held() {
  runtime_options[1].state = 1;
  keyboard_buffer[SDLK_PAGEDOWN] = 1;
}
void file_selector_shown() { load_file_dialog.state = 1; }

// HS_VKEYB_1 + 19 is the P key: ten digits, then Q to P, make it the 20th from the 1 key. With the
// keyboard at alpha 128 the mark is expected at 96, not at the 64 that plain proportion would
// give.
INSTANTIATE_TEST_SUITE_P(
    Marks, MarkColourTest,
    ::testing::Values(
        MarkCase{"ZX81_selected_key", 0, keyboard_shown, HS_VKEYB_J, &colours_t::hs_vkeyb_zx81_selected, 128},
        MarkCase{"ZX80_selected_key", 1, keyboard_shown, HS_VKEYB_W, &colours_t::hs_vkeyb_zx80_selected, 128},
        MarkCase{"selected_bar_icon", 0, selection_on_the_bar, HS_CTB_INVERSE, &colours_t::hs_ctb_selected, 128},
        MarkCase{"ZX81_held_key", 0, p_held, HS_VKEYB_1 + 19, &colours_t::hs_vkeyb_zx81_pressed, 128},
        MarkCase{"ZX80_held_key", 1, p_held, HS_VKEYB_1 + 19, &colours_t::hs_vkeyb_zx80_pressed, 128},
        MarkCase{"sticky_shift", 0, sticky_shift_latched, HS_VKEYB_SHIFT, &colours_t::hs_vkeyb_zx81_pressed, 128},
        MarkCase{"toggled_shift", 0, toggled_shift_latched, HS_VKEYB_SHIFT, &colours_t::hs_vkeyb_zx81_toggle_pressed, 128},
        MarkCase{"toggled_shift_ZX80", 1, toggled_shift_latched, HS_VKEYB_SHIFT, &colours_t::hs_vkeyb_zx80_toggle_pressed, 128},
        MarkCase{"keyboard_alpha_128", 0, half_translucent_keyboard, HS_VKEYB_J, &colours_t::hs_vkeyb_zx81_selected, 96},
        MarkCase{"options_selected", 0, options_page_2, HS_RUNOPTS1_DEVICE_NONE, &colours_t::hs_options_selected, 128},
        MarkCase{"options_held", 0, options_next_held, HS_RUNOPTS1_NEXT, &colours_t::hs_options_pressed, 128},
        MarkCase{"file_selector_selected", 0, file_selector_shown, HS_LDFILE_LOAD, &colours_t::hs_load_selected, 128}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });

TEST_F(RenderTest, OnlyTheActiveComponentsMarksAreDrawn) {
  set_scale(1);
  vkeyb.state = 1;
  runtime_options[0].state = 1;
  // J and F10 are held so that the keyboard and the bar have something to mark; their absence then
  // comes from the options page being in front.
  keyboard_buffer[SDLK_j] = 1;
  keyboard_buffer[SDLK_F10] = 1;
  render();
  expect_mark(HS_RUNOPTS0_ZX80, colours.hs_options_selected, 128);
  expect_no_mark(HS_VKEYB_J);
  expect_no_mark(HS_CTB_EXIT);
  keyboard_buffer[SDLK_F10] = 0;
  // The shared selection: on the bar, the key loses its mark.
  runtime_options[0].state = 0;
  // J must be released here, or its held mark would hide the loss of the selection mark.
  keyboard_buffer[SDLK_j] = 0;
  selection_on_the_bar();
  render();
  expect_no_mark(HS_VKEYB_J);
  expect_mark(HS_CTB_INVERSE, colours.hs_ctb_selected, 128);
  // Nothing is drawn for the emulator alone.
  vkeyb.state = 0;
  render();
  expect_no_mark(HS_CTB_INVERSE);
  expect_no_mark(HS_EMU_EMU);
}

// Armed, the selection shows while the countdown is at least half its
// reload value; a held key shows throughout.
TEST_F(RenderTest, SelectionBlinksWhileTheRemapperIsArmed) {
  set_scale(1);
  vkeyb.state = 1;
  keyboard_buffer[SDLK_a] = 1;
  ctrl_remapper.state = 1;
  // Half of 13 is 6 in whole numbers, so 6 is the last countdown that shows the selection and 5
  // the first that hides it.
  ctrl_remapper.blink_reload = 13;
  struct {
    int countdown;
    bool shown;
  } const table[] = {{13, true}, {6, true}, {5, false}, {1, false}};
  for (const auto &row : table) {
    ctrl_remapper.blink_countdown = row.countdown;
    render();
    if (row.shown) {
      expect_mark(HS_VKEYB_J, colours.hs_vkeyb_zx81_selected, 128);
    } else {
      expect_no_mark(HS_VKEYB_J);
    }
    // In the rows where the selection is hidden, this also proves that the keyboard's marks were
    // being drawn at all.
    expect_mark(HS_VKEYB_A, colours.hs_vkeyb_zx81_pressed, 128);
  }
}

// The bar and the emulator answer HS_NONE_SELECTED, so a caller must check the result before using
// it as an index into hotspots.
TEST_F(RenderTest, SelectedRecordOfAGroup) {
  set_scale(1);
  EXPECT_EQ(get_selected_hotspot(COMP_VKEYB), HS_VKEYB_J);
  EXPECT_EQ(get_selected_hotspot(COMP_LDFILE), HS_LDFILE_LOAD);
  EXPECT_EQ(get_selected_hotspot(COMP_CTB), HS_NONE_SELECTED);
  EXPECT_EQ(get_selected_hotspot(COMP_EMU), HS_NONE_SELECTED);
  set_scale(1, 1);
  EXPECT_EQ(get_selected_hotspot(COMP_VKEYB), HS_VKEYB_W);
}

using RenderDeathTest = RenderTest;

// The block runs in a child process, so the lock it takes does not reach the screen that teardown
// works with. The update is done beforehand, leaving only the drawing to fail.
TEST_F(RenderDeathTest, FailedBlitEndsTheProgram) {
  set_scale(1);
  vkeyb.state = 1;
  hotspots_update();
  // A locked screen refuses every blit.
  EXPECT_EXIT(
      {
        SDL_LockSurface(video.screen);
        hotspots_render();
      },
      ::testing::ExitedWithCode(1), "hotspots_render: BlitSurface error: ");
}

}  // namespace
