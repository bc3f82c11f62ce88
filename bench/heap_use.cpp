/*
 * Replaces the global operator new and delete with versions that keep a running total of each
 * block's malloc_usable_size and raise a peak when the total passes it. A reset stores the total
 * as both baseline and peak, and the reading is the peak less that baseline.
 */
#include "heap_use.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> in_use{0}, peak{0}, at_reset{0};

void *allocate(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void *p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = in_use.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once another thread has stored a peak at
  // least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return p;
}

void release(void *p) {
  if (!p) return;
  // The size must be read before free, while the block is still valid.
  in_use.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace vemix_bench {

void heap_peak_reset(void) {
  at_reset = in_use.load();
  peak = at_reset.load();
}

std::size_t heap_peak_above_start(void) { return peak.load() - at_reset.load(); }

}  // namespace vemix_bench

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &t) noexcept { return operator new(size, t); }
void operator delete(void *p) noexcept { release(p); }
void operator delete[](void *p) noexcept { release(p); }
void operator delete(void *p, std::size_t) noexcept { release(p); }
void operator delete[](void *p, std::size_t) noexcept { release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { release(p); }
