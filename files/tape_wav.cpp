// .wav recordings: PCM samples turned into the pulse train by a level
// that follows the signal, and a program written as a recording.
//
// A recording's volume, DC offset and polarity vary, and noise lies under
// it. The offset is followed by a slow average; a pulse begins where the
// signal rises above half of what the samples of a crest reach at least
// (its recent peak at high rates, a quarter of it at 8 kHz, where no
// sample may lie nearer the crest of the pulses' tone than 75 degrees)
// and ends where it falls below half that, never nearer the offset than
// the recording's noise allows.
// Counting pulses this way gives the same count for an inverted signal,
// and a tape running up to 10% off speed changes no count. All of it is
// integer arithmetic, for processors without floating point.
#include <cmath>
#include <cstring>

#include "files/tape_pulses.h"
#include "files/tape_save.h"
#include "files/tape_formats.h"

namespace {

constexpr std::uint32_t WAV_RATE_MIN = 8000;
constexpr std::uint32_t WAV_RATE_MAX = 1000000;
constexpr std::uint32_t WAV_FORMAT_PCM = 1;
constexpr std::uint32_t WAV_FORMAT_EXTENSIBLE = 0xFFFE;
// The offset's average spans about 10 ms, the peak's memory about 20 ms.
constexpr std::uint32_t DC_PER_SECOND = 100;
constexpr std::uint32_t PEAK_PER_SECOND = 50;
// The noise is measured in windows of half a millisecond: the quietest
// twentieth of them is the noise between pulses and before the name.
constexpr std::uint32_t WINDOWS_PER_SECOND = 2000;
constexpr std::uint32_t QUIET_WINDOWS_PERMILLE = 50;
constexpr std::uint32_t LOUD_WINDOWS_PERMILLE = 999;
// A pulse must rise this many times above the noise's mean level (more
// than six standard deviations of white noise), and at least a fifth of
// the loud windows' peak (the ringing a sound card's filters add before
// and after each pulse stays below that), but no more than half of it.
constexpr std::int32_t NOISE_MARGIN = 8;
constexpr std::int32_t PEAK_SHARE = 2;
constexpr std::int32_t RINGING_SHARE = 5;
// Below this rate the pulses' tone has under five samples a cycle, and the
// samples of one crest can fall on both sides of zero: the recording is
// first interpolated to at least UPSAMPLED_RATE.
constexpr std::uint32_t UPSAMPLE_BELOW_RATE = 16000;
constexpr std::uint32_t UPSAMPLED_RATE = 32000;
constexpr int INTERPOLATION_TAPS = 16;
constexpr int COEFFICIENT_ONE = 1 << 14;
constexpr std::int32_t LEVEL_FLOOR = 64;  // about -54 dB of full scale
// The pulses' tone: one high and one low half of 150 us.
constexpr double PULSE_TONE_HZ = 1e6 / 300;
// The writer's pulse level.
constexpr std::int32_t WAV_AMPLITUDE = 24000;
constexpr std::size_t WAV_HEADER_SIZE = 44;

struct wav_format {
  std::uint32_t channels, rate, bits;
  const unsigned char *data;
  std::uint32_t frames;
};

// 0, or 1 with *error.
int parse_wav(const unsigned char *bytes, std::size_t size, wav_format *fmt, std::string *error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    *error = "is not a WAV recording (no RIFF WAVE header)";
    return 1;
  }
  const unsigned char *fmt_chunk = nullptr, *data = nullptr;
  std::size_t fmt_size = 0, data_size = 0;
  std::size_t at = 12;
  while (at + 8 <= size && !data) {
    const std::size_t chunk = tape_le32(bytes + at + 4);
    const unsigned char *body = bytes + at + 8;
    const std::size_t avail = size - at - 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
      fmt_chunk = body;
      fmt_size = chunk < avail ? chunk : avail;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      // Recorders that could not seek back leave the size unset: the data
      // runs to the end of the file then.
      data = body;
      data_size = chunk < avail ? chunk : avail;
    }
    if (chunk >= avail) break;
    at += 8 + chunk + (chunk & 1);
  }
  if (!fmt_chunk || fmt_size < 16) {
    *error = "is cut short (no format chunk)";
    return 1;
  }
  if (!data) {
    *error = "is cut short (no data chunk)";
    return 1;
  }
  std::uint32_t format = tape_le16(fmt_chunk);
  if (format == WAV_FORMAT_EXTENSIBLE && fmt_size >= 26) format = tape_le16(fmt_chunk + 24);
  fmt->channels = tape_le16(fmt_chunk + 2);
  fmt->rate = tape_le32(fmt_chunk + 4);
  fmt->bits = tape_le16(fmt_chunk + 14);
  if (format != WAV_FORMAT_PCM || (fmt->bits != 8 && fmt->bits != 16) || fmt->channels < 1 || fmt->channels > 2 ||
      fmt->rate < WAV_RATE_MIN || fmt->rate > WAV_RATE_MAX) {
    *error = "is not PCM of 8 or 16 bits, mono or stereo, at 8000 Hz or more";
    return 1;
  }
  fmt->data = data;
  fmt->frames = static_cast<std::uint32_t>(data_size / (fmt->channels * fmt->bits / 8));
  return 0;
}

