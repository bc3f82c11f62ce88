// The processor's state, the single step, the flat run and the LOAD and
// SAVE traps. The machine's own loop, with the display fetches and the
// picture clock, is in z80_loop.cpp; the instruction groups in z80_exec.h.
#include <cstring>

#include "machine/z80_bus.h"

unsigned char a, f, b, c, d, e, h, l;
unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
unsigned short ix, iy, sp, pc;
unsigned char i, r, radjust;
unsigned char iff1, iff2, im;
unsigned char ixoriy, new_ixoriy, op, intsample;
unsigned short wz;
unsigned char halted;
unsigned int flags_set_at = FLAGS_SET_NONE;

unsigned char z80_q(void) { return flags_set_at == z80_flags_mark(radjust, pc) ? f : 0; }

// Q is F or 0: a Q equal to a non-zero F is the flags just set.
void z80_set_q(unsigned char q) { flags_set_at = (q != 0 && q == f) ? z80_flags_mark(radjust, pc) : FLAGS_SET_NONE; }

unsigned char partable[256];

unsigned int tstates;
int frames;
int tsmax = 65000;
unsigned int linestart, nextlinetime, lastvsyncpend;
int ulacharline, vsynclen, vsync_lasttoggle;
int framewait;
int nmipend, intpend;

unsigned char scrnbmp_new[SCRNBMP_SIZE];
unsigned char scrnbmp[SCRNBMP_SIZE];
unsigned char scrnbmp_old[SCRNBMP_SIZE];

int loop_stop;

int (*z80_port_in)(int, int) = in;
int (*z80_port_out)(int, int, int) = out;

static const bool partable_ready = [] {
  std::memcpy(partable, z80_flags.parity, sizeof partable);
  return true;
}();

void z80_quicksilva_store(unsigned short address, unsigned char value) {
  if (address == 0x7FFE) {
    if (machine_host.ay_write) machine_host.ay_write(ay_reg, value);
  } else {
    ay_reg = value & 0x0F;
  }
}

void storefunc(unsigned short address, unsigned char value) {
  z80_core core;
  core.t = tstates;
  z80_machine_bus::write(core, address, value);
}

// The LOAD trap that waits for the host's answer, and the VSYNC pulse's
// length when it began to wait.
struct waiting_trap_t {
  int waiting;
  int vsync;
  int vsynclen;
};
static waiting_trap_t waiting_trap;

// The pass of the trap is undone (the program counter, the refresh counter
// and the T-states of ED FC given back, a prefix in force kept for the pass
// made again) and no interrupt is accepted after it: when the host answers,
// the pass is made again from the start. The loop's VSYNC timing runs for
// the undone pass; its count is put back by the resume. MEMPTR and Q are
// as the instruction before left them, which ED FC does not change.
static void load_waits(void) {
  pc = static_cast<unsigned short>(pc - 2);
  radjust = static_cast<unsigned char>(radjust - 2);
  tstates -= z80_ed_cycles.t[0xFC];
  new_ixoriy = ixoriy;
  intsample = 0;
  waiting_trap = {1, vsync, vsynclen};
  loop_stop = Z80_STOP_TRAP;
}

int z80_trap_waiting(void) { return waiting_trap.waiting; }

void z80_trap_resume(void) {
  if (!waiting_trap.waiting) return;
  waiting_trap.waiting = 0;
  if (waiting_trap.vsync && vsync && vsynclen == waiting_trap.vsynclen + 1) vsynclen = waiting_trap.vsynclen;
}

void z80_trap_forget(void) { waiting_trap = waiting_trap_t{}; }

// ED FC and ED FD end a program load and save, which the interface on the
// expansion port serves when it holds the name, and the host otherwise;
// ED FE is an entry point of the interface's overlay (or the NOP it
// always was).
void z80_machine_trap(unsigned char opcode) {
  const unsigned short hl = (unsigned short)((h << 8) | l);
  if (opcode == 0xFE) {
    if (expansion.trap) expansion.trap(static_cast<unsigned short>(pc - 2));
    return;
  }
  if (opcode == 0xFC) {
    const int method = (zx80 || hl >= 0x8000) ? LOAD_VIA_ROM_UNNAMED : LOAD_VIA_ROM_NAMED;
    if (!(expansion.rom_load && expansion.rom_load(hl)) && machine_host.load &&
        machine_host.load(hl, method) == MACHINE_LOAD_WAITS) {
      load_waits();
      return;
    }
  } else if (!(expansion.rom_save && expansion.rom_save(hl)) && machine_host.save) {
    machine_host.save(hl, zx80 ? SAVE_VIA_ROM_ZX80 : SAVE_VIA_ROM_NAMED);
  }
  framewait = 1;
}

