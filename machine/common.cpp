// The machine's address space, its reset and the I/O ports.
#include "machine/common.h"

#include <cstring>


unsigned char mem[MEM_SIZE];
unsigned char *memptr[PAGE_COUNT];
int memattr[PAGE_COUNT];
unsigned char *memptr_fetch[PAGE_COUNT];

int zx80;
unsigned char keyports[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

int vsync, hsyncgen, nmigen;
int liney, vsy, vsync_toggle;

machine_host_t machine_host = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
machine_config_t machine_config = {{MACHINE_ZX81, 16, 1, 0, 0, 0, 0}, MACHINE_AY_NONE, nullptr, 0};
int ay_board = MACHINE_AY_NONE;
int ay_reg;
expansion_t expansion;

// ---------------------------------------------------------------------------
// Address space

// Byte sequences that turn the ROM's cassette routines into traps (ED FC
// load, ED FD save) followed by a jump back into the ROM.
struct rom_patch_t {
  int is_zx80;
  unsigned short address;
  unsigned char length;
  unsigned char bytes[6];
};
constexpr rom_patch_t ROM_PATCHES[] = {
    {0, 0x02FC, 5, {0xED, 0xFD, 0xC3, 0x07, 0x02}},        // SAVE; JP 0x0207
    {0, 0x0347, 6, {0xEB, 0xED, 0xFC, 0xC3, 0x07, 0x02}},  // EX DE,HL; LOAD; JP 0x0207
    {1, 0x01B6, 5, {0xED, 0xFD, 0xC3, 0x83, 0x02}},        // SAVE; JP 0x0283
    {1, 0x0206, 5, {0xED, 0xFC, 0xC3, 0x83, 0x02}},        // LOAD; JP 0x0283
};

static void set_page(int page, int block, int writable) {
  memptr[page] = mem + block * PAGE_SIZE;
  memattr[page] = writable;
}

// The RAM sizes the machine knows are RAM_SIZES. A size in between behaves
// as the next smaller one (5-15 repeat like the small sizes), so no setting
// can map a page outside mem.
static int effective_ramsize(int n) {
  if (n < 1) return 1;
  if (n < 16) return n;
  if (n < 32) return 16;
  if (n < 48) return 32;
  if (n < 56) return 48;
  return 56;
}

void initmem(void) {
  const int rom_size = zx80 ? ZX80_ROM_SIZE : ZX81_ROM_SIZE;
  const unsigned char *rom = machine_config.rom;
  if (rom) std::memcpy(mem, rom, rom_size);
  else std::memset(mem, 0, rom_size);
  std::memset(mem + rom_size, 0, MEM_SIZE - rom_size);

  const int n = effective_ramsize(machine_config.settings.ramsize);
  const int rom_blocks = rom_size / PAGE_SIZE;
  const bool low_ram = n >= 56 || (machine_config.settings.lowram && (n == 16 || n == 32));
  for (int p = 0; p < PAGE_COUNT; p++) {
    const int rom_block = p % rom_blocks;
    if (p < 8) {
      set_page(p, rom_block, 0);
    } else if (p < 16) {
      if (low_ram) set_page(p, p, 1);
      else set_page(p, rom_block, 0);
    } else if (p < 32) {
      if (n < 16) set_page(p, 16 + (p - 16) % n, 1);
      else set_page(p, p, 1);
    } else if (p < 48) {
      if (n >= 32) set_page(p, p, 1);
      else set_page(p, rom_block, 0);
    } else {
      // 0xC000-0xFFFF mirrors 0x4000-0x7FFF below 48 KiB: the display file
      // is fetched at 0x8000 and above, so it is seen through this mirror.
      if (n >= 48) {
        set_page(p, p, 1);
      } else {
        memptr[p] = memptr[p - 32];
        memattr[p] = memattr[p - 32];
      }
    }
  }
  for (int p = 0; p < PAGE_COUNT; p++) memptr_fetch[p] = p < 48 ? memptr[p] : memptr[p - 32];

  // Without the model's ROM image the zeroed memory would run into the
  // trap bytes and call the saver and loader for nothing: no patches then.
  for (const rom_patch_t &patch : ROM_PATCHES) {
    if (machine_config.rom_read && patch.is_zx80 == (zx80 ? 1 : 0))
      std::memcpy(mem + patch.address, patch.bytes, patch.length);
  }
  expansion = expansion_t{};
}

void mem_map_flat(void) {
  for (int p = 0; p < PAGE_COUNT; p++) {
    set_page(p, p, 1);
    memptr_fetch[p] = memptr[p];
  }
}

int mem_low_ram(void) { return memattr[LOW_RAM_FIRST_PAGE]; }

unsigned char mem_peek(int address) {
  address &= 0xFFFF;
  const unsigned char *page = memptr[address >> 10];
  return page ? page[address & 0x3FF] : mem[address];
}

void common_reset(void) {
  std::memset(keyports, 0xFF, sizeof keyports);
  vsync = 0;
  hsyncgen = 0;
  nmigen = 0;
}

// ---------------------------------------------------------------------------
// Ports

static int zonx_selected(void) { return ay_board == MACHINE_AY_ZONX; }

// No printer: the port reads as nothing connected.
constexpr int NO_PRINTER = 0xFF;

static void beeper(int on) {
  if (machine_host.beeper) machine_host.beeper(on);
}

static void ay_write(int value) {
  if (machine_host.ay_write) machine_host.ay_write(ay_reg, value);
}

int in(int high, int low) {
  if (expansion.in) {
    const int read = expansion.in(high, low);
    if (read >= 0) return read;
  }
  if (!(low & 0x04)) return machine_host.printer ? machine_host.printer(0, 0) : NO_PRINTER;
  if (low & 0x01) return 0xFF;

  // The keyboard port. Reading it with the NMI generator off starts the
  // VSYNC pulse and raises the speaker level.
  if (!nmigen) {
    hsyncgen = 0;
    if (!vsync) vsync_raise();
    vsync = 1;
    beeper(1);
  }
  int data = 0xFF;
  for (int row = 0; row < 8; row++) {
    if (!(high & (1 << row))) data &= keyports[row];
  }
  data ^= 0x80;  // no signal at the EAR input
  if (machine_host.ear && machine_host.ear()) data |= 0x80;
  return data;
}

// The ports decoded by their whole low byte (VSYNC end and the ZON X-81).
static void out_full_byte(int low, int value) {
  switch (low) {
    case 0xFF:
      if (vsync) vsync_lower();
      hsyncgen = 1;
      vsync = 0;
      beeper(0);
      break;
    case 0x0F:
      if (zonx_selected()) ay_write(value);
      break;
    case 0xDF:
      if (zonx_selected()) ay_reg = value & 0x0F;
      break;
    default:
      break;
  }
}

// No port adds T-states of its own: an OUT's wait state is the one every
// Z80 I/O cycle has, counted in the instruction's own time.
int out(int high, int low, int value) {
  low &= 0xFF;
  if (expansion.out && expansion.out(high, low, value)) return 0;
  if (zonx_selected() && !(low & 0x20)) {
    // The ZON X-81 and its successors decode only address lines 5 and 7:
    // line 7 chooses between the data port (0x0F, 0x1F) and the register
    // select (0xCF, 0xDF).
    out_full_byte(low & 0x80 ? 0xDF : 0x0F, value);
    return 0;
  }
  if (!(low & 0x04)) return machine_host.printer ? machine_host.printer(1, value) : 0;
  if (!(low & 0x02)) {
    nmigen = 0;
  } else if (!(low & 0x01)) {
    if (zx80) out_full_byte(0xFF, value);  // no NMI generator: ends VSYNC
    else nmigen = 1;
  } else {
    out_full_byte(low, value);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// VSYNC edges seen by the picture generator

void vsync_raise(void) { vsy = liney; }

void vsync_lower(void) { vsync_toggle += 1; }
