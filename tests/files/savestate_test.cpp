// Save states: the file layout field by field, the slot directories and
// their scan, and the files a state load refuses.
#include "tests/files/loadsave_fixture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>

#include "base/dirs.h"
#include "engine/headless.h"
#include "machine/chroma.h"
#include "machine/screen.h"
#include "machine/zxpand.h"
#include "sound/sound.h"
#include "support/roms.h"
#include "ui/requests.h"
#include "ui/traps.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "files/program_files.h"
#include "sound/sound_ay.h"

namespace {

using vemix_test::read_file;
using vemix_test::write_file;

// A global of the state with its place in the file.
struct StateField {
  const char *name;
  // Counted from the start of the file. The fields follow the 65536 bytes of memory without gaps,
  // so offset plus width is the offset of the next field.
  int offset;
  int width;
  std::function<uint32_t()> get;
  std::function<void(uint32_t)> set;
};

// A field the format keeps that the machine no longer has: written as the
// value the machine implies, ignored when read.
#define STATE_RETIRED(var, offset, value) \
  StateField { #var, offset, 4, [] { return static_cast<uint32_t>(value); }, [](uint32_t) {} }

#define STATE_FIELD(var, offset, width)                                                     \
  StateField {                                                                              \
    #var, offset, width, [] { return static_cast<uint32_t>(var); },                         \
        [](uint32_t v) { var = static_cast<std::remove_reference_t<decltype(var)>>(v); } \
  }

const std::vector<StateField> &state_fields() {
  static const std::vector<StateField> fields = {
      STATE_FIELD(tstates, 65536, 4),      STATE_FIELD(frames, 65540, 4),
      STATE_FIELD(liney, 65544, 4),        STATE_FIELD(vsy, 65548, 4),
      STATE_FIELD(linestart, 65552, 4),    STATE_FIELD(vsync_toggle, 65556, 4),
      STATE_FIELD(vsync_lasttoggle, 65560, 4),
      STATE_FIELD(a, 65564, 1),  STATE_FIELD(f, 65565, 1),  STATE_FIELD(b, 65566, 1),
      STATE_FIELD(c, 65567, 1),  STATE_FIELD(d, 65568, 1),  STATE_FIELD(e, 65569, 1),
      STATE_FIELD(h, 65570, 1),  STATE_FIELD(l, 65571, 1),  STATE_FIELD(r, 65572, 1),
      STATE_FIELD(a1, 65573, 1), STATE_FIELD(f1, 65574, 1), STATE_FIELD(b1, 65575, 1),
      STATE_FIELD(c1, 65576, 1), STATE_FIELD(d1, 65577, 1), STATE_FIELD(e1, 65578, 1),
      STATE_FIELD(h1, 65579, 1), STATE_FIELD(l1, 65580, 1), STATE_FIELD(i, 65581, 1),
      STATE_FIELD(iff1, 65582, 1), STATE_FIELD(iff2, 65583, 1), STATE_FIELD(im, 65584, 1),
      STATE_FIELD(pc, 65585, 2), STATE_FIELD(ix, 65587, 2), STATE_FIELD(iy, 65589, 2),
      STATE_FIELD(sp, 65591, 2), STATE_FIELD(radjust, 65593, 1),
      STATE_FIELD(nextlinetime, 65594, 4), STATE_RETIRED(linegap, 65598, LINE_TSTATES),
      STATE_FIELD(lastvsyncpend, 65602, 4),
      STATE_FIELD(ixoriy, 65606, 1), STATE_FIELD(new_ixoriy, 65607, 1),
      STATE_FIELD(intsample, 65608, 1), STATE_FIELD(op, 65609, 1),
      STATE_FIELD(ulacharline, 65610, 4), STATE_FIELD(nmipend, 65614, 4),
      STATE_FIELD(intpend, 65618, 4),     STATE_RETIRED(vsyncpend, 65622, 0),
      STATE_FIELD(vsynclen, 65626, 4),    STATE_RETIRED(hsyncskip, 65630, 0),
      STATE_FIELD(framewait, 65634, 4),   STATE_FIELD(loop_stop, 65638, 4),
      STATE_FIELD(nmigen, 65642, 4),      STATE_FIELD(hsyncgen, 65646, 4),
      STATE_FIELD(vsync, 65650, 4),
      // The processor's hidden state, after the sound's 80 bytes and the
      // interface's.
      STATE_FIELD(wz, 66518, 2),
      StateField{"q", 66520, 1, [] { return static_cast<uint32_t>(z80_q()); },
                 [](uint32_t v) { z80_set_q(static_cast<unsigned char>(v)); }},
      STATE_FIELD(halted, 66521, 1),
  };
  return fields;
}

// A value of the field's width that differs from field to field and has
// every byte non-zero; fields whose range is limited get one inside it.
uint32_t sample_value(const StateField &field, int n) {
  const std::string name = field.name;
  // The horizontal counter within its line: the line began 100 T-states
  // before the clock and ends a line later.
  if (name == "linestart") return sample_value(state_fields()[0], 0) - 100;
  if (name == "nextlinetime") return sample_value(state_fields()[0], 0) - 100 + LINE_TSTATES;
  if (name == "ulacharline") return 5;
  if (name == "ixoriy") return 2;
  if (name == "new_ixoriy") return 1;
  if (name == "loop_stop") return 1;
  if (name == "vsync_toggle") return 0x4321;
  if (name == "vsync_lasttoggle") return 0x1234;
  if (name == "vsynclen") return 0x2345;
  if (name == "halted") return 1;
  // Q is the flags the last instruction set, or 0.
  if (name == "q")
    for (std::size_t k = 0; k < state_fields().size(); k++)
      if (std::string(state_fields()[k].name) == "f") return sample_value(state_fields()[k], static_cast<int>(k));
  uint32_t value = 0x81 + n;
  for (int k = 1; k < field.width; k++) value |= static_cast<uint32_t>(0x11 * k + n) << (8 * k);
  return value;
}

class SaveState : public vemix_test::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    saved_interrupted_ = loop_stop;
    ASSERT_EQ(mkdir(LOCAL_DATA_DIR, 0755), 0);
    ASSERT_EQ(mkdir(LOCAL_DATA_DIR "/" LOCAL_SAVSTA_DIR, 0755), 0);
    set_program("/games/Demo.p");
  }
  void TearDown() override {
    loop_stop = saved_interrupted_;
    LoadSaveFixture::TearDown();
  }

