// Locating the real ROM images for tests.
//
// The images are firmware and never part of the repository; they live in
// ../shared/roms relative to the source tree, or in $VEMIX_ROM_DIR. A test that needs one calls
// VEMIX_REQUIRE_ROM("zx81.rom"): it yields the path when the file exists;
// otherwise the test is skipped, or fails when CI=true (so a CI run never
// passes silently without the ROMs).
#pragma once

#include <gtest/gtest.h>

#include "base/roms.h"
#include "support/rom_files.h"


// Use at the top of a test body (or SetUp). Declares nothing; returns from
// the test when the ROM is missing.
#define VEMIX_REQUIRE_ROM(name)                                                         \
  do {                                                                                  \
    if (!vemix_test::rom_present(name)) {                                               \
      if (vemix_test::ci_run()) {                                                       \
        FAIL() << "ROM image " << vemix_test::rom_path(name) << " is missing (CI=true)"; \
      }                                                                                 \
      GTEST_SKIP() << "ROM image " << vemix_test::rom_path(name)                        \
                   << " not found; put zx80.rom and zx81.rom in " << vemix_test::rom_dir() \
                   << " (or point VEMIX_ROM_DIR at them)";                              \
    }                                                                                   \
  } while (0)

// The ZX81 ROM read into the machine's record and marked present, for a
// test that boots the real machine; skipped or failed as VEMIX_REQUIRE_ROM.
#define VEMIX_INSTALL_ZX81_ROM()                                                            \
  do {                                                                                      \
    VEMIX_REQUIRE_ROM("zx81.rom");                                                          \
    ASSERT_EQ(vemix_test::read_rom("zx81.rom", zx81rom.data, sizeof zx81rom.data), \
              sizeof zx81rom.data);                                                     \
    zx81rom.state = 1;                                                                  \
  } while (0)
