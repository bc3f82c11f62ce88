// Save states and the memory map the frontend reads.
#pragma once

// Tells the frontend where the machine's ROM and RAM lie.
void core_state_announce(void);
