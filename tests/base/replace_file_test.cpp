// Replacing a file: the old file's permissions stay, a read-only file is
// refused with the reason, a link of the user's to a file of the user's is
// written through (the link stays), any other link is replaced and never
// followed, and a write that fails leaves the old file and no temporary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/replace_file.h"
#include "support/file_size_limit.h"

namespace {

// The user id that owns nothing of the user's, for files of another owner.
constexpr uid_t OTHER_USER = 65534;

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vemix-replace-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    mask_ = umask(022);
  }
  void TearDown() override {
    umask(mask_);
    std::filesystem::remove_all(dir_);
  }

  std::string at(const std::string &name) const { return dir_ + "/" + name; }

  static void write_text(const std::string &path, const std::string &text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
  }
  static std::string text_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static mode_t mode_of(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
  }
  // The names in a folder: no temporary may be left there.
  static std::vector<std::string> names_in(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static int replace(const std::string &path, const std::string &text, const char **failure = nullptr) {
    return write_file_replacing(path.c_str(), reinterpret_cast<const unsigned char *>(text.data()), text.size(), failure);
  }

  std::string dir_;

 private:
  mode_t mask_ = 022;
};

TEST_F(ReplaceFile, TheOldFilesPermissionsStay) {
  for (mode_t mode : {0600, 0640, 0644, 0755, 0664}) {
    SCOPED_TRACE(mode);
    write_text(at("prog.p"), "old", mode);
    ASSERT_EQ(replace(at("prog.p"), "new"), 0);
    EXPECT_EQ(text_of(at("prog.p")), "new");
    EXPECT_EQ(mode_of(at("prog.p")) & 07777, mode);
  }
  // A new file gets what the user's umask gives any new file.
  umask(027);
  ASSERT_EQ(replace(at("fresh.p"), "new"), 0);
  EXPECT_EQ(mode_of(at("fresh.p")) & 07777, 0640u);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"fresh.p", "prog.p"}));
}

// A file its mode makes read-only is not replaced (the folder would allow
// the rename), for the superuser too.
TEST_F(ReplaceFile, AReadOnlyFileIsRefusedWithTheReason) {
  for (mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    write_text(at("prog.p"), "kept", mode);
    const char *failure = nullptr;
    EXPECT_EQ(replace(at("prog.p"), "new", &failure), 1);
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure, "it is read-only");
    EXPECT_EQ(text_of(at("prog.p")), "kept");
    EXPECT_EQ(mode_of(at("prog.p")) & 07777, mode);
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"prog.p"});
  }
}

// The user's own link to the user's own file, absolute or relative, and
// into another folder: the file is replaced in its folder, keeps its
// permissions, and the link stays a link.
TEST_F(ReplaceFile, AUsersLinkToTheUsersFileIsWrittenThrough) {
  std::filesystem::create_directory(at("real"));
  std::filesystem::create_directory(at("links"));
  struct Case {
    const char *what;
    std::string link, target;  // target as the link holds it
  } cases[] = {
      {"absolute", at("links/prog.p"), at("real/prog.p")},
      {"relative, into another folder", at("links/prog.p"), "../real/prog.p"},
      {"relative, in the same folder", at("real/alias.p"), "prog.p"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_text(at("real/prog.p"), "old", 0600);
    std::filesystem::remove(c.link);
    ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);
    ASSERT_EQ(replace(c.link, "new"), 0);
    EXPECT_TRUE(S_ISLNK(mode_of(c.link)));
    EXPECT_EQ(text_of(at("real/prog.p")), "new");
    EXPECT_EQ(mode_of(at("real/prog.p")) & 07777, 0600u);
    EXPECT_EQ(names_in(at("real")).size(), c.link == at("real/alias.p") ? 2u : 1u) << "a temporary was left";
  }
  // A read-only file behind the link is refused as it is without one.
  chmod(at("real/prog.p").c_str(), 0444);
  const char *failure = nullptr;
  EXPECT_EQ(replace(at("links/prog.p"), "newer", &failure), 1);
  EXPECT_STREQ(failure, "it is read-only");
  EXPECT_EQ(text_of(at("real/prog.p")), "new");
}

// Links that name anything but a regular file of the user's directly are
// replaced by the file, and what they name stays as it was.
TEST_F(ReplaceFile, AnyOtherLinkIsReplacedNotFollowed) {
  struct Case {
    const char *what;
    bool needs_another_owner;
    void (*plant)(const std::string &dir, const std::string &link);
  } cases[] = {
      {"a link to a link", false,
       [](const std::string &dir, const std::string &link) {
         symlink((dir + "/victim").c_str(), (dir + "/hop").c_str());
         symlink((dir + "/hop").c_str(), link.c_str());
       }},
      {"a link to nothing", false,
       [](const std::string &dir, const std::string &link) { symlink((dir + "/nothing").c_str(), link.c_str()); }},
      {"a link to a folder", false,
       [](const std::string &dir, const std::string &link) {
         std::filesystem::create_directory(dir + "/folder");
         symlink((dir + "/folder").c_str(), link.c_str());
       }},
      {"a link to another owner's file", true,
       [](const std::string &dir, const std::string &link) {
         chown((dir + "/victim").c_str(), OTHER_USER, OTHER_USER);
         symlink((dir + "/victim").c_str(), link.c_str());
       }},
      {"another owner's link to the user's file", true,
       [](const std::string &dir, const std::string &link) {
         symlink((dir + "/victim").c_str(), link.c_str());
         lchown(link.c_str(), OTHER_USER, OTHER_USER);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_another_owner && geteuid() != 0) {
      std::printf("skipped \"%s\": only the superuser can give a file to another owner\n", c.what);
      continue;
    }
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    write_text(at("victim"), "precious", 0644);
    c.plant(dir_, at("prog.p"));
    ASSERT_EQ(replace(at("prog.p"), "new"), 0);
    EXPECT_TRUE(S_ISREG(mode_of(at("prog.p"))));
    EXPECT_EQ(text_of(at("prog.p")), "new");
    EXPECT_EQ(text_of(at("victim")), "precious");
  }
}

// Past a file-size limit the write fails: the old file, in its folder or
// behind the user's link, is as it was, and no temporary is left.
TEST_F(ReplaceFile, AWriteThatFailsLeavesTheOldFile) {
  std::filesystem::create_directory(at("real"));
  write_text(at("real/prog.p"), "old", 0600);
  ASSERT_EQ(symlink(at("real/prog.p").c_str(), at("link.p").c_str()), 0);
  const std::string big(8192, 'x');
  const char *direct = nullptr, *linked = nullptr;
  int direct_result, linked_result;
  {
    const vemix_test::file_size_limit limit(4096);
    ASSERT_TRUE(limit.set());
    direct_result = replace(at("real/prog.p"), big, &direct);
    linked_result = replace(at("link.p"), big, &linked);
  }
  EXPECT_EQ(direct_result, 1);
  EXPECT_EQ(linked_result, 1);
  EXPECT_STREQ(direct, std::strerror(EFBIG));
  EXPECT_STREQ(linked, std::strerror(EFBIG));
  EXPECT_EQ(text_of(at("real/prog.p")), "old");
  EXPECT_EQ(names_in(at("real")), std::vector<std::string>{"prog.p"});
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"link.p", "real"}));
}

}  // namespace
