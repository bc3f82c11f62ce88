// The file selector's and the save-state dialog's handlers: moving through
// a real listing, choosing entries, the unnamed LOAD that waits for a
// choice, and the slots.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/dirs.h"
#include "engine/headless.h"
#include "input/controls_fixture.h"
#include "input/sdl_file_dialogs.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "machine/z80.h"
#include "files/tape.h"
#include "tests/files/loadsave_fixture.h"
#include "tests/files/tape_fixture.h"
#include "support/program_file.h"
#include "ui/traps.h"
#include "video/sdl_video.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "files/program_files.h"
#include "ui/requests.h"
#include "machine/machine.h"
#include "engine/run_loop.h"

namespace {

class FileSelector : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    char templ[] = "/tmp/vemix-selector-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root_ = templ;
    vemix_test::set_model(0);
  }
  void TearDown() override {
    headless_disable();
    std::filesystem::remove_all(root_);
    ControlsFixture::TearDown();
  }

  void make_file(const std::string &name, unsigned char first = 0) {
    std::ofstream(root_ + "/" + name, std::ios::binary).put(static_cast<char>(first));
  }
  void make_file(const std::string &name, const std::vector<unsigned char> &bytes) {
    vemix_test::write_file(root_ + "/" + name, bytes);
  }
  // A program file that LOAD takes, its first byte given.
  void make_program(const std::string &name, unsigned char first) {
    const std::vector<unsigned char> bytes = vemix_test::program_file({first});
    std::ofstream(root_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }

  // Opens the selector on dir (below the scratch root).
  void open_on(const std::string &dir = "") {
    std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", (root_ + dir).c_str());
    // The listing is read from load_file_dialog.dir, so the path has to be set before this call.
    load_file_dialog_dirlist_populate(0);
    show(COMP_LDFILE);
  }

  // n program files f00.p ..., so that the listing holds n + 1 entries.
  void make_files(int n) {
    // The extra entry is "(..)" at row 0, so f00.p is at row 1. Two digits keep the names in
    // numeric order for up to 100 files.
    for (int k = 0; k < n; k++) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.p", k);
      make_file(name);
    }
  }

  // Skips SDL's queue: the record is written and handled at once, so a test can check the result
  // on the next line. State 1 is a press and 0 a release.
  static void key(int what, int st = 1) {
    record(DEVICE_KEYBOARD, what, st);
    manage_ldfile_input();
  }

  static std::string selected_text() {
    if (!load_file_dialog.list) return "";
    return load_file_dialog.list + load_file_dialog.entry_size * load_file_dialog.selected_row;
  }

  // Moves down to the entry shown as text; a listing without it ends at
  // its last entry, so the search fails instead of running forever.
  static void select_entry(const std::string &text) {
    for (int step = 0; step <= load_file_dialog.entry_count && selected_text() != text; step++)
      key(SDLK_DOWN);
    ASSERT_EQ(selected_text(), text) << "the listing holds the entry";
  }

  std::string root_;
};