  // The state directory is derived from last_loaded, so a name is enough and no program file has
  // to exist. An empty path stands for no program.
  void set_program(const char *path) {
    std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "%s", path);
  }

  // Every field and every byte of memory set to a pattern.
  void fill_machine() {
    // n * 13 alone would repeat every 256 bytes; n >> 8 shifts each page against the one before,
    // so mem[0] is 0 and mem[256] is 1.
    for (int n = 0; n < MEM_SIZE; n++) mem[n] = static_cast<unsigned char>(n * 13 + (n >> 8));
    int n = 0;
    for (const StateField &field : state_fields()) field.set(sample_value(field, n++));
  }

  // No sample value is zero, so a field that a load leaves out stays 0 and fails the comparison.
  void scramble_machine() {
    std::memset(mem, 0xA5, MEM_SIZE);
    for (const StateField &field : state_fields()) field.set(0);
  }

  std::vector<int> slots() const {
    return std::vector<int>(save_state_dialog.slots, save_state_dialog.slots + SAVE_STATE_SLOTS);
  }

 private:
  int saved_interrupted_ = 0;
};

TEST_F(SaveState, FileHoldsMemoryThenEveryFieldLittleEndian) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  fill_machine();
  ASSERT_EQ(save_file(2, SAVE_VIA_STATE_SLOT), 0);
  const std::vector<unsigned char> file = read_file("local/savsta/d/Demo.p/savsta3.ssp");
  ASSERT_EQ(file.size(), 66527u);
  EXPECT_TRUE(std::equal(mem, mem + MEM_SIZE, file.begin()));
  EXPECT_EQ(std::vector<unsigned char>(file.end() - 4, file.end()), (std::vector<unsigned char>{'V', 'X', 'S', 6}))
      << "the format's tag and version end the file, after the sound's 80 bytes, the interface's, the processor's and the colour port";
  std::vector<unsigned char> interface(ZXPAND_STATE_SIZE);
  zxpand_state_encode(interface.data());
  EXPECT_TRUE(std::equal(interface.begin(), interface.end(), file.begin() + 65654 + 80)) << "the interface after the sound";
  for (const StateField &field : state_fields()) {
    uint32_t stored = 0;
    for (int k = 0; k < field.width; k++) stored |= static_cast<uint32_t>(file[field.offset + k]) << (8 * k);
    EXPECT_EQ(stored, field.get()) << field.name;
  }
}

