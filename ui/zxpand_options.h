// The ZXpand+'s settings on option page 1: their working copies, what Save
// commits, and the texts of their fields.
#pragma once

#include "base/paths.h"      // PATH_BUFFER_SIZE
#include "machine/zxpand.h"  // zxpand_settings_t

// Working copies, filled when the options open.
extern zxpand_settings_t runopts_zxpand;
extern char runopts_zxpand_dir[PATH_BUFFER_SIZE];  // empty: the card follows the file selector

void zxpand_options_open(void);
void zxpand_options_save(void);
// 1 when Save would rebuild the machine: the interface's settings differ
// (the card's folder does not need it).
int zxpand_options_reset_scheduled(void);

// Steps the working RAMTOP by a KiB, within its range.
void zxpand_options_ramtop_step(int by);
// The card's folder: from following the file selector to the folder it
// shows now, and back.
void zxpand_options_card_toggle(void);
// The card's folder as page 1 shows it.
const char *zxpand_options_card_text(void);
// Why the working settings would not work as set (a line of page 1), or
// null.
const char *zxpand_options_note(void);
