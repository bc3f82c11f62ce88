// The shared vocabulary of the tape files: the pulse train's timing, the
// sink that receives it, and the record of a tape and its programs (the
// decoder is files/tape.h, the two file formats files/tape_formats.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum tape_kind_t { TAPE_TZX, TAPE_WAV };

// Timing of the tape signal in T-states at 3.25 MHz.
constexpr std::uint32_t TAPE_CLOCK_HZ = 3250000;
constexpr std::uint32_t TAPE_PULSE_HIGH_T = 492;   // about 150 us
constexpr std::uint32_t TAPE_PULSE_LOW_T = 483;    // about 150 us
constexpr std::uint32_t TAPE_BIT_GAP_T = 4225;     // 1.3 ms quiet after a bit's pulses
constexpr std::uint32_t TAPE_LEADER_T = 5 * TAPE_CLOCK_HZ;  // SAVE's silence before the name
constexpr int TAPE_PULSES_ZERO = 4;
constexpr int TAPE_PULSES_ONE = 9;

// The machine's program bytes: from this address up to E_LINE, read at
// E_LINE_ADDRESS (two bytes, low first).
constexpr int TAPE_DATA_START = 0x4009;
constexpr int TAPE_E_LINE_ADDRESS = 0x4014;
// The ZX80's: from 0x4000 (its system variables) up to its E_LINE.
constexpr int TAPE_ZX80_DATA_START = 0x4000;
constexpr int TAPE_ZX80_E_LINE_ADDRESS = 0x400A;
// A name longer than this is taken as one that never ends.
constexpr std::size_t TAPE_NAME_MAX = 127;
// Larger files are refused before they are read.
constexpr std::uint32_t TAPE_FILE_MAX_BYTES = 1u << 30;

// What a tape may hold, well above any real one: past these a file is
// refused where it passes them, so that no file makes the decoder run for
// long or hold much memory. The longest cassettes play 90 minutes a side;
// a tape holds a few dozen programs in a few dozen blocks.
constexpr std::uint32_t TAPE_HOURS_MAX = 4;
constexpr std::uint64_t TAPE_SECONDS_MAX = TAPE_HOURS_MAX * 3600;
constexpr std::uint32_t TAPE_BLOCKS_MAX = 4096;
constexpr std::size_t TAPE_PROGRAMS_MAX = 1024;

// Receives the pulse train, one run of a level at a time. where tells the
// position on the tape: the block number of a .tzx (from 1), the sample
// index of a .wav.
class tape_run_sink {
 public:
  virtual void run(int level, std::uint32_t t_states, std::uint32_t where) = 0;

 protected:
  ~tape_run_sink() = default;
};

enum tape_problem_t {
  TAPE_COMPLETE = 0,
  TAPE_DATA_ENDS,     // the tape stopped before E_LINE was reached
  TAPE_NAME_ENDLESS,  // no byte with bit 7 set within TAPE_NAME_MAX bytes
  TAPE_BAD_LENGTH,    // E_LINE lies below the system variables it ends
  // Complete, but noise rather than a program:
  TAPE_NAME_INVALID,  // its name holds codes that no name typed in a string has
  TAPE_BITS_GUESSED,  // most of its bits were decided by their length
};

// One program as read from the tape, complete or not.
struct tape_program_t {
  std::vector<unsigned char> name;  // ZX81 codes, the last one with bit 7 set; none on a ZX80 tape
  std::vector<unsigned char> data;  // from TAPE_DATA_START (the ZX80's: TAPE_ZX80_DATA_START) up to E_LINE
  std::uint32_t start = 0;          // where its first byte begins
  std::uint32_t stop = 0;           // where its last byte ends (or the tape stopped)
  int ruled_bits = 0;               // bits whose pulse count was neither 4 nor 9
  bool followed = false;            // complete, and more bytes came without the pause that ends a SAVE
  tape_problem_t problem = TAPE_COMPLETE;
};

struct tape_t {
  tape_kind_t kind = TAPE_TZX;
  std::uint32_t sample_rate = 0;        // a recording's samples per second
  std::uint32_t end = 0;                // where the tape ends
  std::vector<std::string> blocks;      // a .tzx image's blocks, one line each
  std::vector<tape_program_t> programs; // in the order they are on the tape
  // 1 when the programs are the ZX80's: read in the ZX80's framing the tape
  // holds a complete program, and in the ZX81's none, or only programs more
  // bytes follow at once (a ZX80 tape read as a ZX81 one gives those).
  int is_zx80 = 0;
  // When neither framing gives a complete program and the ZX80's began one
  // of a possible length: what stood in its way.
  std::string zx80_reason;
};
