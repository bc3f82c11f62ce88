// The pulse train into programs, by the timing the machine's LOAD reads,
// and a program into the pulse train its SAVE sends.
#include "files/tape.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "files/tape_formats.h"

namespace {

// LOAD looks at the tape input once every 51 T-states. A bit ends after 26
// samples without signal; its whole length (those samples included)
// decides it when its pulses cannot be counted as 4 or 9.
constexpr std::uint32_t LOAD_SAMPLE_T = 51;
constexpr std::uint32_t QUIET_SAMPLES = 26;
constexpr std::uint32_t QUIET_T = QUIET_SAMPLES * LOAD_SAMPLE_T;
constexpr std::uint64_t ONE_MIN_SAMPLES = 149;
constexpr std::uint64_t ZERO_MIN_SAMPLES = 63;
// A pause this long cannot be inside one SAVE: what was being read has
// ended, and a byte begun before it was noise.
constexpr std::uint64_t LONG_GAP_T = TAPE_CLOCK_HZ;
// How each machine's SAVE frames its bytes: the ZX81 sends a name (its
// last code with bit 7 set), then the bytes from 0x4009 up to E_LINE (the
// word at 0x4014); the ZX80 sends no name, and the bytes from 0x4000 up to
// E_LINE (the word at 0x400A). Both send a byte as eight bits of 4 or 9
// pulses each; the ZX80's pulses are 488 + 484 T-states with 4.9 ms from
// a bit's last pulse to the next bit (measured on its ROM's SAVE), the
// ZX81's those of files/tape_pulses.h, and the bit reader below takes
// either.
struct tape_framing_t {
  bool named;
  std::uint32_t data_start;
  std::uint32_t e_line_address;
  // Bytes of the program up to and including E_LINE.
  std::size_t e_line_end() const { return e_line_address - data_start + 2; }
};
constexpr tape_framing_t ZX81_FRAMING = {true, TAPE_DATA_START, TAPE_E_LINE_ADDRESS};
constexpr tape_framing_t ZX80_FRAMING = {false, TAPE_ZX80_DATA_START, TAPE_ZX80_E_LINE_ADDRESS};
// A name typed in a string holds characters (codes 0-63) and the functions
// RND, INKEY$ and PI (64-66); its last code has bit 7 set, or is a keyword.
constexpr unsigned char NAME_CODES_END = 0x43;
constexpr unsigned char NAME_LAST_NO_KEYWORD = 0x80 | NAME_CODES_END;

bool is_noise_problem(tape_problem_t problem) { return problem == TAPE_NAME_INVALID || problem == TAPE_BITS_GUESSED; }

// What a complete program turns out to be: a program, or noise that
// happened to make one.
tape_problem_t complete_program_problem(const tape_program_t &program) {
  const std::size_t bits = (program.name.size() + program.data.size()) * 8;
  if (static_cast<std::size_t>(program.ruled_bits) * 2 > bits) return TAPE_BITS_GUESSED;
  for (std::size_t k = 0; k + 1 < program.name.size(); k++)
    if (program.name[k] >= NAME_CODES_END) return TAPE_NAME_INVALID;
  if (!program.name.empty() && program.name.back() == NAME_LAST_NO_KEYWORD) return TAPE_NAME_INVALID;
  return TAPE_COMPLETE;
}

class program_decoder final : public tape_run_sink {
 public:
  program_decoder(const tape_framing_t &framing, std::vector<tape_program_t> *programs)
      : framing_(framing), programs_(programs) {}

  void run(int level, std::uint32_t t_states, std::uint32_t where) override {
    if (t_states == 0) return;  // no time at that level: no edge either
    where_ = where;
    if (level) {
      if (!high_) rising_edge();
      high_ = true;
      now_ += t_states;
      last_high_end_ = now_;
      return;
    }
    high_ = false;
    now_ += t_states;
    if (in_bit_ && now_ - last_high_end_ >= QUIET_T) end_bit();
    if (!gap_seen_ && now_ - last_high_end_ >= LONG_GAP_T) {
      gap_seen_ = true;
      stop_reading();
    }
  }

  // The tape has ended: what is in progress ends with it.
  void finish(std::uint32_t end) {
    where_ = end;
    if (in_bit_) end_bit();
    stop_reading();
  }

  // Whether the tape held more programs than a tape may, and where the
  // first one past them began.
  bool full() const { return full_; }
  std::uint32_t full_where() const { return full_where_; }