TEST_F(SaveState, LoadBringsBackEveryFieldAndKeepsThePendingMethod) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  fill_machine();
  std::vector<unsigned char> memory(mem, mem + MEM_SIZE);
  std::vector<uint32_t> values;
  for (const StateField &field : state_fields()) values.push_back(field.get());
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);

  scramble_machine();
  load_file_dialog.method = LOAD_VIA_ROM_UNNAMED;
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(std::vector<unsigned char>(mem, mem + MEM_SIZE), memory);
  for (std::size_t n = 0; n < values.size(); n++)
    EXPECT_EQ(state_fields()[n].get(), values[n]) << state_fields()[n].name;
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_ROM_UNNAMED);
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), "/games/Demo.p");
}

// The slot's file by model, and the programs that share a directory.
TEST_F(SaveState, SlotFilesLieInTheProgramsDirectory) {
  struct Case {
    int is_zx80;
    const char *program;
    int slot;
    const char *file;
  };
  const Case cases[] = {
      {0, "/games/Demo.p", 2, "local/savsta/d/Demo.p/savsta3.ssp"},
      {1, "/games/Demo.p", 0, "local/savsta/d/Demo.p/savsta1.sso"},
      {0, "relative.81", 8, "local/savsta/r/relative.81/savsta9.ssp"},
      {1, "/x/ZX80prog.o", 4, "local/savsta/z/ZX80prog.o/savsta5.sso"},
  };
  for (const Case &c : cases) {
    set_model(c.is_zx80, 16);
    set_program(c.program);
    ASSERT_EQ(save_state_dialog_slots_populate(), 0) << c.program;
    EXPECT_EQ(save_file(c.slot, SAVE_VIA_STATE_SLOT), 0) << c.file;
    EXPECT_EQ(read_file(c.file).size(), 66527u) << c.file;
  }
}

TEST_F(SaveState, ScanMarksTheModelsSingleDigitSlots) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  // The scan goes by name, not length: these tiny files count. For the ZX81 only savsta1.ssp and
  // savsta3.SSP match, which marks slots 0 and 2; a digit 0, a second digit, or text before or
  // after the name rules a file out.
  for (const char *name : {"savsta1.ssp", "savsta3.SSP", "savsta10.ssp", "savsta2.sso", "savsta0.ssp", "notes.txt",
                           "x.ssp", "savsta9.sso", "backup5.ssp", "oldsavsta6.ssp", "savsta7.ssp.txt"})
    write_file(std::string("local/savsta/d/Demo.p/") + name, {0});
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(slots(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0}));
  // The same directory read as a ZX80: now savsta2.sso and savsta9.sso count, slots 1 and 8.
  set_model(1, 16);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(slots(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(SaveState, ZX81SlotIsEmptyForTheZX80) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.slots[0], 1);
  set_model(1, 16);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.slots[0], 0);
}

TEST_F(SaveState, SameFileNameInTwoDirectoriesSharesTheSlots) {
  set_program("/one/game.p");
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(4, SAVE_VIA_STATE_SLOT), 0);
  set_program("/two/game.p");
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.slots[4], 1);
}

TEST_F(SaveState, SavedProgramOwnsTheNextState) {
  set_program("");
  vemix_test::poke_name(0x7000, "GAME");
  vemix_test::poke16(0x4014, 0x4100);
  ASSERT_EQ(save_file(0x7000, SAVE_VIA_ROM_NAMED), 0);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  EXPECT_EQ(read_file("local/savsta/g/game.p/savsta1.ssp").size(), 66527u);
}

