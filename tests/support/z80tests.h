// Where the public processor test material is (../shared/z80tests beside
// the source tree, or $VEMIX_Z80TESTS_DIR): the instruction exercisers and
// the single-instruction vectors. Like the ROM images it is not part of the
// repository.
#pragma once

#include <cstdlib>
#include <string>

namespace vemix_test {

inline std::string z80tests_dir() {
  const char *override_dir = std::getenv("VEMIX_Z80TESTS_DIR");
  if (override_dir && *override_dir) return override_dir;
#ifdef VEMIX_SOURCE_DIR
  return std::string(VEMIX_SOURCE_DIR) + "/../shared/z80tests";
#else
  return "../shared/z80tests";
#endif
}

}  // namespace vemix_test
