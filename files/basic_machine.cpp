#include "files/basic_machine.h"

#include <cstring>

#include "machine/common.h"
#include "base/front_end.h"
#include "machine/z80.h"

namespace {

constexpr int DEC_TO_FP = 0x14D9;      // the ZX81 ROM's number reader
constexpr int ERROR_RESTART = 0x0008;  // RST 08, the ROM's error report
constexpr int RETURN_MARK = 0x0000;    // the call returns here, never reached from DEC-TO-FP itself
constexpr int STEP_LIMIT = 1000000;
constexpr int CH_ADD = 0x4016, STKEND = 0x401C, MEM = 0x401F, MEMBOT = 0x405D, SYSTEM_IY = 0x4000;
constexpr int FORM_BYTES = 5;
// Room left between the number's text and the calculator stack, and below
// the machine stack, for the calculator's own work.
constexpr int WORK_ROOM = 64;

// ZX81 system variables and layout of a program file.
constexpr int ZX81_FILE_START = 0x4009, ZX81_PROGRAM = 0x407D;
constexpr int ZX81_E_PPC = 0x400A, ZX81_D_FILE = 0x400C, ZX81_DF_CC = 0x400E, ZX81_VARS = 0x4010, ZX81_DEST = 0x4012,
              ZX81_E_LINE = 0x4014, ZX81_X_PTR = 0x4018, ZX81_STKBOT = 0x401A, ZX81_NXTLIN = 0x4029;
// ZX80 system variables.
constexpr int ZX81_CDFLAG = 0x403B, ZX81_PR_CC = 0x4038, ZX81_PRBUFF = 0x403C;
constexpr int ZX81_S_POSN = 0x4039, TOP_LEFT_POSITION = 0x1821;  // column 33, line 24 counted from the bottom
constexpr int ZX80_FILE_START = 0x4000, ZX80_PROGRAM = 0x4028;
constexpr int ZX80_E_PPC = 0x4006, ZX80_VARS = 0x4008, ZX80_E_LINE = 0x400A, ZX80_D_FILE = 0x400C, ZX80_DF_EA = 0x400E,
              ZX80_DF_END = 0x4010, ZX80_X_PTR = 0x4015, ZX80_CH_ADD = 0x4026;
constexpr int VARIABLES_END = 0x80;
constexpr int FREE_ROOM = 256;

int peek16(int address) { return mem_peek(address) | mem_peek(address + 1) << 8; }

// The end of the RAM that lies from 0x4000 without a gap: the RAM size, or
// 16 KiB of a larger one.
int ram_end(void) {
  const int kib = machine_settings.ramsize < 1 ? 1 : machine_settings.ramsize < 16 ? machine_settings.ramsize : 16;
  return 0x4000 + kib * 1024;
}

// The processor's registers, kept across the ROM call.
struct registers_t {
  unsigned char a, f, b, c, d, e, h, l, a1, f1, b1, c1, d1, e1, h1, l1, i, r, radjust, iff1, iff2, im;
  unsigned char ixoriy, new_ixoriy, op, intsample, halted;
  unsigned short ix, iy, sp, pc, wz;
  unsigned int tstates, flags_set_at;
};

registers_t save_registers(void) {
  return {a, f, b, c, d, e, h, l, a1, f1, b1, c1, d1, e1, h1, l1, i, r, radjust, iff1, iff2, im,
          ixoriy, new_ixoriy, op, intsample, halted, ix, iy, sp, pc, wz, tstates, flags_set_at};
}

void restore_registers(const registers_t &s) {
  a = s.a; f = s.f; b = s.b; c = s.c; d = s.d; e = s.e; h = s.h; l = s.l;
  a1 = s.a1; f1 = s.f1; b1 = s.b1; c1 = s.c1; d1 = s.d1; e1 = s.e1; h1 = s.h1; l1 = s.l1;
  i = s.i; r = s.r; radjust = s.radjust; iff1 = s.iff1; iff2 = s.iff2; im = s.im;
  ixoriy = s.ixoriy; new_ixoriy = s.new_ixoriy; op = s.op; intsample = s.intsample; halted = s.halted;
  ix = s.ix; iy = s.iy; sp = s.sp; pc = s.pc; wz = s.wz; tstates = s.tstates; flags_set_at = s.flags_set_at;
}

void poke16(std::vector<unsigned char> *file, int start, int address, int value) {
  (*file)[static_cast<std::size_t>(address - start)] = static_cast<unsigned char>(value & 0xFF);
  (*file)[static_cast<std::size_t>(address - start + 1)] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

int basic_zx81_number(const std::vector<unsigned char> &codes, unsigned char form[5], std::string *reason) {
  // The calculator's stack, the text and the machine stack lie in the RAM
  // after the system variables, over whatever program is there (memory is
  // put back afterwards): the conversion needs nothing of the program's own
  // system variables, which a program may have put code over.
  const int stack_end = ZX81_PROGRAM;
  const int text = stack_end + WORK_ROOM;
  const int stack = text + static_cast<int>(codes.size()) + WORK_ROOM;
  if (codes.empty() || stack + WORK_ROOM > ram_end()) {
    *reason = "no room in the machine's memory to convert it";
    return 0;
  }
  static unsigned char kept[MEM_SIZE];
  std::memcpy(kept, mem, sizeof kept);
  const registers_t registers = save_registers();
  storefunc(ZX81_STKBOT, stack_end & 0xFF);
  storefunc(ZX81_STKBOT + 1, stack_end >> 8);
  storefunc(STKEND, stack_end & 0xFF);
  storefunc(STKEND + 1, stack_end >> 8);

  for (std::size_t n = 0; n < codes.size(); n++) storefunc(static_cast<unsigned short>(text + n), codes[n]);
  // The calculator's memory area (its decimal places are counted there),
  // which the ROM points at only once it has calculated.
  storefunc(MEM, MEMBOT & 0xFF);
  storefunc(MEM + 1, MEMBOT >> 8);
  storefunc(CH_ADD, static_cast<unsigned char>(text & 0xFF));
  storefunc(CH_ADD + 1, static_cast<unsigned char>(text >> 8));
  h = static_cast<unsigned char>(text >> 8);
  l = static_cast<unsigned char>(text & 0xFF);
  a = codes[0];
  iy = SYSTEM_IY;
  sp = static_cast<unsigned short>(stack);
  sp -= 2;
  storefunc(sp, RETURN_MARK & 0xFF);
  storefunc(static_cast<unsigned short>(sp + 1), RETURN_MARK >> 8);
  pc = DEC_TO_FP;
  new_ixoriy = 0;
  halted = 0;  // the machine may have stopped on a HALT of its own
  int steps = 0;
  while (pc != RETURN_MARK && pc != ERROR_RESTART && steps++ < STEP_LIMIT) z80_step();

  int count = 0;
  if (pc == RETURN_MARK && peek16(STKEND) == stack_end + FORM_BYTES) {
    for (int n = 0; n < FORM_BYTES; n++) form[n] = mem_peek(stack_end + n);
    count = peek16(CH_ADD) - text;
    if (count <= 0) *reason = "not a number";
  } else if (pc == ERROR_RESTART) {
    // The report's code follows the RST 08.
    const int code = mem_peek(peek16(sp));
    *reason = code == 5 ? "too big for the ROM's numbers (report 6)" : "the ROM refuses it (report " + std::to_string(code + 1) + ")";
  } else {
    *reason = "the ROM's conversion did not return";
  }
  std::memcpy(mem, kept, sizeof kept);
  restore_registers(registers);
  return count > 0 ? count : 0;
}

int basic_program_file(const std::vector<unsigned char> &program, int is_zx80, std::vector<unsigned char> *file,
                       std::string *reason) {
  const int start = is_zx80 ? ZX80_FILE_START : ZX81_FILE_START;
  const int program_at = is_zx80 ? ZX80_PROGRAM : ZX81_PROGRAM;
  file->clear();
  for (int address = start; address < program_at; address++) file->push_back(mem_peek(address));
  file->insert(file->end(), program.begin(), program.end());
  const int program_end = program_at + static_cast<int>(program.size());
  int vars = program_end;
  if (!is_zx80) {
    // The booted machine's display file, as the ROM keeps it for the RAM size.
    const int d_file = peek16(ZX81_D_FILE), old_vars = peek16(ZX81_VARS);
    if (d_file < ZX81_PROGRAM || old_vars <= d_file || old_vars > MEM_SIZE) {
      *reason = "the machine holds no display file";
      return 1;
    }
    for (int address = d_file; address < old_vars; address++) file->push_back(mem_peek(address));
    vars = program_end + (old_vars - d_file);
  }
  file->push_back(VARIABLES_END);
  const int e_line = vars + 1;
  // Below the booted machine's stack (just under the top of its RAM), with
  // room left for the edit line and the calculator.
  if (e_line + FREE_ROOM > sp) {
    *reason = "the program does not fit into the machine's memory";
    return 1;
  }
  if (is_zx80) {
    poke16(file, start, ZX80_E_PPC, 0);
    poke16(file, start, ZX80_VARS, vars);
    poke16(file, start, ZX80_E_LINE, e_line);
    poke16(file, start, ZX80_D_FILE, e_line);
    poke16(file, start, ZX80_DF_EA, e_line + 1);
    poke16(file, start, ZX80_DF_END, e_line + 1);
    poke16(file, start, ZX80_X_PTR, 0);
    poke16(file, start, ZX80_CH_ADD, e_line);
  } else {
    const int d_file = program_end;
    poke16(file, start, ZX81_E_PPC, 0);
    poke16(file, start, ZX81_D_FILE, d_file);
    // The print position at the top left, as after CLS.
    poke16(file, start, ZX81_DF_CC, d_file + 1);
    poke16(file, start, ZX81_S_POSN, TOP_LEFT_POSITION);
    poke16(file, start, ZX81_VARS, vars);
    poke16(file, start, ZX81_DEST, 0);
    poke16(file, start, ZX81_E_LINE, e_line);
    poke16(file, start, CH_ADD, vars);
    poke16(file, start, ZX81_X_PTR, 0);
    poke16(file, start, ZX81_STKBOT, e_line);
    poke16(file, start, STKEND, e_line);
    // An empty printer buffer: the ROM sends a partly filled one to the
    // printer after the load.
    (*file)[ZX81_PR_CC - start] = (ZX81_PRBUFF & 0xFF) | 0x80;
    // As SAVE leaves it: FAST (bit 7 clear) with the mode to return to in
    // bit 6, which the ROM restores after the load.
    const int cdflag = mem_peek(ZX81_CDFLAG);
    (*file)[ZX81_CDFLAG - start] = static_cast<unsigned char>((cdflag & 0x80) ? (cdflag & 0x7F) | 0x40 : cdflag);
    // NXTLIN at the display file: the loaded program does not run itself.
    poke16(file, start, ZX81_NXTLIN, d_file);
  }
  return 0;
}
