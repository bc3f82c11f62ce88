// The parts of BASIC as text that need the booted machine in memory: the
// ZX81 ROM's own conversion of a number into its five-byte form, and the
// program file that holds a tokenised program.
#pragma once

#include <string>
#include <vector>

// The ZX81 ROM's conversion of the number written in codes (a
// basic_number_reader): the ROM's DEC-TO-FP runs on the emulated processor
// with the codes in free memory, as the ROM's syntax check runs it for a
// typed line. Needs a booted ZX81 in memory; the registers and memory are
// as they were afterwards.
int basic_zx81_number(const std::vector<unsigned char> &codes, unsigned char form[5], std::string *reason);

// The program file (.p from 0x4009, .o from 0x4000, up to E_LINE) of a
// tokenised program: the booted machine's system variables and, on the
// ZX81, its display file, with the program in place of the empty one and an
// empty variables area. Returns 0, or 1 with the reason when the program
// does not fit into the machine's memory.
int basic_program_file(const std::vector<unsigned char> &program, int is_zx80, std::vector<unsigned char> *file,
                       std::string *reason);
