/*
 * Keeps snapshots in a circular array: a push advances newest and overwrites that slot, a pop
 * restores it and steps back, and count bounds which slots may be read.
 */
#include "files/rewind.h"

#include <cstring>

#include "files/save_states.h"
#include "base/front_end.h"
#include "machine/z80.h"

namespace {

struct snapshot_t {
  unsigned char state[SAVE_STATE_FILE_SIZE];
  unsigned char picture[SCRNBMP_SIZE];
};

snapshot_t ring[REWIND_SNAPSHOTS];
int newest = -1;  // index of the newest snapshot
int count = 0;

// Adding the ring's size keeps the dividend from going negative: newest 2 and back 5 give 27 of
// 30.
int index_back(int back) { return (newest - back + REWIND_SNAPSHOTS) % REWIND_SNAPSHOTS; }

}  // namespace

void rewind_clear(void) {
  newest = -1;
  count = 0;
}

void rewind_push(void) {
  // From -1 the first push lands in slot 0; in a full ring the next slot is the oldest.
  newest = (newest + 1) % REWIND_SNAPSHOTS;
  if (count < REWIND_SNAPSHOTS) count++;
  save_state_encode(ring[newest].state);
  std::memcpy(ring[newest].picture, scrnbmp, SCRNBMP_SIZE);
}

int rewind_pop(void) {
  if (count == 0) return 1;
  const snapshot_t &snapshot = ring[newest];
  // These bytes came from save_state_encode, so they need no save_state_upgrade.
  save_state_decode(snapshot.state);
  std::memcpy(scrnbmp, snapshot.picture, SCRNBMP_SIZE);
  refresh_screen = 1;
  newest = index_back(1);
  count--;
  return 0;
}

int rewind_count(void) { return count; }

const unsigned char *rewind_picture(int back) {
  if (back < 0 || back >= count) return nullptr;
  return ring[index_back(back)].picture;
}

const unsigned char *rewind_state(int back) {
  if (back < 0 || back >= count) return nullptr;
  return ring[index_back(back)].state;
}

std::size_t rewind_memory(void) { return sizeof ring; }
