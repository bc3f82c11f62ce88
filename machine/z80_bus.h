// How the processor reaches the world, for the instruction groups of
// z80_exec.h: the machine's memory map with its store rule, ports and LOAD
// and SAVE traps, and a flat 64 KiB of RAM for programs that need nothing
// else. Private to the processor's own files.
#pragma once

#include "machine/z80_exec.h"

// The traps of the machine (ED FC LOAD, ED FD SAVE, ED FE the ZXpand+
// overlay), with the globals up to date.
void z80_machine_trap(unsigned char opcode);
// The trap that ended a flat run, 0 for none.
extern unsigned char z80_flat_trapped;

// The machine: reads through the page table, single-byte stores by the
// store rule (the Quicksilva board's addresses, then the page's write
// permission), two-byte stores by the page's permission alone. The port
// handlers and the board see the clock as it stands after the
// instruction's own count; a port may start or end VSYNC, and a trap may
// change anything, so both have the loop look at its clock after the pass.
struct z80_machine_bus {
  Z80_INLINE unsigned char read(z80_core &, unsigned short address) {
    return memptr[address >> 10][address & 0x3FF];
  }
  // The opcode fetch of an M1 cycle, through memptr_fetch (see there).
  Z80_INLINE unsigned char read_opcode(z80_core &, unsigned short address) {
    return memptr_fetch[address >> 10][address & 0x3FF];
  }
  Z80_INLINE void write_plain(z80_core &, unsigned short address, unsigned char v) {
    if (memattr[address >> 10]) memptr[address >> 10][address & 0x3FF] = v;
  }
  Z80_INLINE void write(z80_core &c, unsigned short address, unsigned char v) {
    if (ay_board == MACHINE_AY_QUICKSILVA && (address & 0xFFFE) == 0x7FFE) {
      tstates = c.t;
      z80_quicksilva_store(address, v);
    }
    write_plain(c, address, v);
  }
  Z80_INLINE unsigned in(z80_core &c, unsigned char high, unsigned char low) {
    tstates = c.t;
    c.due = 0;
    return (unsigned)z80_port_in(high, low);
  }
  Z80_INLINE unsigned out(z80_core &c, unsigned char high, unsigned char low, unsigned char v) {
    tstates = c.t;
    c.due = 0;
    return (unsigned)z80_port_out(high, low, v);
  }
  // The trap calls the file functions with every register in the globals,
  // which they may change. (The core is passed to nothing out of line, so
  // that it stays in the host's registers.)
  Z80_INLINE void trap(z80_core &c, unsigned char opcode) {
    z80_core_store(c);
    z80_machine_trap(opcode);
    z80_core_load(c);
    c.due = 0;
  }
};

// A flat 64 KiB of RAM at mem, every byte readable and writable, for the
// CP/M runner: the ports are the machine's, and ED FC or ED FD ends the run
// (see z80_run_flat); ED FE is a NOP.
struct z80_flat_bus {
  Z80_INLINE unsigned char read(z80_core &, unsigned short address) { return mem[address]; }
  Z80_INLINE unsigned char read_opcode(z80_core &, unsigned short address) { return mem[address]; }
  Z80_INLINE void write_plain(z80_core &, unsigned short address, unsigned char v) { mem[address] = v; }
  Z80_INLINE void write(z80_core &, unsigned short address, unsigned char v) { mem[address] = v; }
  Z80_INLINE unsigned in(z80_core &c, unsigned char high, unsigned char low) {
    tstates = c.t;
    return (unsigned)z80_port_in(high, low);
  }
  Z80_INLINE unsigned out(z80_core &c, unsigned char high, unsigned char low, unsigned char v) {
    tstates = c.t;
    return (unsigned)z80_port_out(high, low, v);
  }
  Z80_INLINE void trap(z80_core &c, unsigned char opcode) {
    if (opcode == 0xFE) return;
    z80_flat_trapped = opcode;
    c.due = 0;
  }
};
