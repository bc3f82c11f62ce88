// Opening and closing the components: which component allows each toggle,
// and what opening and closing each one leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/headless.h"
#include "input/controls_fixture.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "ui/requests.h"
#include "engine/run_loop.h"

namespace {

class Toggles : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    load_file_dialog.last_loaded[0] = '\0';
    last_vkeyb_state = 0;
  }
  void TearDown() override {
    emulator.paused = 0;
    ControlsFixture::TearDown();
  }
};

// TOGGLES is the count and sizes the arrays. The names below and the acts columns must keep this
// same order.
enum toggle_kind { VKEYB, PAUSED, LDFILE, SSTATE, RUNOPTS, TOGGLES };
const char *const TOGGLE_NAMES[TOGGLES] = {"vkeyb", "paused", "ldfile", "sstate", "runopts"};

// Calls the toggle in the current component and tells whether it acted.
// Pause is tried while paused (acting unpauses, so nothing holds), the
// save-state dialog without a program (acting shows the refusal) unless it
// is already shown.
bool toggled(int kind) {
  notification_show("", "", 0);
  int vkeyb_before = vkeyb.state, ldfile_before = load_file_dialog.state;
  int sstate_before = save_state_dialog.state, page_before = runtime_options_which();
  switch (kind) {
    case VKEYB:
      toggle_vkeyb_state();
      return vkeyb.state != vkeyb_before;
    case PAUSED:
      emulator.paused = 1;
      toggle_emulator_paused(0);
      return emulator.paused == 0;
    case LDFILE:
      toggle_ldfile_state();
      return load_file_dialog.state != ldfile_before;
    case SSTATE:
      toggle_sstate_state(0);
      return save_state_dialog.state != sstate_before || notification_current().timeout > 0;
    default:
      toggle_runopts_state();
      return runtime_options_which() != page_before;
  }
}

TEST_F(Toggles, EachActsOnlyInTheComponentsThatAllowIt) {
  struct component_case {
    const char *what;
    int component;
    bool acts[TOGGLES];  // vkeyb, paused, ldfile, sstate, runopts
  } const cases[] = {
      {"nothing shown", 0, {false, false, false, false, false}},
      {"emulator", COMP_EMU, {true, true, true, true, true}},
      {"load selector", COMP_LOAD, {false, false, false, false, false}},
      {"virtual keyboard", COMP_VKEYB, {true, true, true, true, true}},
      {"page 1", COMP_RUNOPTS0, {false, false, false, false, true}},
      {"page 2", COMP_RUNOPTS1, {false, false, false, false, true}},
      {"page 3", COMP_RUNOPTS2, {false, false, false, false, true}},
      {"page 4", COMP_RUNOPTS3, {false, false, false, false, true}},
      {"file selector", COMP_LDFILE, {false, false, true, false, false}},
      {"save-state dialog", COMP_SSTATE, {false, false, false, true, false}},
      {"dialog box", COMP_DIALOG, {false, false, false, false, false}},
  };
  for (const component_case &c : cases) {
    for (int kind = 0; kind < TOGGLES; kind++) {
      show(c.component);
      ASSERT_EQ(get_active_component(), c.component) << c.what;
      emulator.paused = 0;
      EXPECT_EQ(toggled(kind), c.acts[kind]) << TOGGLE_NAMES[kind] << " in " << c.what;
    }
  }
}

TEST_F(Toggles, FileSelectorOpensOnLoadAndRestoresTheKeyboardOnClose) {
  show(COMP_VKEYB);
  select_only(HS_LDFILE_EXIT);
  toggle_ldfile_state();
  EXPECT_EQ(load_file_dialog.state, 1);
  EXPECT_EQ(emulator.state, 0);
  EXPECT_EQ(last_vkeyb_state, 1);
  EXPECT_EQ(selected_in(COMP_LDFILE), std::to_string(HS_LDFILE_LOAD));
  // The executive hides the keyboard behind the selector; closing brings it back.
  vkeyb.state = 0;
  toggle_ldfile_state();
  EXPECT_EQ(load_file_dialog.state, 0);
  EXPECT_EQ(emulator.state, 1);
  EXPECT_EQ(vkeyb.state, 1);
}

