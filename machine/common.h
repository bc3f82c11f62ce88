// The machine's address space, model, keyboard matrix and ports, and what
// the ports and the traps are connected to: the configuration the machine
// was built from and the host record of the door (machine/machine.h).
#pragma once

// The models; the running one is in zx80 (machine/common.h).
constexpr int MACHINE_ZX81 = 0;
constexpr int MACHINE_ZX80 = 1;

// What the user chooses of the machine.
struct machine_settings_t {
  int model;    // MACHINE_ZX81 or MACHINE_ZX80
  int ramsize;  // KiB, one of RAM_SIZES (a size in between acts as the next smaller)
  int wrx;      // RAM answers the refresh address: true hi-res when I >= 0x40
  int chr128;   // a 128-character set in RAM at 8-16 KiB when bit 0 of I is set
  int lowram;   // RAM at 8-16 KiB with 16 or 32 KiB (56 KiB always has it)
  int chroma;   // the Chroma 81 colour interface (machine/chroma.h)
  int qsudg;    // the QS Character Board, its switch on
};

// The AY board that listens to the machine's stores or ports.
constexpr int MACHINE_AY_NONE = 0;
constexpr int MACHINE_AY_QUICKSILVA = 1;  // stores at 0x7FFE (data) and 0x7FFF (register)
constexpr int MACHINE_AY_ZONX = 2;        // ports 0x0F/0x1F (data) and 0xCF/0xDF (register)

struct machine_config_t {
  machine_settings_t settings;
  int ay_board;  // MACHINE_AY_*
  // The model's ROM image (4 KiB for the ZX80, 8 KiB for the ZX81), copied
  // into memory (null: zeros), and whether it was read: only a ROM read is
  // patched with the LOAD and SAVE traps, which the zeros of an image never
  // read would run into.
  const unsigned char *rom;
  int rom_read;
};

// The methods the traps hand to the host's load and save: parameter is the
// emulated address of the name, or HL for an unnamed LOAD.
constexpr int LOAD_VIA_ROM_NAMED = 4;    // ZX81 LOAD "name"
constexpr int LOAD_VIA_ROM_UNNAMED = 5;  // LOAD without a usable name (every ZX80 LOAD)
constexpr int SAVE_VIA_ROM_NAMED = 1;    // ZX81 SAVE "name"
constexpr int SAVE_VIA_ROM_ZX80 = 2;     // ZX80 SAVE: the name is found in the program
// The load's answer while the host has none yet (a LOAD waiting for the
// user's choice): the machine stops with MACHINE_TRAP_WAITS, its program
// counter at the trap, and asks again when it runs next.
constexpr int MACHINE_LOAD_WAITS = 2;

// Everything the machine asks of the world. A null member means nothing is
// there: no sound, no printer (its port reads 0xFF), silence at EAR, and
// every load and save fails.
struct machine_host_t {
  void (*beeper)(int on);                  // VSYNC's edge at the T-state now: the speaker up (1) or down (0)
  void (*ay_write)(int reg, int value);    // a write to the AY board's register at the T-state now
  int (*printer)(int is_out, int value);   // the printer port: a read returns the status byte
  int (*ear)(void);                        // the tape at EAR: 1 during a pulse's high half
  int (*load)(int parameter, int method);  // 0 loaded, 1 not, or MACHINE_LOAD_WAITS
  int (*save)(int parameter, int method);  // 0 saved, 1 not
};
// The machine's globals and functions (not its types) belong to the module
// it is linked into: in the libretro core, position-independent code then
// reaches them directly, as the program does, not through an address
// loaded first.
#pragma GCC visibility push(hidden)
extern machine_host_t machine_host;

// The configuration the running machine was built from.
extern machine_config_t machine_config;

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

// Video signals driven by the ports, the scan line the picture generator
// is on, and what the ports note of the VSYNC pulses: the line one began
// on (vsy) and the pulses ended in the frame (vsync_toggle).
extern int vsync, hsyncgen, nmigen;
extern int liney, vsy, vsync_toggle;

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
// The interface on the expansion port is unplugged: its own build plugs it
// in again (machine_build builds it after the memory).
void initmem(void);

#pragma GCC visibility pop

// The interface plugged into the expansion port (the ZXpand+, which plugs
// itself in when it is built on), asked before the machine's own ports and
// traps. All null while none is: every port and trap is the machine's.
struct expansion_t {
  int (*in)(int high, int low);              // the byte read, or -1: not its port
  int (*out)(int high, int low, int value);  // 1 when the port was its own
  int (*trap)(unsigned short address);       // ED FE at address: 1 when it served it
  // The ROM's LOAD and SAVE with the name at name_address: 1 when it
  // served them, 0 for the host's loader and saver.
  int (*rom_load)(unsigned short name_address);
  int (*rom_save)(unsigned short name_address);
};
#pragma GCC visibility push(hidden)
extern expansion_t expansion;
constexpr int LOW_RAM_FIRST_PAGE = 8;
// 1 when the map built by initmem has RAM at 8-16 KiB.
int mem_low_ram(void);
// Every page writable RAM at its own block, for both page tables (the
// processor's tests and the CP/M runner).
void mem_map_flat(void);
// A byte of the address space (wrapped to 16 bits) as the processor reads it,
// for code outside the instruction loop; the plain array before initmem.
unsigned char mem_peek(int address);
void common_reset(void);

int in(int high, int low);
int out(int high, int low, int value);

void vsync_raise(void);
void vsync_lower(void);

#pragma GCC visibility pop
