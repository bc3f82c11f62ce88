// The instruction loop around the processor: display fetches, the line and
// frame clock with VSYNC, interrupt acceptance, the LOAD/SAVE traps, the
// store rule and the front end's requests.
#include "files/program_files.h"
#include "machine/machine.h"
#include "tests/machine/z80_fixture.h"
#include "base/front_end.h"

#include <climits>

namespace {

constexpr unsigned short CODE = 0x1000;

class Loop : public Z80Fixture {
 protected:
  void SetUp() override {
    Z80Fixture::SetUp();
    pc = CODE;
    sp = 0xF000;
  }
  static unsigned char &bitmap(unsigned char *bmp, int line, int x) {
    return bmp[line * SCRNBMP_LINE_BYTES + x];
  }
  // Runs NOP passes until a picture is completed; returns the T-states run.
  static unsigned long run_until_picture(unsigned long limit) {
    unsigned long total = 0;
    while (total < limit) {
      unsigned before = tstates;
      int frames_before = frames;
      z80_pass();
      total += (frames != frames_before) ? tstates + tsmax - before : tstates - before;
      if (liney == -1) return total;
    }
    return total;
  }
};

// ---- display fetches ----------------------------------------------------

struct fetch_case_t {
  const char *what;
  unsigned hc;          // the horizontal counter at the fetch
  int line;
  unsigned char code;
  unsigned char pattern;
  int expect_x;         // byte written, -1 for none
  unsigned char expect;
};

TEST_F(Loop, DisplayFetchDrawsOneByteAndIsANop) {
  const fetch_case_t cases[] = {
      {"the picture's first byte", 29, 10, 0x05, 0x3C, 0, 0x3C},
      {"before it, in HSYNC's back porch", 28, 10, 0x05, 0x3C, -1, 0},
      {"the ROM's first character", 53, 10, 0x05, 0x3C, 6, 0x3C},
      {"the line's last fetch", 203, 10, 0x05, 0x3C, 43, 0x3C},
      {"inverse video", 69, 20, 0x80, 0x00, 10, 0xFF},
      {"inverse pattern", 69, 301, 0x85, 0x0F, 10, 0xF0},
      {"after a completed picture", 69, -1, 0x05, 0x3C, -1, 0},
      {"below the bitmap", 69, 302, 0x05, 0x3C, -1, 0},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.what);
    std::memset(scrnbmp_new, 0, SCRNBMP_SIZE);
    i = 0x1F;  // bit 0 of I is ignored: patterns at 0x1E00
    ulacharline = 3;
    mem[0x1E00 + (tc.code & 0x3F) * 8 + 3] = tc.pattern;
    pc = 0x8100;
    mem[0x8100] = tc.code;
    liney = tc.line;
    linestart = 1000;
    nextlinetime = 1000 + LINE_TSTATES;
    tstates = 1000 + tc.hc;
    unsigned char before_r = radjust;
    z80_pass();
    EXPECT_EQ(pc, 0x8101);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(radjust, (unsigned char)(before_r + 1));
    EXPECT_EQ(tstates, 1000 + tc.hc + 4);
    for (int line = 0; line < SCRNBMP_LINES; line++)
      for (int x = 0; x < SCRNBMP_LINE_BYTES; x++) {
        unsigned char want = (line == tc.line && x == tc.expect_x) ? tc.expect : 0;
        ASSERT_EQ(bitmap(scrnbmp_new, line, x), want) << line << "," << x;
      }
  }
}

TEST_F(Loop, BytesWithBit6SetExecuteAboveTheDisplayBoundary) {
  poke(0x8000, {0x76});  // HALT
  pc = 0x8000;
  liney = 5;
  z80_pass();
  EXPECT_EQ(pc, 0x8001);
  EXPECT_EQ(halted, 1);
  EXPECT_EQ(op, 0x76);
  EXPECT_EQ(tstates, 4u);
}

