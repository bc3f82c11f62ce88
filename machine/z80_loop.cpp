// The machine's instruction loop: the passes of the processor with the
// display fetches that draw the picture, the line and frame clock, and
// interrupt acceptance, all on the loop's locals (z80_core); the globals
// are brought up to date only where the loop calls out.
//
// One pass: a maskable interrupt is sampled (unless the last pass forbade
// it), then the processor makes one opcode fetch: a display fetch, a
// halted processor's NOP, or an instruction (a DD or FD prefix is a pass of
// its own). After it the clock's bookkeeping, interrupt acceptance and the
// loop's stop request, each only when due. The loop runs to the frame's
// end, a LOAD that waits for the host, or a debugger's break
// (machine_run_frame, machine/machine.h).
#include <climits>
#include <cstring>

#include "machine/z80_loop.h"

#include "machine/chroma.h"
#include "machine/z80_bus.h"

// ---- display fetches ----------------------------------------------------------

// Whether the byte fetched at address as an opcode is a display fetch: a
// code without bit 6 at 0x8000 and above (bit 6 set executes, HALT among
// them).
Z80_INLINE bool is_display_fetch(unsigned short address, unsigned char code) {
  return address >= 0x8000 && !(code & 0x40);
}

// The opcode fetch of a pass, through memptr_fetch (see there).
Z80_INLINE unsigned char read_opcode(unsigned short address) {
  return memptr_fetch[address >> 10][address & 0x3FF];
}

// Where a display fetch takes its eight pixels from. The source holds for a
// whole run of fetches (I and the character line stay as they are), so a
// quiet run chooses it once and draws with the one pattern rule it names.
enum display_source_t {
  // The character set: the pattern at ((I & 0xFE) << 8) + (code & 0x3F) * 8
  // + line, which stays inside the 1 KiB page I / 4; bit 7 of the code
  // inverts it.
  DISPLAY_CHARSET,
  // A 128-character set in RAM at 8-16 KiB, when bit 0 of I is set: bit 7
  // of the code picks the 512-byte half of the 1 KiB set at (I & 0xFC) << 8.
  // Bit 7 still inverts, so software stores the second half inverted.
  DISPLAY_CHR128,
  // True hi-res: with I at RAM (0x40 and above) the RAM sees the refresh
  // address, I in the high byte and R in the low (R's bit 7 as last
  // written, bits 0-6 counting, before this fetch increments them), and
  // that byte is the pixels as it stands.
  DISPLAY_WRX,
  // The QS Character Board with its switch on, for the ROM's character
  // set: the board's 1 KiB at QS_RAM_START, laid out as a CHR$128 set.
  DISPLAY_QS,
};

Z80_INLINE display_source_t display_source() {
  if (i >= 0x40 && machine_config.settings.wrx) return DISPLAY_WRX;
  if ((i & 0x01) && machine_config.settings.chr128 && mem_low_ram()) return DISPLAY_CHR128;
  if (qs_fitted && (i & 0xFE) == QS_REPLACED_I) return DISPLAY_QS;
  return DISPLAY_CHARSET;
}

// The base every pattern of a run is read from: the 1 KiB page at I / 4,
// with the line (or for hi-res, the 256-byte block of I) added.
Z80_INLINE const unsigned char *display_base(display_source_t source) {
  const unsigned char *page = memptr[i >> 2];
  switch (source) {
    case DISPLAY_WRX: return page + ((i & 0x03) << 8);
    case DISPLAY_CHR128: return page + (ulacharline & 7);
    case DISPLAY_QS: return mem + QS_RAM_START + (ulacharline & 7);
    default: return page + (((i & 0x02) << 8) | (ulacharline & 7));
  }
}

// The refresh address's low byte for the counter value refresh.
Z80_INLINE unsigned char refresh_address(unsigned char refresh_high, unsigned char refresh) {
  return (unsigned char)(refresh_high | (refresh & 0x7F));
}

// The byte a display fetch of code draws; refresh is the low byte of the
// fetch's refresh address.
template <display_source_t SOURCE>
Z80_INLINE unsigned char display_pattern(const unsigned char *base, unsigned char code, unsigned char refresh) {
  if (SOURCE == DISPLAY_WRX) return base[refresh];
  unsigned index = (code & 0x3F) << 3;
  if (SOURCE == DISPLAY_CHR128 || SOURCE == DISPLAY_QS) index |= (code & 0x80) << 2;
  return (unsigned char)(base[index] ^ (0u - (code >> 7)));  // bit 7 inverts
}