TEST_F(SaveState, ScanWithoutStateTreeFailsWithAllSlotsEmpty) {
  std::filesystem::remove_all(LOCAL_DATA_DIR);
  save_state_dialog.slots[3] = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(save_state_dialog_slots_populate(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save_state_dialog_slots_populate: Cannot read from directory local/savsta/d/Demo.p/\n");
  EXPECT_EQ(slots(), std::vector<int>(9, 0));
  EXPECT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 1);
}

// A 16 KiB machine's state in a 1 KiB machine: all of mem comes back, the
// memory map stays the 1 KiB one.
TEST_F(SaveState, StateOfABiggerMachineKeepsTheSmallerMap) {
  set_model(0, 16);
  vemix_test::initmem_for_settings();
  for (int n = 0x4000; n < 0x8000; n++) mem[n] = static_cast<unsigned char>(n ^ (n >> 8));
  std::vector<unsigned char> memory(mem, mem + MEM_SIZE);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(1, SAVE_VIA_STATE_SLOT), 0);

  set_model(0, 1);
  vemix_test::initmem_for_settings();
  std::vector<unsigned char *> map(memptr, memptr + PAGE_COUNT);
  ASSERT_EQ(load_file(1, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(std::vector<unsigned char>(mem, mem + MEM_SIZE), memory);
  EXPECT_EQ(std::vector<unsigned char *>(memptr, memptr + PAGE_COUNT), map);
  EXPECT_EQ(mem_peek(0x4400), mem[0x4000]) << "0x4400 still mirrors the one KiB";
}

// Only a file of exactly one state's length is read, the current version's
// with its tag (a file of that length without it is refused); anything else
// leaves the machine as it was.
TEST_F(SaveState, FileOfAnyOtherLengthIsRefused) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  for (std::size_t size : {std::size_t{0}, std::size_t{65536}, std::size_t{65653}, std::size_t{65655},
                           std::size_t{65657}, std::size_t{65658}, std::size_t{65659}, std::size_t{65738},
                           std::size_t{66521}, std::size_t{66522}, std::size_t{66523}, std::size_t{66525},
                           std::size_t{66526}, std::size_t{66527}, std::size_t{66528}, std::size_t{70000}}) {
    write_file(path, std::vector<unsigned char>(size, 0x5A));
    fill_machine();
    std::vector<unsigned char> memory(mem, mem + MEM_SIZE);
    EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 1) << size;
    EXPECT_EQ(std::vector<unsigned char>(mem, mem + MEM_SIZE), memory) << size;
    EXPECT_EQ(pc, sample_value(state_fields()[28], 28)) << size;
  }
  std::filesystem::remove(path);
  EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 1) << "missing file";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 1) << "directory";
  for (int slot : {-1, 9, 1000}) EXPECT_EQ(load_file(slot, LOAD_VIA_STATE_SLOT), 1) << slot;
  set_program("");
  EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 1) << "no program";
}

// Values that the machine uses as indices are brought into their ranges.
TEST_F(SaveState, CraftedValuesAreKeptInRange) {
  struct Case {
    const char *field;
    uint32_t stored, loaded;
  };
  const Case cases[] = {
      {"ulacharline", 0xFFFFFFFF, 7}, {"ulacharline", 0x12345, 5}, {"ulacharline", 6, 6},
      {"ixoriy", 3, 0},               {"ixoriy", 0xFF, 0},         {"ixoriy", 2, 2},
      {"new_ixoriy", 0x80, 0},        {"new_ixoriy", 1, 1},
      {"loop_stop", 3, 0},          {"loop_stop", 4, 0},       {"loop_stop", 1, 1},
      // Pulse counters that one more pulse or one short pulse would overflow.
      {"vsync_toggle", 0x80000000, 0xFFFF0001}, {"vsync_toggle", 0x7FFFFFFF, 65535},
      {"vsync_toggle", 0xFFFFFFFF, 0xFFFFFFFF}, {"vsync_toggle", 3, 3},
      {"vsync_lasttoggle", 0x80000000, 0xFFFF0001}, {"vsync_lasttoggle", 0x7FFFFFFF, 65535},
      {"vsynclen", 0x7FFFFFFF, 1u << 30}, {"vsynclen", 0x80000000, 0}, {"vsynclen", 12, 12},
  };
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  for (const Case &c : cases) {
    std::vector<unsigned char> file(65658, 0);
    std::copy_n("VXS\2", 4, file.end() - 4);
    const StateField *field = nullptr;
    for (const StateField &f : state_fields())
      if (std::string(f.name) == c.field) field = &f;
    ASSERT_NE(field, nullptr);
    for (int k = 0; k < field->width; k++) file[field->offset + k] = static_cast<unsigned char>(c.stored >> (8 * k));
    write_file(path, file);
    ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
    EXPECT_EQ(field->get(), c.loaded) << c.field << " " << c.stored;
  }
}

