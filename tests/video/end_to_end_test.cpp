// The whole program logic without a display: the ZX81 ROM boots headless,
// key presses go in as SDL events through SDL's own queue, and the answer is
// read back from the composed screen surface by matching its 8x8 cells
// against the ROM's character patterns.
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "base/roms.h"
#include "engine/headless.h"
#include "base/front_end.h"
#include "input/sdl_events.h"
#include "input/sdl_keyboard.h"
#include "support/roms.h"
#include "tools/screen_text.h"
#include "ui/remap.h"
#include "video/video_fixture.h"

using vemix_test::VideoFixture;

namespace {

// One key event at a given frame of the run.
struct KeyStep {
  int frame;
  SDLKey key;
  bool down;
};

struct Script {
  std::vector<KeyStep> steps;
  size_t next = 0;
  int frame = 0;
};

void push_key(SDLKey key, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

void play(void *ctx) {
  Script *script = static_cast<Script *>(ctx);
  while (script->next < script->steps.size() && script->steps[script->next].frame <= script->frame) {
    push_key(script->steps[script->next].key, script->steps[script->next].down);
    script->next++;
  }
  script->frame++;
}

// Keys typed one after another, each held and released long enough for the
// ROM's debounced keyboard scan; a modifier is held around its key.
Script typing(const std::vector<std::vector<SDLKey>> &chords, int start) {
  Script script;
  int frame = start;
  for (const auto &chord : chords) {
    for (SDLKey key : chord) script.steps.push_back({frame++, key, true});
    frame += 8;
    for (auto it = chord.rbegin(); it != chord.rend(); ++it) script.steps.push_back({frame++, *it, false});
    frame += 8;
  }
  return script;
}

std::vector<std::string> screen_lines(void) {
  SDL_Surface *screen = video.screen;
  SDL_LockSurface(screen);
  auto ink = [screen](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(get_pixel(screen, x, y), screen->format, &r, &g, &b);
    return r + g + b < 384;
  };
  auto lines = screen_text::decode(ink, screen->w, screen->h, video.scale,
                                   zx81rom.data + screen_text::ZX81_CHARSET_ADDRESS);
  SDL_UnlockSurface(screen);
  return lines;
}

std::string joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const auto &line : lines) all += line + "\n";
  return all;
}

class EndToEnd : public VideoFixture, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(EndToEnd, TypedSumIsAnsweredOnTheComposedScreen) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_EQ(ZX81_ROM_SIZE, (int)vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE));
  zx81rom.state = 1;
  vemix_test::set_model(0);
  machine_settings.ramsize = 16;
  int scale = GetParam();
  set_mode(320 * scale, 240 * scale);
  sdl_keyboard_init();
  // A desktop keyboard types here, also in the handheld's build.
  ctrl_remaps_install_defaults(0);
  SDL_EnableUNICODE(0);
  SDL_Event stale;
  while (SDL_PollEvent(&stale)) {
  }

  headless_enable();
  headless.draw = 1;
  headless.poll_input = 1;
  // PRINT 1+1 and NEWLINE: P is PRINT in the keyword cursor, SHIFT+K is "+".
  // The right shift key is the machine's SHIFT; the left one doubles as a
  // handheld button that the default controls may give another meaning.
  Script script = typing({{SDLK_p}, {SDLK_1}, {SDLK_RSHIFT, SDLK_k}, {SDLK_1}, {SDLK_RETURN}}, 150);
  headless_run_frames(script.steps.back().frame + 100, play, &script);
  headless_disable();
  EXPECT_EQ(script.steps.size(), script.next);

  std::vector<std::string> lines = screen_lines();
  EXPECT_TRUE(screen_text::has_line(lines, "2")) << joined(lines);
  EXPECT_TRUE(screen_text::has_line(lines, "0/0")) << joined(lines);
}

INSTANTIATE_TEST_SUITE_P(Scales, EndToEnd, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) { return "Scale" + std::to_string(info.param); });
