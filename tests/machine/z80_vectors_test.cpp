// The single-instruction test vectors of the Fuse emulator's processor
// tests (tests.in and tests.expected in ../shared/z80tests), one per opcode
// and prefix form, with the undocumented flags: each vector's registers and
// memory are loaded, whole instructions run until its T-states have passed,
// and the registers, every flag, the memory, the T-states and the port
// accesses (address and data, in order) must be those expected. The bus
// timings and the contention lines of a Spectrum are not compared.
//
// The vectors carry neither MEMPTR nor Q. Their SCF and CCF results are
// those of a processor whose previous instruction set the flags (Q = F:
// bits 5 and 3 from A alone), which each run starts with; the exercisers
// check the other case. BIT n,(HL) takes bits 5 and 3 from MEMPTR, which no
// vector gives, so for its vectors those two bits are left out.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/rom_files.h"
#include "support/z80tests.h"
#include "tests/machine/z80_fixture.h"

namespace {

struct port_access_t {
  bool write;
  unsigned address, data;
  bool operator==(const port_access_t &o) const { return write == o.write && address == o.address && data == o.data; }
};

struct memory_block_t {
  unsigned address;
  std::vector<unsigned char> bytes;
};

// The processor state of a vector: AF BC DE HL AF' BC' DE' HL' IX IY SP PC,
// then I R IFF1 IFF2 IM halted and the T-states.
struct vector_state_t {
  unsigned words[12];
  unsigned i, r, iff1, iff2, im, halted, tstates;
};

struct vector_t {
  std::string name;
  vector_state_t before, after;
  std::vector<memory_block_t> memory, changed;
  std::vector<port_access_t> ports;
};

bool read_state(std::istream &in, vector_state_t *s) {
  for (unsigned &w : s->words) in >> std::hex >> w;
  in >> std::hex >> s->i >> s->r >> std::dec >> s->iff1 >> s->iff2 >> s->im >> s->halted >> s->tstates;
  return static_cast<bool>(in);
}

// Lines "address byte ... -1"; the list ends at a line "-1" (tests.in) or
// at the end of the block (tests.expected).
void read_memory(std::istream &in, std::vector<memory_block_t> *blocks) {
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int address;
    if (!(fields >> std::hex >> address) || address < 0) break;
    memory_block_t block{static_cast<unsigned>(address), {}};
    int byte;
    while (fields >> std::hex >> byte && byte >= 0) block.bytes.push_back(static_cast<unsigned char>(byte));
    blocks->push_back(block);
  }
}

// Splits a file into its blocks of lines, separated by empty lines.
std::vector<std::string> blocks_of(const std::string &path) {
  std::ifstream file(path);
  std::vector<std::string> blocks;
  std::string line, block;
  while (std::getline(file, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      if (!block.empty()) blocks.push_back(block);
      block.clear();
    } else {
      block += line + "\n";
    }
  }
  if (!block.empty()) blocks.push_back(block);
  return blocks;
}

// The vectors, or none when either file is missing or does not parse.
std::vector<vector_t> read_vectors(const std::string &dir) {
  std::vector<std::string> inputs = blocks_of(dir + "/tests.in");
  std::vector<std::string> outputs = blocks_of(dir + "/tests.expected");
  std::vector<vector_t> vectors;
  if (inputs.empty() || inputs.size() != outputs.size()) return vectors;
  for (size_t k = 0; k < inputs.size(); k++) {
    vector_t v;
    std::istringstream in(inputs[k]);
    std::string name_after;
    std::getline(in, v.name);
    if (!read_state(in, &v.before)) return {};
    in.ignore(1 << 16, '\n');
    read_memory(in, &v.memory);

    std::istringstream out(outputs[k]);
    std::getline(out, name_after);
    if (name_after != v.name) return {};
    std::string line;
    std::streampos state_at = out.tellg();
    while (std::getline(out, line) && !line.empty() && line[0] == ' ') {
      std::istringstream event(line);
      unsigned time, address, data = 0;
      std::string type;
      event >> std::dec >> time >> type >> std::hex >> address >> data;
      if (type == "PR" || type == "PW") v.ports.push_back({type == "PW", address, data});
      state_at = out.tellg();
    }
    out.seekg(state_at);
    if (!read_state(out, &v.after)) return {};
    out.ignore(1 << 16, '\n');
    read_memory(out, &v.changed);
    vectors.push_back(v);
  }
  return vectors;
}

