// The smallest program file that LOAD takes: the bytes given from its first
// one, up to E_LINE, which says that the file ends where it does.
#pragma once

#include <cstddef>
#include <vector>

namespace vemix_test {

// A ZX81 (.p, from 0x4009) or ZX80 (.o, from 0x4000) program file holding
// leading at its start, padded with zeros to length bytes, and at least to
// the end of E_LINE, which is set to the file's end.
inline std::vector<unsigned char> program_file(const std::vector<unsigned char> &leading, int is_zx80 = 0,
                                               std::size_t length = 0) {
  const int first = is_zx80 ? 0x4000 : 0x4009;
  const std::size_t e_line_at = static_cast<std::size_t>((is_zx80 ? 0x400A : 0x4014) - first);
  std::vector<unsigned char> bytes = leading;
  if (bytes.size() < length) bytes.resize(length);
  if (bytes.size() < e_line_at + 2) bytes.resize(e_line_at + 2);
  const std::size_t e_line = first + bytes.size();
  bytes[e_line_at] = static_cast<unsigned char>(e_line & 0xFF);
  bytes[e_line_at + 1] = static_cast<unsigned char>(e_line >> 8);
  return bytes;
}

}  // namespace vemix_test
