// The tape decoder and writers: programs through .tzx images and .wav
// recordings and back, recordings degraded as real ones are, images with
// the blocks other tools add, bits decided by their length, and files
// that cannot be tapes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tape.h"
#include "tape_fixture.h"

using namespace vemix_test;

namespace {

const std::vector<unsigned char> NAME_HELLO = tape_name_from_text("HELLO");
// The bytes of a program up to and including E_LINE: the shortest a program may be.
constexpr std::size_t E_LINE_END = TAPE_E_LINE_ADDRESS - TAPE_DATA_START + 2;

tape_t decoded(const std::vector<unsigned char> &bytes, tape_kind_t kind) {
  tape_t tape;
  std::string error;
  EXPECT_EQ(tape_decode(bytes.data(), bytes.size(), kind, &tape, &error), 0) << error;
  return tape;
}

// The error of a tape that cannot be played, or of loading from it.
std::string load_error(const std::vector<unsigned char> &bytes, tape_kind_t kind, const std::string &name = "") {
  tape_t tape;
  std::string error;
  if (tape_decode(bytes.data(), bytes.size(), kind, &tape, &error)) return error;
  const std::vector<unsigned char> wanted = tape_name_from_text(name);
  if (tape_find_program(tape, wanted.data(), wanted.size(), &error)) return "loads";
  return error;
}

// ---------------------------------------------------------------------------
// Images built by hand: a header, then blocks.

std::vector<unsigned char> tzx_header() {
  const char magic[] = "ZXTape!\x1A\x01\x14";
  return std::vector<unsigned char>(magic, magic + 10);
}

void put(std::vector<unsigned char> *out, std::uint32_t v, int bytes) {
  for (int n = 0; n < bytes; n++) out->push_back(static_cast<unsigned char>(v >> (8 * n)));
}

// A symbol of a generalised-data block: its flags and pulse lengths
// (3.5 MHz T-states).
struct symbol {
  int flags;
  std::vector<std::uint32_t> pulses;
};

// A ZX81 bit as an image's symbol with the given number of pulses.
symbol zx81_bit(int pulses, int flags = 0) {
  symbol s{flags, {}};
  for (int n = 0; n < pulses; n++) {
    s.pulses.push_back(530);
    s.pulses.push_back(n + 1 == pulses ? 520 + 4550 : 520);
  }
  return s;
}

// A generalised-data block of the given symbols (no pilot) and the stream
// of their indices, packed with as few bits as the alphabet needs.
std::vector<unsigned char> generalised_block(const std::vector<symbol> &alphabet, const std::vector<int> &stream,
                                             std::uint32_t pause_ms = 0) {
  std::size_t npd = 0;
  for (const symbol &s : alphabet) npd = std::max(npd, s.pulses.size());
  int bits = 0;
  while ((1u << bits) < alphabet.size()) bits++;
  std::vector<unsigned char> body;
  put(&body, pause_ms, 2);
  put(&body, 0, 4);
  body.push_back(0);
  body.push_back(0);
  put(&body, static_cast<std::uint32_t>(stream.size()), 4);
  body.push_back(static_cast<unsigned char>(npd));
  body.push_back(static_cast<unsigned char>(alphabet.size()));
  for (const symbol &s : alphabet) {
    body.push_back(static_cast<unsigned char>(s.flags));
    for (std::size_t n = 0; n < npd; n++) put(&body, n < s.pulses.size() ? s.pulses[n] : 0, 2);
  }
  std::vector<unsigned char> packed((stream.size() * bits + 7) / 8);
  for (std::size_t n = 0; n < stream.size(); n++)
    for (int b = 0; b < bits; b++)
      if ((stream[n] >> (bits - 1 - b)) & 1) packed[(n * bits + b) / 8] |= 0x80 >> ((n * bits + b) % 8);
  body.insert(body.end(), packed.begin(), packed.end());
  std::vector<unsigned char> block = {0x19};
  put(&block, static_cast<std::uint32_t>(body.size()), 4);
  block.insert(block.end(), body.begin(), body.end());
  return block;
}

// The bits of bytes, most significant first, as indices 0 and 1.
std::vector<int> bit_stream(const std::vector<unsigned char> &bytes) {
  std::vector<int> bits;
  for (unsigned char byte : bytes)
    for (int b = 7; b >= 0; b--) bits.push_back((byte >> b) & 1);
  return bits;
}

std::vector<unsigned char> program_block(const std::vector<unsigned char> &name, const std::vector<unsigned char> &data,
                                         int flags = 0) {
  std::vector<unsigned char> bytes = name;
  bytes.insert(bytes.end(), data.begin(), data.end());
  return generalised_block({zx81_bit(4, flags), zx81_bit(9, flags)}, bit_stream(bytes), 1000);
}

std::vector<unsigned char> joined(std::vector<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(Tape, WrittenProgramsDecodeToTheirNameAndBytes) {
  struct test_case {
    const char *name;
    std::size_t length;
  } cases[] = {{"A", 13}, {"HELLO", 300}, {"A LONG NAME 1+2", 2000}};
  for (const test_case &c : cases) {
    const std::vector<unsigned char> name = tape_name_from_text(c.name);
    const std::vector<unsigned char> data = tape_test_program(c.length);
    for (tape_kind_t kind : {TAPE_TZX, TAPE_WAV}) {
      SCOPED_TRACE(std::string(c.name) + (kind == TAPE_TZX ? " tzx" : " wav"));
      const std::vector<unsigned char> file = kind == TAPE_TZX ? tape_encode_tzx(name, data.data(), data.size())
                                                               : tape_encode_wav(name, data.data(), data.size());
      const tape_t tape = decoded(file, kind);
      ASSERT_EQ(tape.programs.size(), 1u);
      EXPECT_EQ(tape.programs[0].problem, TAPE_COMPLETE);
      EXPECT_EQ(tape_name_text(tape.programs[0].name), c.name);
      EXPECT_EQ(tape.programs[0].name, name);
      EXPECT_EQ(tape.programs[0].data, data);
      EXPECT_EQ(tape.programs[0].ruled_bits, 0);
    }
  }
}

TEST(Tape, WrittenRecordingKeepsSaveTiming) {
  // 5 s of silence, then the first pulse; each pulse 150 us high, a bit's
  // pulses 300 us apart and 1.3 ms of quiet after them.
  const std::vector<unsigned char> data = tape_test_program(13);
  const recording r = recording_of(tape_encode_wav(NAME_HELLO, data.data(), data.size()));
  ASSERT_EQ(r.rate, TAPE_WAV_RATE);
  std::size_t first = 0;
  while (first < r.samples.size() && r.samples[first] <= 0.1) first++;
  EXPECT_NEAR(first / 44100.0, 5.0, 0.001);
  std::size_t high = 0;
  while (r.samples[first + high] > 0.1) high++;
  EXPECT_NEAR(high / 44100.0, 150e-6, 25e-6);
  // "H" is 0x2D: its first bit is a 0 of four pulses.
  std::size_t at = first, pulses = 0, last_high = first;
  while (at - last_high < 44) {  // 1 ms without a high sample ends the bit
    if (r.samples[at] > 0.1 && r.samples[at - 1] <= 0.1) pulses++;
    if (r.samples[at] > 0.1) last_high = at;
    at++;
  }
  EXPECT_EQ(pulses, 4u);
  std::size_t next = last_high + 1;
  while (r.samples[next] <= 0.1) next++;
  EXPECT_NEAR((next - last_high) / 44100.0, 150e-6 + 1.3e-3, 50e-6);
}

TEST(Tape, DegradedRecordingStillDecodes) {
  const std::vector<unsigned char> data = tape_test_program(400);
  const recording clean = recording_of(tape_encode_wav(NAME_HELLO, data.data(), data.size()));
  degradation cases[] = {
      {"level down 20 dB", -20},
      {"DC offset", 0, 0.25},
      {"inverted", 0, 0, true},
      {"white noise 20 dB below", 0, 0, false, -20},
      {"resampled to 22.05 kHz", 0, 0, false, -200, 22050},
      {"resampled to 11.025 kHz", 0, 0, false, -200, 11025},
      {"resampled to 8 kHz", 0, 0, false, -200, 8000},
      {"8% fast", 0, 0, false, -200, 0, 1.08},
      {"8% slow", 0, 0, false, -200, 0, 0.92},
      {"10% fast", 0, 0, false, -200, 0, 1.10},
      {"10% slow", 0, 0, false, -200, 0, 0.90},
      {"8-bit stereo", 0, 0, false, -200, 0, 1, 8, 2},
      {"all at once, fast", -20, 0.05, true, -20, 22050, 1.08},
      {"all at once, slow", -20, -0.05, true, -20, 22050, 0.92},
  };
  for (const degradation &d : cases) {
    SCOPED_TRACE(d.name);
    const tape_t tape = decoded(wav_of(degrade(clean, d), d.bits, d.channels), TAPE_WAV);
    ASSERT_EQ(tape.programs.size(), 1u);
    EXPECT_EQ(tape.programs[0].problem, TAPE_COMPLETE);
    EXPECT_EQ(tape.programs[0].name, NAME_HELLO);
    EXPECT_EQ(tape.programs[0].data, data);
    EXPECT_NEAR(static_cast<double>(tape.programs[0].start) / tape.sample_rate, 5.0 / d.speed, 0.01);
  }
}

TEST(Tape, BitsWithOtherPulseCountsAreDecidedByTheirLength) {
  // Symbols: 0 and 1 as SAVE sends them, then bits of 3, 5, 6 (read as 0),
  // 7, 8 and 10 pulses (read as 1), and a lone pulse too short for a bit.
  const std::vector<symbol> alphabet = {zx81_bit(4), zx81_bit(9),  zx81_bit(3), zx81_bit(5),
                                        zx81_bit(6), zx81_bit(7),  zx81_bit(8), zx81_bit(10)};
  const std::vector<symbol> with_noise = [&] {
    std::vector<symbol> a = alphabet;
    a.push_back(zx81_bit(1));
    return a;
  }();
  std::vector<unsigned char> data = tape_test_program(14);
  std::vector<int> stream = bit_stream(tape_name_from_text("X"));
  for (int b : bit_stream(std::vector<unsigned char>(data.begin(), data.end() - 1))) stream.push_back(b);
  // The last byte: 0b00011100 with every odd count once, and noise between.
  const std::vector<int> last = {2, 3, 8, 4, 5, 6, 8, 7, 0, 8, 0};
  stream.insert(stream.end(), last.begin(), last.end());
  data.back() = 0x1C;
  const tape_t tape = decoded(joined({tzx_header(), generalised_block(with_noise, stream)}), TAPE_TZX);
  ASSERT_EQ(tape.programs.size(), 1u);
  EXPECT_EQ(tape.programs[0].problem, TAPE_COMPLETE);
  EXPECT_EQ(tape.programs[0].data, data);
  EXPECT_EQ(tape.programs[0].ruled_bits, 6);
}

// What noise makes of a tape: bytes that happen to end a name and to meet
// their E_LINE, most of their bits guessed by their length, or a name of
// codes that no name typed in a string has. They are not taken for
// programs, and a program after them is the first on the tape.
TEST(Tape, NoiseIsNoProgram) {
  const std::vector<unsigned char> data = tape_test_program(200);
  // Bits of 3 and 8 pulses: each decided by its length.
  const std::vector<unsigned char> guessed = [&] {
    std::vector<unsigned char> bytes = NAME_HELLO;
    bytes.insert(bytes.end(), data.begin(), data.end());
    return generalised_block({zx81_bit(3), zx81_bit(8)}, bit_stream(bytes), 1000);
  }();
  const std::vector<unsigned char> bad_name = {0x50, 0x2A | 0x80};  // a code past PI, then "E"
  struct test_case {
    const char *name;
    std::vector<unsigned char> image;
    tape_problem_t problem;
  } cases[] = {
      {"most bits guessed", joined({tzx_header(), guessed}), TAPE_BITS_GUESSED},
      {"a name of codes no name has", joined({tzx_header(), program_block(bad_name, data)}), TAPE_NAME_INVALID},
      {"a keyword's code that is none", joined({tzx_header(), program_block({0x26, 0xC3}, data)}), TAPE_NAME_INVALID},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.name);
    tape_t tape = decoded(c.image, TAPE_TZX);
    ASSERT_EQ(tape.programs.size(), 1u);
    EXPECT_EQ(tape.programs[0].problem, c.problem);
    std::string error;
    const char *notice = nullptr;
    EXPECT_EQ(tape_find_program(tape, nullptr, 0, &error, &notice), nullptr);
    EXPECT_NE(error.find("noise, not a program"), std::string::npos) << error;
    EXPECT_STREQ(notice, "Noise, not a program");
    // The program saved after the noise is the first one there.
    tape = decoded(joined({c.image, program_block(NAME_HELLO, data)}), TAPE_TZX);
    const tape_program_t *first = tape_find_program(tape, nullptr, 0, &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->data, data);
  }
  // A blank tape's hiss: what it decodes to is never a complete program.
  const tape_t hiss = decoded(wav_of(noise_bursts(180, 16000, 1)), TAPE_WAV);
  int noise = 0;
  for (const tape_program_t &program : hiss.programs) {
    EXPECT_NE(program.problem, TAPE_COMPLETE) << tape_info_text(hiss);
    noise += program.problem == TAPE_BITS_GUESSED || program.problem == TAPE_NAME_INVALID;
  }
  EXPECT_GT(noise, 0) << "the hiss made no program that ends as one does";
}

TEST(Tape, ImagesWithOtherBlocksAndSymbolFlags) {
  const std::vector<unsigned char> one = tape_test_program(20), two = tape_test_program(40);
  const std::vector<unsigned char> name_one = tape_name_from_text("ONE"), name_two = tape_name_from_text("TWO");
  const std::vector<unsigned char> text = {0x30, 5, 'h', 'e', 'l', 'l', 'o'};
  const std::vector<unsigned char> archive = {0x32, 8, 0, 1, 0, 5, 'T', 'i', 't', 'l', 'e'};
  const std::vector<unsigned char> hardware = {0x33, 1, 0, 0x12, 0};
  // A standard-speed block of another machine: its bytes must not be read as
  // a ZX81 name.
  const std::vector<unsigned char> standard = {0x10, 0xE8, 0x03, 4, 0, 0x00, 0x03, 0x80, 0xAA};
  const std::vector<unsigned char> pause = {0x20, 0xE8, 0x03};
  const std::vector<unsigned char> unknown = {0x4B, 3, 0, 0, 0, 1, 2, 3};
  struct test_case {
    const char *name;
    int flags;
  } cases[] = {{"first pulse flips the level", 0}, {"first pulse forced high", 3}};
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.name);
    const tape_t tape = decoded(joined({tzx_header(), text, archive, hardware, standard, pause,
                                        program_block(name_one, one, c.flags), unknown,
                                        program_block(name_two, two, c.flags)}),
                                TAPE_TZX);
    ASSERT_EQ(tape.programs.size(), 2u);
    EXPECT_EQ(tape.programs[0].name, name_one);
    EXPECT_EQ(tape.programs[0].data, one);
    EXPECT_EQ(tape.programs[0].start, 6u);
    EXPECT_EQ(tape.programs[1].data, two);
    EXPECT_EQ(tape.programs[1].start, 8u);
    ASSERT_EQ(tape.blocks.size(), 8u);
    EXPECT_EQ(tape.blocks[0], "block 1: 0x30 text \"hello\"");
    EXPECT_EQ(tape.blocks[1], "block 2: 0x32 archive info, title \"Title\"");
    EXPECT_EQ(tape.blocks[2], "block 3: 0x33 hardware type");
    EXPECT_NE(tape.blocks[3].find("skipped"), std::string::npos);
    EXPECT_EQ(tape.blocks[4], "block 5: 0x20 pause 1000 ms");
    EXPECT_EQ(tape.blocks[6], "block 7: 0x4B block type 0x4B (skipped)");
  }
}