static unsigned char display_pattern_now(unsigned char code, unsigned char refresh) {
  const display_source_t source = display_source();
  const unsigned char *base = display_base(source);
  switch (source) {
    case DISPLAY_WRX: return display_pattern<DISPLAY_WRX>(base, code, refresh_address(r & 0x80, refresh));
    case DISPLAY_CHR128: return display_pattern<DISPLAY_CHR128>(base, code, 0);
    case DISPLAY_QS: return display_pattern<DISPLAY_QS>(base, code, 0);
    default: return display_pattern<DISPLAY_CHARSET>(base, code, 0);
  }
}

// The attribute of a display byte stored at at, fetched at address (out of
// line: the monochrome machine only tests chroma_colour).
static void display_fetch_colour(unsigned at, unsigned address, unsigned char code) {
  scrnclr_new[at] = chroma_attribute(address, code, ulacharline);
}

// A display fetch: the byte at pc is a character code; it draws one byte
// of the current line and the processor sees a NOP.
Z80_INLINE void display_fetch(z80_core &core, unsigned char code) {
  const unsigned offset = core.t - linestart - PICTURE_FIRST_HC;
  if ((unsigned)liney < (unsigned)SCRNBMP_LINES && offset < PICTURE_LINE_TSTATES) {
    const unsigned at = liney * SCRNBMP_LINE_BYTES + offset / 4;
    scrnbmp_new[at] = display_pattern_now(code, (unsigned char)core.r);
    if (chroma_colour) display_fetch_colour(at, core.pc, code);
  }
  core.pc = (core.pc + 1) & 0xFFFF;
  core.r++;
  core.op = 0;
  core.t += 4;
}

// A halted processor's pass: a NOP. Its opcode fetch reads the byte after
// the HALT, which in the display file is the next row's first character
// (or the HALT of an empty row), but the display draws nothing for it: the
// 1 KiB machine's display file is rows of single HALTs, and a real ZX81
// shows those rows blank, not filled with the character that follows.
Z80_INLINE void halted_nop(z80_core &core) {
  core.r++;
  core.op = 0;
  core.t += 4;
}

// ---- the clock --------------------------------------------------------------

// The T-state count of the next line or frame end, whichever comes first;
// 0 while a VSYNC pulse is being timed, which counts every pass, or while
// an NMI waits (after a prefix) for the instruction's pass.
Z80_INLINE unsigned clock_due() {
  if (vsync | vsynclen | nmipend) return 0;
  return nextlinetime < (unsigned)tsmax ? nextlinetime : (unsigned)tsmax;
}

// A picture is complete: it becomes the one shown, and the next starts
// empty, its first line at the next HSYNC.
static void complete_picture(unsigned now) {
  std::memcpy(scrnbmp, scrnbmp_new, sizeof scrnbmp);
  std::memset(scrnbmp_new, 0, sizeof scrnbmp_new);
  chroma_picture_complete();
  lastvsyncpend = now;
  framewait = 0;
  liney = -1;
}

// The start of HSYNC, where the horizontal counter wraps: a new scan line,
// the character line counter's step (held at 0 during VSYNC) and the NMI
// generator's pulse. The counter runs free: only the maskable interrupt's
// acknowledge moves it.
static void hsync(unsigned now, int v) {
  linestart = nextlinetime;
  nextlinetime += LINE_TSTATES;
  if (!v && now - lastvsyncpend >= (unsigned)tsmax && !framewait) {
    complete_picture(now);  // no VSYNC for a whole frame: the picture is shown anyway
  } else {
    if (liney < INT_MAX) liney++;  // a picture held back for ever must not overflow the count
    if (hsyncgen && !v) ulacharline = (ulacharline + 1) & 7;
    if (chroma_colour) chroma_line_start(liney);
  }
  if (nmigen) nmipend = 1;
}

// The frame's end: its T-states are taken off the clock, and the run stops
// after this pass.
Z80_INLINE void frame_end(z80_core &core) {
  if (frames < INT_MAX) frames++;  // a restored state may hold any count
  core.t -= tsmax;
  linestart -= tsmax;
  nextlinetime -= tsmax;
  lastvsyncpend -= tsmax;
  vsync_lasttoggle = vsync_toggle;
  vsync_toggle = 0;
  loop_stop = Z80_STOP_FRAME;
}

