// The handheld without a keyboard, end to end: under SDL's dummy drivers the
// real ZX81 ROM runs with the picture composed and the events polled from
// SDL's queue. A joystick button opens the virtual keyboard, and the
// handheld's own buttons (the keys its SDL sends) move the selection and
// press keys on it: PRINT 1+1 and NEWLINE. The machine answers 2.
#include <SDL/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/roms.h"
#include "engine/executive.h"
#include "engine/headless.h"
#include "input/sdl_cursor.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/roms.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "video/video_fixture.h"
#include "input/sdl_keyboard.h"
#include "ui/keys.h"

namespace {

// One event at a given frame: a handheld button (a key, with SDL's
// key-state array kept as its driver keeps it) or a joystick button.
struct step {
  int frame;
  bool joystick;
  int code;
  bool down;
};

struct schedule {
  std::vector<step> steps;
  size_t next = 0;
  int frame = 0;
};

void push(const step &s) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  if (s.joystick) {
    e.type = s.down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(s.code);
    e.jbutton.state = s.down ? SDL_PRESSED : SDL_RELEASED;
  } else {
    SDL_GetKeyState(nullptr)[s.code] = s.down ? 1 : 0;
    e.type = s.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = s.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(s.code);
  }
  SDL_PushEvent(&e);
}

void play(void *ctx) {
  auto *script = static_cast<schedule *>(ctx);
  while (script->next < script->steps.size() && script->steps[script->next].frame <= script->frame)
    push(script->steps[script->next++]);
  script->frame++;
}

constexpr int BOOT_FRAMES = 150;
constexpr int HOLD = 8;  // long enough for the ROM's keyboard scan, short of key repeat
constexpr int GAP = 8;

// The handheld's buttons as they arrive.
constexpr int UP = SDLK_UP, DOWN = SDLK_DOWN, LEFT = SDLK_LEFT, RIGHT = SDLK_RIGHT;
constexpr int B = SDLK_LALT, L = SDLK_TAB, START = SDLK_RETURN;

struct builder {
  schedule script;
  int frame = BOOT_FRAMES;
  void press(int code, bool joystick = false) {
    script.steps.push_back({frame, joystick, code, true});
    frame += HOLD;
    script.steps.push_back({frame, joystick, code, false});
    frame += GAP;
  }
  void hold(int code) { script.steps.push_back({frame++, false, code, true}); }
  void release(int code) {
    script.steps.push_back({frame, false, code, false});
    frame += GAP;
  }
  void buttons(const std::vector<int> &codes) {
    for (int code : codes) press(code);
  }
};

constexpr int JOYSTICK_BUTTON = 2;

class DevicePath : public vemix_test::VideoFixture {
 protected:
  void TearDown() override {
    headless_disable();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    for (int sym : {UP, DOWN, LEFT, RIGHT, B, L, START}) SDL_GetKeyState(nullptr)[sym] = 0;
    for (ctrl_remap_t &remap : ctrl_remaps) remap = CTRL_REMAP_FREE;
    vkeyb.state = 0;
    VideoFixture::TearDown();
  }
};

TEST_F(DevicePath, JoystickAndHandheldButtonsTypeASumOnTheVirtualKeyboard) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_EQ(ZX81_ROM_SIZE, (int)vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE));
  zx81rom.state = 1;
  vemix_test::set_model(0);
  set_mode(320, 240);
  sdl_keyboard_init();
  ctrl_remaps_install_defaults(1);
  // A configured joystick button shows the keyboard, as F1 would.
  ctrl_remaps[CTRL_REMAPS_DEFAULT_COUNT] = {COMP_EMU, 0, DEVICE_JOYSTICK, JOYSTICK_BUTTON, DEVICE_KEYBOARD,
                                            SDLK_F1, -1};
  hotspots_init();
  component_executive();
  SDL_Event stale;
  while (SDL_PollEvent(&stale)) {
  }
  ASSERT_EQ(cursor_current_hotspot(COMP_VKEYB), HS_VKEYB_J);

  // From J: P is up and three right; 1 is up and right, round the row's end;
  // K is two down and three left, round the row's start, typed with L
  // (SHIFT) held for "+"; 1 is two up and three right; START is NEWLINE.
  builder b;
  b.press(JOYSTICK_BUTTON, true);
  b.buttons({UP, RIGHT, RIGHT, RIGHT, B});
  b.buttons({UP, RIGHT, B});
  b.buttons({DOWN, DOWN, LEFT, LEFT, LEFT});
  b.hold(L);
  b.press(B);
  b.release(L);
  b.buttons({UP, UP, RIGHT, RIGHT, RIGHT, B});
  b.press(START);

  headless_enable();
  headless.draw = 1;
  headless.poll_input = 1;
  headless_run_frames(b.frame + 100, play, &b.script);
  headless_disable();
  EXPECT_EQ(b.script.next, b.script.steps.size());
  EXPECT_EQ(vkeyb.state, 1) << "the virtual keyboard did not open";

  screen_grid_t grid;
  EXPECT_EQ(screen_read(scrnbmp, &grid), 0);
  std::string first = screen_row_text(grid, 0, 0);
  EXPECT_EQ(first.substr(0, 2), "2 ") << first;
  std::string report = screen_row_text(grid, SCREEN_ROWS - 1, 0);
  EXPECT_EQ(report.substr(0, 4), "0/0 ") << report;
}

}  // namespace
