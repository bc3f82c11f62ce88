// A file-size limit for a test's writes, as a full disk or `ulimit -f`
// sets one: past it a write fails with EFBIG (SIGXFSZ is ignored meanwhile,
// as the programs ignore it). Both are put back when the scope ends.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vemix_test {

class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    struct rlimit small = old_limit_;
    small.rlim_cur = bytes;
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~file_size_limit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  file_size_limit(const file_size_limit &) = delete;
  file_size_limit &operator=(const file_size_limit &) = delete;
  // Whether the limit is in force.
  bool set() const { return set_; }

 private:
  struct rlimit old_limit_;
  void (*old_handler_)(int);
  bool set_;
};

}  // namespace vemix_test
