// The pulse train of a program as the machine's SAVE sends it.
#pragma once

#include <cstddef>
#include <vector>

#include "files/tape_pulses.h"  // tape_run_sink

// The pulse train of one SAVE: the leader's silence, the name, the data.
void tape_program_runs(const std::vector<unsigned char> &name, const unsigned char *data, std::size_t size,
                       tape_run_sink &sink);
