// A user's path through the file selector and the save states, end to end
// under SDL's dummy drivers: key events go through SDL's queue, the default
// controls, the handlers and the composed screen, with the real ROMs.
#include <SDL/SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/dirs.h"
#include "base/notification.h"
#include "base/roms.h"
#include "engine/headless.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "input/sdl_events.h"
#include "input/sdl_keyboard.h"
#include "machine/common.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/roms.h"
#include "ui/remap.h"
#include "video/video_fixture.h"

namespace {

const std::string SHARED = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/";

// One chord therefore takes 16 frames, and the next chord goes down only after the last one has
// been released.
constexpr int HOLD_FRAMES = 8;  // a key is held this long, then released this long
constexpr int BOOT_FRAMES = 150;

// Steps that wait for a condition, then type their chords one after another.
class Director {
 public:
  // The ready test may have side effects: it is called once a frame while its step is next and no
  // keys are queued, and never again after it returns true. That lets steps record values or set a
  // mark. Empty chords make a step that only waits.
  struct Step {
    const char *what;
    std::function<bool()> ready;
    std::vector<std::vector<SDLKey>> chords;
  };

  explicit Director(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // Runs at every frame, before the steps.
  std::function<void()> every_frame = [] {};

  // Plain function for the runner's callback, with the director passed as the context pointer, so
  // the director must outlive the run.
  static void per_frame(void *ctx) { static_cast<Director *>(ctx)->frame(); }

  int frame_number() const { return frame_; }
  // Taking the last step is not enough, as its key releases must have been pushed too.
  bool finished() const { return next_ == steps_.size() && events_.empty(); }
  // The index moves on as soon as a step's keys are queued, so this names the step after the one
  // being typed.
  const char *waiting_for() const { return next_ < steps_.size() ? steps_[next_].what : "nothing"; }

 private:
  struct Event {
    int frame;
    SDLKey key;
    bool down;
  };

  // The order matters: the watcher runs first, so a ready test sees what it recorded in this same
  // frame. Then due keys are pushed, and only then is the next step considered.
  void frame() {
    frame_++;
    every_frame();
    // Events are queued in rising frame order, so looking at the front is enough. All keys of a
    // chord share a frame and go out together in the order written, which puts SHIFT before P.
    while (!events_.empty() && events_.front().frame <= frame_) {
      push(events_.front().key, events_.front().down);
      events_.erase(events_.begin());
    }
    // At most one step is taken per frame, and none while keys are pending.
    if (!events_.empty() || next_ >= steps_.size() || !steps_[next_].ready()) return;
    // Worked example: the four chords of a step ready at frame 150 go down at 151, 167, 183 and
    // 199 and up at 159, 175, 191 and 207. The following step is first tested at 207.
    int at = frame_ + 1;
    for (const auto &chord : steps_[next_].chords) {
      for (SDLKey key : chord) events_.push_back({at, key, true});
      at += HOLD_FRAMES;
      for (SDLKey key : chord) events_.push_back({at, key, false});
      at += HOLD_FRAMES;
    }
    next_++;
  }

  // Only the key symbol is filled in and the modifier field stays zero, so a shift reaches the
  // program solely as its own key event. SDL copies the event into its queue, so the local may go
  // out of scope.
  static void push(SDLKey key, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<Event> events_;
  int frame_ = 0;
};

// Everything a state brings back, and the picture it leads to.
struct Snapshot {
  std::vector<unsigned char> memory, picture;
  std::vector<int> registers;
  unsigned time;
  int frame_count;

  static Snapshot take() {
    // The values follow the declaration order of the members, as this is aggregate initialisation.
    // The buffers are copied, so later frames do not change a snapshot.
    return {std::vector<unsigned char>(mem, mem + MEM_SIZE),
            std::vector<unsigned char>(scrnbmp, scrnbmp + SCRNBMP_SIZE),
            {a, f, b, c, d, e, h, l, a1, f1, b1, c1, d1, e1, h1, l1, i, r, radjust, iff1, iff2, im, pc, sp, ix, iy},
            ::tstates,
            ::frames};
  }
};

class UserPath : public vemix_test::VideoFixture {
 protected:
  // The base class goes first because it provides the directory that progs_ is built on; the
  // relative paths here count on that being the working directory.
  void SetUp() override {
    VideoFixture::SetUp();
    std::filesystem::create_directories(LOCAL_DATA_DIR "/" LOCAL_SAVSTA_DIR);
    std::filesystem::create_directory("progs");
    progs_ = dir + "/progs";
  }
  void TearDown() override {
    headless_disable();
    VideoFixture::TearDown();
  }

  // The source folder must end in a slash. A missing source or an already existing target throws
  // and fails the test.
  void copy_programs(const std::string &from, const std::vector<std::string> &names) {
    for (const std::string &name : names) std::filesystem::copy_file(SHARED + from + name, progs_ + "/" + name);
  }

  // The machine of the model, with the selector on progs/, run under the
  // director until it has done everything or the frames run out.
  void run(int is_zx80, Director &director, int max_frames) {
    vemix_test::set_model(is_zx80);
    machine_settings.ramsize = 16;
    set_mode(320, 240);
    sdl_keyboard_init();
    ctrl_remaps_install_defaults(0);
    std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", progs_.c_str());
    load_file_dialog_dirlist_populate(0);
    // Events left over from setting up are dropped, so that the handlers see only the director's
    // keys.
    SDL_Event stale;
    while (SDL_PollEvent(&stale)) {
    }
    headless_enable();
    // Both switches matter here: the snapshots and screen_rows read the drawn bitmap, and the keys
    // arrive only through SDL's queue.
    headless.draw = 1;
    headless.poll_input = 1;
    headless_run_frames(max_frames, Director::per_frame, &director);
    headless_disable();
    // The frame limit turns a step that never becomes ready into this failure instead of a hang.
    // It is not fatal, so the caller's own checks still run and add detail.
    EXPECT_TRUE(director.finished()) << "still waiting for: " << director.waiting_for();
  }

  std::vector<std::string> screen_rows() {
    screen_grid_t grid;
    screen_read(scrnbmp, &grid);
    std::vector<std::string> rows;
    for (int row = 0; row < SCREEN_ROWS; row++) rows.push_back(screen_row_text(grid, row, zx80));
    return rows;
  }

  // The list is one flat buffer of fixed-width, zero-terminated names, so row 4 starts at 4 *
  // entry_size.
  static std::string selected_entry() {
    const load_file_dialog_t &fd = load_file_dialog;
    return fd.list + fd.entry_size * fd.selected_row;
  }

  std::string progs_;
};

// The text must lie within a single row; one that wraps onto the next is not found.
bool contains(const std::vector<std::string> &rows, const std::string &text) {
  for (const std::string &row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::string joined(const std::vector<std::string> &rows) {
  std::string all;
  for (const std::string &row : rows) all += row + "\n";
  return all;
}

TEST_F(UserPath, Zx81UnnamedLoadThenStateSavedResetAndLoaded) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_EQ(ZX81_ROM_SIZE, (int)vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE));
  // With "(..)" at the top, tetris16K.p comes fifth, so four presses of Down reach it. Adding a
  // program here can shift that count.
  copy_programs("zx81/", {"1K_Tetris.p", "hello.p", "snake16K.p", "tetris16K.p"});
  const std::string tetris = progs_ + "/tetris16K.p";

  int selector_method = -1;
  std::string chosen;
  std::vector<std::string> running_rows;
  int mark = 0;          // a frame number a step waits from
  int closed_at = 0;     // the frame at which the save-state dialog was seen closing
  bool dialog_was_open = false;
  std::vector<Snapshot> after_close;  // the machine 5 frames after each close
  bool untitled_after_reset = false;
  Snapshot before_load;
  // Set once the director exists. The lambdas hold it by reference and are first called inside
  // run, so it must be assigned before then.
  Director *self = nullptr;

  auto now = [&] { return self->frame_number(); };
  // The machine 5 frames after each close of the save-state dialog: after
  // the save and after the load it must have run the same way.
  auto watch_dialog = [&] {
    if (save_state_dialog.state) {
      // The untitled slots looked at after the reset save and load nothing.
      dialog_was_open = !save_state_name_typable();
      return;
    }
    // Reached only with the dialog closed, so a set flag means it has closed since the previous
    // frame.
    if (dialog_was_open) {
      dialog_was_open = false;
      closed_at = now();
    }
    // Zero means no close yet. The equality takes one snapshot per close: closed at frame 1000,
    // taken at 1005. It would be missed if the dialog were open again on that frame.
    if (closed_at && now() == closed_at + 5) after_close.push_back(Snapshot::take());
  };
  // The count is captured by value because the returned lambda outlives this call.
  auto snapshot_after_close = [&](std::size_t count) { return [&, count] { return after_close.size() == count; }; };

  Director director({
      // LOAD "" (LOAD is J in the keyword cursor; SHIFT P is the quote).
      {"boot", [&] { return now() >= BOOT_FRAMES; },
       {{SDLK_j}, {SDLK_RSHIFT, SDLK_p}, {SDLK_RSHIFT, SDLK_p}, {SDLK_RETURN}}},
      {"the selector", [&] {
         if (!load_file_dialog.state) return false;
         selector_method = load_file_dialog.method;
         return true;
       },
       {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_DOWN}, {SDLK_DOWN}}},
      {"tetris16K.p selected", [&] {
         chosen = selected_entry();
         return true;
       },
       {{SDLK_RETURN}}},
      {"the loaded program", [&] {
         // Both conditions are needed: the selector has closed and the full path of the choice is
         // recorded as loaded.
         if (load_file_dialog.state || tetris != load_file_dialog.last_loaded) return false;
         mark = now();
         return true;
       },
       {}},
      // A few seconds of play.
      {"tetris running", [&] {
         // The five keys then end at mark + 323, which leaves 77 frames of play before the save
         // step at mark + 400.
         if (now() < mark + 250) return false;
         running_rows = screen_rows();
         return true;
       },
       {{SDLK_5}, {SDLK_8}, {SDLK_7}, {SDLK_5}, {SDLK_6}}},
      {"a while of play", [&] { return now() >= mark + 400; }, {{SDLK_F4}}},
      {"the save dialog", [&] { return save_state_dialog.state == 1 && save_state_dialog.mode == 0; }, {{SDLK_1}}},
      {"the state saved", snapshot_after_close(1), {{SDLK_F12}}},
      {"the reset", [&] {
         // The emptied name is the sign that F12 took effect; the boot wait is counted from here.
         if (load_file_dialog.last_loaded[0]) return false;
         mark = now();
         return true;
       },
       {}},
      // The slots belong to the program: after a reset, which forgets it,
      // they are those of "untitled" until it is loaded again.
      {"the booted machine", [&] { return now() >= mark + BOOT_FRAMES; }, {{SDLK_F5}}},
      {"the untitled slots", [&] {
         if (save_state_dialog.state != 1) return false;
         // The outcome is stored rather than waited for, so a wrong name or a used slot fails its
         // own check after the run instead of stalling the script.
         untitled_after_reset = std::string(save_state_program_name()) == "untitled" &&
                                std::vector<int>(save_state_dialog.slots, save_state_dialog.slots + 9) ==
                                    std::vector<int>(9, 0);
         return true;
       },
       {{SDLK_F5}}},
      {"the dialog closed", [&] { return save_state_dialog.state == 0; }, {{SDLK_F3}}},
      {"the selector again", [&] { return load_file_dialog.state == 1; }, {{SDLK_t}, {SDLK_RETURN}}},
      {"the program again", [&] {
         // The reset emptied this name, so a match can only come from the second load.
         if (load_file_dialog.state || tetris != load_file_dialog.last_loaded) return false;
         mark = now();
         return true;
       },
       {}},
      {"a moment", [&] {
         if (now() < mark + 50) return false;
         // Taken just before the load, to prove that the machine differs from the saved one and
         // that the load really changes something.
         before_load = Snapshot::take();
         return true;
       },
       {{SDLK_F5}}},
      {"the load dialog", [&] { return save_state_dialog.state == 1 && save_state_dialog.mode == 1; }, {{SDLK_1}}},
      {"the state loaded", snapshot_after_close(2), {}},
  });
  self = &director;
  director.every_frame = watch_dialog;
  run(0, director, 4000);

  EXPECT_EQ(selector_method, LOAD_VIA_ROM_UNNAMED);
  EXPECT_EQ(chosen, "tetris16K.p");
  EXPECT_TRUE(contains(running_rows, "SCORE")) << joined(running_rows);
  EXPECT_TRUE(untitled_after_reset);
  // Fatal, because the next line indexes both snapshots.
  ASSERT_EQ(after_close.size(), 2u);
  const Snapshot &saved = after_close[0], &loaded = after_close[1];
  EXPECT_FALSE(before_load.memory == saved.memory) << "the state has something to bring back";
  EXPECT_EQ(loaded.registers, saved.registers);
  EXPECT_EQ(loaded.time, saved.time);
  EXPECT_EQ(loaded.frame_count, saved.frame_count);
  // Compared inside EXPECT_TRUE so that a failure does not print the whole memory.
  EXPECT_TRUE(loaded.memory == saved.memory) << "memory differs";
  EXPECT_TRUE(loaded.picture == saved.picture) << "picture differs";
  EXPECT_TRUE(std::filesystem::exists("local/savsta/t/tetris16K.p/savsta1.ssp"));
}

TEST_F(UserPath, Zx80LoadShowsTheSelectorAndLoadsTheChoice) {
  VEMIX_REQUIRE_ROM("zx80.rom");
  ASSERT_EQ(ZX80_ROM_SIZE, (int)vemix_test::read_rom("zx80.rom", zx80rom.data, ZX80_ROM_SIZE));
  copy_programs("zx80/", {"hampson.o", "life.o", "zeller.o"});
  copy_programs("zx81/", {"hello.p"});  // not offered to the ZX80

  std::vector<std::string> entries;
  int mark = 0;
  Director *self = nullptr;
  auto now = [&] { return self->frame_number(); };
  Director director({
      {"boot", [&] { return now() >= BOOT_FRAMES; }, {{SDLK_w}, {SDLK_RETURN}}},  // LOAD is W
      {"the selector", [&] {
         if (!load_file_dialog.state) return false;
         // This step succeeds the first time the selector is seen, so the names are collected
         // once, without duplicates.
         for (int n = 0; n < load_file_dialog.entry_count; n++)
           entries.emplace_back(load_file_dialog.list + n * load_file_dialog.entry_size);
         return true;
       },
       {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}}},
      {"the loaded program", [&] {
         // Two presses of Down go from "(..)" past hampson.o to life.o.
         if (load_file_dialog.state || progs_ + "/life.o" != load_file_dialog.last_loaded) return false;
         mark = now();
         return true;
       },
       {}},
      {"its listing", [&] { return now() >= mark + 100; }, {}},
  });
  self = &director;
  run(1, director, 1500);

  // The exact match checks the order as well as the absence of hello.p.
  EXPECT_EQ(entries, (std::vector<std::string>{"(..)", "hampson.o", "life.o", "zeller.o"}));
  // Read after the run has ended, so it shows the last picture drawn.
  std::vector<std::string> rows = screen_rows();
  EXPECT_TRUE(contains(rows, "1010 RANDOMISE USR(18996)")) << joined(rows);
}

}  // namespace
