/*
 * Checks three string helpers at their edges: comparing a file name's ending, taking the last part
 * of a path, and upper-casing, the last two also with text longer than they keep.
 */
#include "base/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

TEST(FiletypeCasecmp, MatchesTheEndingInAnyCase) {
  struct Case {
    const char *name, *ext;
    bool match;
  };
  const Case cases[] = {
      {"game.p", ".p", true},   {"GAME.P", ".p", true},  {"demo.81", ".81", true},
      {".p", ".p", true},       {"p", ".p", false},      {"game.po", ".p", false},
      {"game.p.o", ".o", true}, {"", ".p", false},       {"game.80", ".o", false},
  };
  for (const Case &tc : cases) EXPECT_EQ(filetype_casecmp(tc.name, tc.ext) == 0, tc.match) << tc.name;
  // A null name or extension counts as no match, and the result is exactly 1; the table only tells
  // zero from non-zero.
  EXPECT_EQ(filetype_casecmp(nullptr, ".p"), 1);
  EXPECT_EQ(filetype_casecmp("game.p", nullptr), 1);
  EXPECT_EQ(filetype_casecmp("p", ".p"), 1);
}

TEST(FileDialogBasename, TakesTheTextAfterTheLastSlash) {
  // A path that ends in a slash gives "/", not an empty name.
  const std::pair<const char *, const char *> cases[] = {
      {"/a/b/prog.p", "prog.p"}, {"prog.p", "prog.p"}, {"/a/b/", "/"}, {"", ""}, {"/", "/"}, {"/x", "x"},
  };
  for (const auto &tc : cases) EXPECT_STREQ(file_dialog_basename(tc.first), tc.second) << tc.first;
  std::string long_name(400, 'n');
  EXPECT_EQ(std::string(file_dialog_basename(long_name.c_str())), std::string(255, 'n'));
}

TEST(Strtoupper, UpperCasesAndStaysInItsBuffer) {
  EXPECT_STREQ(strtoupper("demo.p"), "DEMO.P");
  EXPECT_STREQ(strtoupper("x_1(2).81"), "X_1(2).81");
  // Text past 255 characters is cut, not refused.
  std::string long_text(300, 'a');
  EXPECT_EQ(std::string(strtoupper(long_text.c_str())), std::string(255, 'A'));
}
