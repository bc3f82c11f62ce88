// Port reads and writes, the video signals they drive, and the keyboard
// matrix built from the key buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "engine/sdl_start_up.h"
#include "input/key_feed.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "support/start_state.h"
#include "base/front_end.h"
#include "input/keymatrix.h"

namespace {

// Exercises the port calls in and out against the machine's global signals: reads return the
// keyboard or printer byte and may start VSYNC, while writes switch the NMI generator, end VSYNC
// or select an AY register. Host keys reach a read in two steps, as hold fills keyboard_buffer and
// key_matrix_update turns it into keyports, which a read then combines. The signals are shared
// globals, so a test or table case sets the ones it depends on before the port call and compares
// them afterwards.
class Ports : public ::testing::Test {
 protected:
  // The emulator shown and running, nothing held, every signal low.
  void SetUp() override { vemix_test::start_state(); }
  // The keys held long: no press waits in the key feed's queue.
  static void hold(std::initializer_list<int> keys) {
    key_feed_reset();
    // Each call replaces the earlier keys instead of adding to them, so hold({}) releases
    // everything.
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    for (int key : keys) keyboard_buffer[key] = 1;
    // No frame runs between hold and the checks, so the matrix has to be rebuilt here.
    key_matrix_update();
  }
};

struct keyboard_case_t {
  const char *name;
  // The list does not own its keys: they live as long as the cases array initialised with them, so
  // a copy of a case must not outlive that array.
  std::initializer_list<int> held;
  // High address byte of the read; each clear bit selects one half-row, so 0xFE selects row 0 and
  // 0x00 all eight.
  int high;
  int expected;
};

// A held key pulls its bit low, and the selected rows are ANDed. With A and X held, 0xFC selects
// rows 0 and 1: X gives 0xFB, A gives 0xFE, together 0xFA, and bit 7 reads low, which leaves 0x7A.
TEST_F(Ports, KeyboardReadAndsTheSelectedHalfRows) {
  const keyboard_case_t cases[] = {
      {"nothing held", {}, 0xFE, 0x7F},
      {"no half-row selected", {SDLK_z, SDLK_a}, 0xFF, 0x7F},
      {"Z on its half-row", {SDLK_z}, 0xFE, 0x7D},
      {"Z on another half-row", {SDLK_z}, 0xFD, 0x7F},
      {"all half-rows, Z and N", {SDLK_z, SDLK_n}, 0x00, 0x75},
      {"V is bit 4", {SDLK_v}, 0xFE, 0x6F},
      {"G on 0xFD", {SDLK_g}, 0xFD, 0x6F},
      {"Q on 0xFB", {SDLK_q}, 0xFB, 0x7E},
      {"5 on 0xF7", {SDLK_5}, 0xF7, 0x6F},
      {"0 on 0xEF", {SDLK_0}, 0xEF, 0x7E},
      {"6 on 0xEF", {SDLK_6}, 0xEF, 0x6F},
      {"P on 0xDF", {SDLK_p}, 0xDF, 0x7E},
      {"NEWLINE on 0xBF", {SDLK_RETURN}, 0xBF, 0x7E},
      {"H on 0xBF", {SDLK_h}, 0xBF, 0x6F},
      {"SPACE on 0x7F", {SDLK_SPACE}, 0x7F, 0x7E},
      {"full stop on 0x7F", {SDLK_PERIOD}, 0x7F, 0x7D},
      {"B on 0x7F", {SDLK_b}, 0x7F, 0x6F},
      {"two half-rows selected", {SDLK_a, SDLK_x}, 0xFC, 0x7A},
      {"whole half-row", {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5}, 0xF7, 0x60},
      {"unmapped host key", {SDLK_F1, SDLK_TAB}, 0x00, 0x7F},
  };
  for (const keyboard_case_t &c : cases) {
    SCOPED_TRACE(c.name);
    hold(c.held);
    nmigen = 1;  // keep the reads free of VSYNC side effects
    EXPECT_EQ(in(c.high, 0xFE), c.expected);
  }
}

TEST_F(Ports, BothShiftAndBothCtrlKeysAreShift) {
  for (int key : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL}) {
    SCOPED_TRACE(key);
    hold({key});
    // keyports keeps its unused upper bits high; the low bit 7 of 0x7F appears only in the value a
    // port read returns.
    EXPECT_EQ(keyports[0], 0xFE);
    for (int row = 1; row < 8; row++) EXPECT_EQ(keyports[row], 0xFF);
  }
}

TEST_F(Ports, PausedOrHiddenEmulatorKeepsTheMatrix) {
  for (int paused = 0; paused <= 1; paused++) {
    SCOPED_TRACE(paused ? "paused" : "emulator hidden");
    hold({SDLK_k});
    // K is bit 2 of row 6, hence 0xFB. It must be in the matrix before the emulator stops, or the
    // later check for a kept key would prove nothing.
    ASSERT_EQ(keyports[6], 0xFB);
    if (paused) emulator.paused = 1;
    else emulator.state = 0;
    hold({SDLK_a});     // pressed while paused: not seen
    EXPECT_EQ(keyports[1], 0xFF);
    hold({});           // K released while paused: still held for the machine
    EXPECT_EQ(keyports[6], 0xFB);
    // Either flag may have been changed in this round, so both are put back; the empty hold that
    // follows then shows the matrix updating again and leaves it clear for the next round.
    emulator.paused = 0;
    emulator.state = 1;
    hold({});
    EXPECT_EQ(keyports[6], 0xFF);
  }
}

// Relies on SetUp leaving the NMI generator off. The read latches liney into vsy and stops the
// HSYNC generator.
TEST_F(Ports, KeyboardReadWithNmiOffStartsVsync) {
  liney = 42;
  hsyncgen = 1;
  in(0xFF, 0xFE);
  EXPECT_EQ(vsync, 1);
  EXPECT_EQ(hsyncgen, 0);
  EXPECT_EQ(vsy, 42);
  // A second read during the same pulse does not move its start line.
  liney = 43;
  in(0xFF, 0xFE);
  EXPECT_EQ(vsy, 42);
}

TEST_F(Ports, ReadsThatLeaveVsyncAlone) {
  struct {
    const char *name;
    int low;
    int nmi_on;
    int expected;
  } const cases[] = {
      {"NMI generator on", 0xFE, 1, 0x7F},
      {"port with bit 0 set", 0x7F, 0, 0xFF},
      {"port 0xFF", 0xFF, 0, 0xFF},
      {"printer port", 0xFB, 0, 0x3E},
      {"printer wins over bit 0 clear", 0xFA, 0, 0x3E},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    vsync = 0;
    hsyncgen = 1;
    nmigen = c.nmi_on;
    // vsy and liney differ so that a read which wrongly started VSYNC would show as 99 in vsy.
    vsy = 7;
    liney = 99;
    const int value = in(0xFE, c.low);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(vsync, 0);
    EXPECT_EQ(hsyncgen, 1);
    EXPECT_EQ(vsy, 7);
  }
}

// Signals before and after one OUT.
struct out_case_t {
  const char *name;
  int is_zx80;
  int zonx;  // ZON X-81 selected as the sound device
  int low;
  int value;
  int vsync_before, nmigen_before;
  // toggles_after rises only when a write ends a VSYNC that was on; ay_reg_after holds the low
  // four bits of the value, so 0x1B selects 0x0B.
  int vsync_after, nmigen_after, hsyncgen_after, toggles_after, ay_reg_after;
};

