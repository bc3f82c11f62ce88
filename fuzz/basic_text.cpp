// Arbitrary bytes as the lines of a program, for both models: every program
// lists to a text that tokenises back to its bytes. The ZX81's numbers are
// read by a stand-in for the ROM's reader (the fuzzer has no ROM): the
// lister checks its text with the reader it is given, whichever it is.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/basic_text.h"
#include "machine/common.h"

namespace {

constexpr unsigned char NEWLINE = 0x76;
// A byte of this value in the input ends a line's body.
constexpr unsigned char LINE_BREAK = 0xFF;
constexpr int ZX81_PROGRAM = 0x407D, ZX80_PROGRAM = 0x4028;

// Takes the digits and a decimal point as the ROM would, refuses a number
// of more than eight codes (as the ROM refuses one too big), and gives a
// form made from the codes it took.
int stand_in_reader(const std::vector<unsigned char> &codes, unsigned char form[5], std::string *reason) {
  std::size_t count = 0;
  while (count < codes.size() && ((codes[count] >= 0x1C && codes[count] <= 0x25) || codes[count] == 0x1B)) count++;
  if (count > 8) {
    *reason = "too big";
    return 0;
  }
  std::uint32_t value = 0;
  for (std::size_t n = 0; n < count; n++) value = value * 31 + codes[n];
  form[0] = static_cast<unsigned char>(count);
  for (int n = 1; n < 5; n++) form[n] = static_cast<unsigned char>(value >> (8 * (n - 1)));
  return static_cast<int>(count);
}

// The input's bodies as a program's lines, numbered 10, 20 ...
std::vector<unsigned char> program_of(const uint8_t *data, size_t size, int is_zx80) {
  std::vector<unsigned char> program;
  int number = 10;
  for (std::size_t at = 0; at <= size && number <= 9999; number += 10) {
    std::vector<unsigned char> body;
    for (; at < size && data[at] != LINE_BREAK; at++) body.push_back(is_zx80 && data[at] == NEWLINE ? 0 : data[at]);
    at++;
    body.push_back(NEWLINE);
    basic_append_line(&program, number, body, is_zx80);
  }
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 8192) return 0;
  for (int is_zx80 : {0, 1}) {
    const std::vector<unsigned char> program = program_of(data, size, is_zx80);
    const int start = is_zx80 ? ZX80_PROGRAM : ZX81_PROGRAM, pointer = is_zx80 ? 0x4008 : 0x400C;
    std::memset(mem, 0, MEM_SIZE);
    std::memcpy(mem + start, program.data(), program.size());
    const int end = start + static_cast<int>(program.size());
    mem[pointer] = static_cast<unsigned char>(end & 0xFF);
    mem[pointer + 1] = static_cast<unsigned char>(end >> 8);
    std::string text;
    for (const std::string &line : basic_list(is_zx80, stand_in_reader)) text += line + "\n";
    std::vector<unsigned char> tokenised;
    std::string reason;
    if (basic_tokenise(text, is_zx80, stand_in_reader, &tokenised, &reason) != 0 || tokenised != program) std::abort();
  }
  return 0;
}