// The vectors' interrupt modes 0, 1, 2 and the machine's im (1 is the
// undocumented ED 4E form of mode 0).
unsigned im_from_vector(unsigned mode) { return mode == 0 ? 0 : mode + 1; }
unsigned im_to_vector(unsigned machine_im) { return machine_im <= 1 ? 0 : machine_im - 1; }

std::vector<port_access_t> &port_log() {
  static std::vector<port_access_t> log;
  return log;
}

// A port read returns the high byte of the port's address, as the vectors
// were made.
int vector_port_in(int high, int low) {
  const unsigned address = static_cast<unsigned>((high & 0xFF) << 8 | (low & 0xFF));
  port_log().push_back({false, address, static_cast<unsigned>(high & 0xFF)});
  return high & 0xFF;
}

int vector_port_out(int high, int low, int value) {
  port_log().push_back({true, static_cast<unsigned>((high & 0xFF) << 8 | (low & 0xFF)), static_cast<unsigned>(value & 0xFF)});
  return 0;
}

// Memory the vector does not give reads as the Fuse tests fill it.
void fill_memory(unsigned char *image) {
  static const unsigned char pattern[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  for (int k = 0; k < MEM_SIZE; k++) image[k] = pattern[k & 3];
}

bool is_bit_of_hl(const std::string &name) {
  if (name.size() < 4 || name.compare(0, 2, "cb") != 0) return false;
  const unsigned op = static_cast<unsigned>(std::stoul(name.substr(2, 2), nullptr, 16));
  return (op & 0xC7) == 0x46;
}

std::string hex(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v);
  return text;
}

class Vectors : public Z80Fixture {
 protected:
  void SetUp() override {
    Z80Fixture::SetUp();
    saved_in_ = z80_port_in;
    saved_out_ = z80_port_out;
    z80_port_in = vector_port_in;
    z80_port_out = vector_port_out;
  }
  void TearDown() override {
    z80_port_in = saved_in_;
    z80_port_out = saved_out_;
    Z80Fixture::TearDown();
  }

