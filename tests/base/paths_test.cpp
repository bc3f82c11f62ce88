/*
 * Checks how path_join and path_append build paths in a buffer of fixed size, and that text which
 * does not fit is refused with 1.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct JoinCase {
  std::vector<const char *> parts;
  std::size_t size;
  int result;
  std::string path;
};

TEST(PathJoin, AddsOneSeparatorAndRefusesWhatDoesNotFit) {
  static const std::string longest(255, 'x');
  // The size counts the closing null: "abc/def" just fits 8 bytes, "abc/defg" needs 9.
  const JoinCase cases[] = {
      {{"local", "vemixrc.4"}, 256, 0, "local/vemixrc.4"},
      {{"local/", "savsta", "d/"}, 256, 0, "local/savsta/d/"},
      {{"/", "games"}, 256, 0, "/games"},
      {{"abc", "def"}, 8, 0, "abc/def"},
      {{"abc", "defg"}, 8, 1, ""},
      {{longest.c_str()}, 256, 0, longest},
      {{longest.c_str(), "y"}, 256, 1, ""},
  };
  for (const JoinCase &tc : cases) {
    // The junk shows that a refused join empties the buffer.
    char out[256] = "junk";
    EXPECT_EQ(path_join(out, tc.size, tc.parts.data(), static_cast<int>(tc.parts.size())), tc.result);
    EXPECT_EQ(std::string(out), tc.path);
  }
}

TEST(PathAppend, LeavesTheBufferAloneWhenFull) {
  char out[8] = "abc";
  EXPECT_EQ(path_append(out, sizeof out, "defg"), 0);
  EXPECT_STREQ(out, "abcdefg");
  // Seven letters and the null already fill the 8 bytes.
  EXPECT_EQ(path_append(out, sizeof out, "h"), 1);
  EXPECT_STREQ(out, "abcdefg");
}