// One sample of each frame as a 16-bit value, the channels averaged.
template <int BYTES, int CHANNELS>
struct frame_reader {
  static std::int32_t at(const unsigned char *data, std::uint32_t frame) {
    const unsigned char *p = data + static_cast<std::size_t>(frame) * BYTES * CHANNELS;
    std::int32_t sum = 0;
    for (int c = 0; c < CHANNELS; c++, p += BYTES)
      sum += BYTES == 1 ? (p[0] - 128) * 256 : static_cast<std::int16_t>(tape_le16(p));
    return sum / CHANNELS;
  }
};

// The largest shift whose power of two does not exceed n (at least 1).
int shift_for(std::uint32_t n) {
  int shift = 1;
  while (shift < 30 && (2u << shift) <= n) shift++;
  return shift;
}

// Follows the recording's offset, in 1/256ths of a sample step.
struct offset_follower {
  int shift;
  std::int32_t dc;
  std::int32_t step(std::int32_t x) {
    dc += ((x * 256) - dc) / (1 << shift);
    return x - dc / 256;
  }
};

// The value below which the given share (per mille) of the entries of a
// histogram of 16-step bins lies.
std::int32_t histogram_level(const std::vector<std::uint32_t> &bins, std::uint32_t total, std::uint32_t permille) {
  const std::uint64_t wanted = static_cast<std::uint64_t>(total) * permille / 1000;
  std::uint64_t seen = 0;
  for (std::size_t n = 0; n < bins.size(); n++) {
    seen += bins[n];
    if (seen > wanted) return static_cast<std::int32_t>(n * 16);
  }
  return static_cast<std::int32_t>(bins.size() * 16);
}

// The recording's frames as they are.
template <class Reader>
struct direct_source {
  const wav_format &fmt;
  std::uint32_t count() const { return fmt.frames; }
  std::uint32_t rate() const { return fmt.rate; }
  std::uint32_t per_frame() const { return 1; }
  std::int32_t operator()(std::uint32_t n) const { return Reader::at(fmt.data, n); }
};

// The recording interpolated by an integer factor with a windowed sinc,
// each phase's coefficients summing to one.
template <class Reader>
struct interpolated_source {
  const wav_format &fmt;
  std::uint32_t factor;
  std::vector<std::int32_t> taps;  // factor phases of INTERPOLATION_TAPS
  interpolated_source(const wav_format &f, std::uint32_t l) : fmt(f), factor(l), taps(l * INTERPOLATION_TAPS) {
    const double pi = 3.14159265358979;
    for (std::uint32_t p = 0; p < factor; p++) {
      double h[INTERPOLATION_TAPS], sum = 0;
      for (int k = 0; k < INTERPOLATION_TAPS; k++) {
        const double x = k - INTERPOLATION_TAPS / 2 + 1 - static_cast<double>(p) / factor;
        const double sinc = x == 0 ? 1 : std::sin(pi * x) / (pi * x);
        const double window = 0.5 + 0.5 * std::cos(pi * x / (INTERPOLATION_TAPS / 2));
        h[k] = sinc * window;
        sum += h[k];
      }
      for (int k = 0; k < INTERPOLATION_TAPS; k++)
        taps[p * INTERPOLATION_TAPS + k] = static_cast<std::int32_t>(std::lround(h[k] / sum * COEFFICIENT_ONE));
    }
  }
  std::uint32_t count() const { return fmt.frames * factor; }
  std::uint32_t rate() const { return fmt.rate * factor; }
  std::uint32_t per_frame() const { return factor; }
  std::int32_t operator()(std::uint32_t m) const {
    const std::int64_t at = m / factor;
    const std::int32_t *h = &taps[(m % factor) * INTERPOLATION_TAPS];
    std::int64_t sum = 0;
    for (int k = 0; k < INTERPOLATION_TAPS; k++) {
      std::int64_t n = at + k - INTERPOLATION_TAPS / 2 + 1;
      n = n < 0 ? 0 : n >= fmt.frames ? fmt.frames - 1 : n;
      sum += static_cast<std::int64_t>(h[k]) * Reader::at(fmt.data, static_cast<std::uint32_t>(n));
    }
    return static_cast<std::int32_t>(sum / COEFFICIENT_ONE);
  }
};

