// The rewind ring: the whole machine of the last REWIND_SNAPSHOTS seconds,
// one snapshot a second, kept in memory in the save-state format (its
// fields, no file) with the picture shown at the time. The ring is a fixed
// array, so taking and restoring snapshots never allocates.
#pragma once

#include <cstddef>

constexpr int REWIND_SNAPSHOTS = 30;

// Forgets every snapshot (a reset, a load or a change of model makes them
// another machine's).
void rewind_clear(void);
// Takes a snapshot of the machine and its last complete picture; when the
// ring is full the oldest one goes.
void rewind_push(void);
// Restores the newest snapshot (machine and picture) and removes it from
// the ring. Returns 0, or 1 when the ring is empty.
int rewind_pop(void);
// Snapshots held.
int rewind_count(void);
// The picture of the snapshot `back` steps before the newest (0 the newest),
// or null.
const unsigned char *rewind_picture(int back);
// The machine state (save-state bytes) of that snapshot, or null.
const unsigned char *rewind_state(int back);
// The ring's memory in bytes.
std::size_t rewind_memory(void);
