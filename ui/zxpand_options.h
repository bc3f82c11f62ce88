// The ZXpand+'s card folder on option page 1: its working copy, what its
// control does, and what its field shows (its row and the interface's other
// settings are the options table's, ui/options.h).
#pragma once

#include "base/paths.h"  // PATH_BUFFER_SIZE

// The working copy, filled when the options open: empty, the card follows
// the file selector.
extern char runopts_zxpand_dir[PATH_BUFFER_SIZE];

// The card's folder: from following the file selector to the folder it
// shows now, and back.
void zxpand_options_card_toggle(void);
// The card's folder as page 1 shows it.
const char *zxpand_options_card_text(void);