// From a start (top, sel) one key leads to (top, sel) in a listing of 25.
TEST_F(FileSelector, KeysMoveTheSelectionAndScrollWithinTheListing) {
  struct Case {
    int top, sel, key, want_top, want_sel;
  };
  // The window shows 20 rows, so top can reach 25 - 20 = 5. Page down first goes to the last
  // visible row (0 to 19), and from there scrolls: 19 + 19 is cut to 24, with top 5. The scroll
  // bar moves top and drags the selection along only when it would leave the window: a line down
  // takes (0, 0) to (1, 1) but (0, 4) to (1, 4), and a page up takes (5, 24) to (0, 19).
  const Case cases[] = {
      {0, 0, SDLK_PAGEDOWN, 0, 19},        {0, 19, SDLK_PAGEDOWN, 5, 24},
      {5, 24, SDLK_PAGEUP, 5, 5},          {5, 5, SDLK_PAGEUP, 0, 0},
      {0, 0, SDLK_UP, 0, 0},               {0, 0, SDLK_DOWN, 0, 1},
      {0, 19, SDLK_DOWN, 1, 20},           {0, 3, SDLK_END, 5, 24},
      {5, 24, SDLK_HOME, 0, 0},            {0, 0, HSKEY_WHEEL_DOWN, 0, 3},
      {0, 2, HSKEY_WHEEL_UP, 0, 0},        {0, 0, HSKEY_SB_LINE_DOWN, 1, 1},
      {0, 4, HSKEY_SB_LINE_DOWN, 1, 4},    {0, 0, HSKEY_SB_LINE_UP, 0, 0},
      {0, 0, HSKEY_SB_PAGE_DOWN, 5, 5},    {5, 24, HSKEY_SB_PAGE_UP, 0, 19},
      {0, 19, HSKEY_SB_PAGE_UP, 0, 19},
  };
  make_files(24);
  open_on();
  ASSERT_EQ(load_file_dialog.entry_count, 25);
  for (const Case &c : cases) {
    // Each case sets its own start, so a failure in one does not shift the cases after it.
    load_file_dialog.top_row = c.top;
    load_file_dialog.selected_row = c.sel;
    key(c.key);
    key(c.key, 0);
    EXPECT_EQ(load_file_dialog.top_row, c.want_top) << keycode_to_keysym(c.key) << " from " << c.top << "," << c.sel;
    EXPECT_EQ(load_file_dialog.selected_row, c.want_sel) << keycode_to_keysym(c.key) << " from " << c.top << ","
                                                         << c.sel;
  }
}

// With 4 entries in a window of 20 rows, entry_count minus the window height is negative, and top
// must be held at 0. The final page down still moves the selection to the last entry, row 3.
TEST_F(FileSelector, ShortListingKeepsTopAtZero) {
  make_files(3);
  open_on();
  for (int k : {HSKEY_SB_PAGE_DOWN, HSKEY_SB_LINE_DOWN, static_cast<int>(SDLK_PAGEDOWN)}) {
    key(k);
    EXPECT_EQ(load_file_dialog.top_row, 0) << keycode_to_keysym(k);
  }
  EXPECT_EQ(load_file_dialog.selected_row, 3);
}

TEST_F(FileSelector, LetterJumpsToTheNextEntryStartingWithIt) {
  for (const char *name : {"Apple.p", "bat.p", "avocado.p", "zz.p"}) make_file(name);
  ASSERT_EQ(mkdir((root_ + "/archive").c_str(), 0755), 0);
  open_on();
  // (..) (archive) Apple.p avocado.p bat.p zz.p
  struct Step {
    int key;
    const char *selected;
  };
  const Step steps[] = {
      {SDLK_a, "(archive)"}, {SDLK_a, "Apple.p"}, {SDLK_a, "avocado.p"}, {SDLK_a, "(archive)"},
      {SDLK_q, "(archive)"}, {SDLK_z, "zz.p"},    {SDLK_b, "bat.p"},
  };
  for (const Step &s : steps) {
    key(s.key);
    key(s.key, 0);
    EXPECT_EQ(selected_text(), s.selected) << keycode_to_keysym(s.key);
  }
}

TEST_F(FileSelector, ClickOnAListLineSelectsAndConfirms) {
  make_files(4);
  open_on();
  drain();
  key(HSKEY_LIST_LINE0 + 7);
  EXPECT_EQ(load_file_dialog.selected_row, 0) << "below the last entry";
  EXPECT_EQ(queued(), 0);
  key(HSKEY_LIST_LINE0 + 2);
  EXPECT_EQ(load_file_dialog.selected_row, 2);
  EXPECT_EQ(input.state, 0) << "the click itself acts no further";
  SDL_Event e;
  ASSERT_EQ(SDL_PollEvent(&e), 1);
  EXPECT_EQ(e.type, SDL_KEYDOWN);
  EXPECT_EQ(static_cast<int>(e.key.keysym.sym), HSKEY_CONFIRM);
  ASSERT_EQ(SDL_PollEvent(&e), 1);
  EXPECT_EQ(e.type, SDL_KEYUP);
}