template <class Source>
void play_samples(const Source &source, tape_run_sink &sink) {
  const std::uint32_t frames = source.count(), rate = source.rate();
  const std::uint32_t window = rate / WINDOWS_PER_SECOND;
  const int dc_shift = shift_for(rate / DC_PER_SECOND);
  // The offset starts at the first sample's, so a recording that begins
  // away from zero does not begin with a pulse.
  const std::int32_t first = frames ? source(0) * 256 : 0;

  // First pass: the noise between pulses and the loudness of the pulses.
  std::vector<std::uint32_t> quiet(4096), loud(4096);
  std::uint32_t windows = 0;
  {
    offset_follower offset{dc_shift, first};
    std::int64_t sum = 0;
    std::int32_t peak = 0;
    std::uint32_t in_window = 0;
    for (std::uint32_t n = 0; n < frames; n++) {
      std::int32_t y = offset.step(source(n));
      if (y < 0) y = -y;
      sum += y;
      if (y > peak) peak = y;
      if (++in_window == window) {
        const std::int32_t mean = static_cast<std::int32_t>(sum / window);
        quiet[mean / 16 < 4095 ? mean / 16 : 4095]++;
        loud[peak / 16 < 4095 ? peak / 16 : 4095]++;
        windows++;
        sum = 0;
        peak = 0;
        in_window = 0;
      }
    }
  }
  std::int32_t floor = NOISE_MARGIN * histogram_level(quiet, windows, QUIET_WINDOWS_PERMILLE);
  const std::int32_t loudest = histogram_level(loud, windows, LOUD_WINDOWS_PERMILLE);
  if (floor < loudest / RINGING_SHARE) floor = loudest / RINGING_SHARE;
  if (floor > loudest / PEAK_SHARE) floor = loudest / PEAK_SHARE;
  if (floor < LEVEL_FLOOR) floor = LEVEL_FLOOR;

  // Second pass: the pulses.
  offset_follower offset{dc_shift, first};
  const int peak_shift = shift_for(rate / PEAK_PER_SECOND);
  // Half the least a crest's best sample reaches, in 1/256ths of the peak.
  const double crest = std::cos(3.14159265358979 * PULSE_TONE_HZ / rate);
  const std::int32_t rise_share = static_cast<std::int32_t>(128 * (crest > 0.2 ? crest : 0.2));
  std::int32_t peak = 0;  // in 1/256ths
  int level = 0;
  std::uint32_t run_start = 0;
  std::uint64_t run_start_t = 0;
  auto t_of = [rate](std::uint32_t n) { return static_cast<std::uint64_t>(n) * TAPE_CLOCK_HZ / rate; };
  const std::uint32_t per_frame = source.per_frame();
  for (std::uint32_t n = 0; n < frames; n++) {
    const std::int32_t y = offset.step(source(n));
    const std::int32_t size = (y < 0 ? -y : y) * 256;
    peak -= peak >> peak_shift;
    if (size > peak) peak = size;
    std::int32_t rise = static_cast<std::int32_t>(static_cast<std::int64_t>(peak) * rise_share / (256 * 256));
    if (rise < floor) rise = floor;
    const int now = level ? y > rise / 2 : y > rise;
    if (now != level) {
      const std::uint64_t t = t_of(n);
      tape_send(sink, level, t - run_start_t, run_start / per_frame);
      level = now;
      run_start = n;
      run_start_t = t;
    }
  }
  tape_send(sink, level, t_of(frames) - run_start_t, run_start / per_frame);
}

