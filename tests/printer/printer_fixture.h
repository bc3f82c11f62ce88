// A scratch working directory with the local tree, the printer's file
// chosen in it, and readers for the printouts written there.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/dirs.h"
#include "machine/z80.h"
#include "printer/zxprinter.h"
#include "support/start_state.h"

namespace vemix_test {

// A printout as read back: the height its header claims and its rows of
// 256 dots ('#' black, '.' white).
struct printout_t {
  bool well_formed = false;  // header of the right form and whole rows only
  int header_height = -1;
  std::vector<std::string> rows;
};

inline printout_t read_printout(const std::string &path) {
  printout_t out;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < static_cast<std::size_t>(ZXP_HEADER_SIZE) || bytes.compare(0, 7, "P4\n256 ") != 0 ||
      bytes[ZXP_HEADER_SIZE - 1] != '\n')
    return out;
  out.header_height = std::atoi(bytes.substr(ZXP_HEIGHT_OFFSET, 10).c_str());
  const std::size_t body = bytes.size() - ZXP_HEADER_SIZE;
  out.well_formed = body % ZXP_ROW_BYTES == 0;
  for (std::size_t at = ZXP_HEADER_SIZE; at + ZXP_ROW_BYTES <= bytes.size(); at += ZXP_ROW_BYTES) {
    std::string row;
    for (int dot = 0; dot < ZXP_DOTS; dot++)
      row += (static_cast<unsigned char>(bytes[at + dot / 8]) & (0x80 >> (dot % 8))) ? '#' : '.';
    out.rows.push_back(row);
  }
  return out;
}

// A row of white dots with the dots first ... end - 1 black.
inline std::string dots(int first = 0, int end = 0) {
  std::string row(ZXP_DOTS, '.');
  for (int dot = first; dot < end; dot++) row[dot] = '#';
  return row;
}

class PrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    start_state();
    char templ[] = "/tmp/vemix-printer-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_dir_ = here;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_EQ(local_data_dir_init(), 0);
    zxprinter_init();
  }
  void TearDown() override {
    zxpclose();
    zxp_init_defaults();
    z80_reset();
    if (!previous_dir_.empty()) {
      EXPECT_EQ(chdir(previous_dir_.c_str()), 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // The printout numbered n in local/prtout.
  std::string printout_path(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "prtout%04i.pbm", n);
    return dir_ + "/" LOCAL_DATA_DIR "/" LOCAL_PRTOUT_DIR "/" + name;
  }
  bool printout_exists(int n) const { return std::filesystem::exists(printout_path(n)); }
  int printouts() const {
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir_ + "/" LOCAL_DATA_DIR "/" LOCAL_PRTOUT_DIR)) {
      (void)entry;
      count++;
    }
    return count;
  }

  std::string dir_;
  std::string previous_dir_;
};

}  // namespace vemix_test
