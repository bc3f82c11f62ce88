// Mouse clicks on the hotspots: the key each produces, SHIFT latched sticky
// or toggling, and the drag of the scroll-bar handle.
#include <cstring>

#include "engine/executive.h"
#include "files/file_list.h"
#include "input/input_fixture.h"
#include "input/key_feed.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "ui/hotspots.h"
#include "input/keymatrix.h"

namespace {

class HotspotClicks : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    vkeyb.xoffset = 32;
    vkeyb.yoffset = 56;
    vkeyb.state = 1;
    hotspots_resize(COMP_ALL);
    // No picture is loaded here: give the keyboard's record its size.
    hotspots[HS_VKEYB_VKEYB].hit_w = 256;
    hotspots[HS_VKEYB_VKEYB].hit_h = 128;
    hotspots_update();
  }
  void TearDown() override {
    vkeyb.state = 0;
    vkeyb.toggle_shift = 0;
    load_file_dialog.state = 0;
    hotspots_init();
    InputFixture::TearDown();
  }

  static void push_button(int button, bool down, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    push(e);
  }
  // The centre of a hotspot's hit rectangle.
  static void press_on(int index, int button = SDL_BUTTON_LEFT) {
    const hotspot_t &hs = hotspots[index];
    push_button(button, true, hs.hit_x + hs.hit_w / 2, hs.hit_y + hs.hit_h / 2);
  }
  static void release(int button = SDL_BUTTON_LEFT) { push_button(button, false, 0, 0); }

  // Two frame ends: the first skips the queue, the second handles one
  // keyboard change; both leave the machine's keyboard matrix up to date.
  static void frames(void) {
    key_matrix_update();
    key_matrix_update();
  }
  // Whether the machine sees a key down: its half-row bit is clear.
  static bool machine_sees(int row, int bit) { return !(keyports[row] & (1 << bit)); }
  static bool shift_seen(void) { return machine_sees(0, 0); }
  static bool p_seen(void) { return machine_sees(5, 0); }
};

// SHIFT clicked, then P clicked: the machine sees SHIFT and P together. A
// sticky SHIFT lets go with P's release, a toggling one stays until it is
// clicked again.
TEST_F(HotspotClicks, VirtualShiftThenAKey) {
  struct {
    const char *mode;
    int toggle_shift;
    int button;  // the real left button, or the cursor's virtual one
  } const cases[] = {{"sticky", 0, SDL_BUTTON_LEFT}, {"toggle", 1, SDL_BUTTON_LEFT}, {"sticky, virtual button", 0, 0x81}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    vkeyb.toggle_shift = c.toggle_shift;
    hotspots_vkeyb_shift_init();

    press_on(HS_VKEYB_SHIFT, c.button);
    release(c.button);
    frames();
    EXPECT_TRUE(hotspots[HS_VKEYB_SHIFT].flags & HS_PRESSED);
    EXPECT_TRUE(shift_seen());
    frames();  // the button's release: SHIFT is no momentary key
    EXPECT_TRUE(shift_seen());

    press_on(HS_VKEYB_1 + 19, c.button);  // P
    frames();
    EXPECT_TRUE(p_seen());
    EXPECT_TRUE(shift_seen());
    release(c.button);
    frames();
    // A click shorter than the ROM's scan is held for the scan's length.
    for (int n = 0; n < KEY_FEED_PRESS_FRAMES; n++) key_matrix_update();
    EXPECT_FALSE(p_seen());
    frames();  // a sticky SHIFT's pushed release
    EXPECT_EQ(shift_seen(), c.toggle_shift == 1);
    EXPECT_EQ((hotspots[HS_VKEYB_SHIFT].flags & HS_PRESSED) != 0, c.toggle_shift == 1);

    if (c.toggle_shift) {
      // The physical SHIFT's release does not undo the latch; clicking
      // the virtual SHIFT again does.
      push_key(SDLK_LSHIFT, false);
      frames();
      EXPECT_TRUE(shift_seen());
      press_on(HS_VKEYB_SHIFT, c.button);
      release(c.button);
      frames();
      EXPECT_FALSE(shift_seen());
      EXPECT_FALSE(hotspots[HS_VKEYB_SHIFT].flags & HS_PRESSED);
    }
    frames();
    EXPECT_EQ(held_count(), 0);
    EXPECT_EQ(queued(), 0);
  }
}

