// Decoding a recording of five minutes of tape (16-bit mono at 44.1 kHz,
// with white noise 20 dB below the pulses), as loading a .wav does; and
// hostile files of 1 KB to 100 MB: images of long pauses, of blocks that
// play nothing, of endless tones, of random symbols, and recordings of
// noise. The time and the heap a decode takes, against the file's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "files/tape.h"
#include "files/tape_fixture.h"
#include "heap_use.h"

namespace {

// A program long enough for five minutes after the leader.
constexpr std::size_t PROGRAM_BYTES = 11600;
constexpr double MINIMUM_SECONDS = 300;

const std::vector<unsigned char> &five_minutes() {
  static const std::vector<unsigned char> wav = [] {
    const std::vector<unsigned char> data = vemix_test::tape_test_program(PROGRAM_BYTES);
    const vemix_test::recording clean =
        vemix_test::recording_of(tape_encode_wav(tape_name_from_text("BENCH"), data.data(), data.size()));
    if (clean.samples.size() < MINIMUM_SECONDS * clean.rate) std::abort();
    vemix_test::degradation noisy{"noise"};
    noisy.noise_db = -20;
    return vemix_test::wav_of(vemix_test::degrade(clean, noisy));
  }();
  return wav;
}

void tape_decode_five_minute_recording(benchmark::State &st) {
  const std::vector<unsigned char> &wav = five_minutes();
  for (auto _ : st) {
    tape_t tape;
    std::string error;
    if (tape_decode(wav.data(), wav.size(), TAPE_WAV, &tape, &error) || tape.programs.size() != 1 ||
        tape.programs[0].data.size() != PROGRAM_BYTES)
      st.SkipWithError("the recording did not decode");
    benchmark::DoNotOptimize(tape.programs.data());
  }
}
BENCHMARK(tape_decode_five_minute_recording)->Unit(benchmark::kMillisecond);

// The kinds of hostile file, made to a size.
enum hostile_kind { PAUSES, GROUP_ENDS, EMPTY_BLOCKS, ENDLESS_TONES, RANDOM_SYMBOLS, NOISE };

std::vector<unsigned char> hostile_file(hostile_kind kind, std::size_t size) {
  std::vector<unsigned char> bytes;
  std::mt19937 random(37);
  if (kind == NOISE) {
    // 16-bit mono at 44.1 kHz: white noise at a third of full scale.
    vemix_test::recording r{44100, {}};
    std::normal_distribution<double> hiss(0, 0.3);
    r.samples.resize((size - 44) / 2);
    for (double &sample : r.samples) sample = hiss(random);
    return vemix_test::wav_of(r);
  }
  const char header[] = "ZXTape!\x1A\x01\x14";
  bytes.assign(header, header + 10);
  if (kind == RANDOM_SYMBOLS) {
    // One generalised-data block of 16 symbols of 1 to 8 pulses, the
    // stream random.
    std::vector<unsigned char> block = {0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 16};
    for (int symbol = 0; symbol < 16; symbol++) {
      block.push_back(0);
      for (int pulse = 0; pulse < 8; pulse++) {
        const int length = pulse <= symbol % 8 ? 500 + 40 * symbol : 0;
        block.push_back(static_cast<unsigned char>(length & 0xFF));
        block.push_back(static_cast<unsigned char>(length >> 8));
      }
    }
    const std::size_t stream = size > bytes.size() + block.size() ? size - bytes.size() - block.size() : 1;
    for (std::size_t n = 0; n < stream; n++) block.push_back(static_cast<unsigned char>(random()));
    const std::uint32_t length = static_cast<std::uint32_t>(block.size() - 5), total = static_cast<std::uint32_t>(stream * 2);
    for (int n = 0; n < 4; n++) {
      block[1 + n] = static_cast<unsigned char>(length >> (8 * n));
      block[13 + n] = static_cast<unsigned char>(total >> (8 * n));
    }
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
  }
  static const std::vector<unsigned char> blocks[] = {
      {0x20, 0xFF, 0xFF},              // a pause of 65.5 s
      {0x22},                          // a group's end
      {0x40, 0, 0, 0, 0},              // a block of an unknown kind and no length
      {0x12, 0x10, 0x01, 0xFF, 0xFF},  // a tone of 65,535 pulses
  };
  const std::vector<unsigned char> &block = blocks[kind];
  while (bytes.size() + block.size() <= size) bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

void tape_decode_hostile(benchmark::State &st) {
  const hostile_kind kind = static_cast<hostile_kind>(st.range(0));
  const std::vector<unsigned char> bytes = hostile_file(kind, static_cast<std::size_t>(st.range(1)));
  std::size_t peak = 0;
  for (auto _ : st) {
    vemix_bench::heap_peak_reset();
    tape_t tape;
    std::string error;
    tape_decode(bytes.data(), bytes.size(), kind == NOISE ? TAPE_WAV : TAPE_TZX, &tape, &error);
    benchmark::DoNotOptimize(tape.programs.data());
    peak = std::max(peak, vemix_bench::heap_peak_above_start());
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes.size()));
  st.counters["heap_peak_KiB"] = static_cast<double>(peak) / 1024;
}

void hostile_sizes(benchmark::internal::Benchmark *b) {
  for (int kind = PAUSES; kind <= NOISE; kind++)
    for (std::int64_t size = 1000; size <= 100000000; size *= 10) b->Args({kind, size});
}
BENCHMARK(tape_decode_hostile)->Apply(hostile_sizes)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace
