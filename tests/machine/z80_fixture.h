// A processor on a flat, fully writable 64 KiB with every counter and
// signal in its start state; the LOAD and SAVE traps are recorded instead
// of reaching the file functions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "machine/machine.h"
#include "support/start_state.h"

struct trap_call_t {
  int parameter;
  int method;
};

class Z80Fixture : public ::testing::Test {
 protected:
  static std::vector<trap_call_t> &load_calls() { static std::vector<trap_call_t> v; return v; }
  static std::vector<trap_call_t> &save_calls() { static std::vector<trap_call_t> v; return v; }
  static int &load_result() { static int v = 1; return v; }

  static int record_load(int parameter, int method) {
    load_calls().push_back({parameter, method});
    return load_result();
  }
  static int record_save(int parameter, int method) {
    save_calls().push_back({parameter, method});
    return 0;
  }

  void SetUp() override {
    vemix_test::start_state();
    std::memset(mem, 0, MEM_SIZE);
    mem_map_flat();
    saved_host_ = machine_host;
    machine_host.load = record_load;
    machine_host.save = record_save;
    load_calls().clear();
    save_calls().clear();
    load_result() = 1;
    tsmax = 65000;
    headless_enable();
    mainloop_start();
  }

  void TearDown() override {
    machine_host = saved_host_;
    headless.frames_left = -1;
    loop_stop = 0;
  }

  static void poke(unsigned short address, std::initializer_list<int> bytes) {
    for (int v : bytes) mem[address++] = (unsigned char)v;
  }

  // Runs one whole instruction at pc, prefixes included; returns its T-states.
  static int run_instruction() {
    int t = z80_step();
    while (new_ixoriy) t += z80_step();
    return t;
  }

 private:
  machine_host_t saved_host_ = {};
};
