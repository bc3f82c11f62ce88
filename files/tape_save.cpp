// The pulse train of a program as the machine's SAVE sends it
// (files/tape_save.h).
#include "files/tape_save.h"

namespace {

// The pulse train of one byte, most significant bit first.
void byte_runs(unsigned char byte, tape_run_sink &sink) {
  for (int bit = 7; bit >= 0; bit--) {
    const int pulses = (byte >> bit) & 1 ? TAPE_PULSES_ONE : TAPE_PULSES_ZERO;
    for (int n = 0; n < pulses; n++) {
      sink.run(1, TAPE_PULSE_HIGH_T, 0);
      sink.run(0, TAPE_PULSE_LOW_T + (n + 1 == pulses ? TAPE_BIT_GAP_T : 0), 0);
    }
  }
}

}  // namespace

void tape_program_runs(const std::vector<unsigned char> &name, const unsigned char *data, std::size_t size,
                       tape_run_sink &sink) {
  sink.run(0, TAPE_LEADER_T, 0);
  for (unsigned char byte : name) byte_runs(byte, sink);
  for (std::size_t n = 0; n < size; n++) byte_runs(data[n], sink);
}
