#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/dirs.h"
#include "engine/engine_fixture.h"

namespace {

const char *const LOCAL_TREE[] = {"local",        "local/prtout", "local/savsta",
                                  "local/scnsht", "local/progrm", "local/indset"};

bool is_dir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(LocalDataDir, CreatesTheTreeAndASecondRunChangesNothing) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  EXPECT_EQ(local_data_dir_init(), 0);
  for (const char *dir : LOCAL_TREE) EXPECT_TRUE(is_dir(dir)) << dir;

  { std::ofstream("local/savsta/keep.ssp") << "state"; }
  EXPECT_EQ(local_data_dir_init(), 0);
  for (const char *dir : LOCAL_TREE) EXPECT_TRUE(is_dir(dir)) << dir;
  std::ifstream kept("local/savsta/keep.ssp");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "state");
}

TEST(LocalDataDir, FillsInMissingSubdirectories) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(mkdir("local", 0755), 0);
  ASSERT_EQ(mkdir("local/scnsht", 0755), 0);
  EXPECT_EQ(local_data_dir_init(), 0);
  for (const char *dir : LOCAL_TREE) EXPECT_TRUE(is_dir(dir)) << dir;
}

TEST(LocalDataDir, AFileInTheWayIsReportedByTheResultOnly) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  { std::ofstream("local") << "not a directory"; }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(local_data_dir_init(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Below a home folder named in full (the libretro core's own), the tree,
// the numbered files and the data folder lie there, whatever the working
// folder is; without one they lie below the working folder.
TEST(HomeFolder, PathsLieBelowTheHomeFolderNamedInFull) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(mkdir("home", 0755), 0);
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  const std::string home = scratch.path() + "/home";
  ASSERT_EQ(home_folder_set(home.c_str()), 0);
  ASSERT_EQ(chdir("elsewhere"), 0);
  EXPECT_EQ(local_data_dir_init(), 0);
  char path[PATH_BUFFER_SIZE];
  const char *image[] = {PACKAGE_DATA_DIR, "zx81font.bmp"};
  EXPECT_EQ(home_path(path, sizeof path, image, 2), 0);
  EXPECT_EQ(std::string(path), home + "/data/zx81font.bmp");
  local_numbered_file_t file;
  EXPECT_EQ(local_numbered_file(LOCAL_SCNSHT_DIR, "scnsht", ".bmp", &file), 0);
  EXPECT_EQ(std::string(file.path), home + "/local/scnsht/scnsht0001.bmp");
  EXPECT_FALSE(is_dir("local")) << "the tree was made in the working folder";
  ASSERT_EQ(chdir(".."), 0);
  for (const char *dir : LOCAL_TREE) EXPECT_TRUE(is_dir(("home/" + std::string(dir)).c_str())) << dir;
  // A part that is a full path (a package's image folder) stands on its own.
  const char *images[] = {"/opt/vemix/images", "zx81font.bmp"};
  EXPECT_EQ(home_path(path, sizeof path, images, 2), 0);
  EXPECT_EQ(std::string(path), "/opt/vemix/images/zx81font.bmp");
  // A home folder too long for a path is refused and the old one kept.
  EXPECT_EQ(home_folder_set(std::string(PATH_BUFFER_SIZE, 'h').c_str()), 1);
  EXPECT_EQ(home_path(path, sizeof path, image, 2), 0);
  EXPECT_EQ(std::string(path), home + "/data/zx81font.bmp");
  ASSERT_EQ(home_folder_set(""), 0);
  EXPECT_EQ(home_path(path, sizeof path, image, 2), 0);
  EXPECT_EQ(std::string(path), PACKAGE_DATA_DIR "/zx81font.bmp");
}

}  // namespace
