// The option pages driven by the handheld's D-pad and START alone, through
// the whole event path (remapping, cursor navigation, the virtual click on
// the selected control, the page handler) on live, laid-out pages: the
// selection visits every control by the navigation rules, a value changes,
// Save commits, Back and Next move between pages.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "engine/rcfile.h"
#include "input/sdl_controls.h"
#include "input/sdl_input.h"
#include "sound/sdl_sound.h"
#include "ui/hotspots.h"
#include "ui/options.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/zxpand_options.h"
#include "files/program_files.h"
#include "files/zxpand_card.h"
#include "video/video_fixture.h"
#include "files/file_list.h"
#include "base/front_end.h"
#include "engine/run_loop.h"
#include "ui/requests.h"

namespace {

constexpr int N = SDLK_UP, S = SDLK_DOWN, W = SDLK_LEFT, E = SDLK_RIGHT, HIT = SDLK_RETURN;

// One button press: the selection it leads to (or, for a hit, the one that
// stays), and for a hit what must hold afterwards.
struct Step {
  int button;
  int selected;
  bool (*holds)(void) = nullptr;
  const char *what = nullptr;
};

struct PageDrive {
  const char *name;
  int page;
  std::vector<Step> steps;
};

bool ram_32_chosen(void) { return option_working[OPTION_RAMSIZE] == 32 && machine_settings.ramsize == 16; }
bool ram_32_saved(void) { return machine_settings.ramsize == 32 && rcfile.rewrite == 1; }
bool low_ram_chosen(void) { return option_working[OPTION_LOWRAM] == 1 && machine_settings.lowram == 0; }
bool chroma_chosen(void) { return option_working[OPTION_CHROMA] == 1; }
bool qsudg_chosen(void) { return option_working[OPTION_QSUDG] == 1; }
bool ram_32_low_ram_saved(void) { return ram_32_saved() && machine_settings.lowram == 1; }
bool zxpand_chosen(void) { return option_working[OPTION_ZXPAND] == 1 && zxpand_settings.fitted == 0; }
bool zxpand_high_chosen(void) { return option_working[OPTION_ZXPAND_RAM] == 1 && zxpand_settings.ram_high == 0; }
bool ramtop_33_chosen(void) { return option_working[OPTION_ZXPAND_RAMTOP] == 33; }
bool menu_chosen(void) { return option_working[OPTION_ZXPAND_AUTOLOAD] == 1; }
bool card_fixed(void) { return std::strcmp(runopts_zxpand_dir, load_file_dialog.dir) == 0 && zxpand_card_dir[0] == 0; }
bool zxpand_saved(void) {
  return ram_32_low_ram_saved() && zxpand_settings.fitted == 1 && zxpand_settings.ram_high == 1 &&
         zxpand_settings.ramtop_kib == 33 && zxpand_settings.menu_autoload == 1 &&
         std::strcmp(zxpand_card_dir, load_file_dialog.dir) == 0;
}
bool zonx_chosen(void) { return option_working[OPTION_SOUND_DEVICE] == DEVICE_ZONX && sdl_sound.device == DEVICE_NONE; }
bool zonx_saved(void) { return sdl_sound.device == DEVICE_ZONX && rcfile.rewrite == 1; }
bool delay_330(void) { return key_repeat.delay == 330; }
bool saved(void) { return rcfile.rewrite == 1; }
bool on_page(int page) { return runtime_options_which() == page; }
bool on_page1(void) { return on_page(0); }
bool on_page2(void) { return on_page(1); }
bool on_page3(void) { return on_page(2); }
bool on_page4(void) { return on_page(3); }
bool a_button_chosen(void) { return key_map_status == 1; }
bool a_types_q(void) { return key_map_status == 0 && ctrl_remaps[4].remap_id == SDLK_q; }

// Page 4's drawn ZX keyboard, walked eastwards from its first key to its
// last: the rows are joined end to end.
std::vector<Step> across_the_zx_keyboard(void) {
  std::vector<Step> steps;
  for (int key = 200; key <= 238; key++) steps.push_back({E, key, nullptr, nullptr});
  return steps;
}

std::vector<Step> page4_steps(void) {
  std::vector<Step> steps = {
      // The twelve device buttons.
      {S, 134}, {W, 141}, {N, 131}, {S, 140}, {E, 138}, {S, 139},
      {S, 137}, {W, 136}, {N, 135}, {N, 132}, {E, 133},
      // Down to the ZX keyboard.
      {S, 135}, {S, 136}, {S, 199},
  };
  for (const Step &step : across_the_zx_keyboard()) steps.push_back(step);
  const Step rest[] = {
      {E, 229}, {S, 142}, {E, 143}, {E, 144},
      // The key-map edit: device button A, then ZX key Q.
      {S, 131}, {S, 140}, {E, 138}, {HIT, 138, a_button_chosen, "A chosen, a ZX key awaited"},
      {S, 139}, {S, 137}, {S, 208}, {E, 209}, {HIT, 209, a_types_q, "A types Q in the emulator"},
      {S, 219}, {S, 229}, {S, 142}, {E, 143}, {HIT, 143, saved, "Save"},
      {W, 142}, {HIT, 142, on_page3, "Back to page 3"},
  };
  for (const Step &step : rest) steps.push_back(step);
  return steps;
}

const PageDrive PAGE_DRIVES[] = {
    {"Hardware", 0,
     {{S, 64}, {S, 66}, {S, 73}, {E, 68}, {S, 69}, {W, 75}, {N, 74}, {N, 73}, {S, 74}, {S, 75}, {S, 76}, {E, 77}, {E, 78}, {E, 76}, {S, 79}, {E, 80},
      {E, 81}, {E, 79}, {S, 82}, {S, 70}, {E, 71}, {E, 72}, {N, 82}, {N, 79}, {N, 76}, {N, 75}, {N, 74}, {N, 73},
      {N, 66}, {E, 67}, {N, 65}, {N, 63}, {W, 62},
      {S, 64}, {E, 65}, {HIT, 65, ram_32_chosen, "RAM size one step up"},
      {S, 67}, {W, 66}, {S, 73}, {E, 68}, {HIT, 68, chroma_chosen, "Chroma 81 chosen"}, {W, 73},
      {S, 74}, {S, 75}, {HIT, 75, low_ram_chosen, "RAM at 8-16 KiB chosen"},
      {E, 69}, {HIT, 69, qsudg_chosen, "QS UDG chosen"}, {W, 75},
      {S, 76}, {HIT, 76, zxpand_chosen, "ZXpand+ chosen"},
      {W, 78}, {HIT, 78, zxpand_high_chosen, "its RAM at 16-48K chosen"},
      {S, 81}, {HIT, 81, ramtop_33_chosen, "RAMTOP a KiB up"},
      {E, 79}, {HIT, 79, menu_chosen, "menu.p autoload chosen"},
      {S, 82}, {HIT, 82, card_fixed, "the card fixed at the selector's folder"},
      {S, 70}, {HIT, 70, zxpand_saved, "Save"},
      {E, 71}, {E, 72}, {HIT, 72, on_page2, "Next to page 2"}}},
    {"Sound", 1,
     {{S, 85}, {S, 86}, {S, 87}, {S, 88}, {S, 89}, {S, 91}, {E, 92}, {E, 93}, {E, 90},
      {N, 89}, {N, 88}, {N, 87}, {HIT, 87, zonx_chosen, "ZON X-81 chosen"},
      {S, 88}, {S, 89}, {S, 91}, {HIT, 91, zonx_saved, "Save"},
      {W, 90}, {HIT, 90, on_page1, "Back to page 1"}}},
    {"Gui", 2,
     {{S, 103}, {S, 105}, {S, 107}, {E, 108}, {E, 109}, {E, 110}, {S, 114}, {W, 113}, {W, 112}, {W, 111},
      {S, 115}, {E, 116}, {E, 117}, {E, 118}, {S, 122}, {W, 121}, {W, 120}, {W, 119}, {S, 101}, {E, 102},
      {S, 104}, {S, 106},
      {N, 104}, {HIT, 104, delay_330, "key repeat delay up"},
      {S, 106}, {S, 109}, {S, 113}, {S, 117}, {S, 121}, {W, 120}, {HIT, 120, saved, "Save"},
      {E, 121}, {E, 122}, {HIT, 122, on_page4, "Next to page 4"}}},
    {"ButtonMapper", 3, page4_steps()},
};

void PrintTo(const PageDrive &drive, std::ostream *os) { *os << drive.name; }

class PagesByButtons : public vemix_test::VideoFixture, public ::testing::WithParamInterface<PageDrive> {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
    hotspots_init();
    ctrl_remaps_install_defaults(1);
    drain();
    keyboard_update();  // its first call ever empties the queue
  }
  void TearDown() override {
    drain();
    for (runtime_options_t &page : runtime_options) page.state = 0;
    key_map_status = 0;
    rcfile.rewrite = 0;
    emulator_request = 0;
    VideoFixture::TearDown();
  }
  static void drain(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  static int queued(void) {
    SDL_Event peek[64];
    return SDL_PeepEvents(peek, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
  }
  static void push_key(int sym, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    SDL_PushEvent(&e);
  }
  // The frames that follow an event: input until the queue is empty (the
  // virtual click of a hit comes back through it), then a composed frame,
  // whose executive keeps the live hotspots in step.
  static void frames(void) {
    for (int call = 0; call < 16 && queued() > 0; call++) keyboard_update();
    keyboard_update();
    screen_compose();
  }
  static void press(int button) {
    push_key(button, true);
    frames();
    push_key(button, false);
    frames();
  }
};

TEST_P(PagesByButtons, EveryControlValueSaveAndPageChange) {
  const PageDrive &drive = GetParam();
  const int group = COMP_RUNOPTS0 << drive.page;
  toggle_runopts_state();
  runopts_show_page(drive.page);
  screen_compose();
  ASSERT_EQ(drive.page, runtime_options_which());
  std::vector<int> visited = {get_selected_hotspot(group)};
  for (size_t n = 0; n < drive.steps.size(); n++) {
    const Step &step = drive.steps[n];
    press(step.button);
    if (step.holds) {
      EXPECT_TRUE(step.holds()) << "step " << n << ": " << step.what;
      if (runtime_options_which() != drive.page) break;  // Back or Next
    }
    ASSERT_EQ(step.selected, get_selected_hotspot(group)) << "step " << n;
    visited.push_back(step.selected);
  }
  // Every control of the page took the selection.
  for (const hotspot_t &spot : hotspots) {
    int index = static_cast<int>(&spot - hotspots);
    if (spot.group != group || spot.key_id == -1) continue;
    bool seen = false;
    for (int v : visited) seen = seen || v == index;
    EXPECT_TRUE(seen) << "hotspot " << index << " was never selected";
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, PagesByButtons, ::testing::ValuesIn(PAGE_DRIVES),
                         [](const ::testing::TestParamInfo<PageDrive> &info) { return info.param.name; });

}  // namespace
