// Running out of memory on demand: while an allocation_limit lives, an
// allocation through operator new on its thread of more bytes than it
// allows throws std::bad_alloc, as a large one does when the system has no
// more memory to give (the small ones, of a message, still succeed). The
// test binary's operator new is replaced for this.
#pragma once

#include <cstddef>

namespace vemix_test {

class allocation_limit {
 public:
  explicit allocation_limit(std::size_t largest_bytes);
  ~allocation_limit();
  allocation_limit(const allocation_limit &) = delete;
  allocation_limit &operator=(const allocation_limit &) = delete;
  // Whether an allocation was refused.
  static bool refused();
};

}  // namespace vemix_test
