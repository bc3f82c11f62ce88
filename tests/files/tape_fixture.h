// Programs, recordings and images for the tape tests: a program's bytes as
// SAVE sends them, and a recording degraded the way a real tape and sound
// card degrade it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/tape.h"

namespace vemix_test {

// A program's bytes from 0x4009 whose E_LINE (at 0x4014) says how long it
// is; the rest counts so that every bit pattern occurs.
inline std::vector<unsigned char> tape_test_program(std::size_t length) {
  std::vector<unsigned char> data(length);
  for (std::size_t n = 0; n < length; n++) data[n] = static_cast<unsigned char>(n * 37 + 11);
  const std::size_t e_line = TAPE_DATA_START + length;
  data[TAPE_E_LINE_ADDRESS - TAPE_DATA_START] = static_cast<unsigned char>(e_line & 0xFF);
  data[TAPE_E_LINE_ADDRESS - TAPE_DATA_START + 1] = static_cast<unsigned char>(e_line >> 8);
  return data;
}

// A recording as samples between -1 and 1, and back.
struct recording {
  std::uint32_t rate = 0;
  std::vector<double> samples;
};

inline recording recording_of(const std::vector<unsigned char> &wav) {
  // The writer's own files: a 44-byte header, then 16-bit mono samples.
  recording r;
  r.rate = wav[24] | (wav[25] << 8) | (wav[26] << 16) | (static_cast<std::uint32_t>(wav[27]) << 24);
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
    r.samples.push_back(static_cast<std::int16_t>(wav[at] | (wav[at + 1] << 8)) / 32768.0);
  return r;
}

// A WAV file of the recording with the given sample size and channels
// (stereo gets the same signal on both).
inline std::vector<unsigned char> wav_of(const recording &r, int bits = 16, int channels = 1) {
  std::vector<unsigned char> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int n = 0; n < bytes; n++) out.push_back(static_cast<unsigned char>(v >> (8 * n)));
  };
  auto tag = [&out](const char *t) {
    for (int n = 0; n < 4; n++) out.push_back(static_cast<unsigned char>(t[n]));
  };
  const std::uint32_t frame = static_cast<std::uint32_t>(bits / 8 * channels);
  const std::uint32_t data_size = static_cast<std::uint32_t>(r.samples.size()) * frame;
  tag("RIFF");
  put(36 + data_size, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(r.rate, 4);
  put(r.rate * frame, 4);
  put(frame, 2);
  put(static_cast<std::uint32_t>(bits), 2);
  tag("data");
  put(data_size, 4);
  for (double s : r.samples) {
    double v = s < -1 ? -1 : s > 1 ? 1 : s;
    for (int c = 0; c < channels; c++) {
      if (bits == 8) put(static_cast<std::uint32_t>(std::lround(v * 127 + 128)), 1);
      else put(static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
    }
  }
  return out;
}

// What happens to a recording on its way back.
struct degradation {
  const char *name;
  double gain_db = 0;
  double offset = 0;       // added, in full-scale units
  bool inverted = false;
  double noise_db = -200;  // white noise RMS against the pulse level after the gain
  std::uint32_t rate = 0;  // resampled to this rate (0: unchanged)
  double speed = 1;        // the tape runs this much faster
  int bits = 16;
  int channels = 1;
};

// The pulse level of the writer's recordings, in full-scale units.
constexpr double RECORDING_PULSE_LEVEL = 24000 / 32768.0;

// Resampling as a sound card does it: a windowed sinc whose cutoff lies
// below the lower of the two Nyquist frequencies.
inline recording degrade(const recording &in, const degradation &d) {
  recording out;
  out.rate = d.rate ? d.rate : in.rate;
  const double step = d.speed * in.rate / out.rate;  // source samples per output sample
  const double cutoff = 0.9 * (step > 1 ? 1 / step : 1);  // of the source's Nyquist frequency
  const int half = static_cast<int>(16 / cutoff);
  const double pi = 3.14159265358979;
  std::mt19937 random(12345);
  const double gain = std::pow(10, d.gain_db / 20) * (d.inverted ? -1 : 1);
  std::normal_distribution<double> noise(0, RECORDING_PULSE_LEVEL * std::abs(gain) * std::pow(10, d.noise_db / 20));
  // The kernel, tabulated at 1/64 of a source sample.
  constexpr int STEPS = 64;
  std::vector<double> kernel(2 * (half + 1) * STEPS + 1);
  for (std::size_t k = 0; k < kernel.size(); k++) {
    const double t = static_cast<double>(k) / STEPS - (half + 1);
    const double x = t * cutoff;
    const double sinc = x == 0 ? 1 : std::sin(pi * x) / (pi * x);
    kernel[k] = cutoff * sinc * (0.5 + 0.5 * std::cos(pi * t / (half + 1)));
  }
  const bool same = step == 1;
  for (double at = 0; at + 1 < in.samples.size(); at += step) {
    double v = 0;
    if (same) {
      v = in.samples[static_cast<std::size_t>(at)];
    } else {
      const long centre = static_cast<long>(at);
      for (long n = centre - half; n <= centre + half; n++) {
        if (n < 0 || n >= static_cast<long>(in.samples.size())) continue;
        v += in.samples[n] * kernel[static_cast<std::size_t>(std::lround((n - at + half + 1) * STEPS))];
      }
    }
    out.samples.push_back(v * gain + d.offset + noise(random));
  }
  return out;
}

// A blank tape's hiss as a recording: bursts of white noise (a tenth of a
// millisecond to a minute long, at a third of full scale) with two seconds
// of silence after each, where the tape lost contact with the head.
inline recording noise_bursts(double seconds, std::uint32_t rate, unsigned seed) {
  recording r{rate, {}};
  std::mt19937 random(seed);
  std::normal_distribution<double> hiss(0, 0.3);
  std::uniform_int_distribution<std::uint32_t> burst(1, 60 * rate);
  const std::size_t total = static_cast<std::size_t>(seconds * rate);
  while (r.samples.size() < total) {
    for (std::uint32_t n = burst(random); n > 0; n--) r.samples.push_back(hiss(random));
    r.samples.insert(r.samples.end(), 2 * rate, 0.0);
  }
  return r;
}

// Collects a pulse train.
struct run_list final : tape_run_sink {
  struct entry {
    int level;
    std::uint32_t t_states;
  };
  std::vector<entry> runs;
  void run(int level, std::uint32_t t_states, std::uint32_t) override { runs.push_back({level, t_states}); }
};


// An edge of a machine's tape output (its VSYNC: 1 on, 0 off) at a
// T-state of its clock.
struct mic_edge {
  std::uint64_t at;
  int level;
};

// The tape output as a 44.1 kHz recording, through a coupling (a high-pass
// of the given time constant), with the given polarity; half a second of
// the last level after the last edge.
inline recording recording_of_edges(const std::vector<mic_edge> &edges, double coupling_s, double polarity) {
  constexpr std::uint32_t RATE = 44100;
  recording r{RATE, {}};
  const std::uint64_t first = edges.front().at, last = edges.back().at + TAPE_CLOCK_HZ / 2;
  const double fade = std::exp(-1.0 / (RATE * coupling_s));
  std::size_t next = 0;
  int level = 1;
  double before = 0, out = 0;
  for (std::uint64_t n = 0;; n++) {
    const std::uint64_t at = first + n * TAPE_CLOCK_HZ / RATE;
    if (at >= last) break;
    while (next < edges.size() && edges[next].at <= at) level = edges[next++].level;
    // The pulses are the times VSYNC is off.
    const double in = (level ? -0.5 : 0.5) * polarity;
    out = fade * (out + in - before);
    before = in;
    r.samples.push_back(out);
  }
  return r;
}

// What the ZX80's SAVE sends for bytes (from 0x4000 up to its E_LINE), at
// the timing measured on its ROM's SAVE (RunningZx80 records it): five
// seconds of quiet, then for each bit, high bit first, 4 (a 0) or 9 (a 1)
// pulses of 488 T-states off and 484 on, VSYNC staying on until 4856
// T-states after the last pulse's falling edge.
inline std::vector<mic_edge> zx80_save_edges(const std::vector<unsigned char> &bytes) {
  constexpr std::uint64_t LEADER_T = 5 * TAPE_CLOCK_HZ, OFF_T = 488, ON_T = 484, QUIET_T = 4856;
  std::vector<mic_edge> edges{{0, 1}};
  std::uint64_t at = LEADER_T;
  for (unsigned char byte : bytes) {
    for (int bit = 7; bit >= 0; bit--) {
      const int pulses = (byte >> bit) & 1 ? TAPE_PULSES_ONE : TAPE_PULSES_ZERO;
      for (int p = 0; p < pulses; p++) {
        edges.push_back({at, 0});
        edges.push_back({at += OFF_T, 1});
        at += p + 1 < pulses ? ON_T : QUIET_T;
      }
    }
  }
  edges.push_back({at, 1});
  return edges;
}

}  // namespace vemix_test
