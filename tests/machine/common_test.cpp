// The memory map built by initmem, the ROM patches and the reset functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/roms.h"
#include "engine/sdl_start_up.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "base/front_end.h"
#include "support/start_state.h"
#include "video/sdl_video.h"

namespace {

// A recognisable ROM image: every byte differs from its neighbours and from
// the same offset of the next 1 KiB block, and none is zero.
unsigned char fake_rom_byte(int offset) { return static_cast<unsigned char>(0x80 | ((offset * 7 + offset / 1024) & 0x7F)); }

// Installs fake ROM images and the chosen model and RAM size; restores the
// real records afterwards so other tests see what they expect.
class MemoryMap : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_zx80rom_ = zx80rom;
    saved_zx81rom_ = zx81rom;
    saved_ramsize_ = machine_settings.ramsize;
    saved_zx80_ = zx80;
    for (int i = 0; i < ZX80_ROM_SIZE; i++) zx80rom.data[i] = fake_rom_byte(i);
    for (int i = 0; i < ZX81_ROM_SIZE; i++) zx81rom.data[i] = fake_rom_byte(i);
    zx80rom.state = zx81rom.state = 1;
  }
  void TearDown() override {
    zx80rom = saved_zx80rom_;
    zx81rom = saved_zx81rom_;
    machine_settings.ramsize = saved_ramsize_;
    vemix_test::set_model(saved_zx80_);
  }
  void build(int model_zx80, int ramsize) {
    vemix_test::set_model(model_zx80);
    machine_settings.ramsize = ramsize;
    vemix_test::initmem_for_settings();
  }
  static unsigned char read(int address) { return memptr[address >> 10][address & 0x3FF]; }
  // The store rule as seen from outside the processor: writes to a page
  // without write permission are dropped.
  static void write(int address, unsigned char value) {
    if (memattr[address >> 10]) memptr[address >> 10][address & 0x3FF] = value;
  }

 private:
  zx80rom_t saved_zx80rom_;
  zx81rom_t saved_zx81rom_;
  int saved_ramsize_ = 16;
  int saved_zx80_ = 0;
};

// Where each page should land, written from the machine's address map by
// address range rather than by page arithmetic.
struct expected_page_t {
  int block;
  int writable;
};
// lowram asks for RAM at 0x2000-0x3FFF, which only 16 and 32 KiB add.
expected_page_t expected_page(int model_zx80, int n, int page, int lowram = 0) {
  const int address = page * 1024;
  const int rom_span = model_zx80 ? 0x1000 : 0x2000;
  const expected_page_t rom = {(address % rom_span) / 1024, 0};
  if (address < 0x2000) return rom;
  if (address < 0x4000) return n == 56 || (lowram && (n == 16 || n == 32)) ? expected_page_t{page, 1} : rom;
  if (address < 0x8000) return n <= 4 ? expected_page_t{16 + (page - 16) % n, 1} : expected_page_t{page, 1};
  if (address < 0xC000) return n >= 32 ? expected_page_t{page, 1} : rom;
  if (n >= 48) return {page, 1};
  return expected_page(model_zx80, n, page - 32);
}

std::string case_name(int model_zx80, int n) { return std::string(model_zx80 ? "ZX80 " : "ZX81 ") + std::to_string(n) + "K"; }

TEST_F(MemoryMap, EveryPageOfBothModelsAndAllRamSizesLandsOnItsBlock) {
  for (int model = 0; model <= 1; model++) {
    for (int n : RAM_SIZES) {
      for (int lowram : {0, 1}) {
        SCOPED_TRACE(case_name(model, n) + (lowram ? " with RAM at 8-16 KiB asked for" : ""));
        machine_settings.lowram = lowram;
        build(model, n);
        for (int p = 0; p < PAGE_COUNT; p++) {
          const expected_page_t want = expected_page(model, n, p, lowram);
          EXPECT_EQ(memptr[p], mem + want.block * PAGE_SIZE) << "page " << p;
          EXPECT_EQ(memattr[p] != 0, want.writable != 0) << "page " << p;
          // Opcode fetches at 0xC000-0xFFFF always read 0x4000-0x7FFF, where
          // the display file is: through the data mirror below 48 KiB, past
          // the RAM of its own from 48 KiB up.
          const int fetch_block = p >= 48 ? expected_page(model, n, p - 32).block : want.block;
          EXPECT_EQ(memptr_fetch[p], mem + fetch_block * PAGE_SIZE) << "opcode page " << p;
        }
      }
    }
  }
}

