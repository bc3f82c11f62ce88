// The file selector's listing of real directories, and its change of
// directory.
#include "tests/files/loadsave_fixture.h"

#include <sys/stat.h>

#include "support/allocation_failure.h"

namespace {

// Builds small directories on disk, has the file selector list them, and compares the rows with
// the expected texts. The listing arrives in the global load_file_dialog: a test sets its dir,
// load_file_dialog_dirlist_populate fills list, entry_size and entry_count, and entries() turns
// the rows back into strings. The listing must be freed before the base teardown zeroes the
// struct. The last test needs no files and checks how file_dialog_cd edits a path buffer in place.
class DirectoryListing : public vemix_test::LoadSaveFixture {
 protected:
  void TearDown() override {
    // The base teardown zeroes load_file_dialog, so freeing after it would lose the pointer and
    // leak the listing.
    std::free(load_file_dialog.list);
    load_file_dialog.list = nullptr;
    LoadSaveFixture::TearDown();
  }

  void make_file(const std::string &name) { vemix_test::write_file(in_dir(name), {0x00}); }
  void make_dir(const std::string &name) { ASSERT_EQ(mkdir(in_dir(name).c_str(), 0755), 0) << name; }

  // The selector's listing of its directory for the model.
  std::vector<std::string> listing(int is_zx80) {
    // The model goes first because it decides which extensions are listed: .p and .81 for 0, .o
    // and .80 for 1.
    set_model(is_zx80, 16);
    load_file_dialog_dirlist_populate(0);
    return entries();
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> texts;
    for (int n = 0; n < load_file_dialog.entry_count; n++)
      texts.emplace_back(load_file_dialog.list + n * load_file_dialog.entry_size);
    return texts;
  }
};

using Texts = std::vector<std::string>;

// Both models' files whatever the model: the model follows the file chosen.
TEST_F(DirectoryListing, ParentFirstThenByteOrderOfBothModelsFiles) {
  for (const char *name : {"Zeta.p", "alpha.p", "10.p", "notes.txt", "GAME.P", "game.81", "game.o", "PROG.80",
                           "side1.tzx", "SIDE2.WAV", "tape.tap"})
    make_file(name);
  make_dir("tapes");
  const Texts both = {"(..)",    "(tapes)", "10.p",    "GAME.P", "PROG.80",  "SIDE2.WAV",
                      "Zeta.p", "alpha.p", "game.81", "game.o", "side1.tzx"};
  EXPECT_EQ(listing(0), both);
  EXPECT_EQ(listing(1), both);
  EXPECT_EQ(load_file_dialog.entry_size, 258);
}

TEST_F(DirectoryListing, HiddenEntriesAreNeverListed) {
  make_dir(".config");
  make_dir("visible");
  make_file(".hidden.p");
  make_file("shown.p");
  EXPECT_EQ(listing(0), (Texts{"(..)", "(visible)", "shown.p"}));
}

TEST_F(DirectoryListing, UnreadableDirectoryListsOnlyTheWayUp) {
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", in_dir("missing").c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(listing(0), (Texts{"(..)"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dirlist_populate: Cannot read from directory " + in_dir("missing") + "\n");
}