TEST_F(FileSelector, GoingUpSelectsTheDirectoryJustLeft) {
  for (const char *name : {"alpha", "progs", "zeta"})
    ASSERT_EQ(mkdir((root_ + "/" + name).c_str(), 0755), 0);
  make_file("progs/in.p");
  open_on();
  select_entry("(progs)");
  key(HSKEY_CONFIRM);
  EXPECT_EQ(std::string(load_file_dialog.dir), root_ + "/progs");
  EXPECT_EQ(selected_text(), "(..)");
  key(HSKEY_CONFIRM);
  EXPECT_EQ(std::string(load_file_dialog.dir), root_);
  EXPECT_EQ(selected_text(), "(progs)");
  EXPECT_EQ(load_file_dialog.state, 1) << "directories keep the selector open";
}

// Opening the selector lists its directory as it is now: a program copied
// in meanwhile is shown, and the entry selected before stays selected, at
// its place on the page; when it is gone the selection stays in the list.
TEST_F(FileSelector, OpeningListsTheDirectoryAsItIsNow) {
  make_files(30);
  open_on();
  select_entry("f25.p");
  const int place = load_file_dialog.selected_row - load_file_dialog.top_row;
  toggle_ldfile_state();
  ASSERT_EQ(load_file_dialog.state, 0);
  make_file("a_new.p");
  toggle_ldfile_state();
  ASSERT_EQ(load_file_dialog.state, 1);
  EXPECT_EQ(load_file_dialog.entry_count, 32);
  EXPECT_EQ(std::string(load_file_dialog.list + load_file_dialog.entry_size), "a_new.p");
  EXPECT_EQ(selected_text(), "f25.p");
  EXPECT_EQ(load_file_dialog.selected_row - load_file_dialog.top_row, place);

  toggle_ldfile_state();
  for (int k = 10; k < 30; k++) std::filesystem::remove(root_ + "/f" + std::to_string(k) + ".p");
  toggle_ldfile_state();
  EXPECT_EQ(load_file_dialog.entry_count, 12);
  EXPECT_LT(load_file_dialog.selected_row, load_file_dialog.entry_count);
  EXPECT_LE(load_file_dialog.top_row, load_file_dialog.selected_row);
}

TEST_F(FileSelector, RootStaysTheRoot) {
  // The path is set by hand because open_on would put the scratch root in front of it.
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "/");
  load_file_dialog_dirlist_populate(0);
  show(COMP_LDFILE);
  key(HSKEY_CONFIRM);
  EXPECT_STREQ(load_file_dialog.dir, "/");
  EXPECT_EQ(selected_text(), "(..)");
}

// A file chosen while nothing waits resets the machine to load it; while a
// LOAD waits it is only marked as chosen. Either way the selector closes.
TEST_F(FileSelector, ChoosingAFileClosesTheSelectorForItsMethod) {
  struct Case {
    int method, want_method, want_autoload, want_interrupted;
  };
  const Case cases[] = {
      {LOAD_VIA_NONE, LOAD_VIA_SELECTOR, 1, 3},
      {LOAD_VIA_ROM_UNNAMED, LOAD_VIA_ROM_CHOSEN, 0, 0},
  };
  make_file("game.p");
  for (const Case &c : cases) {
    open_on();
    emulator_request = 0;
    emulator.autoload = 0;
    load_file_dialog.method = c.method;
    key(SDLK_DOWN);
    key(HSKEY_CONFIRM);
    EXPECT_EQ(load_file_dialog.state, 0);
    EXPECT_EQ(emulator.state, 1);
    EXPECT_EQ(load_file_dialog.method, c.want_method);
    EXPECT_EQ(emulator.autoload, c.want_autoload);
    EXPECT_EQ(emulator_request, c.want_interrupted);
    EXPECT_EQ(selected_text(), "game.p");
  }
  emulator_request = 0;
}

// A file of the other model, chosen while nothing waits, makes it the model:
// the executive then rebuilds the machine for it and the load follows that
// reset (no reset of the old model here). While the machine's own LOAD waits
// only the model's files are listed.
TEST_F(FileSelector, TheModelFollowsTheChosenFile) {
  make_file("life.o");
  make_file("hello.p");
  emulator_set_model(0);
  open_on();
  emulator_request = 0;
  emulator.autoload = 0;
  load_file_dialog.method = LOAD_VIA_NONE;
  select_entry("life.o");
  key(HSKEY_CONFIRM);
  EXPECT_EQ(emulator_model(), 1);
  EXPECT_EQ(load_file_dialog.state, 0);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_SELECTOR);
  EXPECT_EQ(emulator.autoload, 1);
  EXPECT_EQ(emulator_request, 0);
  EXPECT_EQ(selected_text(), "life.o");

  load_file_dialog.method = LOAD_VIA_ROM_UNNAMED;
  open_on();
  for (int n = 0; n < load_file_dialog.entry_count; n++)
    EXPECT_STRNE(load_file_dialog.list + n * load_file_dialog.entry_size, "hello.p");
  load_file_dialog.method = LOAD_VIA_NONE;
  emulator_set_model(0);
  emulator_request = 0;
}