TEST_F(MemoryMap, RomImageIsMappedAndWriteProtectedWhereverItAppears) {
  for (int model = 0; model <= 1; model++) {
    for (int n : RAM_SIZES) {
      SCOPED_TRACE(case_name(model, n));
      build(model, n);
      const int rom_span = model ? ZX80_ROM_SIZE : ZX81_ROM_SIZE;
      for (int p = 0; p < PAGE_COUNT; p++) {
        if (memattr[p]) continue;
        const int address = p * 1024 + 0x100;  // clear of the patched bytes
        EXPECT_EQ(read(address), fake_rom_byte(address % rom_span)) << std::hex << address;
        write(address, 0x00);
        EXPECT_EQ(read(address), fake_rom_byte(address % rom_span)) << std::hex << address;
      }
    }
  }
}

// Addresses that must read one and the same byte, or must be independent.
struct alias_case_t {
  const char *name;
  int model_zx80;
  int ramsize;
  int written;
  int seen_at[8];  // terminated by 0
};
const alias_case_t ALIAS_CASES[] = {
    {"16K RAM mirrored at 0xC000", 0, 16, 0x4000, {0xC000}},
    {"1K repeats sixteen times and at 0xC000", 0, 1, 0x4000, {0x4400, 0x5000, 0x6C00, 0x7C00, 0xC000, 0xFC00}},
    {"2K repeats every 2K", 0, 2, 0x4801, {0x5001, 0x7801, 0xC801}},
    {"3K restarts every three pages", 0, 3, 0x4000, {0x4C00, 0x7C00, 0xC000}},
    {"4K repeats four times", 1, 4, 0x4FFF, {0x5FFF, 0x6FFF, 0x7FFF, 0xFFFF}},
    {"32K mirrors only 0x4000-0x7FFF at 0xC000", 0, 32, 0x7FFF, {0xFFFF}},
};

TEST_F(MemoryMap, MirroredRamReadsTheSameByteEverywhere) {
  for (const alias_case_t &c : ALIAS_CASES) {
    SCOPED_TRACE(c.name);
    build(c.model_zx80, c.ramsize);
    write(c.written, 0x55);
    for (int k = 0; k < 8 && c.seen_at[k]; k++) EXPECT_EQ(read(c.seen_at[k]), 0x55) << std::hex << c.seen_at[k];
    write(c.seen_at[0], 0xAA);
    EXPECT_EQ(read(c.written), 0xAA) << "written through the mirror";
  }
}

TEST_F(MemoryMap, ThreeKilobytesPageAt0x7C00IsTheFirstBlock) {
  build(0, 3);
  EXPECT_EQ(memptr[0x7C00 >> 10], mem + 16 * PAGE_SIZE);
}

TEST_F(MemoryMap, LargeRamSizesHaveNoMirrors) {
  struct {
    int ramsize;
    int a, b;
  } const cases[] = {{48, 0x4000, 0xC000}, {48, 0x8000, 0x0000}, {56, 0x2000, 0x0000}, {56, 0x3FFF, 0xBFFF}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ramsize);
    build(0, c.ramsize);
    write(c.a, 0x5A);
    EXPECT_EQ(read(c.a), 0x5A) << std::hex << c.a << " is RAM";
    EXPECT_NE(read(c.b), 0x5A) << std::hex << c.b << " is independent";
  }
}

