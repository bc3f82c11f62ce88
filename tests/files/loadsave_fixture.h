// A clean machine and a scratch working directory for the loader and saver.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/notification.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "support/program_file.h"
#include "support/start_state.h"

namespace vemix_test {

// The machines' codes for the characters a name is typed with.
inline unsigned char zx_code(char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(38 + ch - 'A');
  if (ch >= '0' && ch <= '9') return static_cast<unsigned char>(28 + ch - '0');
  switch (ch) {
    case ' ': return 0;
    case '.': return 27;
    default: return 15;  // "?" on both machines
  }
}

// Writes text in the machines' codes at address, the last character inverse.
inline void poke_name(int address, const char *text) {
  std::size_t len = std::strlen(text);
  for (std::size_t n = 0; n < len; n++)
    mem[address + n] = static_cast<unsigned char>(zx_code(text[n]) | (n + 1 == len ? 0x80 : 0));
}

inline void poke16(int address, int value) {
  mem[address] = static_cast<unsigned char>(value & 0xFF);
  mem[address + 1] = static_cast<unsigned char>(value >> 8);
}

inline std::vector<unsigned char> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string &path, const std::vector<unsigned char> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes 0, 1, 2 ... of the given length, never all one value.
inline std::vector<unsigned char> counting_bytes(std::size_t length) {
  std::vector<unsigned char> bytes(length);
  for (std::size_t n = 0; n < length; n++) bytes[n] = static_cast<unsigned char>(n * 7 + 3);
  return bytes;
}

// The words of the screen's notification, its lines joined again.
inline std::string notification_words() {
  std::string text = notification_current().text;
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}
// What a load wrote to standard error, without the reporter's name and the
// line end: the words the screen shows.
inline std::string load_error_words(const std::string &err) {
  const std::string prefix = "sdl_load_file: ";
  std::string words = err.compare(0, prefix.size(), prefix) == 0 ? err.substr(prefix.size()) : err;
  if (!words.empty() && words.back() == '\n') words.pop_back();
  return words;
}

// Chdirs into a fresh directory that is also the file selector's, and gives
// the machine a flat address space (every page its own block).
class LoadSaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything can fail, so TearDown always restores real values.
    start_state();
    std::memcpy(saved_memptr_, memptr, sizeof saved_memptr_);
    saved_emulator_ = emulator;
    saved_settings_ = machine_settings;
    saved_zx80_ = zx80;

    char templ[] = "/tmp/vemix-files-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    old_cwd_ = here;
    ASSERT_EQ(chdir(dir_.c_str()), 0);

    for (int p = 0; p < PAGE_COUNT; p++) memptr[p] = mem + p * PAGE_SIZE;
    std::memset(mem, 0, MEM_SIZE);
    std::memset(&load_file_dialog, 0, sizeof load_file_dialog);
    std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", dir_.c_str());
    std::memset(com_line.filename, 0, sizeof com_line.filename);
    set_model(0, 16);
  }

  void TearDown() override {
    if (!old_cwd_.empty()) {
      EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    std::memcpy(memptr, saved_memptr_, sizeof saved_memptr_);
    emulator = saved_emulator_;
    machine_settings = saved_settings_;
    vemix_test::set_model(saved_zx80_);
    std::memset(&load_file_dialog, 0, sizeof load_file_dialog);
  }

  void set_model(int is_zx80, int ramsize) {
    emulator_set_model(is_zx80);
    vemix_test::set_model(is_zx80);
    machine_settings.ramsize = ramsize;
  }

  std::string in_dir(const std::string &name) const { return dir_ + "/" + name; }

  std::string dir_;

 private:
  std::string old_cwd_;
  unsigned char *saved_memptr_[PAGE_COUNT];
  emulator_t saved_emulator_;
  machine_settings_t saved_settings_;
  int saved_zx80_;
};

}  // namespace vemix_test
