// The two tape file formats behind files/tape.h: each plays its bytes as
// the pulse train, and makes a file of a program (files/tape_tzx.cpp,
// files/tape_wav.cpp). Little-endian fields are read with bounds checks
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/tape_pulses.h"

// A tape whose pulses would exceed this many is refused as too long (a
// 48 KiB program of ones is about 7 million).
constexpr std::uint32_t TAPE_RUNS_MAX = 1u << 24;

int tzx_play(const unsigned char *bytes, std::size_t size, tape_run_sink &sink, tape_t *tape, std::string *error);
int wav_play(const unsigned char *bytes, std::size_t size, tape_run_sink &sink, tape_t *tape, std::string *error);

// Sends a time at one level, in runs of at most 2^32 - 1 T-states.
inline void tape_send(tape_run_sink &sink, int level, std::uint64_t t_states, std::uint32_t where) {
  while (t_states > 0xFFFFFFFFu) {
    sink.run(level, 0xFFFFFFFFu, where);
    t_states -= 0xFFFFFFFFu;
  }
  sink.run(level, static_cast<std::uint32_t>(t_states), where);
}

// The 44-byte header of a WAV file of 16-bit PCM samples.
std::vector<unsigned char> wav_pcm16_header(int channels, std::uint32_t rate, std::uint32_t data_bytes);

// A program as a recording (16-bit mono, 44.1 kHz) or as an image with one
// generalised-data block, ready to be written to a file.
std::vector<unsigned char> tape_encode_wav(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size);
std::vector<unsigned char> tape_encode_tzx(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size);
constexpr std::uint32_t TAPE_WAV_RATE = 44100;

inline std::uint32_t tape_le16(const unsigned char *p) { return p[0] | (p[1] << 8); }
inline std::uint32_t tape_le24(const unsigned char *p) { return tape_le16(p) | (static_cast<std::uint32_t>(p[2]) << 16); }
inline std::uint32_t tape_le32(const unsigned char *p) {
  return tape_le24(p) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void tape_put16(std::vector<unsigned char> *out, std::uint32_t v) {
  out->push_back(static_cast<unsigned char>(v & 0xFF));
  out->push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void tape_put32(std::vector<unsigned char> *out, std::uint32_t v) {
  tape_put16(out, v & 0xFFFF);
  tape_put16(out, v >> 16);
}
