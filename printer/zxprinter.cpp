#include "printer/zxprinter.h"

// No printer output yet: the printer reads as stopped with no paper moving.
constexpr int PRINTER_IDLE_STATUS = 0x3E;

int printer_inout(int is_out, int) { return is_out ? 0 : PRINTER_IDLE_STATUS; }
void sdl_zxprinter_init(void) {}
void zxpclose(void) {}
void zxp_reset(void) {}