// No state holds HSYNC off or brings a run of them: the line the clock is
// in began less than a line before it, and the next HSYNC is a line later.
TEST_F(SaveState, ACraftedLineIsBroughtAroundTheClock) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  const StateField &clock = state_fields()[0];
  const StateField *start = nullptr, *next = nullptr;
  for (const StateField &f : state_fields()) {
    if (std::string(f.name) == "linestart") start = &f;
    if (std::string(f.name) == "nextlinetime") next = &f;
  }
  ASSERT_TRUE(start && next);
  const uint32_t cases[][3] = {{5000, 4000, 4207}, {5000, 6000, 6207}, {10, 0x80000000, 0}, {64999, 64999, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]));
    std::vector<unsigned char> file(65658, 0);
    std::copy_n("VXS\2", 4, file.end() - 4);
    const StateField *fields[] = {&clock, start, next};
    for (int n = 0; n < 3; n++)
      for (int k = 0; k < 4; k++) file[fields[n]->offset + k] = static_cast<unsigned char>(c[n] >> (8 * k));
    write_file(path, file);
    ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
    EXPECT_LT(tstates - linestart, static_cast<unsigned>(LINE_TSTATES));
    EXPECT_EQ(nextlinetime, linestart + LINE_TSTATES);
  }
}

// A state of the third version, from before the ZXpand+: its fields, the
// sound and the tag of version 3. It loads with the interface at rest.
TEST_F(SaveState, AStateOfTheThirdVersionLoadsWithTheInterfaceAtRest) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  fill_machine();
  std::vector<unsigned char> file(SAVE_STATE_FILE_SIZE);
  save_state_encode(file.data());
  file.resize(65654 + 80);
  for (unsigned char byte : {'V', 'X', 'S', '\3'}) file.push_back(byte);
  write_file("local/savsta/d/Demo.p/savsta1.ssp", file);
  scramble_machine();
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_TRUE(std::equal(mem, mem + MEM_SIZE, file.begin()));
  EXPECT_EQ(pc, sample_value(state_fields()[28], 28));
  std::vector<unsigned char> interface(ZXPAND_STATE_SIZE), at_rest(ZXPAND_STATE_SIZE);
  zxpand_state_encode(interface.data());
  zxpand_state_idle(at_rest.data());
  EXPECT_EQ(interface, at_rest);
}

// A state of the first version: 208 T-state lines, whose fetches drew byte
// (tstates - linestart) / 4, and no tag. It loads with the line that draws
// the same bytes.
TEST_F(SaveState, AStateOfTheFirstVersionLoadsWithThePhaseItsLinesImplied) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  std::vector<unsigned char> file(65654, 0);
  auto put = [&file](const char *name, uint32_t value) {
    for (const StateField &f : state_fields())
      if (std::string(f.name) == name)
        for (int k = 0; k < f.width; k++) file[f.offset + k] = static_cast<unsigned char>(value >> (8 * k));
  };
  put("tstates", 5000);
  put("linestart", 4900);
  put("nextlinetime", 5108);
  put("linegap", 208);
  put("pc", 0x1234);
  write_file("local/savsta/d/Demo.p/savsta1.ssp", file);
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(tstates, 5000u);
  EXPECT_EQ((tstates - linestart - PICTURE_FIRST_HC) / 4, 100u / 4) << "a fetch now draws the byte it drew then";
  EXPECT_EQ(nextlinetime, linestart + LINE_TSTATES);
  EXPECT_EQ(pc, 0x1234);
}

