// Arbitrary bytes as the configuration file: the reader must take or refuse
// every line without reading or writing outside its buffers, and the writer
// must cope with whatever the reader let into the settings.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "engine/rcfile.h"
#include "engine/sdl_start_up.h"
#include "machine/common.h"
#include "ui/remap.h"

namespace {

char work_dir[] = "/tmp/vemix-fuzz-rcfile-XXXXXX";

// Everything below it: the file, and any temporary or backup the writer
// made on the way.
void remove_work_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(work_dir, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Work in a private directory: the file is RCFILE_PATH below it.
  if (!mkdtemp(work_dir) || chdir(work_dir) != 0 || mkdir("local", 0755) != 0) std::abort();
  std::atexit(remove_work_dir);
  // Progress lines would drown the fuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::FILE *fp = std::fopen(RCFILE_PATH, "wb");
  if (!fp) std::abort();
  std::fwrite(data, 1, size, fp);
  std::fclose(fp);
  for (ctrl_remap_t &entry : ctrl_remaps) entry = {-1, -1, -1, -1, -1, -1, -1};
  rcfile.rewrite = 0;
  if (rcfile_read() == 0) {
    rcfile_write();
    rcfile_read();  // what was written must read back cleanly too
  }
  return 0;
}
