// .tzx images: the blocks played as the pulse train, and a program written
// as one generalised-data block.
//
// Pulse lengths in an image are T-states of a 3.5 MHz clock; they are
// rescaled to the ZX81's 3.25 MHz as they are played. Blocks that carry no
// ZX81 signal (other machines' data encodings, loops, information) are
// listed and skipped.
#include <cstdio>
#include <cstring>

#include "files/tape_pulses.h"
#include "files/tape_formats.h"

namespace {

constexpr std::uint32_t TZX_CLOCK_HZ = 3500000;
constexpr char TZX_MAGIC[] = "ZXTape!\x1A";
constexpr std::size_t TZX_HEADER_SIZE = 10;
constexpr unsigned char TZX_VERSION_MAJOR = 1, TZX_VERSION_MINOR = 20;
constexpr std::uint32_t TZX_MS = TZX_CLOCK_HZ / 1000;
// A pause of 0 stops the tape; it ends what was being read as a long
// silence does.
constexpr std::uint32_t TZX_STOP_MS = 2000;

// Plays pulses at the image's clock: each one flips the level unless a
// symbol's flags say otherwise, and its length is rescaled without drift.
// A tape with more pulses, or longer, than a tape may be stops playing.
class tzx_player {
 public:
  tzx_player(tape_run_sink &sink) : sink_(sink) {}

  // Counts one step of the tape (a pulse or a symbol without any); false
  // once the tape is too long to play.
  bool count() {
    if (++runs_ <= TAPE_RUNS_MAX) return true;
    too_long_ = true;
    return false;
  }
  // false once the tape is too long to play.
  bool pulse(std::uint32_t length, int flags = 0) {
    switch (flags & 3) {
      case 0: level_ = !level_; break;
      case 1: break;  // the same level goes on
      case 2: level_ = 0; break;
      default: level_ = 1; break;
    }
    return hold(length);
  }
  bool pause_ms(std::uint32_t ms) {
    level_ = 0;
    return hold(ms * static_cast<std::uint64_t>(TZX_MS));
  }
  void set_level(int level) { level_ = level ? 1 : 0; }
  void set_block(std::uint32_t block) { block_ = block; }
  // Why playing stopped at the block.
  std::string limit_text(std::uint32_t block) const {
    const std::string where = std::to_string(block);
    if (too_long_) return "is too long to play (block " + where + ")";
    return "plays longer than a tape may (" + std::to_string(TAPE_HOURS_MAX) + " hours) at block " + where;
  }

 private:
  bool hold(std::uint64_t length) {
    if (!count()) return false;
    clock_ += length;
    if (clock_ > LENGTH_MAX) return false;
    const std::uint64_t at = clock_ * TAPE_CLOCK_HZ / TZX_CLOCK_HZ;
    tape_send(sink_, level_, at - played_, block_);
    played_ = at;
    return true;
  }

  // The longest tape at the image's clock: rescaled, it stays far from
  // 2^64.
  static constexpr std::uint64_t LENGTH_MAX = TAPE_SECONDS_MAX * TZX_CLOCK_HZ;

