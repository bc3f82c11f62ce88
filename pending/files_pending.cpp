// Temporary stand-ins for symbols of other modules that are not built yet.
#include "machine/z80.h"

__attribute__((weak)) unsigned char a, f, b, c, d, e, h, l;
__attribute__((weak)) unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
__attribute__((weak)) unsigned short ix, iy, sp, pc;
__attribute__((weak)) unsigned char i, r, radjust;
__attribute__((weak)) unsigned char iff1, iff2, im;