// A tape is the model's whose SAVE made it: a recording of the ZX80's
// SAVE, chosen on the ZX81, starts a ZX80; a ZX81 tape chosen on the ZX80
// starts a ZX81.
TEST_F(FileSelector, ATapeStartsTheModelThatSavedIt) {
  std::vector<unsigned char> zeller =
      vemix_test::read_file(std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx80/zeller.o");
  ASSERT_GT(zeller.size(), 12u);
  zeller.resize(static_cast<std::size_t>((zeller[0x0A] | (zeller[0x0B] << 8)) - 0x4000));
  make_file("zeller.wav",
            vemix_test::wav_of(vemix_test::recording_of_edges(vemix_test::zx80_save_edges(zeller), 0.005, 1)));
  const std::vector<unsigned char> hello = vemix_test::tape_test_program(40);
  make_file("hello.tzx", tape_encode_tzx(tape_name_from_text("HELLO"), hello.data(), hello.size()));
  const struct {
    const char *file;
    int from, to;
  } cases[] = {{"zeller.wav", 0, 1}, {"hello.tzx", 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    emulator_set_model(c.from);
    open_on();
    emulator_request = 0;
    emulator.autoload = 0;
    load_file_dialog.method = LOAD_VIA_NONE;
    select_entry(c.file);
    key(HSKEY_CONFIRM);
    EXPECT_EQ(emulator_model(), c.to);
    EXPECT_EQ(load_file_dialog.method, LOAD_VIA_SELECTOR);
    EXPECT_EQ(emulator.autoload, 1);
  }
  load_file_dialog.method = LOAD_VIA_NONE;
  emulator.autoload = 0;
  emulator_set_model(0);
  emulator_request = 0;
}

// A tape or .p81 file that gives no program is refused before the reset:
// the machine keeps its program, the reason is told, the selector closes.
TEST_F(FileSelector, ABrokenTapeIsRefusedBeforeTheReset) {
  for (const char *name : {"broken.tzx", "broken.wav", "broken.p81"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(root_);
    ASSERT_TRUE(std::filesystem::create_directory(root_));
    make_file(name, 0x80);
    open_on();
    emulator_request = 0;
    emulator.autoload = 0;
    load_file_dialog.method = LOAD_VIA_NONE;
    std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "/x/game.p");
    key(SDLK_DOWN);
    ASSERT_EQ(selected_text(), name);
    testing::internal::CaptureStderr();
    key(HSKEY_CONFIRM);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(root_ + "/" + name), std::string::npos);
    EXPECT_EQ(emulator_request, 0);
    EXPECT_EQ(emulator.autoload, 0);
    EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), "/x/game.p");
    EXPECT_EQ(load_file_dialog.state, 0);
  }
  load_file_dialog.last_loaded[0] = '\0';
}

// A tape chosen in the selector is decoded once, before the reset, and the
// program taken then is the one that loads after it: the file may change
// meanwhile, and a slow tape is not decoded twice.
TEST_F(FileSelector, AChosenTapeIsDecodedOnceAndLoadsAfterTheReset) {
  auto tape_of = [](unsigned char first) {
    std::vector<unsigned char> data = vemix_test::program_file({first}, 0, 40);
    return tape_encode_tzx(tape_name_from_text("GAME"), data.data(), data.size());
  };
  auto write = [this](const std::vector<unsigned char> &bytes) {
    std::ofstream(root_ + "/game.tzx", std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  };
  write(tape_of(0x11));
  open_on();
  emulator_request = REQUEST_NONE;
  emulator.autoload = 0;
  load_file_dialog.method = LOAD_VIA_NONE;
  key(SDLK_DOWN);
  ASSERT_EQ(selected_text(), "game.tzx");
  key(HSKEY_CONFIRM);
  ASSERT_EQ(load_file_dialog.method, LOAD_VIA_SELECTOR);
  ASSERT_EQ(emulator_request, REQUEST_RESET);
  write(tape_of(0x22));
  mem[0x4009] = 0;
  EXPECT_EQ(load_file(0, LOAD_VIA_PENDING), 0);
  EXPECT_EQ(mem[0x4009], 0x11);
  // The program was kept for that load only: the next one reads the file.
  load_file_dialog.selected_row = 1;
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 0);
  EXPECT_EQ(mem[0x4009], 0x22);
  emulator_request = REQUEST_NONE;
  emulator.autoload = 0;
}