// The VSYNC pulse length, HSYNC and the frame end, after a pass that
// reached its due. HSYNC comes before the frame end, so that a pass that
// reaches both leaves the next HSYNC ahead of the clock when the frame's
// T-states are taken off. (Inline, like everything that is given the
// core: were its address taken, the core could not stay in registers.)
Z80_INLINE void bookkeeping(z80_core &core) {
  const int v = vsync;
  if (v) {
    if (vsynclen < INT_MAX) vsynclen++;
    ulacharline = 0;
  } else if (vsynclen) {
    // A pulse too short to be a frame sync (a pseudo hi-res driver's reset
    // of the character line counter) neither counts nor ends the picture.
    if (vsynclen < VSYNC_PASSES_MIN) vsync_toggle--;
    else if (vsync_lasttoggle < 3) complete_picture(core.t);
    vsynclen = 0;
  }

  if (core.t >= nextlinetime) hsync(core.t, v);

  if (core.t >= (unsigned)tsmax) frame_end(core);
}

// ---- interrupts ------------------------------------------------------------------

// The horizontal counter's value when the maskable interrupt's acknowledge
// starts, which re-phases it: the ZX81's HSYNC follows 5 T-states after the
// acknowledge ends, the ZX80's right after it.
Z80_INLINE unsigned int_ack_hc() { return zx80 ? INT_ACK_HC_ZX80 : INT_ACK_HC_ZX81; }

// An accepted interrupt pushes pc (past the HALT of a halted processor)
// and jumps; MEMPTR takes the target, and no instruction has set the flags.
Z80_INLINE void interrupt_to(z80_core &core, unsigned target) {
  core.halted = false;
  z80_push<z80_machine_bus>(core, core.pc);
  core.pc = core.wz = target;
  core.q_pc = FLAGS_SET_NONE;
}

Z80_INLINE void accept_interrupts(z80_core &core) {
  if (nmipend) {
    nmipend = 0;
    if (nmigen) {
      iff2 = iff1;
      iff1 = 0;
      const unsigned hc = core.t - linestart;
      // WAIT holds a processor that halts during the NMI pulse until HSYNC
      // ends, so it enters the handler at a fixed point of the line.
      if (core.halted && hc < NMI_WAKE_HC) core.t += NMI_WAKE_HC - hc;
      else core.t += NMI_ACK_TSTATES;
      interrupt_to(core, 0x0066);
    }
  }
  if (core.int_pend) {
    core.int_pend = false;
    if (iff1) {
      iff1 = iff2 = 0;
      linestart = core.t - int_ack_hc();
      nextlinetime = linestart + LINE_TSTATES;
      if (im == 3) {
        interrupt_to(core, z80_read16<z80_machine_bus>(core, (i << 8) | 0xFF));
        core.t += IM2_ACK_TSTATES;
      } else {
        interrupt_to(core, 0x0038);
        core.t += IM1_ACK_TSTATES;
      }
    }
  }
}

// ---- quiet runs ---------------------------------------------------------------

// A quiet run: while the next pass would be a display fetch (the
// characters of a picture line) or a NOP of a halted processor, with
// nothing else due (no interrupt sampled or pending, no prefix, no VSYNC
// pulse being timed, the next line or frame end not reached), its other
// steps would do nothing, so such passes are made back to back. Each is
// exactly the pass the loop would make: a display fetch draws and steps
// on, a halted NOP stays where it is; both take 4 T-states and one refresh
// step. With interrupts disabled a sampled request is dropped within its
// own pass, so only then may refresh bit 6 be clear during the run (hi-res
// lines load R with any value).
Z80_INLINE unsigned char quiet_bit6() { return iff1 ? 0x40 : 0x00; }

// The passes a quiet run of a halted processor makes at once.
Z80_INLINE void halted_passes(z80_core &core) {
  if (core.t + 4 >= core.due) return;
  unsigned passes = (core.due - core.t - 1) / 4;
  if (quiet_bit6()) {
    // Until refresh bit 6 clears: the rest of its 64 counts.
    const unsigned bit6_left = (core.r & 0x40) ? 0x80 - (core.r & 0x7F) : 0;
    if (bit6_left < passes) passes = bit6_left;
  }
  core.r += passes;
  core.t += 4 * passes;
  core.op = 0;
  core.ixoriy = 0;
}

// Where a fetch outside the bitmap's lines draws: nowhere that is shown.
static unsigned char undrawn_line[SCRNBMP_LINE_BYTES];

// The attributes of a quiet run's drawn bytes, count codes fetched from
// address on, at out.
static void quiet_run_colours(unsigned char *out, unsigned address, const unsigned char *codes, unsigned count) {
  if (chroma_port & CHROMA_ATTRIBUTE_FILE) {
    // The run's fetch addresses lie in one page: their attributes are one
    // block of the colour RAM.
    std::memcpy(out, &mem[CHROMA_RAM_START | (address & (CHROMA_RAM_SIZE - 1))], count);
    return;
  }
  for (unsigned k = 0; k < count; k++) out[k] = chroma_attribute(address + k, codes[k], ulacharline);
}

