// Where the public processor test material is (../shared/z80tests beside
// the source tree, or $VEMIX_Z80TESTS_DIR): the instruction exercisers and
// the single-instruction vectors. Like the ROM images it is not part of the
// repository.
#pragma once

#include <string>

#include "support/rom_files.h"

namespace vemix_test {

inline std::string z80tests_dir() { return shared_folder("VEMIX_Z80TESTS_DIR", "z80tests"); }

}  // namespace vemix_test