// A running machine kept in the first version's form (its line 29
// T-states later, the line length 208, no tag) comes back and runs on to
// the picture it would have shown.
TEST_F(SaveState, AStateOfTheFirstVersionOfARunningMachineRunsOn) {
  VEMIX_INSTALL_ZX81_ROM();
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  headless_enable();
  headless_run_frames(150);  // the K cursor
  std::vector<unsigned char> state(SAVE_STATE_FILE_SIZE);
  save_state_encode(state.data());
  headless_continue_frames(20);
  const std::vector<unsigned char> picture(scrnbmp, scrnbmp + SCRNBMP_SIZE);

  state.resize(SAVE_STATE_V1_FILE_SIZE);
  auto field = [&state](const char *name) -> const StateField & {
    for (const StateField &f : state_fields())
      if (std::string(f.name) == name) return f;
    return state_fields()[0];
  };
  auto get = [&state](const StateField &f) {
    uint32_t v = 0;
    for (int k = 0; k < 4; k++) v |= static_cast<uint32_t>(state[f.offset + k]) << (8 * k);
    return v;
  };
  auto put = [&state](const StateField &f, uint32_t v) {
    for (int k = 0; k < 4; k++) state[f.offset + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  const uint32_t old_start = get(field("linestart")) + PICTURE_FIRST_HC;
  put(field("linestart"), old_start);
  put(field("nextlinetime"), old_start + 208);
  put(field("linegap"), 208);
  write_file("local/savsta/d/Demo.p/savsta1.ssp", state);

  headless_run_frames(0);
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  headless_continue_frames(20);
  headless_disable();
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), scrnbmp));
  screen_grid_t grid;
  screen_read(scrnbmp, &grid);
  EXPECT_EQ(screen_row_text(grid, 23, 0).substr(0, 1), "k");
}

// The sound synthesis's state comes back with the machine: the AY's
// registers and the selected one; a crafted selection is brought into
// range. A state of the second version, from before sound was kept, leaves
// the sound as it is.
TEST_F(SaveState, TheSoundComesBackWithTheStateAndAnOlderStateLeavesItAlone) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  sound_ay_registers[8] = 13;
  ay_reg = 9;
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  sound_ay_registers[8] = 0;
  ay_reg = 2;
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(sound_ay_registers[8], 13);
  EXPECT_EQ(ay_reg, 9);

  std::vector<unsigned char> file = read_file(path);
  file[65654 + 16] = 0xFF;  // the selected register, past the sixteen
  write_file(path, file);
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(ay_reg, 0x0F);

  std::vector<unsigned char> older(65658, 0);
  std::copy_n("VXS\2", 4, older.end() - 4);
  write_file(path, older);
  sound_ay_registers[8] = 7;
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(sound_ay_registers[8], 7);
  sound_ay_registers[8] = 0;
  ay_reg = 0;
}

// A state of the fourth version has no MEMPTR, Q or halt state: a
// processor halted then stood on its HALT, which it now executes again.
TEST_F(SaveState, AStateOfTheFourthVersionRunsItsHaltAgain) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  fill_machine();
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  std::vector<unsigned char> file = read_file("local/savsta/d/Demo.p/savsta1.ssp");
  file.resize(SAVE_STATE_V4_FILE_SIZE);
  std::copy_n("VXS\4", 4, file.end() - 4);
  const unsigned short halt_at = 0x5000;
  file[halt_at] = 0x76;
  for (const StateField &f : state_fields())
    if (std::string(f.name) == "pc") {
      file[f.offset] = halt_at & 0xFF;
      file[f.offset + 1] = halt_at >> 8;
    }
  write_file("local/savsta/d/Demo.p/savsta1.ssp", file);
  scramble_machine();
  wz = 0x1234;
  halted = 1;
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(wz, 0);
  EXPECT_EQ(halted, 0);
  EXPECT_EQ(z80_q(), 0);
  mem_map_flat();
  new_ixoriy = 0;
  z80_step();
  EXPECT_EQ(halted, 1);
  EXPECT_EQ(pc, halt_at + 1);
}

// The halt state is a flag: any value but 0 loads as halted.
TEST_F(SaveState, ACraftedHaltStateLoadsAsAFlag) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  std::vector<unsigned char> file = read_file(path);
  for (const StateField &f : state_fields())
    if (std::string(f.name) == "halted") file[f.offset] = 0xFF;
  write_file(path, file);
  ASSERT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  EXPECT_EQ(halted, 1);
}