  tape_run_sink &sink_;
  int level_ = 0;
  std::uint32_t block_ = 0;
  std::uint32_t runs_ = 0;
  std::uint64_t clock_ = 0;   // T-states of the image's clock so far
  std::uint64_t played_ = 0;  // the same, rescaled, as sent
  bool too_long_ = false;  // more pulses than TAPE_RUNS_MAX
};

// The bits per symbol of an alphabet of n symbols (n from 1 to 256).
int symbol_bits(std::uint32_t n) {
  int bits = 0;
  while ((1u << bits) < n) bits++;
  return bits;
}

// A generalised-data block: its symbol tables, the run-length pilot and
// the packed data stream. p points after the block's length field, at
// its end - p bytes. 0, 1 when damaged, 2 when too long to play.
int play_generalised(const unsigned char *p, std::size_t length, tzx_player &player, std::string *line) {
  if (length < 14) return 1;
  const std::uint32_t pause = tape_le16(p);
  const std::uint64_t totp = tape_le32(p + 2);
  const std::uint32_t npp = p[6];
  const std::uint32_t asp = p[7] ? p[7] : 256;
  const std::uint64_t totd = tape_le32(p + 8);
  const std::uint32_t npd = p[12];
  const std::uint32_t asd = p[13] ? p[13] : 256;
  std::uint64_t at = 14;

  const unsigned char *pilot_table = nullptr, *pilot_stream = nullptr, *data_table = nullptr, *data_stream = nullptr;
  if (totp) {
    pilot_table = p + at;
    at += static_cast<std::uint64_t>(asp) * (1 + 2 * npp);
    pilot_stream = p + (at <= length ? at : 0);
    at += totp * 3;
  }
  const int bits = symbol_bits(asd);
  if (totd) {
    if (at > length) return 1;
    data_table = p + at;
    at += static_cast<std::uint64_t>(asd) * (1 + 2 * npd);
    if (at > length) return 1;
    data_stream = p + at;
    at += (totd * bits + 7) / 8;
  }
  if (at > length) return 1;

  auto play_symbol = [&player](const unsigned char *table, std::uint32_t pulses, std::uint32_t symbol) {
    const unsigned char *def = table + symbol * (1 + 2 * pulses);
    if (!player.count()) return false;
    for (std::uint32_t n = 0; n < pulses; n++) {
      const std::uint32_t length = tape_le16(def + 1 + 2 * n);
      if (length == 0) break;
      if (!player.pulse(length, n == 0 ? def[0] : 0)) return false;
    }
    return true;
  };
  for (std::uint64_t n = 0; n < totp; n++) {
    const unsigned char *entry = pilot_stream + 3 * n;
    if (entry[0] >= asp) return 1;
    for (std::uint32_t k = tape_le16(entry + 1); k > 0; k--)
      if (!play_symbol(pilot_table, npp, entry[0])) return 2;
  }
  for (std::uint64_t n = 0; n < totd; n++) {
    std::uint32_t symbol = 0;
    for (int b = 0; b < bits; b++) {
      const std::uint64_t bit = n * bits + b;
      symbol = (symbol << 1) | ((data_stream[bit / 8] >> (7 - bit % 8)) & 1);
    }
    if (symbol >= asd) return 1;
    if (!play_symbol(data_table, npd, symbol)) return 2;
  }
  if (pause && !player.pause_ms(pause)) return 2;
  char text[96];
  std::snprintf(text, sizeof text, "generalised data, %llu symbols, pause %u ms",
                static_cast<unsigned long long>(totd), static_cast<unsigned>(pause));
  *line += text;
  return 0;
}

// A direct recording: one bit a sample, each sample so many T-states.
int play_direct(const unsigned char *p, std::size_t length, tzx_player &player, std::string *line) {
  const std::uint32_t per_sample = tape_le16(p);
  const std::uint32_t pause = tape_le16(p + 2);
  const std::uint32_t last_bits = p[4] ? p[4] : 8;
  const std::size_t bytes = length - 8;
  for (std::size_t n = 0; n < bytes; n++) {
    const int used = n + 1 == bytes && last_bits < 8 ? static_cast<int>(last_bits) : 8;
    for (int b = 0; b < used; b++)
      if (!player.pulse(per_sample, ((p[8 + n] >> (7 - b)) & 1) ? 3 : 2)) return 2;
  }
  if (pause && !player.pause_ms(pause)) return 2;
  *line += "direct recording";
  return 0;
}

// Reads the length of the block whose ID is at p (avail bytes from the ID
// on) into *length, counting from the ID. false when it does not fit.
bool block_length(const unsigned char *p, std::size_t avail, std::uint64_t *length) {
  // A field of the block, width bytes at offset at after the ID.
  bool fits = true;
  auto field = [&](std::size_t at, int width) -> std::uint64_t {
    if (avail < 1 + at + width) {
      fits = false;
      return 0;
    }
    const unsigned char *f = p + 1 + at;
    return width == 1 ? f[0] : width == 2 ? tape_le16(f) : width == 3 ? tape_le24(f) : tape_le32(f);
  };
  std::uint64_t n;
  switch (p[0]) {
    case 0x10: n = 4 + field(2, 2); break;
    case 0x11: n = 0x12 + field(0x0F, 3); break;
    case 0x12: n = 4; break;
    case 0x13: n = 1 + 2 * field(0, 1); break;
    case 0x14: n = 0x0A + field(0x07, 3); break;
    case 0x15: n = 0x08 + field(0x05, 3); break;
    case 0x20: case 0x23: case 0x24: n = 2; break;
    case 0x21: case 0x30: n = 1 + field(0, 1); break;
    case 0x22: case 0x25: case 0x27: n = 0; break;
    case 0x26: n = 2 + 2 * field(0, 2); break;
    case 0x28: case 0x32: n = 2 + field(0, 2); break;
    case 0x31: n = 2 + field(1, 1); break;
    case 0x33: n = 1 + 3 * field(0, 1); break;
    case 0x35: n = 0x14 + field(0x10, 4); break;
    case 0x5A: n = 9; break;
    default: n = 4 + field(0, 4); break;  // every other block starts with its length
  }
  *length = 1 + n;
  return fits && avail >= *length;
}

std::string text_of(const unsigned char *p, std::size_t n) {
  std::string text;
  for (std::size_t k = 0; k < n; k++) text += p[k] >= 0x20 && p[k] < 0x7F ? static_cast<char>(p[k]) : '?';
  return text;
}

// Plays or describes one block (whole, length bytes from its ID). 0, 1
// when damaged, 2 when too long.
int play_block(const unsigned char *p, std::size_t length, tzx_player &player, std::string *line) {
  const unsigned char *body = p + 1;
  switch (p[0]) {
    case 0x10: *line += "standard speed data (not a ZX81 signal; skipped)"; return 0;
    case 0x11: *line += "turbo speed data (skipped)"; return 0;
    case 0x12: {
      for (std::uint32_t n = tape_le16(body + 2); n > 0; n--)
        if (!player.pulse(tape_le16(body))) return 2;
      *line += "pure tone";
      return 0;
    }
    case 0x13:
      for (std::uint32_t n = 0; n < body[0]; n++)
        if (!player.pulse(tape_le16(body + 1 + 2 * n))) return 2;
      *line += "pulse sequence";
      return 0;
    case 0x14: *line += "pure data (skipped)"; return 0;
    case 0x15: return play_direct(body, length - 1, player, line);
    case 0x19: return play_generalised(body + 4, length - 5, player, line);
    case 0x20: {
      const std::uint32_t ms = tape_le16(body);
      if (!player.pause_ms(ms ? ms : TZX_STOP_MS)) return 2;
      *line += ms ? "pause " + std::to_string(ms) + " ms" : std::string("stop the tape");
      return 0;
    }
    case 0x21: *line += "group \"" + text_of(body + 1, body[0]) + "\""; return 0;
    case 0x22: *line += "group end"; return 0;
    case 0x2B:
      if (length >= 6) player.set_level(body[4]);
      *line += "signal level";
      return 0;
    case 0x30: *line += "text \"" + text_of(body + 1, body[0]) + "\""; return 0;
    case 0x32: {
      // Text entries: type, length, text; the title (type 0) is shown.
      std::string title;
      const std::size_t end = length;
      std::size_t at = 4;
      for (std::uint32_t n = length > 3 ? body[2] : 0; n > 0 && at + 2 <= end; n--) {
        const std::size_t size = p[at + 1];
        if (at + 2 + size > end) break;
        if (p[at] == 0) title = text_of(p + at + 2, size);
        at += 2 + size;
      }
      *line += title.empty() ? std::string("archive info") : "archive info, title \"" + title + "\"";
      return 0;
    }
    case 0x33: *line += "hardware type"; return 0;
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "block type 0x%02X (skipped)", p[0]);
      *line += text;
      return 0;
    }
  }
}

}  // namespace

