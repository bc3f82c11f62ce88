// Start-up state of the front end and a scratch working directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "support/start_state.h"
#include "ui/requests.h"

namespace vemix_test {

// Runs a test inside a fresh temporary directory and returns to the old
// working directory afterwards, so relative paths ("local", "./data") land
// in the scratch tree.
class ScratchDir {
 public:
  ScratchDir() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) old_ = cwd;
    char tmpl[] = "/tmp/vemix_engine_XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
    if (dir_.empty() || chdir(dir_.c_str()) != 0) dir_.clear();
  }
  ~ScratchDir() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) std::perror("chdir");
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  bool ok() const { return !dir_.empty(); }
  const std::string &path() const { return dir_; }

 private:
  std::string old_, dir_;
};

// The machine and every front-end record at their start-up values, headless
// mode off, no request pending.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { start_state(); }
  void TearDown() override {
    headless_disable();
    emulator_request = 0;
  }
};

}  // namespace vemix_test
