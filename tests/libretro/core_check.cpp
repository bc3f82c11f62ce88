// core-check: the libretro core through the tests' small frontend, without
// the test framework, for a build on another processor (run under qemu):
// hello.p's screen, then PRINT 1+1 typed through the keyboard callback on a
// machine started without a program, then, given the folder of the sound
// programs, AY music on both boards and the TV speaker's tone. Prints each
// screen's text and a sum of its pixels, and each sound's samples and a sum
// of them, so that two builds can be compared line by line.
//
//   core-check CORE.so ROM_FOLDER PROGRAM_FOLDER [SOUND_PROGRAM_FOLDER]
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libretro/core_frontend.h"

namespace {

constexpr int BOOT_FRAMES = 200;

std::vector<unsigned char> zx81_rom(const std::string &folder) {
  std::vector<unsigned char> rom(8192);
  std::FILE *fp = std::fopen((folder + "/zx81.rom").c_str(), "rb");
  if (!fp || std::fread(rom.data(), 1, rom.size(), fp) != rom.size()) rom.clear();
  if (fp) std::fclose(fp);
  return rom;
}

void print_screen(const char *what, const vemix_test::CoreFrontend &f, const std::vector<unsigned char> &rom) {
  unsigned long sum = 0;
  for (uint32_t p : f.picture) sum = sum * 31 + p;
  std::printf("%s: %dx%d, pixel sum %08lx\n", what, f.width, f.height, sum & 0xFFFFFFFFul);
  for (const std::string &line : f.screen_lines(rom.data())) {
    if (line.find_first_not_of(' ') != std::string::npos) std::printf("  |%s|\n", line.c_str());
  }
}

// The sound of a program on a sound device, from its 100th frame on.
void print_sound(const char *device, const std::string &program, vemix_test::CoreFrontend &f) {
  f.variables["vemix_sound"] = device;
  if (!f.load(program)) {
    std::printf("%s: %s does not load\n", device, program.c_str());
    return;
  }
  f.frames(100);
  f.samples.clear();
  f.frames(200);
  uint32_t hash = 2166136261u;  // FNV-1a over the samples' bytes
  for (int16_t s : f.samples)
    for (int shift : {0, 8}) hash = (hash ^ ((static_cast<uint16_t>(s) >> shift) & 0xFF)) * 16777619u;
  std::printf("%s: %zu samples, hash %08x\n", device, f.samples.size(), static_cast<unsigned>(hash));
  f.unload_game();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: core-check CORE.so ROM_FOLDER PROGRAM_FOLDER [SOUND_PROGRAM_FOLDER]\n");
    return 1;
  }
  std::vector<unsigned char> rom = zx81_rom(argv[2]);
  if (rom.empty()) {
    std::fprintf(stderr, "core-check: no zx81.rom in %s\n", argv[2]);
    return 1;
  }
  char tmpl[] = "/tmp/vemix-core-check-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  vemix_test::CoreFrontend f;
  if (!f.open(argv[1])) {
    std::fprintf(stderr, "core-check: cannot open %s\n", argv[1]);
    return 1;
  }
  f.system_dir = argv[2];
  f.save_dir = tmpl;
  int status = 0;

  if (!f.load(std::string(argv[3]) + "/zx81/hello.p")) return 1;
  f.frames(BOOT_FRAMES);
  print_screen("hello.p", f, rom);
  f.unload_game();

  if (!f.load("")) return 1;
  f.frames(BOOT_FRAMES);
  f.type(vemix_test::PRINT_ONE_PLUS_ONE);
  f.frames(50);
  print_screen("PRINT 1+1", f, rom);
  f.unload_game();

  if (argc == 5) {
    const std::string sounds = argv[4];
    print_sound("quicksilva", sounds + "/ay_song.p", f);
    print_sound("zonx", sounds + "/ay_song.p", f);
    print_sound("tv", sounds + "/beep.p", f);
  }

  std::string remove = std::string("rm -rf '") + tmpl + "'";
  if (std::system(remove.c_str()) != 0) status = 1;
  return status;
}