// A link planted by someone else (or, where the test cannot give it to
// another owner, one that names the file through a second link) is
// replaced, and the file it names stays as it was.
TEST_F(SaveState, PlantedLinkIsReplacedNotFollowed) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  write_file("victim", {1, 2, 3});
  const char *slot = "local/savsta/d/Demo.p/savsta1.ssp";
  if (geteuid() == 0) {
    ASSERT_EQ(symlink((dir_ + "/victim").c_str(), slot), 0);
    ASSERT_EQ(lchown(slot, 65534, 65534), 0);
  } else {
    ASSERT_EQ(symlink((dir_ + "/victim").c_str(), "hop"), 0);
    ASSERT_EQ(symlink((dir_ + "/hop").c_str(), slot), 0);
  }
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  EXPECT_EQ(read_file("victim"), (std::vector<unsigned char>{1, 2, 3}));
  struct stat st;
  ASSERT_EQ(lstat("local/savsta/d/Demo.p/savsta1.ssp", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(SaveState, WriteFailingHalfwayKeepsTheEarlierState) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string path = "local/savsta/d/Demo.p/savsta1.ssp";
  const std::vector<unsigned char> earlier = vemix_test::counting_bytes(65654);
  write_file(path, earlier);
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = save_file(0, SAVE_VIA_STATE_SLOT);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_file(path), earlier);
  auto entries = std::distance(std::filesystem::directory_iterator("local/savsta/d/Demo.p"),
                               std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1) << "no temporary file is left";
}

}  // namespace

namespace {

// A program typed in has no file: its slots are those of "untitled", or of
// the name typed on the dialog; a reset forgets the name with the program.
TEST_F(SaveState, TypedInProgramsSlotsAreUntitledOrTheTypedName) {
  set_program("");
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(2, SAVE_VIA_STATE_SLOT), 0);
  EXPECT_EQ(read_file("local/savsta/u/untitled/savsta3.ssp").size(), 66527u);
  std::snprintf(save_state_dialog.typed_name, sizeof save_state_dialog.typed_name, "%s", "mygame");
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(slots(), std::vector<int>(9, 0)) << "another name, other slots";
  ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
  EXPECT_EQ(read_file("local/savsta/m/mygame/savsta1.ssp").size(), 66527u);
  emulator_reset();
  EXPECT_STREQ(save_state_program_name(), "untitled");
  emulator_request = 0;
  set_program("/games/Demo.p");
  std::snprintf(save_state_dialog.typed_name, sizeof save_state_dialog.typed_name, "%s", "mygame");
  EXPECT_STREQ(save_state_program_name(), "Demo.p") << "a program file names its own slots";
  save_state_dialog.typed_name[0] = '\0';
}

// The ROM's own screen, saved with the state, comes back as the slot's
// picture: the booted ZX81's inverse K cursor in the bottom-left cell, ink
// nowhere else; and the slot tells when its state was written.
TEST_F(SaveState, ASlotShowsThePictureOfItsScreenAndWhenItWasSaved) {
  VEMIX_INSTALL_ZX81_ROM();
  set_model(0, 16);
  headless_run_frames(150);  // the K cursor
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  ASSERT_EQ(save_file(4, SAVE_VIA_STATE_SLOT), 0);
  const char *state = "local/savsta/d/Demo.p/savsta5.ssp";
  EXPECT_EQ(read_file(std::string(state) + ".pbm").size(), static_cast<std::size_t>(SAVE_STATE_PICTURE_FILE_SIZE));
  const struct timespec when[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, state, when, 0), 0);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.slots[4], 1);
  EXPECT_EQ(save_state_dialog.saved_at[4], 1700000000);
  ASSERT_EQ(save_state_dialog.has_picture[4], 1);
  int ink_squares = 0;
  for (int y = 0; y < SAVE_STATE_PICTURE_HEIGHT; y++)
    for (int x = 0; x < SAVE_STATE_PICTURE_WIDTH; x++) {
      const int count = save_state_dialog.pictures[4][y][x];
      const bool in_cursor = y >= 46 && x < 2;  // the 8 x 8 cell of row 23, column 0
      if (in_cursor) EXPECT_GE(count, 8) << x << "," << y;
      else if (count) ink_squares++;
    }
  EXPECT_EQ(ink_squares, 0) << "ink outside the cursor's cell";
  EXPECT_EQ(save_state_dialog.has_picture[0], 0) << "an empty slot has no picture";
}