TEST(Tape, ImagePulsesAreRescaledToTheMachineClock) {
  // 14 pulses of 3.5 MHz T-states are 13 of 3.25 MHz ones, with no drift.
  std::vector<unsigned char> image = tzx_header();
  const std::vector<unsigned char> tone = {0x12, 14, 0, 100, 0};
  image.insert(image.end(), tone.begin(), tone.end());
  run_list runs;
  tape_t tape;
  std::string error;
  ASSERT_EQ(tape_play(image.data(), image.size(), TAPE_TZX, runs, &tape, &error), 0) << error;
  ASSERT_EQ(runs.runs.size(), 100u);
  std::uint64_t total = 0;
  for (std::size_t n = 0; n < runs.runs.size(); n++) {
    EXPECT_EQ(runs.runs[n].level, n % 2 == 0 ? 1 : 0);
    EXPECT_TRUE(runs.runs[n].t_states == 13 || runs.runs[n].t_states == 12) << n;
    total += runs.runs[n].t_states;
  }
  EXPECT_EQ(total, 1300u);
}

TEST(Tape, ProgramsAreFoundByName) {
  const std::vector<unsigned char> one = tape_test_program(20), two = tape_test_program(30);
  const std::vector<unsigned char> image = joined({tzx_header(), program_block(tape_name_from_text("ONE"), one),
                                                    program_block(tape_name_from_text("TWO"), two)});
  const tape_t tape = decoded(image, TAPE_TZX);
  struct test_case {
    const char *wanted;
    const std::vector<unsigned char> *data;
  } cases[] = {{"", &one}, {"ONE", &one}, {"TWO", &two}, {"two", &two}, {"THREE", nullptr}};
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.wanted);
    const std::vector<unsigned char> name = tape_name_from_text(c.wanted);
    std::string error;
    const tape_program_t *found = tape_find_program(tape, name.data(), name.size(), &error);
    if (!c.data) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(error, "holds no program named \"THREE\"");
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->data, *c.data);
    }
  }
}