// The interpolation factor a recording is played with (1: none).
std::uint32_t interpolation_factor(const wav_format &fmt) {
  return fmt.rate >= UPSAMPLE_BELOW_RATE ? 1 : (UPSAMPLED_RATE + fmt.rate - 1) / fmt.rate;
}

template <class Reader>
void play_frames(const wav_format &fmt, tape_run_sink &sink) {
  const std::uint32_t factor = interpolation_factor(fmt);
  if (factor == 1) play_samples(direct_source<Reader>{fmt}, sink);
  else play_samples(interpolated_source<Reader>(fmt, factor), sink);
}

}  // namespace

int wav_play(const unsigned char *bytes, std::size_t size, tape_run_sink &sink, tape_t *tape, std::string *error) {
  wav_format fmt;
  if (parse_wav(bytes, size, &fmt, error)) return 1;
  if (fmt.frames > TAPE_SECONDS_MAX * fmt.rate) {
    *error = "plays longer than a tape may (" + std::to_string(TAPE_HOURS_MAX) + " hours)";
    return 1;
  }
  tape->sample_rate = fmt.rate;
  tape->end = fmt.frames;
  if (fmt.bits == 8) {
    if (fmt.channels == 1) play_frames<frame_reader<1, 1>>(fmt, sink);
    else play_frames<frame_reader<1, 2>>(fmt, sink);
  } else {
    if (fmt.channels == 1) play_frames<frame_reader<2, 1>>(fmt, sink);
    else play_frames<frame_reader<2, 2>>(fmt, sink);
  }
  return 0;
}

namespace {

// Turns the pulse train into samples: a pulse's high half at the positive
// level, its low half at the negative one, and the quiet after a bit and
// before the name at zero, so the recording carries no offset.
class sample_writer final : public tape_run_sink {
 public:
  explicit sample_writer(std::vector<unsigned char> *out) : out_(out) {}
  void run(int level, std::uint32_t t_states, std::uint32_t) override {
    if (level) {
      fill(t_states, WAV_AMPLITUDE);
      after_pulse_ = true;
      return;
    }
    std::uint32_t low = after_pulse_ ? (t_states < TAPE_PULSE_LOW_T ? t_states : TAPE_PULSE_LOW_T) : 0;
    fill(low, -WAV_AMPLITUDE);
    fill(t_states - low, 0);
    after_pulse_ = false;
  }

 private:
  void fill(std::uint32_t t_states, std::int32_t value) {
    clock_ += t_states;
    const std::uint64_t end = (clock_ * TAPE_WAV_RATE + TAPE_CLOCK_HZ / 2) / TAPE_CLOCK_HZ;
    for (; written_ < end; written_++) tape_put16(out_, static_cast<std::uint32_t>(value) & 0xFFFF);
  }
  std::vector<unsigned char> *out_;
  std::uint64_t clock_ = 0;
  std::uint64_t written_ = 0;
  bool after_pulse_ = false;
};

}  // namespace

std::vector<unsigned char> wav_pcm16_header(int channels, std::uint32_t rate, std::uint32_t data_bytes) {
  std::vector<unsigned char> out;
  out.reserve(WAV_HEADER_SIZE);
  const auto text = [&out](const char *four) {
    for (int n = 0; n < 4; n++) out.push_back(static_cast<unsigned char>(four[n]));
  };
  text("RIFF");
  tape_put32(&out, data_bytes + static_cast<std::uint32_t>(WAV_HEADER_SIZE) - 8);
  text("WAVE");
  text("fmt ");
  tape_put32(&out, 16);
  tape_put16(&out, WAV_FORMAT_PCM);
  tape_put16(&out, static_cast<std::uint32_t>(channels));
  tape_put32(&out, rate);
  tape_put32(&out, rate * 2 * static_cast<std::uint32_t>(channels));
  tape_put16(&out, 2 * static_cast<std::uint32_t>(channels));
  tape_put16(&out, 16);
  text("data");
  tape_put32(&out, data_bytes);
  return out;
}

std::vector<unsigned char> tape_encode_wav(const std::vector<unsigned char> &name, const unsigned char *data,
                                           std::size_t size) {
  std::vector<unsigned char> samples;
  sample_writer writer(&samples);
  tape_program_runs(name, data, size, writer);
  // A last moment of silence, so the final pulse ends inside the file.
  writer.run(0, TAPE_BIT_GAP_T, 0);
  std::vector<unsigned char> out = wav_pcm16_header(1, TAPE_WAV_RATE, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}
