#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "base/package_layout.h"
#include "engine/engine_fixture.h"

namespace {

// A scratch tree with a start folder and a package folder, each with or
// without data/. (A folder that cannot be written is the read-only image
// of an OPK; the script test of the release runs the program from one.)
class PackageLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  std::string folder(const char *name, bool with_data) {
    std::string path = scratch_.path() + "/" + name;
    mkdir(path.c_str(), 0755);
    if (with_data) mkdir((path + "/data").c_str(), 0755);
    return path;
  }
  vemix_test::ScratchDir scratch_;
};

TEST_F(PackageLayoutTest, TheFoldersFollowWhereTheDataFolderIs) {
  const struct {
    const char *what;
    bool start_data, package_data, exe_known;
    bool moves;  // into the package's folder, images from its data/
  } cases[] = {
      {"the start folder holds data/", true, true, true, false},
      {"started elsewhere, the package holds data/", false, true, true, true},
      {"neither holds data/", false, false, true, false},
      {"the executable's folder is not known", false, true, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string start = folder(c.start_data ? "start-data" : "start", c.start_data);
    const std::string package = folder(c.package_data ? "package-data" : "package", c.package_data);
    package_layout_t layout;
    ASSERT_EQ(package_layout_choose(start.c_str(), c.exe_known ? package.c_str() : "", "/home/user", nullptr, &layout), 0);
    EXPECT_EQ(std::string(layout.work), c.moves ? package : "");
    EXPECT_EQ(std::string(layout.images), c.moves ? package + "/data" : "");
    EXPECT_EQ(std::string(layout.selector), start);
  }
}

// The selector opens where the program file named on the command line is.
TEST_F(PackageLayoutTest, TheSelectorStartsInTheProgramFilesFolder) {
  const std::string start = folder("start", false);
  const struct {
    const char *program, *selector;
  } cases[] = {{"/card/programs/game.p", "/card/programs"}, {"/game.p", "/"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.program);
    package_layout_t layout;
    ASSERT_EQ(package_layout_choose(start.c_str(), "", nullptr, c.program, &layout), 0);
    EXPECT_EQ(std::string(layout.selector), c.selector);
  }
}

// A path that does not fit the buffers leaves everything where it is.
TEST_F(PackageLayoutTest, APathTooLongLeavesEverythingInTheStartFolder) {
  const std::string start = folder("start", false);
  const std::string package = folder("package", true);
  const std::string long_name = "/" + std::string(PATH_BUFFER_SIZE, 'p') + "/game.p";
  package_layout_t layout;
  EXPECT_EQ(package_layout_choose(start.c_str(), package.c_str(), nullptr, long_name.c_str(), &layout), 1);
  EXPECT_STREQ(layout.work, "");
  EXPECT_STREQ(layout.images, "");
  const std::string long_package = folder(std::string(PATH_BUFFER_SIZE - scratch_.path().size() - 6, 'k').c_str(), true);
  EXPECT_EQ(package_layout_choose(start.c_str(), long_package.c_str(), nullptr, nullptr, &layout), 1);
  EXPECT_STREQ(layout.work, "");
  EXPECT_STREQ(layout.images, "");
}

}  // namespace