TEST(Tape, DamagedTapesAndOtherFilesAreRefusedWithWhereAndWhy) {
  const std::vector<unsigned char> data = tape_test_program(200);
  const std::vector<unsigned char> image = tape_encode_tzx(NAME_HELLO, data.data(), data.size());
  const std::vector<unsigned char> wav = tape_encode_wav(NAME_HELLO, data.data(), data.size());
  std::vector<unsigned char> unnamed_bytes(40, 0x26);  // "A" over and over, never inverse
  std::vector<unsigned char> short_data(data.begin(), data.begin() + 100);
  std::vector<unsigned char> bad_length = data;
  bad_length[TAPE_E_LINE_ADDRESS - TAPE_DATA_START + 1] = 0x00;  // E_LINE below 0x4009
  std::vector<unsigned char> endless(TAPE_NAME_MAX + 10, 0x26);
  std::vector<unsigned char> wav_24_bit = wav;
  wav_24_bit[34] = 24;
  std::vector<unsigned char> wav_slow_rate = wav;
  wav_slow_rate[24] = 0x3F, wav_slow_rate[25] = 0x1F, wav_slow_rate[26] = 0;  // 7999 Hz
  std::vector<unsigned char> wav_cut(wav.begin(), wav.begin() + static_cast<long>(44 + 2 * 44100 * 6));
  std::vector<unsigned char> wav_header_cut(wav.begin(), wav.begin() + 30);
  std::vector<unsigned char> image_cut(image.begin(), image.end() - 10);
  // Pure tones of 65535 pulses each: the 257th passes the most a tape may hold.
  std::vector<unsigned char> endless_pulses = tzx_header();
  for (int n = 0; n < 257; n++) endless_pulses.insert(endless_pulses.end(), {0x12, 1, 0, 0xFF, 0xFF});
  // Pauses of 65.5 s each: the 220th passes four hours. 25,000 of them once
  // ran the tape's clock past 2^64, and the decoder on for seconds.
  std::vector<unsigned char> endless_pauses = tzx_header();
  for (int n = 0; n < 25000; n++) endless_pauses.insert(endless_pauses.end(), {0x20, 0xFF, 0xFF});
  // Blocks that play nothing (group ends, loop ends, unknown blocks of no
  // length) each took memory and counted for nothing.
  std::vector<unsigned char> group_ends = tzx_header(), empty_blocks = tzx_header();
  group_ends.insert(group_ends.end(), TAPE_BLOCKS_MAX + 100, 0x22);
  for (std::uint32_t n = 0; n <= TAPE_BLOCKS_MAX; n++) empty_blocks.insert(empty_blocks.end(), {0x40, 0, 0, 0, 0});
  // The shortest programs, one after another, past the most a tape holds.
  std::vector<unsigned char> many_programs;
  for (std::size_t n = 0; n <= TAPE_PROGRAMS_MAX; n++) {
    const std::vector<unsigned char> shortest = tape_test_program(E_LINE_END);
    many_programs.insert(many_programs.end(), NAME_HELLO.begin(), NAME_HELLO.end());
    many_programs.insert(many_programs.end(), shortest.begin(), shortest.end());
  }

  struct test_case {
    const char *name;
    tape_kind_t kind;
    std::vector<unsigned char> bytes;
    const char *load_as;
    std::string error;
  } cases[] = {
      {"empty image", TAPE_TZX, {}, "", "is empty"},
      {"image without its header", TAPE_TZX, std::vector<unsigned char>(data.begin(), data.end()), "",
       "is not a TZX image (no \"ZXTape!\" header)"},
      {"image cut short", TAPE_TZX, image_cut, "", "is cut short in block 2"},
      {"image holding no program", TAPE_TZX, joined({tzx_header(), {0x30, 2, 'h', 'i'}}), "",
       "holds no program (the tape ends at block 1)"},
      {"data ending early", TAPE_TZX, joined({tzx_header(), program_block(NAME_HELLO, short_data)}), "",
       "the program from block 1 (\"HELLO\"): its data ends early at block 1"},
      {"name never ending", TAPE_TZX, joined({tzx_header(), program_block(endless, data)}), "",
       "the program from block 1: its name never ends at block 1"},
      {"name never ending before the one asked for", TAPE_TZX,
       joined({tzx_header(), program_block(unnamed_bytes, {}), program_block(NAME_HELLO, short_data)}), "HELLO",
       "the program from block 2 (\"HELLO\"): its data ends early at block 2"},
      {"impossible length", TAPE_TZX, joined({tzx_header(), program_block(NAME_HELLO, bad_length)}), "HELLO",
       "the program from block 1 (\"HELLO\"): its length (E_LINE) is impossible at block 1"},
      {"damaged symbol table", TAPE_TZX, joined({tzx_header(), {0x19, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 2, 2}}),
       "", "has a damaged block 1"},
      {"image of endless pulses", TAPE_TZX, endless_pulses, "", "is too long to play (block 257)"},
      {"image of endless pauses", TAPE_TZX, endless_pauses, "", "plays longer than a tape may (4 hours) at block 220"},
      {"image of group ends", TAPE_TZX, group_ends, "", "has more blocks than a tape may (4096) at block 4097"},
      {"image of empty unknown blocks", TAPE_TZX, empty_blocks, "", "has more blocks than a tape may (4096) at block 4097"},
      {"image of too many programs", TAPE_TZX,
       joined({tzx_header(), generalised_block({zx81_bit(4), zx81_bit(9)}, bit_stream(many_programs))}), "",
       "holds more programs than a tape may (1024) at block 1"},
      {"empty recording", TAPE_WAV, {}, "", "is empty"},
      {"recording without its header", TAPE_WAV, image, "", "is not a WAV recording (no RIFF WAVE header)"},
      {"recording cut in its header", TAPE_WAV, wav_header_cut, "", "is cut short (no format chunk)"},
      {"24-bit recording", TAPE_WAV, wav_24_bit, "", "is not PCM of 8 or 16 bits, mono or stereo, at 8000 Hz or more"},
      {"recording below 8 kHz", TAPE_WAV, wav_slow_rate, "",
       "is not PCM of 8 or 16 bits, mono or stereo, at 8000 Hz or more"},
      {"recording cut in its data", TAPE_WAV, wav_cut, "", "the program from 5.0 s (\"HELLO\"): its data ends early at 6.0 s"},
      {"silent recording", TAPE_WAV, wav_of(recording{44100, std::vector<double>(44100 * 3)}), "",
       "holds no program (the tape ends at 3.0 s)"},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load_error(c.bytes, c.kind, c.load_as), c.error);
  }
}

