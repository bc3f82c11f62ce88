// Where the program keeps its files when it is started from a package, as
// on a handheld's card: the images come from the data folder beside the
// executable, and a folder it can write becomes the working directory,
// holding local/ (settings, save states, printouts, screenshots) and data/
// (the ROM images the user supplies).
#pragma once

#include "base/paths.h"  // PATH_BUFFER_SIZE

// Below HOME, the folder the program works in when its package's folder
// cannot be written (an OPK on OpenDingux is a read-only image).
#define PACKAGE_HOME_FOLDER ".vemix"

struct package_layout_t {
  char images[PATH_BUFFER_SIZE];    // the images' folder; "" for PACKAGE_DATA_DIR
  char work[PATH_BUFFER_SIZE];      // the folder to work in; "" to stay in the start folder
  char selector[PATH_BUFFER_SIZE];  // where the file selector starts
};

// Chooses the layout from the start folder (absolute), the executable's
// folder (absolute; "" when unknown), HOME (null when unset) and the
// program file named on the command line (absolute; null for none):
// - the start folder holds data/ and can be written: everything stays there
//   (a source folder, the installed command's folder, a card's folder that
//   gmenu2x starts the program in);
// - else the executable's folder holds data/: the images come from there,
//   and the program works in that folder when it can be written, else in
//   HOME/PACKAGE_HOME_FOLDER when HOME is absolute (else it stays);
// - else everything stays in the start folder.
// The file selector starts in the program file's folder, else in the start
// folder. Returns 0, or 1 when a path does not fit (everything stays).
int package_layout_choose(const char *start, const char *exe_dir, const char *home, const char *program,
                          package_layout_t *layout);

// For the program's entry, before anything is read or written: chooses the
// layout of this process and puts it in place. The working folder is made
// when missing, with its data/, and entered; the images are taken from the
// package; the selector's folder is named in VEMIX_PROGRAM_DIR unless that
// is set (the installed command sets it); and when the working folder
// changed, a relative program file name in argv is made absolute. A
// folder that cannot be made or entered is reported on standard error and
// the program stays in the start folder.
void package_layout_enter(int argc, char **argv);