// A processor halted at the end of a row of the display file runs NOPs
// whose fetches read the next row's first character; they take 4 T-states
// and a refresh step each and draw nothing, inside the picture or not.
TEST_F(Loop, HaltedNopsInTheDisplayFileDrawNothing) {
  i = 0x1E;
  ulacharline = 0;
  mem[0x1E00 + 5 * 8] = 0xFF;
  poke(0x8100, {0x76, 0x05});  // a row's HALT, the next row's first character
  pc = 0x8100;
  liney = 10;
  linestart = 1000;
  nextlinetime = 1000 + LINE_TSTATES;
  tstates = 1000 + 60;
  radjust = 0x40;
  std::memset(scrnbmp_new, 0, SCRNBMP_SIZE);
  for (int k = 0; k < 30; k++) z80_pass();
  EXPECT_EQ(pc, 0x8101);
  EXPECT_EQ(halted, 1);
  EXPECT_EQ(radjust, 0x40 + 30);
  EXPECT_EQ(tstates, 1000u + 60 + 30 * 4);
  for (int k = 0; k < SCRNBMP_SIZE; k++) ASSERT_EQ(scrnbmp_new[k], 0) << k;
}

// At 48 and 56 KiB 0xC000-0xFFFF is RAM of its own, yet the opcode fetch
// of a pass (and the HALT test of interrupt acceptance, which looks at the
// same byte) reads it through 0x4000-0x7FFF, where the display file is.
// Operands, data reads and stores keep the map. Each mirror byte differs
// from the byte of 0xC000-0xFFFF behind it.
TEST_F(Loop, LargeRamOpcodeFetchesReadThroughTheLowMirror) {
  for (int ram : {48, 56}) {
    SCOPED_TRACE(ram);
    vemix_test::set_model(0);
    machine_settings.ramsize = ram;
    vemix_test::initmem_for_settings();

    // A character code in the mirror is drawn; the byte behind it is not.
    std::memset(scrnbmp_new, 0, SCRNBMP_SIZE);
    i = 0x1E;
    ulacharline = 0;
    mem[0x1E00 + 5 * 8] = 0x3C;
    mem[0x4100] = 0x05;
    mem[0xC100] = 0x76;
    pc = 0xC100;
    liney = 10;
    linestart = 0;
    tstates = PICTURE_FIRST_HC;
    z80_pass();
    EXPECT_EQ(pc, 0xC101);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(scrnbmp_new[10 * SCRNBMP_LINE_BYTES], 0x3C);

    // JP nn: the opcode from the mirror, the address from the RAM itself.
    poke(0x4200, {0xC3, 0x00, 0x00});
    poke(0xC200, {0x00, 0x34, 0x12});
    pc = 0xC200;
    z80_pass();
    EXPECT_EQ(pc, 0x1234);

    // LD (HL),A then LD A,(HL) at 0xC300: both reach 0xC400, not 0x4400.
    poke(0x4300, {0x77, 0x7E});
    poke(0xC300, {0x00, 0x00});
    mem[0x4400] = 0x11;
    mem[0xC400] = 0x22;
    h = 0xC4; l = 0x00;
    a = 0x99;
    pc = 0xC300;
    z80_pass();
    EXPECT_EQ(mem[0xC400], 0x99);
    EXPECT_EQ(mem[0x4400], 0x11);
    mem[0xC400] = 0x33;
    z80_pass();
    EXPECT_EQ(a, 0x33);

    // HALT in the mirror: both interrupts step past it.
    for (int nmi : {1, 0}) {
      SCOPED_TRACE(nmi ? "NMI" : "INT");
      mem[0x4600] = 0x76;
      mem[0xC600] = 0x00;
      pc = 0xC600;
      sp = 0xF000;
      nmigen = nmi;
      iff1 = iff2 = nmi ? 0 : 1;
      im = 2;
      radjust = nmi ? 0x40 : 0x00;
      intsample = 1;
      intpend = nmipend = 0;
      linestart = 0;
      nextlinetime = LINE_TSTATES;
      tstates = nmi ? LINE_TSTATES - 2 : 0;
      z80_pass();
      EXPECT_EQ(pc, nmi ? 0x0066 : 0x0038);
      EXPECT_EQ(mem[0xEFFE] | (mem[0xEFFF] << 8), 0xC601) << "returns past the HALT";
    }
    nmigen = 0;
  }
}

