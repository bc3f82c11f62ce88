#include <gtest/gtest.h>

#include <sys/stat.h>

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

}  // namespace
