// The ZXpand+'s card as a folder, asked through the interface's host
// record as the machine asks it: which names it takes and finds, what a
// write replaces and when, and what a listing shows. Every case checks
// that nothing beside the card changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/zxpand_card.h"
#include "machine/zxpand.h"
#include "tests/engine/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a missing
// file shows up as a failed comparison, not as an error of its own.
std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next call looks at it. An existing file is cut to nothing first.
void write_text(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// Each test gets a scratch root with two entries: the folder card, which the host record is
// pointed at, and outside.txt beside it. The helpers go through zxpand_host, while the tests use
// read_text, write_text and fs to look behind its back.
class ZxpandCard : public vemix_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(scratch_.ok());
    root_ = scratch_.path();
    card_ = root_ / "card";
    fs::create_directories(card_ / "Games");
    write_text(root_ / "outside.txt", "outside");
    // A relative link target is resolved from the folder that holds the link, so link.txt leads to
    // the file beside the card and up leads to the scratch root.
    fs::create_symlink("../outside.txt", card_ / "link.txt");
    fs::create_symlink("..", card_ / "up");
    std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", card_.c_str());
    zxpand_card_install(0);
  }
  // abandon comes first, so that a write a test left open is dropped before the root is listed.
  // The directory name and the host record are globals and are emptied here so that no later test
  // finds this card.
  void TearDown() override {
    if (zxpand_host.abandon) zxpand_host.abandon();
    EXPECT_EQ(read_text(root_ / "outside.txt"), "outside");
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(root_)) beside.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"card", "outside.txt"}));
    zxpand_card_dir[0] = '\0';
    zxpand_host = zxpand_host_t{};
    EngineFixture::TearDown();
  }

  // Returns the first result that is not ZXPAND_OK. After a failed write the file is not closed,
  // since closing is what would put it in place; abandon in TearDown drops it.
  int write_file(const char *path, const std::string &text) {
    int result = zxpand_host.open_write(path);
    if (result != ZXPAND_OK) return result;
    result = zxpand_host.write(reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
    return result != ZXPAND_OK ? result : zxpand_host.close();
  }

  // The length from open_read sizes the buffer, and the text is then cut to the count that read
  // reports, so a short read gives a shorter string and not trailing zero bytes.
  std::string read_file(const char *path) {
    unsigned long length = 0;
    if (zxpand_host.open_read(path, &length) != ZXPAND_OK) return "(refused)";
    std::string text(length, '\0');
    int got = 0;
    zxpand_host.read(reinterpret_cast<unsigned char *>(text.data()), static_cast<int>(length), &got);
    zxpand_host.close();
    return text.substr(0, static_cast<std::size_t>(got));
  }

  // Folders get a trailing slash, and the names stay in the order dir_next gives them, so a
  // comparison checks the order too. A refused folder differs from an empty one, which gives an
  // empty list.
  std::vector<std::string> listing(const char *path) {
    std::vector<std::string> names;
    if (zxpand_host.dir_open(path) != ZXPAND_OK) return {"(refused)"};
    zxpand_entry_t entry;
    while (zxpand_host.dir_next(&entry) == ZXPAND_OK) names.push_back(std::string(entry.name) + (entry.is_folder ? "/" : ""));
    return names;
  }

  vemix_test::ScratchDir scratch_;
  fs::path root_, card_;
};

TEST_F(ZxpandCard, NamesAreFoundInAnyLetterCaseTheExactOneFirst) {
  write_text(card_ / "Games" / "Snake.P", "snake");
  write_text(card_ / "demo.p", "lower");
  write_text(card_ / "DEMO.P", "upper");
  // The folder part is matched without regard to case as well as the file name: games finds Games.
  EXPECT_EQ(read_file("games/snake.p"), "snake");
  EXPECT_EQ(read_file("demo.p"), "lower");
  EXPECT_EQ(read_file("DEMO.P"), "upper");
  // Both files match Demo.p when case is ignored. D (0x44) sorts before d (0x64), so DEMO.P is
  // taken.
  EXPECT_EQ(read_file("Demo.p"), "upper") << "no exact name: the first by byte order";
}

// A link counts as absent, but the answer depends on its place: as the last part (link.txt) it is
// a missing file, as a folder on the way (up/outside.txt) a missing path. The 13 letters of
// abcdefghijklm are refused as a name.
TEST_F(ZxpandCard, NamesLeadingOutOrTheCardCannotHoldAreRefused) {
  write_text(card_ / "ok.txt", "ok");
  struct {
    const char *path;
    int result;
  } cases[] = {
      {"../outside.txt", ZXPAND_INVALID_NAME}, {"/etc/passwd", ZXPAND_INVALID_NAME},
      {"games/../ok.txt", ZXPAND_INVALID_NAME}, {"./ok.txt", ZXPAND_INVALID_NAME},
      {".hidden", ZXPAND_INVALID_NAME},         {"abcdefghijklm", ZXPAND_INVALID_NAME},
      {"games//x", ZXPAND_INVALID_NAME},        {"games/", ZXPAND_INVALID_NAME},
      {"", ZXPAND_INVALID_NAME},                {"link.txt", ZXPAND_NO_FILE},
      {"up/outside.txt", ZXPAND_NO_PATH},       {"games", ZXPAND_DENIED},
      {"nothere.p", ZXPAND_NO_FILE},            {"nofolder/x.p", ZXPAND_NO_PATH},
  };
  for (const auto &c : cases) {
    unsigned long length = 0;
    EXPECT_EQ(zxpand_host.open_read(c.path, &length), c.result) << "read " << c.path;
    zxpand_host.abandon();
    // Only these two results are the same for the other calls. A write to link.txt, for one,
    // succeeds by replacing the link, although reading it finds no file.
    if (c.result == ZXPAND_INVALID_NAME || c.result == ZXPAND_NO_PATH) {
      EXPECT_EQ(zxpand_host.open_write(c.path), c.result) << "write " << c.path;
      EXPECT_EQ(zxpand_host.remove(c.path), c.result) << "delete " << c.path;
      // The source exists, so a refusal can only come from the new name.
      EXPECT_EQ(zxpand_host.rename("ok.txt", c.path), c.result) << "rename to " << c.path;
    }
  }
  EXPECT_EQ(read_file("ok.txt"), "ok");
}

