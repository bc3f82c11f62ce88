/*
 * Holds the program's single settings-file record, zeroed at start: no rewrite pending.
 */
#include "ui/config.h"

rcfile_t rcfile;
