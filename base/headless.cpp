// Whether the program runs headless (base/headless.h).
#include "base/headless.h"

headless_t headless = HEADLESS_DEFAULT;

int headless_should_poll(void) { return !headless.active || headless.poll_input; }