// The ports that the ZON X takes in this table have bit 5 clear, and bit 7 then tells select (set)
// from data (clear). It takes them ahead of the NMI decoding: 0xDD turns the NMI off without the
// board but leaves it on with it.
TEST_F(Ports, WritesDriveNmiVsyncAndTheZonX) {
  const out_case_t cases[] = {
      {"ZX81 0xFE turns NMI on", 0, 0, 0xFE, 0, 1, 0, 1, 1, 0, 0, 0},
      {"ZX80 0xFE ends VSYNC", 1, 0, 0xFE, 0, 1, 0, 0, 0, 1, 1, 0},
      {"0xFD turns NMI off", 0, 0, 0xFD, 0, 0, 1, 0, 0, 0, 0, 0},
      {"0xFF ends VSYNC", 0, 0, 0xFF, 0, 1, 1, 0, 1, 1, 1, 0},
      {"0xFF without VSYNC counts no pulse", 0, 0, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0},
      {"0x7F has no effect", 0, 0, 0x7F, 0, 1, 0, 1, 0, 0, 0, 0},
      {"0xDF selects nothing without ZON X", 0, 0, 0xDF, 0x0B, 0, 0, 0, 0, 0, 0, 0},
      {"0xDF selects the AY register", 0, 1, 0xDF, 0x1B, 0, 0, 0, 0, 0, 0, 0x0B},
      {"0xCF selects the AY register", 0, 1, 0xCF, 0x07, 0, 0, 0, 0, 0, 0, 0x07},
      {"0x1F is AY data on the ZON X, not a select", 0, 1, 0x1F, 0x05, 0, 0, 0, 0, 0, 0, 0},
      {"0x4F is AY data on the ZON X (line 7 clear)", 0, 1, 0x4F, 0x05, 0, 0, 0, 0, 0, 0, 0},
      {"0x9F selects on the ZON X (line 7 set)", 0, 1, 0x9F, 0x06, 0, 0, 0, 0, 0, 0, 0x06},
      {"0xDD decodes as 0xDF on the ZON X", 0, 1, 0xDD, 0x03, 0, 1, 0, 1, 0, 0, 0x03},
      {"0xDD turns NMI off without ZON X", 0, 0, 0xDD, 0x03, 0, 1, 0, 0, 0, 0, 0},
      {"0x0E is AY data on the ZON X, not NMI", 0, 1, 0x0E, 0x44, 0, 0, 0, 0, 0, 0, 0},
      {"0x0E turns NMI on without ZON X", 0, 0, 0x0E, 0x44, 0, 0, 0, 1, 0, 0, 0},
      {"ZON X leaves 0xFE to the NMI", 0, 1, 0xFE, 0, 0, 0, 0, 1, 0, 0, 0},
  };
  for (const out_case_t &c : cases) {
    SCOPED_TRACE(c.name);
    vemix_test::set_model(c.is_zx80);
    ay_board = c.zonx ? MACHINE_AY_ZONX : MACHINE_AY_NONE;
    vsync = c.vsync_before;
    nmigen = c.nmigen_before;
    // Cleared for each case, so a 1 afterwards comes from this write alone.
    hsyncgen = 0;
    vsync_toggle = 0;
    ay_reg = 0;
    EXPECT_EQ(out(0x12, c.low, c.value), 0);  // no port adds T-states
    EXPECT_EQ(vsync, c.vsync_after);
    EXPECT_EQ(nmigen, c.nmigen_after);
    EXPECT_EQ(hsyncgen, c.hsyncgen_after);
    EXPECT_EQ(vsync_toggle, c.toggles_after);
    EXPECT_EQ(ay_reg, c.ay_reg_after);
  }
}

// The same two writes would select register 7 and send AY data on a ZON X; here the first changes
// nothing and the second reaches the NMI generator.
TEST_F(Ports, QuicksilvaBoardIgnoresThePorts) {
  ay_board = MACHINE_AY_QUICKSILVA;
  out(0, 0xDF, 0x07);
  EXPECT_EQ(ay_reg, 0);
  out(0, 0x0E, 0);
  EXPECT_EQ(nmigen, 1);
}

TEST_F(Ports, PrinterWriteAddsNoTStatesAndLeavesSignals) {
  vsync = 1;
  nmigen = 1;
  EXPECT_EQ(out(0, 0xFB, 0x80), 0);
  // 0xF8 has bits 0, 1 and 2 clear, so it also matches the NMI-off decoding; nmigen would drop to
  // 0 if the printer did not come first.
  EXPECT_EQ(out(0, 0xF8, 0x80), 0);  // printer decoded before NMI and VSYNC
  EXPECT_EQ(vsync, 1);
  EXPECT_EQ(nmigen, 1);
}

}  // namespace