// A picture file that is no picture of a slot (of another size, another
// kind of PBM, cut short, longer, a folder) shows no picture; the state
// itself still loads.
TEST_F(SaveState, APictureFileThatIsNoPictureIsLeftOut) {
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  const std::string picture = "local/savsta/d/Demo.p/savsta1.ssp.pbm";
  std::vector<unsigned char> good(SAVE_STATE_PICTURE_FILE_SIZE, 0xFF);
  const std::string header = "P4\n256 192\n";
  std::copy(header.begin(), header.end(), good.begin());
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
  };
  auto with_header = [&](const std::string &h, std::size_t size) {
    std::vector<unsigned char> b(size, 0xFF);
    std::copy(h.begin(), h.end(), b.begin());
    return b;
  };
  const Case cases[] = {
      {"empty", {}},
      {"another size", with_header("P4\n255 192\n", good.size())},
      {"a grey map", with_header("P5\n256 192\n", good.size())},
      {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
      {"a byte longer", with_header(header, good.size() + 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(save_file(0, SAVE_VIA_STATE_SLOT), 0);
    write_file(picture, c.bytes);
    ASSERT_EQ(save_state_dialog_slots_populate(), 0);
    EXPECT_EQ(save_state_dialog.slots[0], 1);
    EXPECT_EQ(save_state_dialog.has_picture[0], 0);
    EXPECT_EQ(load_file(0, LOAD_VIA_STATE_SLOT), 0);
  }
  std::filesystem::remove(picture);
  std::filesystem::create_directory(picture);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.has_picture[0], 0) << "a folder";
  write_file("local/savsta/d/Demo.p/savsta2.ssp", {0});
  ASSERT_EQ(save_file(1, SAVE_VIA_STATE_SLOT), 0);
  ASSERT_EQ(save_state_dialog_slots_populate(), 0);
  EXPECT_EQ(save_state_dialog.has_picture[1], 1) << "a good one beside it";
}

}  // namespace

// The Chroma 81's port goes with the state, its colour RAM and the QS
// board's RAM with the address space; a state of the fifth version, which
// had no port, loads with colour off.
TEST_F(SaveState, TheColourPortAndTheColourRamGoWithTheState) {
  const machine_settings_t saved = machine_settings;
  machine_settings.chroma = 1;
  machine_settings.ramsize = 16;
  vemix_test::initmem_for_settings();
  mem[0xC123] = 0x5A;
  mem[0x8456] = 0xA5;
  chroma_port_write(CHROMA_ENABLE | CHROMA_ATTRIBUTE_FILE | 3);
  std::vector<unsigned char> state(SAVE_STATE_FILE_SIZE);
  save_state_encode(state.data());
  chroma_port_write(0);
  mem[0xC123] = mem[0x8456] = 0;
  save_state_decode(state.data());
  EXPECT_EQ(chroma_port, CHROMA_ENABLE | CHROMA_ATTRIBUTE_FILE | 3);
  EXPECT_EQ(chroma_colour, 1);
  EXPECT_EQ(mem[0xC123], 0x5A);
  EXPECT_EQ(mem[0x8456], 0xA5);

  std::vector<unsigned char> fifth(state.begin(), state.begin() + SAVE_STATE_V5_FILE_SIZE);
  std::copy_n("VXS\5", 4, fifth.end() - 4);
  std::vector<unsigned char> upgraded(SAVE_STATE_FILE_SIZE);
  ASSERT_EQ(save_state_upgrade(fifth.data(), fifth.size(), upgraded.data()), 0);
  save_state_decode(upgraded.data());
  EXPECT_EQ(chroma_colour, 0);
  EXPECT_EQ(chroma_port, 0);
  EXPECT_EQ(mem[0xC123], 0x5A);
  machine_settings = saved;
  vemix_test::initmem_for_settings();
}