// A save state may hold any frame count; the count stops at its top.
TEST_F(Loop, FrameCountStopsAtItsLargestValue) {
  frames = INT_MAX;
  tstates = (unsigned)tsmax - 1;
  z80_pass();
  EXPECT_EQ(frames, INT_MAX);
  EXPECT_LT(tstates, (unsigned)tsmax);
}

TEST_F(Loop, StepExecutesDisplayBytesAsCode) {
  poke(0x8000, {0x3E, 0x42});  // LD A,0x42 would be a display byte in the loop
  pc = 0x8000;
  EXPECT_EQ(z80_step(), 7);
  EXPECT_EQ(a, 0x42);
}

// ---- VSYNC and picture completion ----------------------------------------

// Holds VSYNC on for `passes` passes of NOPs, then ends it as the port does.
static void vsync_pulse(int passes) {
  vsync = 1;
  for (int k = 0; k < passes; k++) z80_pass();
  vsync = 0;
  vsync_toggle++;  // what vsync_lower does
  z80_pass();
}

// A short pulse (a pseudo hi-res driver's restart of the character line
// counter) holds the counter at 0 while it lasts; HSYNC steps it on as
// ever.
TEST_F(Loop, ShortVsyncPulseNeitherCountsNorCompletesAndRestartsTheCharacterLine) {
  hsyncgen = 1;
  liney = 30;
  ulacharline = 5;
  vsync_pulse(9);
  EXPECT_EQ(vsync_toggle, 0);
  EXPECT_EQ(vsynclen, 0);
  EXPECT_EQ(liney, 30);
  EXPECT_EQ(ulacharline, 0);
  while (liney == 30) z80_pass();  // the next HSYNC
  EXPECT_EQ(ulacharline, 1);
}

// HSYNC during VSYNC starts a line but leaves the character line at 0.
TEST_F(Loop, TheCharacterLineIsHeldAtZeroThroughVsync) {
  hsyncgen = 1;
  liney = 30;
  ulacharline = 5;
  vsync = 1;
  while (liney < 33) z80_pass();
  EXPECT_EQ(ulacharline, 0);
  vsync = 0;
  vsync_toggle++;
  z80_pass();  // the pulse ends, and with it the picture
  ASSERT_EQ(liney, -1);
  while (liney < 1) z80_pass();  // two HSYNCs
  EXPECT_EQ(ulacharline, 2);
}

// The picture ends as the pulse does; the horizontal counter runs on, and
// the next picture's first line starts at the next HSYNC.
TEST_F(Loop, LongVsyncPulseCompletesThePictureAndLeavesTheLineRunning) {
  liney = 100;
  bitmap(scrnbmp_new, 7, 7) = 0xA5;
  vsync_pulse(10);
  EXPECT_EQ(vsync_toggle, 1);
  EXPECT_EQ(liney, -1);
  EXPECT_EQ(bitmap(scrnbmp, 7, 7), 0xA5);
  EXPECT_EQ(bitmap(scrnbmp_new, 7, 7), 0);
  EXPECT_EQ(lastvsyncpend, tstates);
  EXPECT_EQ(linestart, 0u);
  EXPECT_EQ(nextlinetime, unsigned(LINE_TSTATES));
  while (liney == -1) z80_pass();
  EXPECT_EQ(liney, 0);
  EXPECT_EQ(linestart, unsigned(LINE_TSTATES));
}

TEST_F(Loop, NoPictureAfterThreePulsesInThePreviousFrame) {
  liney = 100;
  vsync_lasttoggle = 3;
  vsync_pulse(12);
  EXPECT_EQ(liney, 100);
  EXPECT_EQ(vsync_toggle, 1);
}

