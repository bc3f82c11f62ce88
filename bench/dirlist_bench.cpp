// The file selector's listing of a large directory: 20,000 program files
// (and a few others) in a generated folder, listed, filtered and sorted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/file_list.h"
#include "files/program_names.h"

namespace {

constexpr int PROGRAM_FILES = 20000;

// Names in no particular order, so the sort has work to do.
std::string generated_dir(void) {
  char templ[] = "/tmp/vemix-bench-dirlist-XXXXXX";
  if (!mkdtemp(templ)) std::abort();
  const std::string dir = templ;
  for (int n = 0; n < PROGRAM_FILES; n++) {
    unsigned scrambled = (static_cast<unsigned>(n) * 2654435761u) % 1000003u;
    char name[64];
    std::snprintf(name, sizeof name, "%s/prog%07u_%05d.%s", dir.c_str(), scrambled, n, n % 3 ? "p" : "81");
    std::FILE *fp = std::fopen(name, "wb");
    if (!fp) std::abort();
    std::fclose(fp);
  }
  for (const char *other : {"notes.txt", "game.o", "sub"}) {
    std::string path = dir + "/" + other;
    if (std::string(other) == "sub") std::filesystem::create_directory(path);
    else std::fclose(std::fopen(path.c_str(), "wb"));
  }
  return dir;
}

void BM_ListTwentyThousandPrograms(benchmark::State &state) {
  const std::string dir = generated_dir();
  char *list = nullptr;
  int entry_size = 0, entry_count = 0;
  for (auto _ : state) {
    dirlist_populate(dir.c_str(), &list, &entry_size, &entry_count, FILETYPE_ZX81);
    benchmark::DoNotOptimize(list);
  }
  if (entry_count != PROGRAM_FILES + 2) state.SkipWithError("the listing lost entries");
  std::free(list);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListTwentyThousandPrograms)->Unit(benchmark::kMillisecond);

}  // namespace