 private:
  enum state_t { SEEK_NAME, NAME, DATA, SKIP };

  void rising_edge() {
    gap_seen_ = false;
    if (!in_bit_) {
      in_bit_ = true;
      bit_start_ = now_;
      bit_where_ = where_;
      pulses_ = 0;
    }
    if (pulses_ < 0x7FFFFFFF) pulses_++;
  }

  void end_bit() {
    in_bit_ = false;
    const std::uint64_t samples = (last_high_end_ + QUIET_T - bit_start_) / LOAD_SAMPLE_T;
    int bit;
    bool ruled = false;
    if (pulses_ == TAPE_PULSES_ZERO) bit = 0;
    else if (pulses_ == TAPE_PULSES_ONE) bit = 1;
    else if (samples >= ONE_MIN_SAMPLES) bit = 1, ruled = true;
    else if (samples >= ZERO_MIN_SAMPLES) bit = 0, ruled = true;
    else return;  // too short for a bit: noise
    if (bits_ == 0) {
      byte_where_ = bit_where_;
      byte_ruled_ = 0;
    }
    byte_ = static_cast<unsigned char>((byte_ << 1) | bit);
    byte_ruled_ += ruled;
    if (++bits_ == 8) {
      bits_ = 0;
      take_byte();
    }
  }

  void take_byte() {
    if (state_ == SKIP || full_) return;
    if (state_ == SEEK_NAME) {
      // A SAVE ends with a pause: bytes that follow a program at once tell
      // another machine's framing, or more of a file than its program.
      if (just_completed_) current().followed = true;
      just_completed_ = false;
      if (programs_->size() == TAPE_PROGRAMS_MAX) {
        full_ = true;
        full_where_ = byte_where_;
        return;
      }
      programs_->emplace_back();
      current().start = byte_where_;
      state_ = framing_.named ? NAME : DATA;
    }
    tape_program_t &program = current();
    program.ruled_bits += byte_ruled_;
    program.stop = where_;
    if (state_ == NAME) {
      program.name.push_back(byte_);
      if (byte_ & 0x80) state_ = DATA;
      else if (program.name.size() >= TAPE_NAME_MAX) give_up(TAPE_NAME_ENDLESS);
      return;
    }
    program.data.push_back(byte_);
    const std::size_t e_line_end = framing_.e_line_end();
    if (program.data.size() < e_line_end) return;
    const std::size_t e_line = program.data[e_line_end - 2] | (program.data[e_line_end - 1] << 8);
    if (e_line < framing_.data_start + e_line_end) give_up(TAPE_BAD_LENGTH);
    else if (program.data.size() == e_line - framing_.data_start) {
      program.problem = complete_program_problem(program);
      state_ = SEEK_NAME;
      just_completed_ = true;
    }
  }

  void give_up(tape_problem_t problem) {
    current().problem = problem;
    state_ = SKIP;
  }

  // A long pause or the tape's end: a byte begun is dropped, and a program
  // begun is cut short.
  void stop_reading() {
    bits_ = 0;
    just_completed_ = false;
    if (state_ == NAME || state_ == DATA) {
      current().problem = state_ == NAME ? TAPE_NAME_ENDLESS : TAPE_DATA_ENDS;
      current().stop = where_;
    }
    state_ = SEEK_NAME;
  }

  tape_program_t &current() { return programs_->back(); }

  const tape_framing_t framing_;
  std::vector<tape_program_t> *programs_;
  std::uint64_t now_ = 0;  // T-states since the tape began
  std::uint32_t where_ = 0;
  bool high_ = false;
  std::uint64_t last_high_end_ = 0;
  bool gap_seen_ = true;
  bool in_bit_ = false;
  std::uint64_t bit_start_ = 0;
  std::uint32_t bit_where_ = 0;
  int pulses_ = 0;
  unsigned char byte_ = 0;
  int bits_ = 0;
  std::uint32_t byte_where_ = 0;
  int byte_ruled_ = 0;
  state_t state_ = SEEK_NAME;
  bool just_completed_ = false;  // the last byte completed a program, and no pause came since
  bool full_ = false;
  std::uint32_t full_where_ = 0;
};

// Passes the pulse train to both machines' decoders at once: the tape is
// played once, whichever machine saved it.
class both_decoders final : public tape_run_sink {
 public:
  both_decoders(tape_t *tape, std::vector<tape_program_t> *zx80_programs)
      : zx81_(ZX81_FRAMING, &tape->programs), zx80_(ZX80_FRAMING, zx80_programs) {}
  void run(int level, std::uint32_t t_states, std::uint32_t where) override {
    zx81_.run(level, t_states, where);
    zx80_.run(level, t_states, where);
  }
  void finish(std::uint32_t end) {
    zx81_.finish(end);
    zx80_.finish(end);
  }
  const program_decoder &zx81() const { return zx81_; }
  const program_decoder &zx80() const { return zx80_; }

