// What a killed run leaves in the local tree: the temporary files of its
// replacing writes (the configuration, save states, screenshots) and a
// printout created but not yet written.
#pragma once

#include <ctime>

// Files that have not changed for this long belong to no running instance.
constexpr int LEFTOVER_AGE_SECONDS = 60;

// Removes, below LOCAL_DATA_DIR, the temporary files named after the files
// written there ("<name>.XXXXXX") and the empty printouts, when they are
// older than LEFTOVER_AGE_SECONDS at time now. Returns how many it removed.
int local_leftovers_remove(std::time_t now);

// Removes the temporary files that replacing writes of path left beside it
// ("<name>.XXXXXX", regular files of the user's) when they are older than
// LEFTOVER_AGE_SECONDS at time now. Returns how many it removed.
int replacement_leftovers_remove(const char *path, std::time_t now);
