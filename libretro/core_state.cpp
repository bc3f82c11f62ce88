// retro_serialize and retro_unserialize in the save-state file format, and
// the machine's memory for cheats and achievements.
#include <cstring>

#include "core_host.h"
#include "core_state.h"
#include "base/front_end.h"
#include "files/save_states.h"
#include "machine/common.h"
#include "base/roms.h"
#include "machine/zxpand.h"

namespace {

constexpr int RAM_START = 0x4000;
constexpr int ROM_START = 0x0000;
constexpr int LOW_RAM_START = LOW_RAM_FIRST_PAGE * PAGE_SIZE;

// The state the machine had before a refused state was tried on it.
unsigned char state_before[SAVE_STATE_FILE_SIZE];
unsigned char state_again[SAVE_STATE_FILE_SIZE];
unsigned char state_upgraded[SAVE_STATE_FILE_SIZE];

// The ZXpand+'s RAM from 16 KiB on, before the bank it moves between 8 and
// 40 KiB.
constexpr int ZXPAND_RAM_END = 0xA000;

// The RAM the machine has at its size, up to the end of the address space.
int ram_bytes(void) {
  if (zxpand_on()) return ZXPAND_RAM_END - RAM_START;
  int bytes = machine_settings.ramsize * 1024;
  return bytes > MEM_SIZE - RAM_START ? MEM_SIZE - RAM_START : bytes;
}

int rom_bytes(void) { return zx80 ? ZX80_ROM_SIZE : ZX81_ROM_SIZE; }

// Whether the machine writes the block of mem: a page of its map holds it as RAM.
bool block_is_ram(int block) {
  for (int page = 0; page < PAGE_COUNT; page++)
    if (memattr[page] && memptr[page] == mem + block * PAGE_SIZE) return true;
  return false;
}

// A state of this machine has the machine's own bytes wherever the machine
// cannot write (its ROM and the address space beyond its RAM): a state of
// the other model, of more RAM or of another ROM image differs there.
bool state_fits_machine(const unsigned char *in) {
  for (int block = 0; block < PAGE_COUNT; block++) {
    const int at = block * PAGE_SIZE;
    if (!block_is_ram(block) && std::memcmp(in + at, mem + at, PAGE_SIZE) != 0) return false;
  }
  return true;
}

}  // namespace

RETRO_API size_t retro_serialize_size(void) { return SAVE_STATE_FILE_SIZE; }

RETRO_API bool retro_serialize(void *data, size_t size) {
  if (!data || size < static_cast<size_t>(SAVE_STATE_FILE_SIZE)) return false;
  save_state_encode(static_cast<unsigned char *>(data));
  return true;
}

// A state is taken only when it is exactly one state file of this machine
// (of the current version or, upgraded, of an earlier one) and every value
// in it is one the machine can hold: decoding brings values out of range
// back into it, so a state that does not encode to its own bytes again is
// refused and the machine left as it was.
RETRO_API bool retro_unserialize(const void *data, size_t size) {
  if (!data) return false;
  if (save_state_upgrade(static_cast<const unsigned char *>(data), size, state_upgraded) != 0) return false;
  const unsigned char *in = state_upgraded;
  if (!state_fits_machine(in)) return false;
  save_state_encode(state_before);
  save_state_decode(in);
  save_state_encode(state_again);
  if (std::memcmp(state_again, in, SAVE_STATE_FILE_SIZE) == 0) return true;
  save_state_decode(state_before);
  return false;
}

RETRO_API void *retro_get_memory_data(unsigned id) {
  return id == RETRO_MEMORY_SYSTEM_RAM ? mem + RAM_START : nullptr;
}

RETRO_API size_t retro_get_memory_size(unsigned id) {
  return id == RETRO_MEMORY_SYSTEM_RAM ? static_cast<size_t>(ram_bytes()) : 0;
}

// Called with the machine built, so that the RAM at 8-16 KiB is known.
void core_state_announce(void) {
  static struct retro_memory_descriptor descriptors[3];
  std::memset(descriptors, 0, sizeof descriptors);
  descriptors[0].flags = RETRO_MEMDESC_CONST;
  descriptors[0].ptr = mem;
  descriptors[0].start = ROM_START;
  descriptors[0].len = static_cast<size_t>(rom_bytes());
  descriptors[1].flags = RETRO_MEMDESC_SYSTEM_RAM;
  descriptors[1].ptr = mem;
  descriptors[1].offset = RAM_START;
  descriptors[1].start = RAM_START;
  descriptors[1].len = static_cast<size_t>(ram_bytes());
  unsigned count = 2;
  // The 8 KiB at 8-16 KiB, where the ZXpand+ may show them at 40-48 KiB.
  const bool bank_high = zxpand_on() && memattr[ZXPAND_RAM_END / PAGE_SIZE];
  if (mem_low_ram() || bank_high) {
    descriptors[count].flags = RETRO_MEMDESC_SYSTEM_RAM;
    descriptors[count].ptr = mem;
    descriptors[count].offset = LOW_RAM_START;
    descriptors[count].start = bank_high ? ZXPAND_RAM_END : LOW_RAM_START;
    descriptors[count].len = RAM_START - LOW_RAM_START;
    count++;
  }
  static struct retro_memory_map map;
  map.descriptors = descriptors;
  map.num_descriptors = count;
  core_environment(RETRO_ENVIRONMENT_SET_MEMORY_MAPS, &map);
}