 private:
  program_decoder zx81_, zx80_;
};

// Whether a framing's reading holds a complete program; with whole, one
// that no bytes follow at once.
bool holds_complete_program(const std::vector<tape_program_t> &programs, bool whole = false) {
  for (const tape_program_t &program : programs)
    if (program.problem == TAPE_COMPLETE && !(whole && program.followed)) return true;
  return false;
}

// The first thing read that is not noise, or null.
const tape_program_t *first_read(const std::vector<tape_program_t> &programs) {
  for (const tape_program_t &program : programs)
    if (!is_noise_problem(program.problem)) return &program;
  return nullptr;
}

// Whether a ZX80 reading that failed is worth telling: it got past its
// E_LINE with a length that could be, while the ZX81 reading did not begin
// with a name of characters (a ZX80 tape begins with ERR_NR, 0xFF, which no
// name's character is).
bool zx80_reading_tells(const std::vector<tape_program_t> &zx81, const std::vector<tape_program_t> &zx80) {
  const tape_program_t *as_zx80 = first_read(zx80), *as_zx81 = first_read(zx81);
  if (!as_zx80 || as_zx80->data.size() < ZX80_FRAMING.e_line_end() || as_zx80->problem == TAPE_BAD_LENGTH) return false;
  if (!as_zx81 || as_zx81->problem == TAPE_NAME_ENDLESS) return true;
  for (unsigned char code : as_zx81->name)
    if ((code & 0x7F) >= NAME_CODES_END) return true;
  return false;
}

bool ends_with(const char *name, const char *ext) {
  const std::size_t n = std::strlen(name), e = std::strlen(ext);
  if (n < e) return false;
  for (std::size_t k = 0; k < e; k++) {
    char ch = name[n - e + k];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != ext[k]) return false;
  }
  return true;
}

// The ZX81's characters 11 ... 27, the pound sign written as in file names.
constexpr char PUNCTUATION[] = "\"_$:?()><=+-*/;,.";
constexpr int PUNCTUATION_FIRST = 11;
constexpr int DIGITS_FIRST = 28;
constexpr int LETTERS_FIRST = 38;

// Holds a file's bytes: mapped when the system can, read otherwise.
class file_bytes {
 public:
  ~file_bytes() {
    if (mapped_) munmap(mapped_, size_);
  }
  // 0, or 1 with *error.
  int open(const char *path, std::string *error) {
    // O_NONBLOCK: a pipe named like a tape must not wait for its writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) close(fd);
      *error = "cannot be read";
      return 1;
    }
    if (static_cast<unsigned long long>(st.st_size) > TAPE_FILE_MAX_BYTES) {
      close(fd);
      *error = "is larger than a tape may be (1 GiB)";
      return 1;
    }
    size_ = static_cast<std::size_t>(st.st_size);
    int result = 0;
    if (size_) {
      void *map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        mapped_ = map;
      } else {
        copy_.resize(size_);
        std::size_t got = 0;
        while (got < size_) {
          const ssize_t n = read(fd, copy_.data() + got, size_ - got);
          if (n <= 0) break;
          got += static_cast<std::size_t>(n);
        }
        if (got != size_) {
          *error = "cannot be read";
          result = 1;
        }
      }
    }
    close(fd);
    return result;
  }
  const unsigned char *data() const { return mapped_ ? static_cast<const unsigned char *>(mapped_) : copy_.data(); }
  std::size_t size() const { return size_; }

 private:
  void *mapped_ = nullptr;
  std::size_t size_ = 0;
  std::vector<unsigned char> copy_;
};

