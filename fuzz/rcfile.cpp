// Arbitrary bytes as the configuration file: the reader must take or refuse
// every line without reading or writing outside its buffers, and the writer
// must cope with whatever the reader let into the settings.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "engine/sdl_engine.h"
#include "input/sdl_remap.h"
#include "machine/common.h"
#include "resources/sdl_rcfile.h"

namespace {

char work_dir[] = "/tmp/vemix-fuzz-rcfile-XXXXXX";

void remove_work_dir() {
  std::remove("local/vemixrc.4.new");
  std::remove("local/vemixrc.4");
  rmdir("local");
  rmdir(work_dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Work in a private directory: the file is local/vemixrc.4 below it.
  if (!mkdtemp(work_dir) || chdir(work_dir) != 0 || mkdir("local", 0755) != 0) std::abort();
  std::atexit(remove_work_dir);
  // Progress lines would drown the fuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::FILE *fp = std::fopen("local/vemixrc.4", "wb");
  if (!fp) std::abort();
  std::fwrite(data, 1, size, fp);
  std::fclose(fp);

  sdl_emulator.model = &zx80;
  for (ctrl_remap_t &entry : ctrl_remaps) entry = {-1, -1, -1, -1, -1, -1, -1};
  rcfile.rewrite = 0;
  if (sdl_rcfile_read() == 0) {
    rcfile_write();
    sdl_rcfile_read();  // what was written must read back cleanly too
  }
  return 0;
}