// The display fetches of a quiet run from pc (0x8000 or above), drawn by
// one pattern rule: as many as the clock and refresh bit 6 allow, within
// the 1 KiB page of pc, up to the first byte that is no display fetch;
// with COLOUR their attributes too (a copy of its own, so that the
// monochrome machine's run is the same code as without colour).
template <display_source_t SOURCE, bool COLOUR>
Z80_INLINE void quiet_fetches(z80_core &core) {
  if (core.t + 4 >= core.due) return;
  unsigned passes = (core.due - core.t - 1) / 4;
  const unsigned page_left = 0x400 - (core.pc & 0x3FF);
  if (page_left < passes) passes = page_left;
  if (quiet_bit6()) {
    if (!(core.r & 0x40)) return;
    const unsigned bit6_left = 0x80 - (core.r & 0x7F);
    if (bit6_left < passes) passes = bit6_left;
  }
  const unsigned char *codes = &memptr_fetch[core.pc >> 10][core.pc & 0x3FF];
  // The line never reaches its next HSYNC within the run, so the fetches
  // fall before the picture's first byte (in HSYNC's back porch, which
  // draws nothing) or inside the picture, never beyond it.
  const unsigned hc = core.t - linestart;
  unsigned made = 0;
  while (made < passes && hc + 4 * made < (unsigned)PICTURE_FIRST_HC) {
    if (codes[made] & 0x40) goto run_done;
    made++;
  }
  {
    const unsigned first = (hc + 4 * made - PICTURE_FIRST_HC) / 4;
    if (first >= (unsigned)SCRNBMP_LINE_BYTES) goto run_done;  // as nothing can make it: no byte of memory beyond the line
    if (passes - made > SCRNBMP_LINE_BYTES - first) passes = made + SCRNBMP_LINE_BYTES - first;
    const bool drawn = (unsigned)liney < (unsigned)SCRNBMP_LINES;
    unsigned char *out = (drawn ? scrnbmp_new + liney * SCRNBMP_LINE_BYTES : undrawn_line) + first;
    const unsigned char *base = display_base(SOURCE);
    const unsigned char refresh_high = r & 0x80;
    const unsigned drawn_from = made;
    for (; made < passes; made++) {
      const unsigned char code = codes[made];
      if (code & 0x40) break;
      *out++ = display_pattern<SOURCE>(base, code, refresh_address(refresh_high, (unsigned char)(core.r + made)));
    }
    if (COLOUR && drawn)
      quiet_run_colours(scrnclr_new + liney * SCRNBMP_LINE_BYTES + first, core.pc + drawn_from, codes + drawn_from,
                        made - drawn_from);
  }
run_done:
  if (!made) return;
  core.pc = (core.pc + made) & 0xFFFF;
  core.r += made;
  core.t += 4 * made;
  core.op = 0;
  core.ixoriy = 0;
}

template <display_source_t SOURCE>
Z80_INLINE void quiet_fetches_of(z80_core &core) {
  if (chroma_colour) quiet_fetches<SOURCE, true>(core);
  else quiet_fetches<SOURCE, false>(core);
}

Z80_INLINE void quiet_run(z80_core &core) {
  if (!core.halted && core.pc < 0x8000) return;  // the ROM's own code, the common case, first
  if (!core.sampled || core.pfx || core.int_pend || nmipend || !core.due) return;
  if (core.halted) {
    halted_passes(core);
  } else if (is_display_fetch((unsigned short)core.pc, read_opcode((unsigned short)core.pc))) {
    switch (display_source()) {
      case DISPLAY_WRX: quiet_fetches_of<DISPLAY_WRX>(core); break;
      case DISPLAY_CHR128: quiet_fetches_of<DISPLAY_CHR128>(core); break;
      case DISPLAY_QS: quiet_fetches_of<DISPLAY_QS>(core); break;
      default: quiet_fetches_of<DISPLAY_CHARSET>(core); break;
    }
  }
}

// ---- the loop ---------------------------------------------------------------------

// One pass without its bookkeeping.
Z80_INLINE void pass(z80_core &core) {
  if (core.sampled && !(core.r & 0x40)) core.int_pend = true;
  core.sampled = true;
  const unsigned pfx = core.pfx;
  core.ixoriy = pfx;
  core.pfx = 0;
  if (core.halted) {
    halted_nop(core);
    return;
  }
  const unsigned char code = read_opcode((unsigned short)core.pc);
  if (is_display_fetch((unsigned short)core.pc, code)) {
    display_fetch(core, code);
    return;
  }
  core.op = code;
  core.pc = (core.pc + 1) & 0xFFFF;
  core.r++;
  switch (z80_execute<z80_machine_bus>(core, pfx, code)) {
    case Z80_END_UNSAMPLED: core.sampled = false; break;
    case Z80_END_DD: core.pfx = 1; core.sampled = false; break;
    case Z80_END_FD: core.pfx = 2; core.sampled = false; break;
    case Z80_END_HALT: core.halted = true; break;
    default: break;
  }
}

