// The machine's address space, model, keyboard matrix and ports.
#pragma once

constexpr int MEM_SIZE = 65536;
constexpr int PAGE_SIZE = 1024;
constexpr int PAGE_COUNT = 64;

extern unsigned char mem[MEM_SIZE];
extern unsigned char *memptr[PAGE_COUNT];
extern int memattr[PAGE_COUNT];
// The pages the opcode fetch of each pass reads (the byte that decides
// between a display fetch and an instruction). They are memptr's pages,
// except that at 48 and 56 KiB 0xC000-0xFFFF is fetched through the
// 0x4000-0x7FFF pages: the display file stays where the ROM keeps it and
// is still drawn, as through the mirror of the smaller sizes.
extern unsigned char *memptr_fetch[PAGE_COUNT];

// The RAM sizes (KiB) the machine is offered with, in order, and the same
// list as users read it.
constexpr int RAM_SIZES[] = {1, 2, 3, 4, 16, 32, 48, 56};
constexpr char RAM_SIZES_TEXT[] = "1, 2, 3, 4, 16, 32, 48 or 56";
// 1 when kib is one of RAM_SIZES.
constexpr int ram_size_listed(int kib) {
  for (int size : RAM_SIZES)
    if (size == kib) return 1;
  return 0;
}

extern int zx80;               // 1 = ZX80, 0 = ZX81
extern unsigned char keyports[8];

// Video signals driven by the ports.
extern int vsync, hsyncgen, nmigen;

// The AY board built in (MACHINE_AY_*), and its selected register: the
// register-select write of the board sets it, a data write goes to it.
extern int ay_board;
extern int ay_reg;

// The ROM images' sizes.
constexpr int ZX80_ROM_SIZE = 4096;
constexpr int ZX81_ROM_SIZE = 8192;

// Builds the address space for zx80 and machine_config: the ROM image (or
// zeros without one), RAM at 8-16 KiB (pages 8-15) at 56 KiB, and with
// lowram at 16 or 32 KiB, where 0xC000-0xFFFF still mirrors 0x4000-0x7FFF.
void initmem(void);
constexpr int LOW_RAM_FIRST_PAGE = 8;
// 1 when the map built by initmem has RAM at 8-16 KiB.
int mem_low_ram(void);
// Every page writable RAM at its own block, for both page tables (the
// processor's tests and the CP/M runner).
void mem_map_flat(void);
// A byte of the address space (wrapped to 16 bits) as the processor reads it,
// for code outside the instruction loop; the plain array before initmem.
unsigned char mem_peek(int address);
void z80_reset(void);
void common_reset(void);

int in(int high, int low);
int out(int high, int low, int value);

void vsync_raise(void);
void vsync_lower(void);