// A program whose name starts with a parenthesis is a file all the same:
// choosing it loads it instead of entering a directory of that name.
TEST_F(FileSelector, ProgramNamedInParenthesesIsLoadedNotEntered) {
  for (const char *name : {"(demo).p", "(..).p", "(tape)1.81"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(root_);
    ASSERT_TRUE(std::filesystem::create_directory(root_));
    make_file(name);
    open_on();
    emulator_request = 0;
    load_file_dialog.method = LOAD_VIA_NONE;
    key(SDLK_DOWN);
    ASSERT_EQ(selected_text(), name);
    key(HSKEY_CONFIRM);
    EXPECT_EQ(std::string(load_file_dialog.dir), root_);
    EXPECT_EQ(load_file_dialog.state, 0);
    EXPECT_EQ(load_file_dialog.method, LOAD_VIA_SELECTOR);
  }
  emulator_request = 0;
  emulator.autoload = 0;
}

TEST_F(FileSelector, DraggingTheHandleScrollsByPages) {
  make_files(60);
  open_on();
  // Two pixels below the handle's top edge, so that the press falls on the handle.
  const int start_y = hotspots[HS_LDFILE_SBHANDLE].hl_y + 2;
  // The pointer can be moved only on a screen.
  if (!SDL_GetVideoSurface()) {
    ASSERT_NE(SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE), nullptr) << SDL_GetError();
  }
  SDL_WarpMouse(100, static_cast<Uint16>(start_y));
  // SDL_GetMouseState reports what the last pump gathered, so each warp needs a pump before the
  // position is read.
  SDL_PumpEvents();
  int y = 0;
  SDL_GetMouseState(nullptr, &y);
  ASSERT_EQ(y, start_y);
  // The press comes while the pointer is still at start_y, which makes that the point the drag is
  // measured from. The later record with state 2 continues the drag after the pointer has moved.
  key(HSKEY_SB_HANDLE);
  SDL_WarpMouse(100, static_cast<Uint16>(start_y + 8 * video.scale));
  SDL_PumpEvents();
  key(HSKEY_SB_HANDLE, 2);
  EXPECT_EQ(load_file_dialog.top_row, 19);
}

// ---------------------------------------------------------------------------
// The LOAD of the emulated machine that waits for the selector.

constexpr int TRAP_AT = 0x6000;

class UnnamedLoad : public FileSelector {
 protected:
  void SetUp() override {
    FileSelector::SetUp();
    show(COMP_EMU);
    std::memcpy(saved_memptr_, memptr, sizeof saved_memptr_);
    std::memcpy(saved_fetch_, memptr_fetch, sizeof saved_fetch_);
    std::memcpy(saved_memattr_, memattr, sizeof saved_memattr_);
    mem_map_flat();
    std::memset(mem, 0, MEM_SIZE);
    headless_enable();
    headless.poll_input = 1;
    // The trap with HL past the RAM (no usable name), then a loop on the
    // spot: JR -2.
    const unsigned char code[] = {0xED, 0xFC, 0x18, 0xFE};
    std::memcpy(mem + TRAP_AT, code, sizeof code);
    mainloop_start();
    pc = TRAP_AT;
    sp = 0x4321;
    h = 0x80;
    l = 0x00;
  }
  void TearDown() override {
    std::memcpy(memptr, saved_memptr_, sizeof saved_memptr_);
    std::memcpy(memptr_fetch, saved_fetch_, sizeof saved_fetch_);
    std::memcpy(memattr, saved_memattr_, sizeof saved_memattr_);
    FileSelector::TearDown();
  }

