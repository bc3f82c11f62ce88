// Reference listings of the test programs, turned into the machine's
// display codes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vemix_test {

// The display codes of one line of a reference listing. Listings write
// inverse characters in brackets ("[A]"), the grey half blocks as "\~~" and
// "\,,", and the other block graphics as Unicode quadrants.
inline std::vector<int> listing_codes(std::string text) {
  // The ROM prints the function INKEY$ without a trailing space; the
  // listings add one.
  for (std::size_t at; (at = text.find("INKEY$ ")) != std::string::npos;) text.erase(at + 6, 1);
  static const std::vector<std::pair<std::string, int>> symbols = {
      {"▘", 1}, {"▝", 2}, {"▀", 3}, {"▖", 4}, {"▌", 5}, {"▞", 6}, {"▛", 7}, {"▒", 8}, {"\\,,", 9}, {"\\~~", 10},
      {"£", 12}, {"█", 128}, {"▟", 129}, {"▙", 130}, {"▄", 131}, {"▜", 132}, {"▐", 133}, {"▚", 134}, {"▗", 135},
      {"~~", 10}, {",,", 9},  // inside brackets, without the backslash
  };
  static const std::string punctuation = "$:?()><=+-*/;,.";  // codes 13 ... 27
  std::vector<int> codes;
  bool inverse = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '[' && !inverse) {
      inverse = true;
      at++;
      continue;
    }
    if (text[at] == ']' && inverse) {
      inverse = false;
      at++;
      continue;
    }
    int code = -1;
    std::size_t length = 1;
    for (const auto &[symbol, value] : symbols) {
      if (text.compare(at, symbol.size(), symbol) == 0) {
        code = value;
        length = symbol.size();
        break;
      }
    }
    char ch = text[at];
    if (code < 0) {
      if (ch == ' ') code = 0;
      else if (ch >= '0' && ch <= '9') code = 28 + ch - '0';
      else if (ch >= 'A' && ch <= 'Z') code = 38 + ch - 'A';
      else if (ch == '"') code = 11;
      else if (punctuation.find(ch) != std::string::npos) code = 13 + static_cast<int>(punctuation.find(ch));
    }
    if (code < 0) {
      ADD_FAILURE() << "listing character not understood at " << at << " of: " << text;
      return codes;
    }
    codes.push_back(inverse ? code ^ 0x80 : code);
    at += length;
  }
  return codes;
}

inline std::vector<std::string> read_lines(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vemix_test