TEST_F(MemoryMap, Only56KMakes0x2000WritableAndRomStaysRom) {
  build(0, 56);
  for (int address = 0x2000; address < 0x4000; address += 0x155) {
    write(address, 0x33);
    EXPECT_EQ(read(address), 0x33) << std::hex << address;
  }
  write(0x0000, 0x33);
  write(0x1FFF, 0x33);
  EXPECT_EQ(read(0x0000), fake_rom_byte(0));
  EXPECT_EQ(read(0x1FFF), fake_rom_byte(0x1FFF));
}

TEST_F(MemoryMap, Zx80RomRepeatsEvery4K) {
  build(1, 16);
  for (int offset : {0x000, 0x3FF, 0xFFF}) {
    EXPECT_EQ(read(0x1000 + offset), read(offset));
    EXPECT_EQ(read(0x3000 + offset), read(offset));
    EXPECT_EQ(read(0x9000 + offset), read(offset));
  }
}

TEST_F(MemoryMap, EveryRunStartsWithEmptyRam) {
  for (int model = 0; model <= 1; model++) {
    for (int n : RAM_SIZES) {
      SCOPED_TRACE(case_name(model, n));
      build(model, n);
      std::memset(mem + 0x2000, 0xEE, MEM_SIZE - 0x2000);
      vemix_test::initmem_for_settings();
      int nonzero = 0;
      for (int address = 0; address < MEM_SIZE; address++) {
        if (memattr[address >> 10] && read(address) != 0) nonzero++;
      }
      EXPECT_EQ(nonzero, 0);
    }
  }
}

TEST_F(MemoryMap, MissingRomLeavesZeros) {
  std::memset(zx81rom.data, 0, sizeof zx81rom.data);
  build(0, 16);
  EXPECT_EQ(read(0x0000), 0);
  EXPECT_EQ(read(0x1FFF), 0);
}

// The cassette traps are written over the copy in mem at every build, never
// into the ROM image itself.
struct patch_case_t {
  int model_zx80;
  int address;
  std::vector<unsigned char> bytes;
};

TEST_F(MemoryMap, LoadAndSaveTrapsArePatchedAtEveryBuild) {
  const patch_case_t cases[] = {
      {0, 0x02FC, {0xED, 0xFD, 0xC3, 0x07, 0x02}},
      {0, 0x0347, {0xEB, 0xED, 0xFC, 0xC3, 0x07, 0x02}},
      {1, 0x01B6, {0xED, 0xFD, 0xC3, 0x83, 0x02}},
      {1, 0x0206, {0xED, 0xFC, 0xC3, 0x83, 0x02}},
  };
  for (const patch_case_t &c : cases) {
    SCOPED_TRACE(c.address);
    build(c.model_zx80, 16);
    std::memset(mem, 0, 0x1000);  // as a restored machine could leave it
    vemix_test::initmem_for_settings();
    for (std::size_t k = 0; k < c.bytes.size(); k++) EXPECT_EQ(mem[c.address + k], c.bytes[k]) << k;
    EXPECT_EQ(mem[c.address + c.bytes.size()], fake_rom_byte(c.address + c.bytes.size())) << "patch overran";
    const unsigned char *image = c.model_zx80 ? zx80rom.data : zx81rom.data;
    EXPECT_EQ(image[c.address], fake_rom_byte(c.address)) << "the ROM image itself changed";
  }
  // Each model gets only its own patches.
  build(0, 16);
  EXPECT_EQ(mem[0x01B6], fake_rom_byte(0x01B6));
  build(1, 16);
  EXPECT_EQ(mem[0x02FC], fake_rom_byte(0x02FC));
}

// Without the model's ROM image the processor runs through zeroed memory;
// with no trap bytes in it, it never calls the loader or the saver.
TEST_F(MemoryMap, MissingRomGetsNoTraps) {
  for (int model = 0; model <= 1; model++) {
    SCOPED_TRACE(model ? "ZX80" : "ZX81");
    std::memset(model ? zx80rom.data : zx81rom.data, 0, model ? ZX80_ROM_SIZE : ZX81_ROM_SIZE);
    (model ? zx80rom.state : zx81rom.state) = 0;
    build(model, 16);
    int non_zero = 0;
    for (int address = 0; address < MEM_SIZE; address++) non_zero += mem[address] != 0;
    EXPECT_EQ(non_zero, 0);
  }
}