TEST_F(Loop, WithoutVsyncABlankPictureFollowsAWholeFrame) {
  liney = 0;
  bitmap(scrnbmp, 0, 0) = 0xFF;
  unsigned long t = run_until_picture(200000);
  EXPECT_GE(t, 65000u);
  EXPECT_LT(t, 65000u + LINE_TSTATES);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(bitmap(scrnbmp, 0, 0), 0);
}

TEST_F(Loop, FramewaitHoldsThePictureUntilARealVsync) {
  framewait = 1;
  run_until_picture(140000);
  EXPECT_NE(liney, -1);
  EXPECT_EQ(framewait, 1);
  vsync_pulse(10);
  EXPECT_EQ(liney, -1);
  EXPECT_EQ(framewait, 0);
}

TEST_F(Loop, FrameEndMovesTheClockBack) {
  tstates = 64998;
  linestart = 64896;
  nextlinetime = 64896 + LINE_TSTATES;
  lastvsyncpend = 1000;
  vsync_toggle = 2;
  z80_pass();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(tstates, 2u);
  EXPECT_EQ(linestart, (unsigned)(64896 - 65000));
  EXPECT_EQ(nextlinetime, 64896u + LINE_TSTATES - 65000);
  EXPECT_EQ(lastvsyncpend, (unsigned)(1000 - 65000));
  EXPECT_EQ(vsync_lasttoggle, 2);
  EXPECT_EQ(vsync_toggle, 0);
  EXPECT_EQ(loop_stop, Z80_STOP_FRAME);  // the run stops after this pass
}

TEST_F(Loop, LineEndAdvancesRowAndRequestsNmi) {
  const struct { int hsync, nmi; int row_after; int nmi_after; } cases[] = {
      {0, 0, 6, 0}, {1, 0, 7, 0}, {1, 1, 7, 1}, {0, 1, 6, 1},
  };
  for (const auto &tc : cases) {
    hsyncgen = tc.hsync;
    nmigen = tc.nmi;
    ulacharline = 6;
    liney = 40;
    tstates = LINE_TSTATES - 2;
    linestart = 0;
    nextlinetime = LINE_TSTATES;
    nmipend = 0;
    iff1 = 0;
    pc = CODE;
    z80_pass();
    EXPECT_EQ(liney, 41);
    EXPECT_EQ(ulacharline, tc.row_after);
    EXPECT_EQ(linestart, unsigned(LINE_TSTATES));
    EXPECT_EQ(nextlinetime, 2u * LINE_TSTATES);
    EXPECT_EQ(pc, tc.nmi ? 0x0066 : CODE + 1);  // an NMI is accepted right away
  }
}

// ---- interrupts -----------------------------------------------------------

TEST_F(Loop, NmiPushesAndJumpsTo0066) {
  nmigen = 1;
  nmipend = 1;
  iff1 = 1;
  z80_pass();  // NOP, then the NMI
  EXPECT_EQ(pc, 0x0066);
  EXPECT_EQ(iff1, 0);
  EXPECT_EQ(iff2, 1);
  EXPECT_EQ(tstates, 4u + 11);  // the NMI's acknowledge and push
  EXPECT_EQ(mem[0xEFFE], 0x01);
  EXPECT_EQ(mem[0xEFFF], 0x10);
}

// WAIT holds a halted processor through the NMI pulse: whatever the HALT's
// phase, the handler's first fetch comes at the same point of the line.
TEST_F(Loop, NmiOnHaltStepsPastItAndEntersTheHandlerAtAFixedPointOfTheLine) {
  nmigen = 1;
  poke(CODE, {0x76});
  for (unsigned before : {3u, 2u, 1u, 0u}) {
    SCOPED_TRACE(before);
    pc = CODE;
    sp = 0xF000;
    linestart = 0;
    nextlinetime = LINE_TSTATES;
    tstates = LINE_TSTATES - before;
    z80_pass();
    EXPECT_EQ(pc, 0x0066);
    EXPECT_EQ(tstates, unsigned(LINE_TSTATES + NMI_WAKE_HC));
    EXPECT_EQ(mem[0xEFFE], 0x01);  // returns past the HALT
  }
}