// Opens the file under another letter case than it has on disk, once abandoned and once closed,
// and looks at the disk between the steps.
TEST_F(ZxpandCard, AWriteReplacesTheOldFileOnlyWhenClosed) {
  write_text(card_ / "Save.Bin", "old");
  ASSERT_EQ(zxpand_host.open_write("save.bin"), ZXPAND_OK);
  ASSERT_EQ(zxpand_host.write(reinterpret_cast<const unsigned char *>("new"), 3), ZXPAND_OK);
  EXPECT_EQ(read_text(card_ / "Save.Bin"), "old") << "still the old file while it is written";
  zxpand_host.abandon();
  EXPECT_EQ(read_text(card_ / "Save.Bin"), "old") << "an unfinished write replaces nothing";
  ASSERT_EQ(write_file("save.bin", "new"), ZXPAND_OK);
  EXPECT_EQ(read_text(card_ / "Save.Bin"), "new") << "the old name, in its letter case, replaced";
  // A link is replaced by the file, never written through.
  ASSERT_EQ(write_file("link.txt", "in the card"), ZXPAND_OK);
  // is_symlink looks at the entry itself and does not follow it. That the link's target kept its
  // text is checked in TearDown.
  EXPECT_FALSE(fs::is_symlink(card_ / "link.txt"));
  EXPECT_EQ(read_text(card_ / "link.txt"), "in the card");
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(card_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // Capitals sort before small letters here. A single Save.Bin also shows that no second file
  // named save.bin was made.
  EXPECT_EQ(names, (std::vector<std::string>{"Games", "Save.Bin", "link.txt", "up"})) << "no temporary file left";
}

// On a POSIX system the folder's permissions, not the file's, decide whether an entry may be
// replaced or deleted, so the refusal has to come from looking at the file's own mode.
TEST_F(ZxpandCard, AReadOnlyFileIsNotReplacedNorDeleted) {
  write_text(card_ / "keep.txt", "kept");
  chmod((card_ / "keep.txt").c_str(), 0444);
  EXPECT_EQ(zxpand_host.open_write("keep.txt"), ZXPAND_WRITE_PROTECTED);
  EXPECT_EQ(zxpand_host.remove("keep.txt"), ZXPAND_WRITE_PROTECTED);
  EXPECT_EQ(read_text(card_ / "keep.txt"), "kept");
}

TEST_F(ZxpandCard, RenameAndDelete) {
  write_text(card_ / "a.txt", "a");
  write_text(card_ / "b.txt", "b");
  fs::create_directories(card_ / "full");
  write_text(card_ / "full" / "x", "x");
  EXPECT_EQ(zxpand_host.rename("a.txt", "b.txt"), ZXPAND_EXISTS);
  // Without regard to case A.TXT finds a.txt itself, which must not count as an existing target
  // the way b.txt does above.
  EXPECT_EQ(zxpand_host.rename("a.txt", "A.TXT"), ZXPAND_OK) << "a change of letter case";
  // The file is called A.TXT by now and is still found as a.txt.
  EXPECT_EQ(zxpand_host.rename("a.txt", "games/c.txt"), ZXPAND_OK) << "into a subfolder";
  EXPECT_EQ(read_text(card_ / "Games" / "c.txt"), "a");
  EXPECT_EQ(zxpand_host.remove("full"), ZXPAND_DENIED) << "a folder with files";
  EXPECT_EQ(zxpand_host.remove("full/x"), ZXPAND_OK);
  EXPECT_EQ(zxpand_host.remove("full"), ZXPAND_OK);
  EXPECT_EQ(zxpand_host.remove("link.txt"), ZXPAND_NO_FILE) << "links are not the card's";
  EXPECT_TRUE(fs::is_symlink(card_ / "link.txt"));
}

// Each extra entry stands for one reason to be left out: a name that is too long, a leading dot,
// and a pipe, which is neither file nor folder. The two links from SetUp must be missing as well.
TEST_F(ZxpandCard, AListingShowsFilesAndFoldersInOrderAndNothingElse) {
  write_text(card_ / "zeta.p", "z");
  write_text(card_ / "Alpha.p", "a");
  write_text(card_ / "a name too long.p", "l");
  write_text(card_ / ".hidden", "h");
  ASSERT_EQ(mkfifo((card_ / "pipe").c_str(), 0644), 0);
  // The empty path is the card's top folder, though open_read refuses it as a file name. Folders
  // are sorted in among the files, not put before them.
  EXPECT_EQ(listing(""), (std::vector<std::string>{"Alpha.p", "Games/", "zeta.p"}));
  EXPECT_EQ(listing("GAMES"), std::vector<std::string>{});
  EXPECT_EQ(listing("up"), (std::vector<std::string>{"(refused)"})) << "a link to a folder outside";
  EXPECT_EQ(listing("../"), (std::vector<std::string>{"(refused)"}));
}

}  // namespace
