// The heap that operator new hands out, counted for the benchmarks'
// memory figures: the bytes in use now, and the most in use since the
// last reset. The benchmark binary's operator new and delete count them.
#pragma once

#include <cstddef>

namespace vemix_bench {

// Starts a new peak from the bytes in use now.
void heap_peak_reset(void);
// The most bytes in use since heap_peak_reset, above those in use then.
std::size_t heap_peak_above_start(void);

}  // namespace vemix_bench
