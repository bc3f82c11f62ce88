// The requests of the front end to the machine loop: hold the emulator
// while a component is shown, reset it, exit. Their waits repeat
// frame_pause and do_interrupt, as the machine does at every frame end.
#pragma once

// Keeps the front end going without running the machine until the int at
// watched changes or an exit is requested; 1 when an exit ended the wait.
int emulator_hold(int *watched);
// Holds in progress (they nest): the machine stands still while it is above 0.
extern int emulator_held;
// Forgets the program loaded, unpauses, and asks the machine for a reset.
void emulator_reset(void);
// Asks whether to write the changed configuration, then asks the machine
// to stop for good.
void emulator_exit(void);