// The end of a pass: the bookkeeping when its due is reached, interrupt
// acceptance, and, when STOPS, the stop request (the frame's end, a
// waiting trap, or one set before the run). Returns true when the loop
// ends. A stop is only set where the due is reached: the frame's end is
// the due, and a trap sets the due to 0.
template <bool STOPS>
Z80_INLINE bool pass_end(z80_core &core) {
  if (core.t >= core.due) {
    if (vsync && core.t < nextlinetime && core.t < (unsigned)tsmax) {
      // A pass of a VSYNC pulse, which only counts it: the bookkeeping
      // of the pulse without the rest.
      if (vsynclen < INT_MAX) vsynclen++;
      ulacharline = 0;
      if (core.sampled && (nmipend | core.int_pend)) accept_interrupts(core);
      if (STOPS && loop_stop) return true;
      core.due = clock_due();
      return false;
    }
    bookkeeping(core);
    if (core.sampled && (nmipend | core.int_pend)) accept_interrupts(core);
    if (STOPS && loop_stop) return true;
    core.due = clock_due();
  } else if (core.int_pend && core.sampled) {
    // A request that finds interrupts disabled is dropped, as ever.
    if (iff1) {
      accept_interrupts(core);
      core.due = clock_due();
    } else {
      core.int_pend = false;
    }
  }
  return false;
}

// Runs passes until a stop is requested, with the quiet runs between
// them. The common pass (interrupts sampled, no prefix,
// not halted, nothing due at its end) takes a short path of its own, with
// nothing of the rest to look at; every other pass is made by pass() and
// ended by pass_end(). The passes are the same either way.
// Its start on a 64-byte line: the loop's speed otherwise varies by some 9%
// with where the linker happens to place it.
__attribute__((aligned(64))) static void run_passes(void) {
  z80_core core;
  z80_core_load(core);
  // due is 0: the first pass looks at the clock and the requests.
  goto any_pass;

common_pass:
  for (;;) {
    if (!(core.r & 0x40)) core.int_pend = true;
    const unsigned char code = read_opcode((unsigned short)core.pc);
    if (is_display_fetch((unsigned short)core.pc, code)) {
      display_fetch(core, code);
      goto any_pass_end;
    }
    core.op = code;
    core.pc = (core.pc + 1) & 0xFFFF;
    core.r++;
    switch (z80_execute_main<z80_machine_bus>(core, code)) {
      case Z80_END: break;
      case Z80_END_UNSAMPLED: core.sampled = false; goto any_pass_end;
      case Z80_END_DD: core.pfx = 1; core.sampled = false; goto any_pass_end;
      case Z80_END_FD: core.pfx = 2; core.sampled = false; goto any_pass_end;
      default: core.halted = true; goto any_pass_end;
    }
    if (core.t >= core.due || core.pc >= 0x8000) goto any_pass_end;
    if (core.int_pend) {
      if (iff1) goto any_pass_end;
      core.int_pend = false;  // dropped, as pass_end would
    }
  }

any_pass_end:
  if (pass_end<true>(core)) goto stop;
  quiet_run(core);
any_pass:
  if (core.sampled && !core.pfx && !core.halted) {
    core.ixoriy = 0;
    goto common_pass;
  }
  pass(core);
  goto any_pass_end;

stop:
  z80_core_store(core);
}

void mainloop_start(void) {
  linestart = 0;
  nextlinetime = LINE_TSTATES;
  tstates = 0;
  lastvsyncpend = 0;
  ulacharline = nmipend = intpend = vsynclen = framewait = 0;
  z80_clear_registers();
}

void mainloop_run(void) { run_passes(); }

void z80_pass(void) {
  z80_core core;
  z80_core_load(core);
  core.due = clock_due();
  pass(core);
  pass_end<false>(core);
  z80_core_store(core);
}

// Every pass one by one, without the quiet runs (which make the same
// passes), so the watch sees each of them.
void mainloop_run_watched(int (*watch)(void)) {
  for (;;) {
    if (watch()) return;
    z80_pass();
    if (loop_stop) return;
  }
}

int z80_next_pass_is_forced_nop(void) { return halted || is_display_fetch(pc, read_opcode(pc)); }
