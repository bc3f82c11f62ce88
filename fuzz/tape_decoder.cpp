// Arbitrary bytes as a .tzx image and as a .wav recording: the decoder must
// play, decode and describe whatever it accepts, and refuse the rest,
// without reading outside the bytes or running without end.
#include <cstdint>
#include <string>

#include "files/tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (tape_kind_t kind : {TAPE_TZX, TAPE_WAV}) {
    tape_t tape;
    std::string error;
    if (tape_decode(data, size, kind, &tape, &error)) continue;
    tape_info_text(tape);
    tape_find_program(tape, nullptr, 0, &error);
    for (const tape_program_t &program : tape.programs)
      if (!program.name.empty()) tape_find_program(tape, program.name.data(), program.name.size(), &error);
  }
  return 0;
}