// The maskable interrupt's acknowledge puts the horizontal counter where
// the ROM's text line has it, so a line made by interrupts (the FAST mode
// picture, the ROM's text) stands still whatever the counter said before.
TEST_F(Loop, MaskableInterruptAcknowledgeRephasesTheLine) {
  for (int model : {0, 1}) {
    for (unsigned hc : {10u, 150u, 200u}) {
      SCOPED_TRACE(std::to_string(model) + " " + std::to_string(hc));
      zx80 = model;
      pc = CODE;
      sp = 0xF000;
      poke(CODE, {0x76});
      iff1 = iff2 = 1;
      im = 1;
      radjust = 0;
      intsample = 1;
      linestart = 1000;
      nextlinetime = 1000 + LINE_TSTATES;
      tstates = 1000 + hc - 4;  // the HALT's pass ends at hc
      z80_pass();
      EXPECT_EQ(pc, 0x0038);
      EXPECT_EQ(tstates - linestart, unsigned((model ? INT_ACK_HC_ZX80 : INT_ACK_HC_ZX81) + IM1_ACK_TSTATES));
      EXPECT_EQ(nextlinetime, linestart + LINE_TSTATES);
    }
  }
  zx80 = 0;
}

TEST_F(Loop, NmiRequestFromASwitchedOffGeneratorIsDropped) {
  nmipend = 1;
  nmigen = 0;
  z80_pass();
  EXPECT_EQ(pc, CODE + 1);
  EXPECT_EQ(nmipend, 0);
}

TEST_F(Loop, MaskableInterruptFollowsRefreshBit6) {
  const struct { int mode; unsigned char r_value; unsigned char iff; unsigned short pc_after; unsigned t; } cases[] = {
      {0, 0x00, 1, 0x0038, 4 + 13}, {1, 0x3F, 1, 0x0038, 4 + 13}, {2, 0x00, 1, 0x0038, 4 + 13},
      {3, 0x00, 1, 0x1234, 4 + 19}, {2, 0x40, 1, CODE + 1, 4}, {2, 0x00, 0, CODE + 1, 4},
  };
  for (const auto &tc : cases) {
    pc = CODE;
    sp = 0xF000;
    tstates = 0;
    im = (unsigned char)tc.mode;
    i = 0x30;
    poke(0x30FF, {0x34, 0x12});
    radjust = tc.r_value;
    iff1 = iff2 = tc.iff;
    intsample = 1;
    intpend = 0;
    z80_pass();
    EXPECT_EQ(pc, tc.pc_after) << tc.mode << " " << (int)tc.r_value;
    EXPECT_EQ(tstates, tc.t);
    EXPECT_EQ(intpend, 0);
    if (tc.pc_after != CODE + 1) {
      EXPECT_EQ(iff1 | iff2, 0);
    }
  }
}

// An interrupt taken before a HALT has run returns to the HALT itself.
TEST_F(Loop, MaskableInterruptBeforeAHaltReturnsToIt) {
  poke(CODE, {0x00, 0x76});
  iff1 = iff2 = 1;
  im = 2;
  radjust = 0;
  intsample = 1;
  z80_pass();  // the NOP, with the request sampled
  EXPECT_EQ(pc, 0x0038);
  EXPECT_EQ(mem[0xEFFE] | (mem[0xEFFF] << 8), CODE + 1);
  EXPECT_EQ(halted, 0);
}

TEST_F(Loop, MaskableInterruptOnHaltReturnsPastIt) {
  poke(CODE, {0x76});
  iff1 = iff2 = 1;
  im = 2;
  intsample = 1;
  z80_pass();
  EXPECT_EQ(pc, 0x0038);
  EXPECT_EQ(mem[0xEFFE], 0x01);
}