void z80_clear_registers(void) {
  a = f = b = c = d = e = h = l = 0;
  a1 = f1 = b1 = c1 = d1 = e1 = h1 = l1 = 0;
  ix = iy = sp = pc = 0;
  i = r = radjust = 0;
  iff1 = iff2 = im = 0;
  ixoriy = new_ixoriy = op = intsample = 0;
  wz = 0;
  halted = 0;
  flags_set_at = FLAGS_SET_NONE;
}

// Whole instructions from pc with the prefix in force, prefixes included,
// until the instruction ends; returns how it ended.
template <class Bus>
Z80_INLINE z80_end_t whole_instruction(z80_core &core, unsigned &pfx) {
  for (;;) {
    const unsigned code = Bus::read(core, (unsigned short)core.pc);
    core.op = code;
    core.pc = (core.pc + 1) & 0xFFFF;
    core.r++;
    const z80_end_t end = z80_execute<Bus>(core, pfx, code);
    if (end != Z80_END_DD && end != Z80_END_FD) return end;
    pfx = end == Z80_END_DD ? 1 : 2;
  }
}

void z80_reset(void) {
  halted = 0;  // a reset ends a HALT
  tstates = 0;
  frames = 0;
  liney = 0;
  vsy = 0;
  linestart = 0;
  vsync_toggle = 0;
  vsync_lasttoggle = 0;
  ay_reg = 0;
}

int z80_step(void) {
  z80_core core;
  z80_core_load(core);
  const unsigned start = core.t;
  core.sampled = true;
  unsigned pfx = core.pfx;
  core.pfx = 0;
  if (core.halted) {
    core.r++;
    core.t += 4;
    core.op = 0;
    pfx = 0;
  } else {
    const z80_end_t end = whole_instruction<z80_machine_bus>(core, pfx);
    core.sampled = end != Z80_END_UNSAMPLED;
    core.halted = end == Z80_END_HALT;
  }
  core.ixoriy = pfx;
  z80_core_store(core);
  return (int)(tstates - start);
}

unsigned char z80_flat_trapped;

// The instruction after a prefix in a flat run: true when the prefix does
// not change it and it runs as a main-group instruction, code its opcode.
template <z80_end_t PREFIX>
Z80_INLINE bool flat_index_instruction(z80_core &core, unsigned &code) {
  code = z80_fetch<z80_flat_bus>(core);
  core.r++;
  return z80_execute_index<z80_flat_bus, PREFIX>(core, code) == Z80_END_UNCHANGED;
}

unsigned long long z80_run_flat(unsigned long long max_tstates, int *trapped) {
  // The clock counts in slices well inside its 32 bits.
  constexpr unsigned SLICE = 1u << 30;
  const unsigned saved_tstates = tstates;
  z80_core core;
  z80_core_load(core);
  unsigned long long total = 0;
  z80_flat_trapped = 0;
  while (total < max_tstates && !z80_flat_trapped) {
    const unsigned long long left = max_tstates - total;
    core.t = 0;
    core.due = left < SLICE ? (unsigned)left : SLICE;
    if (core.halted) {  // nothing ends a HALT here: NOPs to the end
      const unsigned passes = (core.due + 3) / 4;
      core.r += passes;
      core.t += 4 * passes;
    }
    while (core.t < core.due) {
      unsigned code = z80_fetch<z80_flat_bus>(core);
      core.r++;
    dispatch:
      switch (z80_execute_main<z80_flat_bus>(core, code)) {
        case Z80_END_HALT:
          core.halted = true;
          core.due = core.t;
          break;
        case Z80_END_DD:
          if (flat_index_instruction<Z80_END_DD>(core, code)) goto dispatch;
          break;
        case Z80_END_FD:
          if (flat_index_instruction<Z80_END_FD>(core, code)) goto dispatch;
          break;
        default:
          break;
      }
    }
    total += core.t;
  }
  core.t = saved_tstates;
  core.sampled = true;
  core.pfx = core.ixoriy = 0;
  z80_core_store(core);
  *trapped = z80_flat_trapped;
  return total;
}