// Whichever page was left, the options open on page 1.
TEST_F(Toggles, RuntimeOptionsOpenOnTheFirstPageAndCloseAll) {
  for (int left : {0, 2, 3}) {
    show(COMP_VKEYB);
    toggle_runopts_state();
    runopts_show_page(left);
    toggle_runopts_state();
    show(COMP_VKEYB);
    toggle_runopts_state();
    EXPECT_EQ(runtime_options_which(), 0) << "left on page " << left + 1;
    EXPECT_EQ(emulator.state, 0);
    EXPECT_EQ(last_vkeyb_state, 1);
    vkeyb.state = 0;
    toggle_runopts_state();
    EXPECT_EQ(runtime_options_which(), RUNTIME_OPTIONS_PAGES);
    EXPECT_EQ(emulator.state, 1);
    EXPECT_EQ(vkeyb.state, 1);
  }
}

// A program typed in has no file to name its slots: the dialog opens on
// those of "untitled".
TEST_F(Toggles, SaveStateDialogOfATypedInProgramIsUntitled) {
  for (int load : {0, 1}) {
    show(COMP_EMU);
    load_file_dialog.last_loaded[0] = '\0';
    testing::internal::CaptureStderr();  // no state folder here
    toggle_sstate_state(load);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(save_state_dialog.state, 1);
    EXPECT_EQ(save_state_dialog.mode, load);
    EXPECT_STREQ(save_state_program_name(), "untitled");
    toggle_sstate_state(load);
    EXPECT_EQ(save_state_dialog.state, 0);
  }
}

// What the frames of the dialog saw: its mode, the keyboard meanwhile, and
// whether the machine ran.
struct dialog_watch {
  int frames = 0;
  int mode = -1;
  int vkeyb_seen = -1;
  int machine_frames_at_open = -1;
  int machine_ran = 0;
};

void close_after_a_look(void *ctx) {
  auto *watch = static_cast<dialog_watch *>(ctx);
  if (!save_state_dialog.state) return;
  if (watch->machine_frames_at_open < 0) watch->machine_frames_at_open = frames;
  if (frames != watch->machine_frames_at_open) watch->machine_ran = 1;
  if (++watch->frames < 3) return;
  watch->mode = save_state_dialog.mode;
  watch->vkeyb_seen = vkeyb.state;
  vkeyb.state = 0;  // the executive hides the keyboard while the dialog is shown
  toggle_sstate_state(0);
}

// The dialog is a state of the run loop: the machine stands while it is
// shown, the frames go on, and it closes with the keyboard as it was.
TEST_F(Toggles, SaveStateDialogStandsTheMachineUntilItCloses) {
  // The slots belong to the program's directory below the working one.
  char tmpl[] = "/tmp/vemix-toggles-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  char cwd[1024];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(tmpl), 0);
  std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "%s/prog.p", tmpl);

  headless_t saved = headless;
  headless_enable();
  headless.poll_input = 1;
  headless_run_frames(0);
  for (int load : {0, 1}) {
    dialog_watch watch;
    show(COMP_VKEYB);
    toggle_sstate_state(load);
    EXPECT_EQ(run_loop_wait(), RUN_WAIT_SAVE_STATE);
    headless_continue_frames(5, close_after_a_look, &watch);
    EXPECT_EQ(watch.mode, load);
    EXPECT_GE(watch.frames, 3);
    EXPECT_EQ(watch.machine_ran, 0) << "the machine ran while the dialog was shown";
    EXPECT_EQ(save_state_dialog.state, 0);
    EXPECT_EQ(vkeyb.state, 1) << "the keyboard comes back when the dialog closes";
  }
  headless = saved;
  ASSERT_EQ(chdir(cwd), 0);
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
