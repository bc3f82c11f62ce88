// Arbitrary sequences of the ZXpand+'s port reads and writes, calls of its
// overlay's entry points and BASIC LOAD and SAVE with names from memory,
// against a card folder with files, a subfolder and links leading out. No
// sequence may read or write outside an array, and nothing outside the
// card's folder may change: the folder beside it and the file the links
// point at are checked after every input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/file_list.h"
#include "files/program_files.h"
#include "engine/run_loop.h"
#include "files/zxpand_card.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "base/roms.h"
#include "machine/z80.h"
#include "machine/zxpand.h"

namespace {

namespace fs = std::filesystem;

fs::path root, card;
std::string outside_listing;

void remove_root() { fs::remove_all(root); }

void write_file(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// Everything outside the card: names, kinds and the files' contents.
std::string listing_outside(void) {
  std::string text;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == card) {
      it.disable_recursion_pending();
      continue;
    }
    text += it->path().string() + (it->is_symlink() ? " link" : it->is_directory() ? " folder" : " file") + "\n";
    if (it->is_regular_file() && !it->is_symlink()) {
      std::ifstream in(it->path(), std::ios::binary);
      text += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
    }
  }
  return text;
}

// The card as each input starts with it.
void make_card(void) {
  fs::remove_all(card);
  fs::create_directories(card / "games" / "sub");
  write_file(card / "data.bin", std::string(300, 'd'));
  write_file(card / "MENU.P", std::string(40, 'm'));
  write_file(card / "games" / "snake.p", "snake");
  fs::create_symlink("../outside.txt", card / "link.txt");
  fs::create_symlink("../outdir", card / "outdir");
}

// Reads the next byte of the input, 0 past its end.
struct reader {
  const unsigned char *data;
  std::size_t size, at;
  bool more() const { return at < size; }
  unsigned char next() { return at < size ? data[at++] : 0; }
  unsigned short word() { return static_cast<unsigned short>(next() | next() << 8); }
};

constexpr unsigned short ENTRIES[] = {0x1FF4, 0x1FF6, 0x1FF8, 0x1FFA, 0x1FFC, 0x1FFE, 0x0419, 0x1FF5};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // A folder in memory where there is one: every file the card writes is
  // flushed to its disk.
  std::string templ = std::string(fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/vemix-fuzz-zxpand-XXXXXX";
  if (!mkdtemp(templ.data()) || chdir(templ.c_str()) != 0) std::abort();
  root = templ;
  card = root / "card";
  std::atexit(remove_root);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  write_file(root / "outside.txt", "outside the card");
  fs::create_directories(root / "outdir");
  write_file(root / "outdir" / "secret.txt", "outside too");
  make_card();
  outside_listing = listing_outside();
  // A ROM of zeros is enough: the traps are the interface's own.
  std::memset(zx81rom.data, 0, sizeof zx81rom.data);
  zx81rom.state = 1;
  zx80 = 0;
  machine_settings.ramsize = 16;
  std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", card.c_str());
  // The selector's folder, whose listing a saved program refreshes.
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", root.c_str());
  zxpand_card_install(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  make_card();
  reader input = {data, size, 0};
  zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
  zxpand_settings.fitted = 1;
  zxpand_settings.ram_high = input.next() & 1;
  zxpand_settings.menu_autoload = input.next() & 1;
  machine_config = run_loop_machine_config();
  initmem();
  zxpand_build();
  while (input.more()) {
    switch (input.next() % 8) {
      case 0: {
        const int high = input.next();
        out(high, 0x07, input.next());
        break;
      }
      case 1: in(input.next(), 0x07); break;
      case 2: in(input.next(), 0x17); break;
      case 3: {
        const unsigned short entry = ENTRIES[input.next() % (sizeof ENTRIES / sizeof ENTRIES[0])];
        a = input.next();
        d = input.next();
        e = input.next();
        l = input.next();
        sp = input.word();
        zxpand_trap(entry);
        break;
      }
      case 4: zxpand_rom_load(input.word()); break;
      case 5: zxpand_rom_save(input.word()); break;
      case 6: {
        // A name or numbers for the traps to find, stored as a program would.
        unsigned short at = input.word();
        for (int n = input.next() % 24; n > 0; n--) mem[at++] = input.next();
        break;
      }
      default: {
        unsigned char state[ZXPAND_STATE_SIZE];
        zxpand_state_encode(state);
        for (int n = input.next() % 8; n > 0; n--) state[input.word() % ZXPAND_STATE_SIZE] = input.next();
        zxpand_state_decode(state);
        break;
      }
    }
  }
  zxpand_build();
  if (listing_outside() != outside_listing) std::abort();
  return 0;
}
