// The Z80 disassembler: one instruction's text from its bytes, every
// opcode of the CB, ED, DD, FD, DDCB and FDCB groups included, the
// undocumented ones too (SLL, the IXH/IXL forms, the DDCB forms that also
// load a register, ED codes that do nothing shown as "NOP*").
//
// Spelling: Zilog mnemonics in capitals, numbers in hexadecimal with '$'
// ("LD A,$3E", "JP $0207"), relative jumps shown with their target,
// displacements signed ("(IX-$02)"), "IN F,(C)" and "OUT (C),0" for the
// two ED forms without a register. A prefix followed by another prefix (or
// DD/FD before ED) is shown alone as "NOP*", one byte long, since the
// processor takes it as a prefix that the next one replaces.
#pragma once

constexpr int Z80_DISASM_MAX_BYTES = 4;
constexpr int Z80_DISASM_TEXT_SIZE = 32;

// Disassembles the instruction whose first bytes are code[0 ... 3], found
// at address (for the targets of relative jumps). Writes the text into
// text (Z80_DISASM_TEXT_SIZE bytes) and returns the instruction's length,
// 1 to 4.
int z80_disassemble(const unsigned char code[Z80_DISASM_MAX_BYTES], unsigned short address, char *text);