TEST(Tape, OnlyRegularFilesAreRead) {
  // A directory cannot be mapped; a pipe would wait for its writer.
  char templ[] = "/tmp/vemix-tape-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string dir = std::string(templ) + "/dir.tzx", pipe = std::string(templ) + "/pipe.wav";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (const std::string &path : {dir, pipe, std::string(templ) + "/absent.tzx"}) {
    tape_t tape;
    std::string error;
    EXPECT_EQ(tape_read_file(path.c_str(), &tape, &error), 1) << path;
    EXPECT_EQ(error, "cannot be read") << path;
  }
  std::filesystem::remove_all(templ);
}

TEST(Tape, FilesLargerThanATapeAreRefusedUnread) {
  char templ[] = "/tmp/vemix-tape-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  for (const char *name : {"/big.wav", "/big.tzx"}) {
    const std::string path = std::string(templ) + name;
    std::FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    // A sparse file: nothing is written but its length.
    ASSERT_EQ(ftruncate(fileno(fp), static_cast<off_t>(TAPE_FILE_MAX_BYTES) + 1), 0);
    std::fclose(fp);
    tape_t tape;
    std::string error;
    EXPECT_EQ(tape_read_file(path.c_str(), &tape, &error), 1);
    EXPECT_EQ(error, "is larger than a tape may be (1 GiB)");
    std::remove(path.c_str());
  }
  rmdir(templ);
}

