// Typing on a desktop keyboard into the real ROMs: each press reaches the
// ROM in order even when the next key goes down before the last comes up,
// the host's punctuation types the model's own characters, a key held for a
// game stays held, and a listing typed through the feed runs as its program
// file does.
#include "tests/files/loadsave_fixture.h"

#include <map>

#include "base/roms.h"
#include "engine/headless.h"
#include "base/notification.h"
#include "input/key_feed.h"
#include "input/paste.h"
#include "input/sdl_events.h"
#include "input/sdl_input.h"
#include "files/program_files.h"
#include "machine/screen.h"
#include "tests/support/listing.h"
#include "tests/support/roms.h"

namespace {

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";
constexpr int BOOT_FRAMES = 200;
constexpr int SETTLE_FRAMES = 150;
// Frames TEST1 takes to RUN to its last line.
constexpr int RUN_FRAMES = 600;

// A host key: its symbol, the character it types, and whether the host's
// Shift is held for it (as on a US keyboard).
struct host_key_t {
  int sym;
  unsigned ch;
  bool shift;
};

host_key_t host_key(char ch) {
  const std::string shifted = "+\"()*<>$:?";
  if (ch >= 'A' && ch <= 'Z') return {SDLK_a + (ch - 'A'), static_cast<unsigned>(ch - 'A' + 'a'), false};
  if (ch == '\n') return {SDLK_RETURN, '\r', false};
  std::size_t at = shifted.find(ch);
  if (at != std::string::npos) {
    const char keys[] = {'=', '\'', '9', '0', '8', ',', '.', '4', ';', '/'};
    return {keys[at], static_cast<unsigned>(ch), true};
  }
  return {static_cast<int>(ch), static_cast<unsigned>(ch), false};
}

SDL_Event key(int sym, bool down, unsigned ch, bool shift) {
  SDL_Event e = key_event(sym, down);
  if (down) e.key.keysym.unicode = static_cast<Uint16>(ch);
  if (shift) e.key.keysym.mod = KMOD_LSHIFT;
  return e;
}

// Events pushed into SDL's queue at given frames of a headless run.
struct timeline_t {
  std::multimap<int, SDL_Event> events;
  int frame = 0;
  static void per_frame(void *ctx) {
    timeline_t &t = *static_cast<timeline_t *>(ctx);
    auto range = t.events.equal_range(t.frame++);
    for (auto e = range.first; e != range.second; ++e) {
      SDL_Event copy = e->second;
      SDL_PushEvent(&copy);
    }
  }
  int last_frame() const { return events.empty() ? 0 : events.rbegin()->first; }

  // Types text as a fast typist does: a key every `every` frames, each held
  // `hold` frames, so the next goes down before the last comes up (every > 1).
  void type(const std::string &text, int start, int every, int hold) {
    int at = start;
    for (char ch : text) {
      const host_key_t k = host_key(ch);
      if (k.shift) events.insert({at, key(SDLK_LSHIFT, true, 0, false)});
      events.insert({at, key(k.sym, true, k.ch, k.shift)});
      events.insert({at + hold, key(k.sym, false, 0, k.shift)});
      // Shift comes up before the next key goes down, or that key would be shifted.
      if (k.shift) events.insert({at + every - 1, key(SDLK_LSHIFT, false, 0, false)});
      at += every;
    }
  }
};

class DesktopTyping : public vemix_test::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    saved_zx80rom_ = zx80rom;
    saved_zx81rom_ = zx81rom;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    drain();
    emulator.state = 1;
    emulator.paused = 0;
    emulator.autoload = 0;
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    drain();
    key_feed_reset();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    zx80rom = saved_zx80rom_;
    zx81rom = saved_zx81rom_;
    LoadSaveFixture::TearDown();
  }
  static void drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

  bool use_rom(int is_zx80) {
    const char *name = is_zx80 ? "zx80.rom" : "zx81.rom";
    if (!vemix_test::rom_present(name)) return false;
    if (is_zx80) vemix_test::read_rom(name, zx80rom.data, sizeof zx80rom.data);
    else vemix_test::read_rom(name, zx81rom.data, sizeof zx81rom.data);
    zx80rom.state = zx81rom.state = 1;
    set_model(is_zx80, 16);
    return true;
  }

  // A fresh machine that boots, takes the timeline's events through SDL's
  // queue and the front end's event handling, and settles.
  void run_events(timeline_t *timeline) {
    headless.poll_input = 1;
    headless_run_frames(timeline->last_frame() + SETTLE_FRAMES, timeline_t::per_frame, timeline);
  }

  // Runs on until the feed has given the machine all its text.
  void run_until_typed(int limit) {
    headless.poll_input = 0;
    while (key_feed_busy() && limit > 0) {
      headless_continue_frames(50);
      limit -= 50;
    }
    headless_continue_frames(SETTLE_FRAMES);
  }

  std::vector<std::string> rows() {
    screen_grid_t grid;
    screen_read(scrnbmp, &grid);
    std::vector<std::string> text;
    for (int row = 0; row < SCREEN_ROWS; row++) text.push_back(screen_row_text(grid, row, zx80));
    return text;
  }
  std::string row(int r) { return rows()[static_cast<std::size_t>(r)]; }

 private:
  zx80rom_t saved_zx80rom_;
  zx81rom_t saved_zx81rom_;
};

