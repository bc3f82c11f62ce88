// The ZXpand's SD card as a folder of the host.
//
// Names are matched without regard to letter case, subfolders are the
// card's directories, and nothing outside the folder can be reached: every
// step is taken from the folder's own descriptor (openat), a name of more
// than 12 characters, "." or "..", an absolute name and a hidden name are
// refused, and symbolic links are neither followed nor listed. A file
// written replaces the old one only when it is closed: it is written to a
// new file beside it, flushed, and renamed over it.
#pragma once

#include "base/paths.h"  // PATH_BUFFER_SIZE

// The card's folder as the user set it; empty means the file selector's
// folder (or the working directory, when the selector has none).
extern char zxpand_card_dir[PATH_BUFFER_SIZE];

// The folder the card is now.
const char *zxpand_card_folder(void);

// The file in the local data directory that keeps the user EEPROM.
#define ZXPAND_EEPROM_FILE "zxpand.eep"

// Makes the folder the interface's card (zxpand_host). With keep_eeprom the
// user EEPROM is read from ZXPAND_EEPROM_FILE in the local data directory
// below the home folder and written back there when a program changes it;
// without, it is kept in memory only.
void zxpand_card_install(int keep_eeprom);