TEST_F(Loop, NoInterruptBetweenEiOrAPrefixAndTheNextInstruction) {
  const struct { std::vector<int> code; unsigned short first_stop; } cases[] = {
      {{0xFB, 0x00}, CODE + 1},        // EI; NOP
      {{0xDD, 0x23}, CODE + 1},        // INC IX
      {{0xFD, 0xDD, 0x23}, CODE + 1},  // a chain of prefixes
  };
  for (const auto &tc : cases) {
    for (size_t k = 0; k < tc.code.size(); k++) mem[CODE + k] = (unsigned char)tc.code[k];
    pc = CODE;
    sp = 0xF000;
    iff1 = iff2 = 1;
    im = 2;
    radjust = 0;
    intsample = 1;
    z80_pass();
    EXPECT_EQ(pc, tc.first_stop);
    while (pc != 0x0038 && pc < CODE + 8) z80_pass();
    EXPECT_EQ(pc, 0x0038);
    unsigned short ret = (unsigned short)(mem[0xEFFE] | (mem[0xEFFF] << 8));
    EXPECT_EQ(ret, CODE + tc.code.size());  // the whole instruction ran first
  }
}

TEST_F(Loop, DiClearsTheRequestBeforeItIsAccepted) {
  poke(CODE, {0xF3, 0x00});
  iff1 = iff2 = 1;
  intsample = 1;
  z80_pass();
  z80_pass();
  EXPECT_EQ(pc, CODE + 2);
  EXPECT_EQ(intpend, 0);
}

// The loop makes runs of display fetches back to back; a maskable
// interrupt that the refresh register raises inside such a run is taken at
// the same pass as when every pass is made alone. The display area holds
// codes only; the handler at 0x0038 re-enables interrupts and returns into
// it, so each frame takes many interrupts at every point of a run.
TEST_F(Loop, InterruptsInsideDisplayRunsComeAtTheSamePassAsSinglePasses) {
  auto machine = [] {
    std::memset(mem + 0x8000, 0x21, 0x8000);  // display codes, bit 6 clear
    poke(0x0038, {0xFB, 0xC9});               // EI; RET
    std::memset(scrnbmp_new, 0, SCRNBMP_SIZE);
    z80_reset();
    mainloop_start();
    pc = 0x8000;
    sp = 0x7000;
    im = 1;
    iff1 = iff2 = 1;
    radjust = 0x30;
    hsyncgen = 1;
  };
  auto state = [] {
    std::vector<int> v = {pc, sp, radjust, iff1, (int)tstates, frames, liney, ulacharline, intpend};
    v.insert(v.end(), scrnbmp_new, scrnbmp_new + SCRNBMP_SIZE);
    v.insert(v.end(), mem + 0x6F00, mem + 0x7000);  // the stack of return addresses
    return v;
  };
  machine();
  for (int frame = 0; frame < 2; frame++) {
    loop_stop = 0;
    mainloop_run();
  }
  std::vector<int> looped = state();

  machine();
  for (int frame = 0; frame < 2; frame++) {
    loop_stop = 0;
    while (!loop_stop) z80_pass();
  }
  EXPECT_EQ(looped, state());
}

// ---- LOAD and SAVE traps --------------------------------------------------

