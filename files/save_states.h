// Save states: the whole machine in one file, nine slots per program, and
// the save-state dialog's record.
#pragma once

#include <cstddef>

// Save-state slots per program.
constexpr int SAVE_STATE_SLOTS = 9;

struct save_state_dialog_t {
  int state;                    // 1 while the dialog is shown
  int origin_x, origin_y;       // screen position of the dialog
  int slots[SAVE_STATE_SLOTS];  // 1 where slot n + 1 holds a state file
  int mode;                     // nonzero: the dialog loads; 0: it saves
};
extern save_state_dialog_t save_state_dialog;

// Bytes of a state file: the 64 KiB address space, then the registers and
// timing globals, then the sound synthesis's state, then the ZXpand+
// interface's, then the processor's hidden state (MEMPTR, Q, the halt),
// then the format's tag and version. The earlier versions are still read:
// the first had no tag, the second no sound, the third no interface, the
// fourth no hidden state.
constexpr int SAVE_STATE_FILE_SIZE = 66526;
constexpr int SAVE_STATE_V4_FILE_SIZE = 66522;
constexpr int SAVE_STATE_V3_FILE_SIZE = 65738;
constexpr int SAVE_STATE_V2_FILE_SIZE = 65658;
constexpr int SAVE_STATE_V1_FILE_SIZE = 65654;

// The machine as a state file's bytes (SAVE_STATE_FILE_SIZE of them), and
// back; decoding keeps the values that index the machine's tables in range.
void save_state_encode(unsigned char *out);
void save_state_decode(const unsigned char *in);
// The size bytes of a state file of any version as the current version's
// SAVE_STATE_FILE_SIZE bytes in out (which may be in itself, when it has
// room for them). 0 on success, 1 when they are no state of a known version.
int save_state_upgrade(const unsigned char *in, std::size_t size, unsigned char *out);

// Reads and writes the state of slot index 0 ... 8 of the program last
// loaded or saved, with the failure notification. 0 on success, 1 on
// failure (a file that is not exactly one state is refused, and the
// machine is left as it was).
int save_state_read(int slot);
int save_state_write(int slot);

// Rescans the slots of the program last loaded or saved for the current
// model, creating its state directory when missing. 0 on success, 1 when
// the directory cannot be read.
int save_state_dialog_slots_populate(void);
