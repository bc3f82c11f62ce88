/*
 * Replaces the binary's global operator new and delete, with malloc and free beneath them. The
 * forms of new pass through one function, which checks the size against per-thread state set by an
 * allocation_limit. The refusal flag outlasts that scope, so it can still be read afterwards.
 */
#include "support/allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool limited = false;
thread_local std::size_t largest = 0;
thread_local bool refused_once = false;

void *allocate(std::size_t size) {
  if (limited) {
    // With a limit of 1000, a request for 1000 bytes passes and one for 1001 throws.
    if (size > largest) {
      refused_once = true;
      throw std::bad_alloc();
    }
  }
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void *p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void *allocate_or_null(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

}  // namespace

namespace vemix_test {

allocation_limit::allocation_limit(std::size_t largest_bytes) {
  // Forgets refusals under an earlier limit on this thread.
  refused_once = false;
  largest = largest_bytes;
  limited = true;
}

allocation_limit::~allocation_limit() { limited = false; }

bool allocation_limit::refused() { return refused_once; }

}  // namespace vemix_test

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate_or_null(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return allocate_or_null(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