// The text users read (the configuration message, vemix-run's help) names
// exactly the sizes of the list.
TEST(RamSizes, TextNamesTheListedSizes) {
  std::string text;
  const int count = sizeof RAM_SIZES / sizeof RAM_SIZES[0];
  for (int n = 0; n < count; n++)
    text += (n == 0 ? "" : n == count - 1 ? " or " : ", ") + std::to_string(RAM_SIZES[n]);
  EXPECT_EQ(text, RAM_SIZES_TEXT);
  for (int kib = -1; kib <= 64; kib++) {
    const bool listed = std::find(std::begin(RAM_SIZES), std::end(RAM_SIZES), kib) != std::end(RAM_SIZES);
    EXPECT_EQ(ram_size_listed(kib), listed ? 1 : 0) << kib;
  }
}

TEST_F(MemoryMap, UnlistedRamSizesStayInsideMemory) {
  for (int n : {-5, 0, 5, 15, 17, 40, 50, 57, 1000}) {
    SCOPED_TRACE(n);
    build(0, n);
    for (int p = 0; p < PAGE_COUNT; p++) {
      EXPECT_GE(memptr[p], mem);
      EXPECT_LE(memptr[p], mem + MEM_SIZE - PAGE_SIZE);
    }
  }
}

// LD (nn),HL stores each byte through its own page: a word across a page
// boundary lands in two blocks, and a ROM half is dropped.
TEST_F(MemoryMap, WordStoreIsSplitAcrossPages) {
  struct {
    const char *name;
    int ramsize;
    int address;
    int low_at;   // where the low byte is read back, -1 when it hits ROM
    int high_at;  // where the high byte is read back, -1 when it hits ROM
  } const cases[] = {
      {"across two RAM pages", 16, 0x43FF, 0xC3FF, 0xC400},
      {"ROM then RAM", 16, 0x3FFF, -1, 0x4000},
      {"1K: the second page is the first again", 1, 0x43FF, 0x7FFF, 0x4000},
      {"wrapping into ROM at 0x0000", 16, 0xFFFF, 0x7FFF, -1},
      {"56K: ROM at 0x1FFF, RAM at 0x2000", 56, 0x1FFF, -1, 0x2000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    build(0, c.ramsize);
    const int code = 0x4100;
    mem[code] = 0x22;  // LD (nn),HL
    mem[code + 1] = c.address & 0xFF;
    mem[code + 2] = c.address >> 8;
    pc = code;
    h = 0xAB;
    l = 0xCD;
    ixoriy = new_ixoriy = 0;
    z80_step();
    if (c.low_at >= 0) EXPECT_EQ(read(c.low_at), 0xCD);
    else EXPECT_EQ(read(c.address), fake_rom_byte(c.address % ZX81_ROM_SIZE));
    const int high_address = (c.address + 1) & 0xFFFF;
    if (c.high_at >= 0) EXPECT_EQ(read(c.high_at), 0xAB);
    else EXPECT_EQ(read(high_address), fake_rom_byte(high_address % ZX81_ROM_SIZE));
  }
}

TEST(MachineReset, ClearsCountersPortsAndSignals) {
  tstates = 1234;
  frames = 7;
  liney = 100;
  vsy = 50;
  linestart = 999;
  vsync_toggle = 2;
  vsync_lasttoggle = 3;
  ay_reg = 9;
  std::memset(keyports, 0x00, sizeof keyports);
  vsync = hsyncgen = nmigen = 1;

  z80_reset();
  common_reset();

  EXPECT_EQ(tstates, 0u);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(liney, 0);
  EXPECT_EQ(vsy, 0);
  EXPECT_EQ(linestart, 0u);
  EXPECT_EQ(vsync_toggle, 0);
  EXPECT_EQ(vsync_lasttoggle, 0);
  EXPECT_EQ(ay_reg, 0);
  for (unsigned char row : keyports) EXPECT_EQ(row, 0xFF);
  EXPECT_EQ(vsync, 0);
  EXPECT_EQ(hsyncgen, 0);
  EXPECT_EQ(nmigen, 0);
}

}  // namespace