// Hiding the keyboard lets go of every key, a latched SHIFT too: the
// physical SHIFT then works in the emulator as it did before.
TEST_F(HotspotClicks, HidingTheKeyboardLetsGoOfALatchedShift) {
  for (int toggle_shift : {0, 1}) {
    SCOPED_TRACE(toggle_shift ? "toggle" : "sticky");
    vkeyb.state = 1;
    vkeyb.toggle_shift = toggle_shift;
    component_executive();
    hotspots_vkeyb_shift_init();
    press_on(HS_VKEYB_SHIFT);
    release();
    frames();
    frames();
    ASSERT_TRUE(shift_seen());

    vkeyb.state = 0;
    component_executive();
    frames();
    EXPECT_FALSE(shift_seen());
    EXPECT_FALSE(hotspots[HS_VKEYB_SHIFT].flags & HS_PRESSED);
    push_key(SDLK_LSHIFT, true);
    frames();
    EXPECT_TRUE(shift_seen());
    push_key(SDLK_LSHIFT, false);
    frames();
    EXPECT_FALSE(shift_seen()) << "the physical SHIFT's release reaches the machine";
    EXPECT_EQ(held_count(), 0);
  }
}

// A clicked hotspot gives the key it shows; the remaps of the physical
// controls (here the handheld's Y button, SDLK_LSHIFT, as cursor left on
// the virtual keyboard) leave it alone.
TEST_F(HotspotClicks, ClickedKeysAreNotRemapped) {
  ctrl_remaps[0] = {COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_LSHIFT, DEVICE_KEYBOARD, SDLK_5, SDLK_LSHIFT};
  press_on(HS_VKEYB_SHIFT);
  release();
  frames();
  EXPECT_EQ(keyboard_buffer[SDLK_LSHIFT], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_5], 0);
  press_on(HS_VKEYB_SHIFT);
  release();
  frames();
  EXPECT_EQ(keyboard_buffer[SDLK_LSHIFT], 0);
  frames();
  // The physical key still is remapped.
  push_key(SDLK_LSHIFT, true);
  frames();
  EXPECT_EQ(keyboard_buffer[SDLK_5], 1);
  push_key(SDLK_LSHIFT, false);
  frames();
  EXPECT_EQ(held_count(), 0);
}

TEST_F(HotspotClicks, KeyPressAndReleaseFollowTheButton) {
  press_on(HS_VKEYB_NEWLINE);
  frames();
  EXPECT_EQ(keyboard_buffer[SDLK_RETURN], 1);
  EXPECT_TRUE(machine_sees(6, 0));
  release();
  frames();
  EXPECT_EQ(keyboard_buffer[SDLK_RETURN], 0);
  // A release with no press before it produces nothing.
  release();
  frames();
  EXPECT_EQ(held_count(), 0);
}

TEST_F(HotspotClicks, KeyboardBackgroundAndHiddenComponentsProduceNothing) {
  // Between two keys of the top row: the picture itself has no key.
  push_button(SDL_BUTTON_LEFT, true, hotspots[HS_VKEYB_1].hit_x + 22, hotspots[HS_VKEYB_1].hit_y + 2);
  frames();
  EXPECT_EQ(held_count(), 0);
  release();
  frames();
  // The file selector's Load button lies under the keyboard but is not live.
  ASSERT_FALSE(hotspots[HS_LDFILE_LOAD].flags & HS_LIVE);
  vkeyb.state = 0;
  hotspots_update();
  press_on(HS_LDFILE_LOAD);
  frames();
  EXPECT_EQ(keyboard_buffer[HSKEY_CONFIRM], 0);
  // ... and with nothing else there the emulator's record answers.
  EXPECT_EQ(keyboard_buffer[SDLK_F1], 1);
  release();
  frames();
}

// Dragging the held handle repeats its key with state 2, one motion event
// in five; other hotspots do not drag.
TEST_F(HotspotClicks, ScrollHandleDrags) {
  vkeyb.state = 0;
  load_file_dialog.state = 1;
  hotspots_update();
  press_on(HS_LDFILE_SBHANDLE);
  frames();
  ASSERT_EQ(keyboard_buffer[HSKEY_SB_HANDLE], 1);
  SDL_Event motion;
  std::memset(&motion, 0, sizeof motion);
  motion.type = SDL_MOUSEMOTION;
  int drags = 0;
  for (int event = 0; event < 10; event++) {
    push(motion);
    frames();
    if (input.device == DEVICE_KEYBOARD && input.id == HSKEY_SB_HANDLE && input.state == 2) drags++;
    input.device = input.id = input.state = -1;
  }
  EXPECT_EQ(drags, 2);
  EXPECT_EQ(keyboard_buffer[HSKEY_SB_HANDLE], 1) << "a drag leaves the key buffer alone";
  release();
  frames();
  EXPECT_EQ(keyboard_buffer[HSKEY_SB_HANDLE], 0);

  press_on(HS_LDFILE_SBUP);
  frames();
  drags = 0;
  for (int event = 0; event < 10; event++) {
    push(motion);
    frames();
    if (input.state == 2) drags++;
  }
  EXPECT_EQ(drags, 0);
  release();
  frames();
}

}  // namespace