  // The frames of the run loop, the user acting at each; what the machine
  // did meanwhile is recorded.
  void run_frames(int count, std::function<void(int)> *act) {
    user = act;
    headless_continue_frames(count, [](void *ctx) {
      auto *self = static_cast<UnnamedLoad *>(ctx);
      if (run_loop_wait() == RUN_WAIT_LOAD_CHOICE) {
        self->frames_waited++;
        if (pc != TRAP_AT) self->left_the_trap = true;
      }
      (*self->user)(++self->frame);
    }, this);
  }

  std::function<void(int)> *user = nullptr;
  int frame = 0;
  int frames_waited = 0;
  bool left_the_trap = false;

 private:
  unsigned char *saved_memptr_[PAGE_COUNT];
  unsigned char *saved_fetch_[PAGE_COUNT];
  int saved_memattr_[PAGE_COUNT];
};

// The machine stands with its program counter at the trap while the
// selector is shown; the choice is loaded as the trap's answer, and the
// program runs on after the trap with its registers as they were.
TEST_F(UnnamedLoad, WaitsForTheChoiceAndLoadsItWithoutTouchingRegisters) {
  make_program("first.p", 0x11);
  make_program("second.p", 0x22);
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", root_.c_str());
  load_file_dialog_dirlist_populate(0);
  std::function<void(int)> act = [](int n) {
    if (n == 4) push_key(SDLK_DOWN, true);
    if (n == 6) push_key(SDLK_DOWN, false);
    if (n == 8) push_key(SDLK_DOWN, true);
    if (n == 10) push_key(SDLK_DOWN, false);
    if (n == 12) push_key(HSKEY_CONFIRM, true);
    if (n == 14) push_key(HSKEY_CONFIRM, false);
  };
  run_frames(30, &act);
  EXPECT_GE(frames_waited, 10) << "the machine stood while the selector was shown";
  EXPECT_FALSE(left_the_trap) << "the program counter stays at the trap while it waits";
  EXPECT_EQ(load_file_dialog.state, 0);
  EXPECT_EQ(mem[0x4009], 0x22);
  EXPECT_EQ(pc, TRAP_AT + 2) << "on after the trap";
  EXPECT_EQ(sp, 0x4321);
  EXPECT_EQ(machine_trap_waiting(), 0);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), root_ + "/second.p");
  EXPECT_EQ(mem[TRAP_AT], 0xED) << "no reset";
}

// Closed without a choice, the LOAD loads nothing and the program runs on;
// while nothing closes it the machine goes on waiting at the trap.
TEST_F(UnnamedLoad, ClosedWithoutAChoiceLoadsNothingAndUntilThenWaits) {
  make_file("only.p", 0x33);
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", root_.c_str());
  load_file_dialog_dirlist_populate(0);
  mem[0x4009] = 0x66;
  std::function<void(int)> nothing = [](int) {};
  run_frames(50, &nothing);
  EXPECT_EQ(machine_trap_waiting(), 1);
  EXPECT_EQ(pc, TRAP_AT);
  EXPECT_EQ(load_file_dialog.state, 1);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_ROM_UNNAMED);
  std::function<void(int)> escape = [](int n) {
    if (n == 4) push_key(SDLK_ESCAPE, true);
    if (n == 6) push_key(SDLK_ESCAPE, false);
  };
  frame = 0;
  run_frames(20, &escape);
  EXPECT_EQ(load_file_dialog.state, 0);
  EXPECT_EQ(machine_trap_waiting(), 0);
  EXPECT_EQ(pc, TRAP_AT + 2);
  EXPECT_EQ(mem[0x4009], 0x66);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
}

