// Temporary stand-ins for symbols of other modules that are not built yet.
#include "engine/sdl_engine.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "resources/sdl_notification.h"

__attribute__((weak)) unsigned char mem[MEM_SIZE];
__attribute__((weak)) unsigned char *memptr[PAGE_COUNT];
__attribute__((weak)) int zx80;
__attribute__((weak)) unsigned char a, f, b, c, d, e, h, l;
__attribute__((weak)) unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
__attribute__((weak)) unsigned short ix, iy, sp, pc;
__attribute__((weak)) unsigned char i, r, radjust;
__attribute__((weak)) unsigned char iff1, iff2, im;
__attribute__((weak)) sdl_emulator_t sdl_emulator;
__attribute__((weak)) sdl_com_line_t sdl_com_line;
__attribute__((weak)) void notification_show(const char *, const char *, int) {}