  // Runs one vector; returns what differs, empty when nothing does.
  static std::string run(const vector_t &v) {
    fill_memory(mem);
    for (const memory_block_t &block : v.memory)
      for (size_t n = 0; n < block.bytes.size(); n++) mem[(block.address + n) & 0xFFFF] = block.bytes[n];
    std::vector<unsigned char> want(mem, mem + MEM_SIZE);
    for (const memory_block_t &block : v.changed)
      for (size_t n = 0; n < block.bytes.size(); n++) want[(block.address + n) & 0xFFFF] = block.bytes[n];

    const unsigned *w = v.before.words;
    a = static_cast<unsigned char>(w[0] >> 8); f = static_cast<unsigned char>(w[0]);
    b = static_cast<unsigned char>(w[1] >> 8); c = static_cast<unsigned char>(w[1]);
    d = static_cast<unsigned char>(w[2] >> 8); e = static_cast<unsigned char>(w[2]);
    h = static_cast<unsigned char>(w[3] >> 8); l = static_cast<unsigned char>(w[3]);
    a1 = static_cast<unsigned char>(w[4] >> 8); f1 = static_cast<unsigned char>(w[4]);
    b1 = static_cast<unsigned char>(w[5] >> 8); c1 = static_cast<unsigned char>(w[5]);
    d1 = static_cast<unsigned char>(w[6] >> 8); e1 = static_cast<unsigned char>(w[6]);
    h1 = static_cast<unsigned char>(w[7] >> 8); l1 = static_cast<unsigned char>(w[7]);
    ix = static_cast<unsigned short>(w[8]); iy = static_cast<unsigned short>(w[9]);
    sp = static_cast<unsigned short>(w[10]); pc = static_cast<unsigned short>(w[11]);
    i = static_cast<unsigned char>(v.before.i);
    r = radjust = static_cast<unsigned char>(v.before.r);
    iff1 = static_cast<unsigned char>(v.before.iff1);
    iff2 = static_cast<unsigned char>(v.before.iff2);
    im = static_cast<unsigned char>(im_from_vector(v.before.im));
    halted = static_cast<unsigned char>(v.before.halted);
    wz = 0;
    new_ixoriy = 0;
    z80_set_q(f);  // the flags given were just set
    port_log().clear();
    tstates = 0;
    while (tstates < v.before.tstates || new_ixoriy) z80_step();

    std::ostringstream diff;
    const unsigned got[12] = {
        static_cast<unsigned>(a << 8 | f),   static_cast<unsigned>(b << 8 | c),   static_cast<unsigned>(d << 8 | e),
        static_cast<unsigned>(h << 8 | l),   static_cast<unsigned>(a1 << 8 | f1), static_cast<unsigned>(b1 << 8 | c1),
        static_cast<unsigned>(d1 << 8 | e1), static_cast<unsigned>(h1 << 8 | l1), ix, iy, sp, pc};
    static const char *const names[12] = {"AF", "BC", "DE", "HL", "AF'", "BC'", "DE'", "HL'", "IX", "IY", "SP", "PC"};
    for (int k = 0; k < 12; k++) {
      unsigned mask = (k == 0 && is_bit_of_hl(v.name)) ? 0xFFFF & ~(FLAG_5 | FLAG_3) : 0xFFFF;
      if ((got[k] & mask) != (v.after.words[k] & mask))
        diff << " " << names[k] << " " << hex(got[k]) << " want " << hex(v.after.words[k]);
    }
    const unsigned refresh = (r & 0x80) | (radjust & 0x7F);
    const unsigned state_got[7] = {i, refresh, iff1, iff2, im_to_vector(im), halted, tstates};
    const unsigned state_want[7] = {v.after.i, v.after.r, v.after.iff1, v.after.iff2, v.after.im, v.after.halted, v.after.tstates};
    static const char *const state_names[7] = {"I", "R", "IFF1", "IFF2", "IM", "halted", "T-states"};
    for (int k = 0; k < 7; k++)
      if (state_got[k] != state_want[k]) diff << " " << state_names[k] << " " << state_got[k] << " want " << state_want[k];
    for (int k = 0; k < MEM_SIZE; k++)
      if (mem[k] != want[k]) diff << " (" << hex(k) << ") " << int(mem[k]) << " want " << int(want[k]);
    if (port_log() != v.ports) diff << " port accesses differ";
    return diff.str();
  }

 private:
  int (*saved_in_)(int, int) = nullptr;
  int (*saved_out_)(int, int, int) = nullptr;
};

TEST_F(Vectors, EveryVectorAgrees) {
  const std::string dir = vemix_test::z80tests_dir();
  std::vector<vector_t> vectors = read_vectors(dir);
  if (vectors.empty()) {
    if (vemix_test::ci_run()) FAIL() << "test vectors missing in " << dir << " (CI=true)";
    GTEST_SKIP() << "tests.in and tests.expected not found in " << dir << " (or point VEMIX_Z80TESTS_DIR at them)";
  }
  std::string report;
  size_t agreeing = 0;
  for (const vector_t &v : vectors) {
    std::string diff = run(v);
    if (diff.empty()) agreeing++;
    else report += v.name + ":" + diff + "\n";
  }
  std::printf("Fuse vectors: %zu of %zu agree (registers, flags, memory, T-states, port accesses)\n", agreeing,
              vectors.size());
  EXPECT_EQ(agreeing, vectors.size()) << report;
}

}  // namespace