// A reset asked while the LOAD waits for the choice waits too: the machine
// stands at the trap with the request pending, and only when the selector
// is closed does the LOAD get its answer and then the new machine come.
TEST_F(UnnamedLoad, AResetAskedWhileItWaitsComesAfterTheAnswer) {
  make_file("only.p", 0x33);
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", root_.c_str());
  load_file_dialog_dirlist_populate(0);
  static int pending_while_waiting, frames_of_wait;
  pending_while_waiting = frames_of_wait = 0;
  std::function<void(int)> act = [](int n) {
    if (n == 3) emulator_reset();
    if (n > 3 && n < 12 && machine_trap_waiting() && pc == TRAP_AT) {
      frames_of_wait++;
      if (emulator_request == REQUEST_RESET) pending_while_waiting++;
    }
    if (n == 12) push_key(SDLK_ESCAPE, true);
    if (n == 13) push_key(SDLK_ESCAPE, false);
  };
  run_frames(20, &act);
  EXPECT_EQ(frames_of_wait, 8) << "the machine stood at the trap";
  EXPECT_EQ(pending_while_waiting, 8) << "the reset waited with the LOAD";
  EXPECT_EQ(load_file_dialog.state, 0);
  EXPECT_EQ(machine_trap_waiting(), 0) << "the LOAD had its answer";
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
  EXPECT_EQ(emulator_request, REQUEST_NONE);
  EXPECT_NE(pc, TRAP_AT + 2) << "a new machine runs, not the old one's loop after the trap";
}

// ---------------------------------------------------------------------------
// The save-state dialog.

class SaveStateDialog : public FileSelector {
 protected:
  // The order matters: the working directory and last_loaded are set before the slots are looked
  // up, since the slot path is built from both. For /x/game.p it is local/savsta/g/game.p, with
  // the name's first letter as a directory level.
  void SetUp() override {
    FileSelector::SetUp();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    old_cwd_ = here;
    ASSERT_EQ(chdir(root_.c_str()), 0);
    std::filesystem::create_directories(LOCAL_DATA_DIR "/" LOCAL_SAVSTA_DIR);
    std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "/x/game.p");
    ASSERT_EQ(save_state_dialog_slots_populate(), 0);
    show(COMP_SSTATE);
  }
  // Leaves the scratch directory before the base class deletes it, so the process is not left in a
  // directory that no longer exists.
  void TearDown() override {
    EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
    FileSelector::TearDown();
  }
  static void digit(int key, int st = 1) {
    record(DEVICE_KEYBOARD, key, st);
    manage_sstate_input();
  }
  std::string old_cwd_;
};

TEST_F(SaveStateDialog, DigitSavesTheSlotAndCloses) {
  save_state_dialog.mode = 0;
  digit(SDLK_a);
  digit(SDLK_0);
  digit(SDLK_3, 0);
  EXPECT_EQ(save_state_dialog.state, 1) << "only digit presses 1 ... 9 count";
  digit(SDLK_3);
  EXPECT_EQ(input.device, -1);
  EXPECT_EQ(save_state_dialog.state, 0);
  EXPECT_TRUE(std::filesystem::exists("local/savsta/g/game.p/savsta3.ssp"));
}

TEST_F(SaveStateDialog, EmptySlotSaysSoAndStaysOpen) {
  save_state_dialog.mode = 1;
  digit(SDLK_5);
  EXPECT_EQ(notified(), "Load State/Empty slot");
  EXPECT_EQ(save_state_dialog.state, 1);
  EXPECT_EQ(input.device, DEVICE_KEYBOARD);
}

TEST_F(SaveStateDialog, LoadRestoresRefreshesUnpausesAndCloses) {
  pc = 0x2222;
  save_state_dialog.mode = 0;
  digit(SDLK_1);
  pc = 0x3333;
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  show(COMP_SSTATE);
  save_state_dialog.mode = 1;
  emulator.paused = 1;
  refresh_screen = 0;
  digit(SDLK_1);
  EXPECT_EQ(pc, 0x2222);
  EXPECT_EQ(refresh_screen, 1);
  EXPECT_EQ(emulator.paused, 0);
  EXPECT_EQ(save_state_dialog.state, 0);
}

TEST_F(SaveStateDialog, FailedLoadKeepsTheDialogOpen) {
  std::ofstream("local/savsta/g/game.p/savsta2.ssp") << "short";
  // Without this second lookup slot 2 would still count as empty, and the test would get that
  // message instead of the failure of a file too short to load.
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  save_state_dialog.mode = 1;
  digit(SDLK_2);
  EXPECT_EQ(notified(), "Load State/Failed");
  EXPECT_EQ(save_state_dialog.state, 1);
}

}  // namespace