TEST_F(Loop, TrapsCallTheFileFunctionsWithHlAndTheMethod) {
  const struct { int opcode, model; unsigned short hl; bool load; int method; } cases[] = {
      {0xFC, 0, 0x4000, true, LOAD_VIA_ROM_NAMED},   {0xFC, 0, 0x7FFF, true, LOAD_VIA_ROM_NAMED},
      {0xFC, 0, 0x8000, true, LOAD_VIA_ROM_UNNAMED}, {0xFC, 1, 0x4000, true, LOAD_VIA_ROM_UNNAMED},
      {0xFD, 0, 0x4321, false, SAVE_VIA_ROM_NAMED},  {0xFD, 1, 0x4321, false, SAVE_VIA_ROM_ZX80},
  };
  for (const auto &tc : cases) {
    load_calls().clear();
    save_calls().clear();
    vemix_test::set_model(tc.model);
    framewait = 0;
    poke(0x6000, {0xED, tc.opcode});
    pc = 0x6000;
    h = (unsigned char)(tc.hl >> 8);
    l = (unsigned char)tc.hl;
    a = 0x12; f = 0x34;
    EXPECT_EQ(z80_step(), 8);
    EXPECT_EQ(pc, 0x6002);
    EXPECT_EQ(framewait, 1);
    EXPECT_EQ(a, 0x12); EXPECT_EQ(f, 0x34);
    auto &calls = tc.load ? load_calls() : save_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ((tc.load ? save_calls() : load_calls()).size(), 0u);
    EXPECT_EQ(calls[0].parameter, tc.hl);
    EXPECT_EQ(calls[0].method, tc.method);
  }
}

// A file function may set the clock (a state restored while a LOAD waits
// for the file selector): an HSYNC it makes due happens in the same pass.
TEST_F(Loop, ClockSetByATrapTakesEffectInTheSamePass) {
  int (*saved)(int, int) = machine_host.load;
  machine_host.load = [](int, int) {
    nextlinetime = tstates;
    return 0;
  };
  poke(0x6000, {0xED, 0xFC});
  pc = 0x6000;
  tstates = 0;
  nextlinetime = 10000;
  liney = 5;
  z80_pass();
  machine_host.load = saved;
  EXPECT_EQ(liney, 6);
  EXPECT_EQ(linestart, 8u);
  EXPECT_EQ(nextlinetime, 8u + LINE_TSTATES);
}

// ---- store rule --------------------------------------------------------------

TEST_F(Loop, QuicksilvaSelectsAyRegisterThroughStores) {
  // Only the Quicksilva board listens to stores.
  const struct { int board; unsigned short address; int writable; int reg_after; bool stored; } cases[] = {
      {MACHINE_AY_QUICKSILVA, 0x7FFF, 1, 7, true}, {MACHINE_AY_QUICKSILVA, 0x7FFF, 0, 7, false},
      {MACHINE_AY_QUICKSILVA, 0x7FFE, 1, 2, true}, {MACHINE_AY_ZONX, 0x7FFF, 1, 2, true},
      {MACHINE_AY_NONE, 0x7FFF, 1, 2, true},       {MACHINE_AY_QUICKSILVA, 0x3FFF, 1, 2, true},
  };
  for (const auto &tc : cases) {
    ay_board = tc.board;
    ay_reg = 2;
    memattr[tc.address >> 10] = tc.writable;
    mem[tc.address] = 0;
    poke(CODE, {0x32, tc.address & 0xFF, tc.address >> 8});  // LD (nn),A
    pc = CODE;
    a = 0x17;
    EXPECT_EQ(z80_step(), 13);
    EXPECT_EQ(ay_reg, tc.reg_after);
    EXPECT_EQ(mem[tc.address], tc.stored ? 0x17 : 0);
    memattr[tc.address >> 10] = 1;
  }
}

TEST_F(Loop, WordStoresHonourPagesButNeverReachTheSoundBoard) {
  ay_board = MACHINE_AY_QUICKSILVA;
  ay_reg = 2;
  poke(CODE, {0xC5, 0xED, 0x43, 0xFE, 0x7F});  // PUSH BC; LD (0x7FFE),BC
  sp = 0x8000;
  b = 0x0F; c = 0x0E;
  run_instruction();
  run_instruction();
  EXPECT_EQ(ay_reg, 2);
  EXPECT_EQ(mem[0x7FFE], 0x0E);
  EXPECT_EQ(mem[0x7FFF], 0x0F);

  memattr[4] = 0;  // 0x1000-0x13FF read-only: a word split across the boundary
  mem[0x13FF] = 0x99;
  sp = 0x1401;
  pc = CODE;
  poke(CODE, {0xC5});
  run_instruction();
  EXPECT_EQ(mem[0x13FF], 0x99);
  EXPECT_EQ(mem[0x1400], 0x0F);
  storefunc(0x1000, 0x55);
  EXPECT_EQ(mem[0x1000], 0xC5);
}

