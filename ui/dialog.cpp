/*
 * Holds the single dialog record, zeroed at start, hence hidden.
 */
#include "ui/dialog.h"

dialog_t dialog;
