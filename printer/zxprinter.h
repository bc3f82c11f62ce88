// The ZX Printer on port 0xFB.
#pragma once

// A read (is_out 0) returns the printer's status byte; a write returns 0.
int printer_inout(int is_out, int val);
void sdl_zxprinter_init(void);
void zxpclose(void);
// Returns the printer to idle between runs of the machine.
void zxp_reset(void);