const char *problem_text(tape_problem_t problem) {
  switch (problem) {
    case TAPE_DATA_ENDS: return "its data ends early";
    case TAPE_NAME_ENDLESS: return "its name never ends";
    case TAPE_BAD_LENGTH: return "its length (E_LINE) is impossible";
    case TAPE_NAME_INVALID: return "its name holds codes that no name has: noise, not a program";
    case TAPE_BITS_GUESSED: return "most of its bits were guessed by their length: noise, not a program";
    default: return "complete";
  }
}

// The same, short enough for a notification.
const char *problem_notice(tape_problem_t problem) {
  switch (problem) {
    case TAPE_DATA_ENDS: return "Tape data ends early";
    case TAPE_NAME_ENDLESS: return "Program name never ends";
    case TAPE_NAME_INVALID: case TAPE_BITS_GUESSED: return "Noise, not a program";
    default: return "Program length impossible";
  }
}

}  // namespace

int tape_kind_of_name(const char *name, tape_kind_t *kind) {
  if (!name) return 1;
  if (ends_with(name, ".tzx")) *kind = TAPE_TZX;
  else if (ends_with(name, ".wav")) *kind = TAPE_WAV;
  else return 1;
  return 0;
}

int tape_play(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_run_sink &sink, tape_t *tape,
              std::string *error) {
  tape->kind = kind;
  if (size == 0) {
    *error = "is empty";
    return 1;
  }
  if (size > TAPE_FILE_MAX_BYTES) {
    *error = "is larger than a tape may be (1 GiB)";
    return 1;
  }
  return kind == TAPE_TZX ? tzx_play(bytes, size, sink, tape, error) : wav_play(bytes, size, sink, tape, error);
}

int tape_decode(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_t *tape, std::string *error) {
  *tape = tape_t();
  try {
    std::vector<tape_program_t> zx80_programs;
    both_decoders decoders(tape, &zx80_programs);
    if (tape_play(bytes, size, kind, decoders, tape, error)) return 1;
    decoders.finish(tape->end);
    const bool zx80 = holds_complete_program(zx80_programs) &&
                      (!holds_complete_program(tape->programs) ||
                       (holds_complete_program(zx80_programs, true) && !holds_complete_program(tape->programs, true)));
    const program_decoder &decoder = zx80 ? decoders.zx80() : decoders.zx81();
    if (decoder.full()) {
      *error = "holds more programs than a tape may (" + std::to_string(TAPE_PROGRAMS_MAX) + ") at " +
               tape_position_text(*tape, decoder.full_where());
      return 1;
    }
    if (zx80) {
      tape->programs.swap(zx80_programs);
      tape->is_zx80 = 1;
    } else if (!holds_complete_program(tape->programs) && zx80_reading_tells(tape->programs, zx80_programs)) {
      tape_t as_zx80 = *tape;
      as_zx80.programs.swap(zx80_programs);
      as_zx80.is_zx80 = 1;
      std::string reason;
      tape_find_program(as_zx80, nullptr, 0, &reason);
      tape->zx80_reason = reason;
    }
  } catch (const std::bad_alloc &) {
    *tape = tape_t();
    *error = "is too large to decode in the memory there is";
    return 1;
  }
  return 0;
}

int tape_read_file(const char *path, tape_t *tape, std::string *error) {
  tape_kind_t kind;
  if (tape_kind_of_name(path, &kind)) {
    *error = "is not a .tzx or .wav tape";
    return 1;
  }
  file_bytes file;
  try {
    if (file.open(path, error)) return 1;
  } catch (const std::bad_alloc &) {
    *error = "is too large to read in the memory there is";
    return 1;
  }
  return tape_decode(file.data(), file.size(), kind, tape, error);
}