// A folder of more entries than memory holds lists as empty, with the
// reason, and the program goes on.
TEST_F(DirectoryListing, AFolderMemoryCannotHoldListsOnlyTheWayUp) {
  for (int n = 0; n < 200; n++) make_file("game" + std::to_string(n) + ".p");
  set_model(0, 16);
  testing::internal::CaptureStderr();
  {
    const vemix_test::allocation_limit small(1024);
    load_file_dialog_dirlist_populate(0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dirlist_populate: Cannot read from directory " + dir_ + ": out of memory\n");
  EXPECT_EQ(entries(), Texts{"(..)"});
  EXPECT_EQ(listing(0).size(), 201u);
}

TEST_F(DirectoryListing, EntryThatCannotBeExaminedIsSkipped) {
  make_file("kept.p");
  // The link's name is found in the directory, but its target does not exist, so stat fails on it.
  ASSERT_EQ(symlink(in_dir("nowhere").c_str(), in_dir("broken.p").c_str()), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(listing(0), (Texts{"(..)", "kept.p"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "dirlist_populate: Cannot stat broken.p\n");
}

TEST_F(DirectoryListing, RootListsItsParentFirst) {
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "/");
  Texts texts = listing(0);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "(..)");
  EXPECT_TRUE(std::is_sorted(texts.begin() + 1, texts.end()));
}

TEST_F(DirectoryListing, WorkingDirectoryIsLeftAlone) {
  make_dir("sub");
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", in_dir("sub").c_str());
  listing(0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(here), dir_);
}

// The rows survive a rebuild that keeps them only while they name entries.
TEST_F(DirectoryListing, KeptRowsStayInsideTheNewListing) {
  for (const char *name : {"a.p", "b.p", "c.p"}) make_file(name);
  load_file_dialog_dirlist_populate(0);
  // Four rows are listed, (..) and three files, so row 3 is c.p. Once c.p is gone the last row is
  // 2, and a rebuild with 1 pulls the selection back to it; a rebuild with 0 returns both rows to
  // the top.
  load_file_dialog.top_row = 2;
  load_file_dialog.selected_row = 3;
  load_file_dialog_dirlist_populate(1);
  EXPECT_EQ(load_file_dialog.selected_row, 3);
  EXPECT_EQ(load_file_dialog.top_row, 2);
  std::remove(in_dir("c.p").c_str());
  load_file_dialog_dirlist_populate(1);
  EXPECT_EQ(load_file_dialog.selected_row, 2);
  load_file_dialog_dirlist_populate(0);
  EXPECT_EQ(load_file_dialog.selected_row, 0);
  EXPECT_EQ(load_file_dialog.top_row, 0);
}

// Reopened after a file came before the selected one, the selector keeps
// the selected entry where it was on the screen, as far as the listing's
// length allows: a listing that fits is shown from its top.
TEST_F(DirectoryListing, RefreshKeepsTheSelectionInPlaceWithinTheListing) {
  struct Case {
    int files, selected, top, refreshed_top;
  } cases[] = {
      {2, 2, 0, 0},      // (..), a.p, b.p: b.p selected, nothing scrolled
      {30, 25, 10, 11},  // scrolled: the selected entry stays 15 rows down
      {30, 30, 11, 12},  // the last page stays the last page
  };
  for (const Case &c : cases) {
    for (int n = 1; n <= c.files; n++) make_file("b" + std::to_string(100 + n) + ".p");
    load_file_dialog_dirlist_populate(0);
    load_file_dialog.selected_row = c.selected;
    load_file_dialog.top_row = c.top;
    const std::string selected = entries()[c.selected];
    make_file("a.p");
    load_file_dialog_dirlist_refresh();
    EXPECT_EQ(entries()[load_file_dialog.selected_row], selected) << c.files;
    EXPECT_EQ(load_file_dialog.top_row, c.refreshed_top) << c.files;
    for (const std::string &name : entries())
      if (name != "(..)") std::remove(in_dir(name).c_str());
  }
}

TEST(FileDialogCd, ChangesTheDirectoryByTheEntry) {
  struct Case {
    const char *dir, *entry, *result;
  };
  const std::string long_dir = "/" + std::string(250, 'd');
  const Case cases[] = {
      {"/home/user", "(..)", "/home"},
      {"/home", "(..)", "/"},
      {"/", "(..)", "/"},
      {"relative", "(..)", ""},
      {"", "(..)", ""},
      {"/home", "(games)", "/home/games"},
      {"/", "(games)", "/games"},
      {"/home", "plain", "/home/plain"},
      // Only the parentheses around a directory's name are the listing's.
      {"/home", "((odd))", "/home/(odd)"},
      {"/home", "(x).p", "/home/(x).p"},
      // A path that would not fit its buffer leaves the directory as it was.
      {long_dir.c_str(), "(toolong)", long_dir.c_str()},
  };
  for (const Case &c : cases) {
    char dir[PATH_BUFFER_SIZE];
    std::snprintf(dir, sizeof dir, "%s", c.dir);
    file_dialog_cd(dir, c.entry);
    EXPECT_STREQ(dir, c.result) << c.dir << " + " << c.entry;
  }
}

}  // namespace
