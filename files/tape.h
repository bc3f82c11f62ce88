// ZX81 tapes: .tzx images and .wav recordings turned into the programs on
// them, and programs turned back into either, as the machine's SAVE sends
// them.
//
// Both kinds become one pulse train first: runs of the tape input's level
// (high during the high half of each pulse, low otherwise, silence
// included) with their lengths in T-states of the ZX81's 3.25 MHz clock.
// One decoder reads bits, bytes and programs from that train by the pulse
// timing the machine's LOAD uses. No SDL here, and nothing that assumes a
// 64-bit long or size_t.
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
  std::vector<unsigned char> name;  // ZX81 codes, the last one with bit 7 set
  std::vector<unsigned char> data;  // from TAPE_DATA_START up to E_LINE
  std::uint32_t start = 0;          // where its first byte begins
  std::uint32_t stop = 0;           // where its last byte ends (or the tape stopped)
  int ruled_bits = 0;               // bits whose pulse count was neither 4 nor 9
  tape_problem_t problem = TAPE_COMPLETE;
};

struct tape_t {
  tape_kind_t kind = TAPE_TZX;
  std::uint32_t sample_rate = 0;        // a recording's samples per second
  std::uint32_t end = 0;                // where the tape ends
  std::vector<std::string> blocks;      // a .tzx image's blocks, one line each
  std::vector<tape_program_t> programs; // in the order they are on the tape
};

// The kind a file name's extension (any letter case) names; 0 when it is
// a tape, 1 when it is not.
int tape_kind_of_name(const char *name, tape_kind_t *kind);

// Sends the pulse train of a tape held in bytes to the sink. For a .tzx
// the blocks' lines are added to tape->blocks; tape->end and
// tape->sample_rate are set. Returns 0, or 1 with *error telling why the
// file cannot be played (not the kind's format, cut short, too long).
int tape_play(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_run_sink &sink, tape_t *tape,
              std::string *error);

// Decodes a tape held in bytes into *tape. 0, or 1 with *error.
int tape_decode(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_t *tape, std::string *error);

// Reads and decodes the tape file at path (kind by its extension). 0, or 1
// with *error (which does not name the file).
int tape_read_file(const char *path, tape_t *tape, std::string *error);

// The program to load: the first complete one whose name equals name
// (name_size codes, the last with bit 7 set), or the first thing on the
// tape when name_size is 0; noise is passed over. Returns it, or null with *error saying why
// (the problem of the program, with its position, or that there is none)
// and, when notice is given, *notice saying it in a few words for the
// screen.
const tape_program_t *tape_find_program(const tape_t &tape, const unsigned char *name, std::size_t name_size,
                                        std::string *error, const char **notice = nullptr);

// A position on the tape as users read it: "12.3 s" or "block 4".
std::string tape_position_text(const tape_t &tape, std::uint32_t where);
// A name in ZX81 codes as text, letters in upper case.
std::string tape_name_text(const std::vector<unsigned char> &name);
// The ZX81 codes of a host text (letters of either case, digits, space and
// the machine's punctuation; anything else becomes "?"), the last with bit
// 7 set; empty for an empty text. At most TAPE_NAME_MAX codes: the rest of
// a longer text is dropped, as a tape could not hold it.
std::vector<unsigned char> tape_name_from_text(const std::string &text);
// What --tape-info prints: the blocks of an image, then every program with
// its name, length, start and the bits decided by their length.
std::string tape_info_text(const tape_t &tape);

// The pulse train of one SAVE: the leader's silence, the name, the data.
void tape_program_runs(const std::vector<unsigned char> &name, const unsigned char *data, std::size_t size,
                       tape_run_sink &sink);

// A program as a recording (16-bit mono, 44.1 kHz) or as an image with one
// generalised-data block, ready to be written to a file.
std::vector<unsigned char> tape_encode_wav(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size);
std::vector<unsigned char> tape_encode_tzx(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size);
constexpr std::uint32_t TAPE_WAV_RATE = 44100;