int tzx_play(const unsigned char *bytes, std::size_t size, tape_run_sink &sink, tape_t *tape, std::string *error) {
  if (size < TZX_HEADER_SIZE || std::memcmp(bytes, TZX_MAGIC, 8) != 0) {
    *error = "is not a TZX image (no \"ZXTape!\" header)";
    return 1;
  }
  tzx_player player(sink);
  std::size_t at = TZX_HEADER_SIZE;
  std::uint32_t block = 0;
  while (at < size) {
    block++;
    if (block > TAPE_BLOCKS_MAX) {
      *error = "has more blocks than a tape may (" + std::to_string(TAPE_BLOCKS_MAX) + ") at block " +
               std::to_string(block);
      return 1;
    }
    player.set_block(block);
    std::uint64_t length = 0;
    if (!block_length(bytes + at, size - at, &length)) {
      *error = "is cut short in block " + std::to_string(block);
      return 1;
    }
    char head[32];
    std::snprintf(head, sizeof head, "block %u: 0x%02X ", static_cast<unsigned>(block), bytes[at]);
    std::string line = head;
    const int result = play_block(bytes + at, static_cast<std::size_t>(length), player, &line);
    if (result) {
      *error = result == 1 ? "has a damaged block " + std::to_string(block)
                           : player.limit_text(block);
      return 1;
    }
    tape->blocks.push_back(line);
    at += static_cast<std::size_t>(length);
  }
  tape->end = block;
  return 0;
}

