// Locating the real ROM images for tests.
//
// The images are firmware and never part of the repository; they live in
// ../shared/roms relative to the source tree. A test that needs one calls
// VEMIX_REQUIRE_ROM("zx81.rom"): it yields the path when the file exists;
// otherwise the test is skipped, or fails when CI=true (so a CI run never
// passes silently without the ROMs).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vemix_test {

inline std::string rom_dir() {
#ifdef VEMIX_SOURCE_DIR
  return std::string(VEMIX_SOURCE_DIR) + "/../shared/roms";
#else
  return "../shared/roms";
#endif
}

inline std::string rom_path(const char *name) { return rom_dir() + "/" + name; }

inline bool rom_present(const char *name) {
  std::FILE *fp = std::fopen(rom_path(name).c_str(), "rb");
  if (!fp) return false;
  std::fclose(fp);
  return true;
}

inline bool ci_run() {
  const char *ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

// Reads up to size bytes of the named ROM into data; returns the count read
// (0 when the file is missing).
inline std::size_t read_rom(const char *name, unsigned char *data, std::size_t size) {
  std::FILE *fp = std::fopen(rom_path(name).c_str(), "rb");
  if (!fp) return 0;
  std::size_t got = std::fread(data, 1, size, fp);
  std::fclose(fp);
  return got;
}

}  // namespace vemix_test

// Use at the top of a test body (or SetUp). Declares nothing; returns from
// the test when the ROM is missing.
#define VEMIX_REQUIRE_ROM(name)                                                         \
  do {                                                                                  \
    if (!vemix_test::rom_present(name)) {                                               \
      if (vemix_test::ci_run()) {                                                       \
        FAIL() << "ROM image " << vemix_test::rom_path(name) << " is missing (CI=true)"; \
      }                                                                                 \
      GTEST_SKIP() << "ROM image " << vemix_test::rom_path(name)                        \
                   << " not found; put zx80.rom and zx81.rom in ../shared/roms";        \
    }                                                                                   \
  } while (0)
