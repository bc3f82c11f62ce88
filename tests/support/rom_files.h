// Where the real ROM images are and reading them, without the test
// framework (the benchmarks use this too). The images are firmware and never
// part of the repository; they live in ../shared/roms beside the source tree.
// The environment variable VEMIX_ROM_DIR, when set and not empty, names
// another folder instead (an empty one shows how the tests behave without
// the images; the script tests honour it too).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vemix_test {

// A folder of material kept beside the source tree in ../shared, or the
// one the environment variable env_name names when it is set and not empty.
inline std::string shared_folder(const char *env_name, const char *folder) {
  const char *override_dir = std::getenv(env_name);
  if (override_dir && *override_dir) return override_dir;
#ifdef VEMIX_SOURCE_DIR
  return std::string(VEMIX_SOURCE_DIR) + "/../shared/" + folder;
#else
  return std::string("../shared/") + folder;
#endif
}

inline std::string rom_dir() { return shared_folder("VEMIX_ROM_DIR", "roms"); }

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