namespace {

// A length at 3.25 MHz as the image's 3.5 MHz T-states.
std::uint32_t tzx_length(std::uint32_t t_states) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(t_states) * TZX_CLOCK_HZ + TAPE_CLOCK_HZ / 2) /
                                    TAPE_CLOCK_HZ);
}

constexpr int TZX_SYMBOL_PULSES = 2 * TAPE_PULSES_ONE;

// The symbol of one bit: its pulses, the last low one lengthened by the
// gap; a zero ends a shorter symbol.
void put_symbol(std::vector<unsigned char> *out, int pulses) {
  out->push_back(0);  // the first pulse flips the level, as every other does
  for (int n = 0; n < TZX_SYMBOL_PULSES; n++) {
    std::uint32_t length = 0;
    if (n < 2 * pulses) length = n % 2 ? TAPE_PULSE_LOW_T + (n + 1 == 2 * pulses ? TAPE_BIT_GAP_T : 0) : TAPE_PULSE_HIGH_T;
    tape_put16(out, length ? tzx_length(length) : 0);
  }
}

}  // namespace

std::vector<unsigned char> tape_encode_tzx(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size) {
  std::vector<unsigned char> out(TZX_MAGIC, TZX_MAGIC + 8);
  out.push_back(TZX_VERSION_MAJOR);
  out.push_back(TZX_VERSION_MINOR);
  // SAVE's silence, then the name and the data as one symbol a bit.
  out.push_back(0x20);
  tape_put16(&out, TAPE_LEADER_T / (TAPE_CLOCK_HZ / 1000));
  const std::uint32_t bytes = static_cast<std::uint32_t>(name.size() + size);
  out.push_back(0x19);
  const std::size_t length_at = out.size();
  tape_put32(&out, 0);
  tape_put16(&out, 0);        // no pause after it
  tape_put32(&out, 0);        // no pilot
  out.push_back(0);
  out.push_back(0);
  tape_put32(&out, bytes * 8);
  out.push_back(TZX_SYMBOL_PULSES);
  out.push_back(2);           // two symbols: a 0 bit and a 1 bit
  put_symbol(&out, TAPE_PULSES_ZERO);
  put_symbol(&out, TAPE_PULSES_ONE);
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), data, data + size);
  const std::uint32_t length = static_cast<std::uint32_t>(out.size() - length_at - 4);
  for (int n = 0; n < 4; n++) out[length_at + n] = static_cast<unsigned char>(length >> (8 * n));
  return out;
}
