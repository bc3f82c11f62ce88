// Save states: the whole machine in one file, nine slots per program, and
// the save-state dialog's record.
#pragma once

#include <cstddef>

// Save-state slots per program.
constexpr int SAVE_STATE_SLOTS = 9;

// A slot's small picture of the screen: the 256 x 192 text area in squares
// of 4 x 4 pixels, each the count of its ink pixels (0 ... 16).
constexpr int SAVE_STATE_PICTURE_WIDTH = 64;
constexpr int SAVE_STATE_PICTURE_HEIGHT = 48;
constexpr int SAVE_STATE_PICTURE_SQUARE = 4;
constexpr int SAVE_STATE_PICTURE_SHADES = SAVE_STATE_PICTURE_SQUARE * SAVE_STATE_PICTURE_SQUARE;

// The slots of a program typed in (no program file loaded or saved) belong
// to a name typed on the dialog, "untitled" until one is.
constexpr char SAVE_STATE_UNTITLED[] = "untitled";
constexpr int SAVE_STATE_NAME_SIZE = 25;  // letters, NUL included

struct save_state_dialog_t {
  int state;                    // 1 while the dialog is shown
  int origin_x, origin_y;       // screen position of the dialog
  int slots[SAVE_STATE_SLOTS];  // 1 where slot n + 1 holds a state file
  int mode;                     // nonzero: the dialog loads; 0: it saves
  long long saved_at[SAVE_STATE_SLOTS];  // when each state was written (seconds since 1970)
  int has_picture[SAVE_STATE_SLOTS];     // 1 where the state's picture was read
  unsigned char pictures[SAVE_STATE_SLOTS][SAVE_STATE_PICTURE_HEIGHT][SAVE_STATE_PICTURE_WIDTH];
  unsigned scans;                        // counts the scans, for what is drawn from them
  char typed_name[SAVE_STATE_NAME_SIZE]; // the name typed for a program typed in; "" for none
};
extern save_state_dialog_t save_state_dialog;

// The name the slots belong to: the program file last loaded or saved, or
// for a program typed in the name typed on the dialog, else "untitled".
const char *save_state_program_name(void);
// Whether the slots' name can be typed on the dialog: no program file
// holds the program.
int save_state_name_typable(void);

// Bytes of a state file: the 64 KiB address space, then the registers and
// timing globals, then the sound synthesis's state, then the ZXpand+
// interface's, then the processor's hidden state (MEMPTR, Q, the halt),
// then the Chroma 81's port, then the format's tag and version. The
// earlier versions are still read: the first had no tag, the second no
// sound, the third no interface, the fourth no hidden state, the fifth no
// colour port.
constexpr int SAVE_STATE_FILE_SIZE = 66527;
constexpr int SAVE_STATE_V5_FILE_SIZE = 66526;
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

// Reads and writes the state of slot index 0 ... 8 of the slots' name
// (the picture beside it too), with the failure notification. 0 on success, 1 on
// failure (a file that is not exactly one state is refused, and the
// machine is left as it was).
int save_state_read(int slot);
int save_state_write(int slot);

// Rescans the slots of save_state_program_name() for the current model,
// creating its state directory when missing: which slots hold a state,
// when each was written and its picture. 0 on success, 1 when the
// directory cannot be read.
int save_state_dialog_slots_populate(void);

// A state's picture file (PBM, beside the state): the bytes for the
// picture scrnbmp holds, and back into the squares of the dialog's
// picture. Reading gives 1 (the squares untouched) for anything but a
// 256 x 192 PBM of the exact size.
constexpr int SAVE_STATE_PICTURE_FILE_SIZE = 11 + 256 / 8 * 192;
void save_state_picture_encode(unsigned char *out);
int save_state_picture_decode(const unsigned char *in, std::size_t size,
                              unsigned char (&squares)[SAVE_STATE_PICTURE_HEIGHT][SAVE_STATE_PICTURE_WIDTH]);