// The Chroma 81's colour RAM answers data reads and writes at
// 0xC000-0xFFFF while opcode fetches there still see 0x4000-0x7FFF; the QS
// board's RAM answers at 0x8400-0x87FF, with the ROM's mirror around it.
// With 32 KiB neither is fitted and the map is the plain one.
TEST_F(MemoryMap, ColourRamAndTheQsBoardsRamWhenFitted) {
  const int saved_chroma = machine_settings.chroma, saved_qsudg = machine_settings.qsudg;
  machine_settings.chroma = machine_settings.qsudg = 1;
  build(0, 16);
  EXPECT_EQ(chroma_fitted, 1);
  EXPECT_EQ(qs_fitted, 1);
  write(0x4000, 0x77);
  write(0xC000, 0x55);
  write(0xFFFF, 0x66);
  EXPECT_EQ(read(0xC000), 0x55);
  EXPECT_EQ(read(0xFFFF), 0x66);
  EXPECT_EQ(read(0x4000), 0x77) << "the display file's RAM is apart";
  EXPECT_EQ(memptr_fetch[0xC000 >> 10][0], 0x77) << "an opcode fetch at 0xC000 sees 0x4000";
  write(0x8400, 0x12);
  write(0x87FF, 0x34);
  EXPECT_EQ(read(0x8400), 0x12);
  EXPECT_EQ(read(0x87FF), 0x34);
  EXPECT_EQ(read(0x0400), fake_rom_byte(0x0400)) << "the ROM is unchanged";
  EXPECT_EQ(read(0x8000), fake_rom_byte(0x0000)) << "0x8000-0x83FF is still the ROM's mirror";
  EXPECT_EQ(read(0x8800), fake_rom_byte(0x0800));
  for (int n : {32, 48}) {
    SCOPED_TRACE(n);
    build(0, n);
    EXPECT_EQ(chroma_fitted, 0);
    EXPECT_EQ(qs_fitted, 0);
    for (int page = 0; page < PAGE_COUNT; page++) {
      const expected_page_t want = expected_page(0, n, page);
      EXPECT_EQ(memptr[page], mem + want.block * PAGE_SIZE) << page;
    }
  }
  build(1, 16);
  EXPECT_EQ(chroma_fitted, 0) << "not for the ZX80";
  machine_settings.chroma = saved_chroma;
  machine_settings.qsudg = saved_qsudg;
  build(0, 16);
}

// Port 0x7FEF: read, bit 5 clear while the interface is fitted, 0xFF
// without; written, it holds the mode and turns colour on with bit 5.
// Only the whole address is the port.
TEST_F(MemoryMap, ChromaPortIsReadAndWrittenOnlyWhenFitted) {
  const int saved_chroma = machine_settings.chroma;
  for (int fitted : {1, 0}) {
    SCOPED_TRACE(fitted);
    machine_settings.chroma = fitted;
    build(0, 16);
    EXPECT_EQ(in(0x7F, 0xEF), fitted ? 0xDF : 0xFF);
    EXPECT_EQ(in(0x3F, 0xEF), 0xFF);
    out(0x7F, 0xEF, 0x35);
    EXPECT_EQ(chroma_colour, fitted);
    EXPECT_EQ(chroma_port, fitted ? 0x35 : 0);
    out(0xFF, 0xEF, 0x00);
    EXPECT_EQ(chroma_colour, fitted) << "another high byte is no port of it";
    out(0x7F, 0xEF, 0x15);
    EXPECT_EQ(chroma_colour, 0) << "bit 5 clear: colour off";
  }
  machine_settings.chroma = saved_chroma;
  build(0, 16);
}
