// Decoding a recording of five minutes of tape (16-bit mono at 44.1 kHz,
// with white noise 20 dB below the pulses), as loading a .wav does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/tape.h"
#include "files/tape_fixture.h"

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

}  // namespace
