// The core's own folder, the home folder of the layers below: where the
// product finds its images and writes.
#pragma once

// Chooses the core's folder below parent (a full path), created with its
// data/ images when missing, as the home folder of the layers below.
// Returns 0, or 1 with a message when it cannot be made.
int core_folder_prepare(const char *parent);
// Its full path; empty before core_folder_prepare.
const char *core_folder_path(void);
// Forgets the folder (at retro_deinit).
void core_folder_release(void);