#define REQUIRE_ROM(is_zx80)                                    \
  do {                                                          \
    VEMIX_REQUIRE_ROM((is_zx80) ? "zx80.rom" : "zx81.rom");     \
    ASSERT_TRUE(use_rom(is_zx80));                              \
  } while (0)

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "PRINT 1+1" typed fast: every key goes down a frame (20 ms) before the
// one before it comes up, and + is the host's Shift and =.
TEST_F(DesktopTyping, OverlappingPressesReachTheRomInOrder) {
  for (int is_zx80 : {0, 1}) {
    SCOPED_TRACE(is_zx80 ? "ZX80" : "ZX81");
    REQUIRE_ROM(is_zx80);
    timeline_t typist;
    // PRINT is P in K mode on the ZX81, O on the ZX80.
    typist.type(std::string(is_zx80 ? "O" : "P") + "1+1\n", BOOT_FRAMES, 3, 4);
    run_events(&typist);
    std::string shown;
    for (const std::string &r : rows()) shown += r + "\n";
    EXPECT_EQ(trimmed(row(0)), "2") << shown;
  }
}

// Each of the host's punctuation characters types the model's own, inside a
// REM (E in K mode on the ZX81, Y on the ZX80); the apostrophe, which
// neither has, types the quote.
TEST_F(DesktopTyping, HostPunctuationTypesTheModelsCharacter) {
  const std::string typed = "+,;\"'()=-*/<>$:?";
  for (int is_zx80 : {0, 1}) {
    SCOPED_TRACE(is_zx80 ? "ZX80" : "ZX81");
    REQUIRE_ROM(is_zx80);
    timeline_t typist;
    typist.type(std::string(is_zx80 ? "Y" : "E") + typed, BOOT_FRAMES, 12, 6);
    run_events(&typist);
    std::string want = typed;
    want[want.find('\'')] = '"';
    std::string shown;
    for (const std::string &r : rows()) shown += r + "\n";
    EXPECT_NE(shown.find("REM " + want), std::string::npos) << shown;
  }
}

// A key held (a game's left) stays in the matrix; a second key pressed while
// it is held long joins it; a press shorter than the ROM's scan is
// lengthened; overlapping short presses come one after the other.
TEST_F(DesktopTyping, HeldKeysStayHeldAndQuickPressesAreLengthened) {
  auto frame = [](unsigned char held[8]) { key_feed_frame(held); };
  unsigned char held[8];
  key_feed_reset();
  std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
  const int o_row = 5, o_bit = 1, p_row = 5, p_bit = 0;
  keyboard_buffer[SDLK_o] = 1;
  for (int n = 0; n < 20; n++) {
    if (n == 12) keyboard_buffer[SDLK_p] = 1;
    frame(held);
    EXPECT_TRUE(held[o_row] & (1 << o_bit)) << "frame " << n;
    if (n >= 12) {
      EXPECT_TRUE(held[p_row] & (1 << p_bit)) << "frame " << n;
    }
  }
  keyboard_buffer[SDLK_o] = keyboard_buffer[SDLK_p] = 0;
  frame(held);
  EXPECT_EQ(held[o_row], 0);

  // One frame's press of Q, then W down before Q is let go, for two frames.
  key_feed_reset();
  std::vector<int> q_frames, w_frames;
  for (int n = 0; n < 30; n++) {
    keyboard_buffer[SDLK_q] = n == 0;
    keyboard_buffer[SDLK_w] = n >= 1 && n < 3;
    frame(held);
    if (held[2] & 1) q_frames.push_back(n);
    if (held[2] & 2) w_frames.push_back(n);
  }
  ASSERT_EQ(q_frames.size(), static_cast<std::size_t>(KEY_FEED_PRESS_FRAMES));
  ASSERT_EQ(w_frames.size(), static_cast<std::size_t>(KEY_FEED_PRESS_FRAMES));
  EXPECT_EQ(w_frames.front(), q_frames.back() + 1 + KEY_FEED_GAP_FRAMES);
}

// The reference listing pasted (from paste.txt in the selector's folder,
// where no X11 clipboard is: the dummy video driver's case), typed in key
// by key, then RUN: the screen is the one the program file shows when RUN.
TEST_F(DesktopTyping, PastedListingRunsAsItsProgramFile) {
  REQUIRE_ROM(0);
  auto run_screen = [&] {
    key_feed_type({{'R', false}, {'\n', false}});
    run_until_typed(2000);
    headless_continue_frames(RUN_FRAMES);
    return rows();
  };
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", (PROGRAMS + "TEST1.p").c_str());
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  emulator.autoload = 1;
  headless_run_frames(BOOT_FRAMES);
  const std::vector<std::string> from_file = run_screen();
  std::string shown;
  for (const std::string &r : from_file) shown += r + "\n";
  ASSERT_NE(shown.find("PASS."), std::string::npos) << shown;

  headless_run_frames(BOOT_FRAMES);
  vemix_test::write_file(in_dir("paste.txt"), vemix_test::read_file(PROGRAMS + "TEST1.listing.txt"));
  paste_into_machine();
  ASSERT_TRUE(key_feed_busy()) << notification_current().text;
  run_until_typed(60000);
  EXPECT_EQ(run_screen(), from_file);
}

}  // namespace