// ---- stopping the loop ------------------------------------------------------

TEST_F(Loop, AStopRequestEndsTheRunAfterThePass) {
  for (int request : {Z80_STOP_FRAME, Z80_STOP_TRAP}) {
    pc = CODE;
    loop_stop = request;
    mainloop_run();
    EXPECT_EQ(pc, CODE + 1);
    EXPECT_EQ(loop_stop, request);
  }
}

// machine_run_frame runs to the frame's end and no further; the next call
// carries on with the same machine, its registers as they were.
TEST_F(Loop, ARunOfAFrameEndsAtTheFrameEndAndTheNextGoesOn) {
  a = 0x55;
  iy = 0x4000;
  tstates = 30000;
  loop_stop = 0;
  EXPECT_EQ(machine_run_frame(), MACHINE_FRAME_ENDED);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(loop_stop, 0);
  EXPECT_EQ(a, 0x55);
  EXPECT_EQ(iy, 0x4000);
  const unsigned short stopped = pc;
  EXPECT_LT(tstates, 100u) << "a pass after the frame end";
  EXPECT_EQ(machine_run_frame(), MACHINE_FRAME_ENDED);
  EXPECT_EQ(frames, 2);
  EXPECT_GT(pc, stopped);
}

// ---- the LOAD that waits for the host -----------------------------------------

int waits_left;
int load_waiting(int, int) { return waits_left-- > 0 ? MACHINE_LOAD_WAITS : 1; }
int load_at_once(int, int) { return 1; }

// A LOAD whose answer waits stops the run with its program counter at the
// trap and the pass undone; asked again, it makes the pass as it would
// have, and the frame ends in the same state as with an answer at once.
TEST_F(Loop, ALoadThatWaitsEndsItsFrameAsOneAnsweredAtOnce) {
  auto machine = [] {
    std::memset(mem + CODE, 0, 0x100);
    poke(CODE + 0x3F, {0xAF, 0xED, 0xFC, 0x18, 0xFE});  // XOR A; LOAD trap; JR -2
    z80_reset();
    mainloop_start();
    pc = CODE;
    sp = 0x7000;
    tstates = 60000;
    vemix_test::set_model(1);
  };
  auto state = [] {
    return std::vector<int>{pc,     sp,      radjust,    iff1, (int)tstates, frames, framewait,
                            intpend, ixoriy, new_ixoriy, wz,   halted,       z80_q()};
  };
  machine();
  machine_host.load = load_at_once;
  ASSERT_EQ(machine_run_frame(), MACHINE_FRAME_ENDED);
  const std::vector<int> at_once = state();

  machine();
  machine_host.load = load_waiting;
  waits_left = 3;
  EXPECT_EQ(machine_run_frame(), MACHINE_TRAP_WAITS);
  EXPECT_EQ(pc, CODE + 0x40) << "the program counter stays at the trap";
  EXPECT_EQ(tstates, 60000u + 0x40 * 4) << "the trap's T-states given back";
  EXPECT_EQ(machine_trap_waiting(), 1);
  EXPECT_NE(f, 0);
  EXPECT_EQ(z80_q(), f) << "Q is the flags of the XOR before the trap again";
  EXPECT_EQ(machine_run_frame(), MACHINE_TRAP_WAITS) << "no answer yet";
  EXPECT_EQ(pc, CODE + 0x40);
  EXPECT_EQ(machine_run_frame(), MACHINE_TRAP_WAITS);
  EXPECT_EQ(machine_run_frame(), MACHINE_FRAME_ENDED);
  EXPECT_EQ(machine_trap_waiting(), 0);
  EXPECT_EQ(state(), at_once);
}

}  // namespace