TEST(Tape, NamesBetweenTextAndMachineCodes) {
  struct test_case {
    const char *text, *shown;
    std::vector<unsigned char> codes;
  } cases[] = {
      {"TEST1", "TEST1", {0x39, 0x2A, 0x38, 0x39, 0x1D | 0x80}},
      {"a b", "A B", {0x26, 0x00, 0x27 | 0x80}},
      {"x.p_\"", "X.P_\"", {0x3D, 0x1B, 0x35, 0x0C, 0x0B | 0x80}},
      {"é", "??", {0x0F, 0x0F | 0x80}},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tape_name_from_text(c.text), c.codes);
    EXPECT_EQ(tape_name_text(c.codes), c.shown);
  }
}

// A tape listing's line holds the whole of a long name and the problem.
TEST(Tape, InfoLinesHoldLongNames) {
  tape_t tape;
  tape_program_t program;
  const std::string name(TAPE_NAME_MAX, 'N');
  program.name = tape_name_from_text(name);
  program.data.assign(13, 0);
  program.problem = TAPE_BAD_LENGTH;
  tape.programs.push_back(program);
  EXPECT_EQ(tape_info_text(tape), "program \"" + name +
                                      "\": 13 bytes from block 0, 0 bits decided by their length; its length (E_LINE) is "
                                      "impossible\n");
}

// A name from a text too long for a tape is cut to what a tape holds, so
// the image written with it reads back.
TEST(Tape, NamesFromLongTextsFitATape) {
  const std::vector<unsigned char> name = tape_name_from_text(std::string(TAPE_NAME_MAX + 73, 'A'));
  ASSERT_EQ(name.size(), TAPE_NAME_MAX);
  EXPECT_EQ(name.back(), 0x26 | 0x80);
  const std::vector<unsigned char> data = {0x00, 0x00, 0x00};  // no E_LINE yet: only the name matters
  const tape_t tape = decoded(tape_encode_tzx(name, data.data(), data.size()), TAPE_TZX);
  ASSERT_EQ(tape.programs.size(), 1u);
  EXPECT_EQ(tape.programs[0].name, name);
}