const tape_program_t *tape_find_program(const tape_t &tape, const unsigned char *name, std::size_t name_size,
                                        std::string *error, const char **notice) {
  const char *unused;
  if (!notice) notice = &unused;
  // What went wrong with the program asked for, or else with one whose
  // name could not be read.
  const tape_program_t *broken = nullptr, *unnamed = nullptr, *noise = nullptr;
  for (const tape_program_t &program : tape.programs) {
    if (is_noise_problem(program.problem)) {
      if (!noise) noise = &program;
      continue;
    }
    const bool wanted = name_size == 0 || (program.name.size() == name_size &&
                                           std::memcmp(program.name.data(), name, name_size) == 0);
    if (program.problem == TAPE_COMPLETE && wanted) return &program;
    if (!broken && wanted) broken = &program;
    if (!unnamed && program.problem == TAPE_NAME_ENDLESS) unnamed = &program;
    if (name_size == 0) break;
  }
  if (!broken) broken = unnamed;
  if (!broken) broken = noise;
  // A tape that is neither machine's says what each reading met.
  const std::string neither = tape.zx80_reason.empty() ? std::string()
                                                       : "holds neither a ZX81 nor a ZX80 program: as a ZX81 tape, ";
  const std::string and_zx80 = tape.zx80_reason.empty() ? std::string() : "; as a ZX80 tape, " + tape.zx80_reason;
  if (broken) {
    *error = "the program from " + tape_position_text(tape, broken->start);
    if (!broken->name.empty() && broken->problem != TAPE_NAME_ENDLESS)
      *error += " (\"" + tape_name_text(broken->name) + "\")";
    *error = *error + ": " + problem_text(broken->problem);
    if (!is_noise_problem(broken->problem)) *error += " at " + tape_position_text(tape, broken->stop);
    *error = neither + *error + and_zx80;
    *notice = problem_notice(broken->problem);
  } else if (tape.programs.empty()) {
    *error = neither + "holds no program (the tape ends at " + tape_position_text(tape, tape.end) + ")" + and_zx80;
    *notice = "No program on the tape";
  } else {
    *error = "holds no program named \"" + tape_name_text(std::vector<unsigned char>(name, name + name_size)) + "\"";
    *notice = "No program of that name";
  }
  return nullptr;
}

std::string tape_position_text(const tape_t &tape, std::uint32_t where) {
  char text[32];
  if (tape.kind == TAPE_WAV && tape.sample_rate)
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(where) / tape.sample_rate);
  else
    std::snprintf(text, sizeof text, "block %u", static_cast<unsigned>(where));
  return text;
}

std::string tape_name_text(const std::vector<unsigned char> &name) {
  std::string text;
  for (unsigned char byte : name) {
    const int code = byte & 0x7F;
    if (code == 0) text += ' ';
    else if (code >= PUNCTUATION_FIRST && code < DIGITS_FIRST) text += PUNCTUATION[code - PUNCTUATION_FIRST];
    else if (code >= DIGITS_FIRST && code < LETTERS_FIRST) text += static_cast<char>('0' + code - DIGITS_FIRST);
    else if (code >= LETTERS_FIRST && code < LETTERS_FIRST + 26) text += static_cast<char>('A' + code - LETTERS_FIRST);
    else text += '?';
  }
  return text;
}

std::vector<unsigned char> tape_name_from_text(const std::string &text) {
  std::vector<unsigned char> name;
  for (char ch : text) {
    // A longer name could not be read back from the tape.
    if (name.size() == TAPE_NAME_MAX) break;
    int code = 15;  // "?"
    const char *punctuation = std::strchr(PUNCTUATION, ch);
    if (ch == ' ') code = 0;
    else if (ch >= '0' && ch <= '9') code = DIGITS_FIRST + ch - '0';
    else if (ch >= 'A' && ch <= 'Z') code = LETTERS_FIRST + ch - 'A';
    else if (ch >= 'a' && ch <= 'z') code = LETTERS_FIRST + ch - 'a';
    else if (ch && punctuation) code = PUNCTUATION_FIRST + static_cast<int>(punctuation - PUNCTUATION);
    name.push_back(static_cast<unsigned char>(code));
  }
  if (!name.empty()) name.back() |= 0x80;
  return name;
}

std::string tape_info_text(const tape_t &tape) {
  std::string text;
  for (const std::string &line : tape.blocks) text += line + "\n";
  char line[160];
  if (tape.kind == TAPE_WAV) {
    std::snprintf(line, sizeof line, "recording of %s at %u Hz\n", tape_position_text(tape, tape.end).c_str(),
                  static_cast<unsigned>(tape.sample_rate));
    text += line;
  }
  for (const tape_program_t &program : tape.programs) {
    // A name may be as long as TAPE_NAME_MAX: no fixed buffer for the line.
    text += (tape.is_zx80 ? std::string("ZX80 program") : "program \"" + tape_name_text(program.name) + "\"") +
            ": " + std::to_string(program.data.size()) + " bytes from " +
            tape_position_text(tape, program.start) + ", " + std::to_string(program.ruled_bits) +
            " bits decided by their length";
    if (program.problem) text += std::string("; ") + problem_text(program.problem);
    text += "\n";
  }
  if (tape.programs.empty()) text += "no program\n";
  return text;
}
