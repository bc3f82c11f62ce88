// Measurements on written samples: one channel of interleaved bytes, the
// frequency of a periodic wave, and a tune's notes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vemix_test {

constexpr double SAMPLE_RATE = 32000.0;

inline std::vector<int> channel_of(const std::vector<unsigned char> &bytes, int channels, int which) {
  std::vector<int> out;
  for (size_t k = (size_t)which; k < bytes.size(); k += (size_t)channels) out.push_back(bytes[k]);
  return out;
}

// Frequency of the wave in samples [from, to): the rising crossings of the
// level halfway between its extremes, placed within their sample by
// interpolation; the span from the first to the last gives the mean period.
// 0 when the wave does not cross that level at least three times.
inline double frequency(const std::vector<int> &s, size_t from, size_t to, double rate = SAMPLE_RATE) {
  to = std::min(to, s.size());
  if (from + 2 > to) return 0;
  auto [lo, hi] = std::minmax_element(s.begin() + (long)from, s.begin() + (long)to);
  if (*lo == *hi) return 0;
  double middle = (*lo + *hi) / 2.0;
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t k = from + 1; k < to; k++) {
    if (s[k - 1] < middle && s[k] >= middle) {
      double at = (double)(k - 1) + (middle - s[k - 1]) / (double)(s[k] - s[k - 1]);
      if (first < 0) first = at;
      last = at;
      crossings++;
    }
  }
  if (crossings < 3) return 0;
  return (crossings - 1) * rate / (last - first);
}

inline double frequency(const std::vector<int> &s) { return frequency(s, 0, s.size()); }

inline bool within_percent(double measured, double expected, double percent) {
  return std::fabs(measured - expected) <= expected * percent / 100.0;
}

// A stretch of the output with one frequency (0: no tone).
struct note_t {
  double hz;
  int windows;
};

// Cuts the wave into windows of the given length, measures each and joins
// neighbours within 1% of each other into notes.
inline std::vector<note_t> notes_of(const std::vector<int> &s, size_t window) {
  std::vector<note_t> notes;
  for (size_t at = 0; at + window <= s.size(); at += window) {
    double hz = frequency(s, at, at + window);
    if (!notes.empty() && ((hz == 0 && notes.back().hz == 0) || (hz > 0 && within_percent(hz, notes.back().hz, 1)))) {
      notes.back().windows++;
    } else {
      notes.push_back({hz, 1});
    }
  }
  return notes;
}

}  // namespace vemix_test
