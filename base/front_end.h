// The front end's records that every floor reads: the emulator component's
// record, the settings the machine is built from, the command line, and the
// request to redraw the whole picture.
#pragma once

#include "machine/machine.h"  // machine_settings_t, MACHINE_ZX80

// The emulator component and the front end's own settings.
struct emulator_t {
  // The emulator component is shown and takes input. While it is 0 the key
  // matrix is not updated from the key buffer and the picture is not drawn.
  int state;
  int paused;           // the machine stands; the key matrix is not updated
  int xoffset;          // screen origin of the emulated picture, set with the video mode
  int yoffset;
  int speed;            // milliseconds per emulated frame: 10, 20, 30 or 40
  int frameskip;        // pictures left out between two drawn ones
  int invert;           // ink and paper exchanged
  int autoload;         // the next machine built loads the pending program
};
extern emulator_t emulator;
// Pictures left out between two drawn ones at first: none on the desktop;
// one on the handheld, whose processor would otherwise spend on drawing the
// time that emulating takes.
#ifdef VEMIX_HANDHELD
constexpr int FRAMESKIP_DEFAULT = 1;
#else
constexpr int FRAMESKIP_DEFAULT = 0;
#endif
constexpr emulator_t EMULATOR_DEFAULT = {
    1,     // state: the emulator is shown
    0,     // paused
    0, 0,  // xoffset, yoffset: set with the video mode
    20,    // speed: ms per frame
    FRAMESKIP_DEFAULT,  // frameskip
    0,     // invert
    0,     // autoload
};

// The settings the next machine is built from; model, RAM size, RAM at
// 8-16 KiB, the Chroma 81 and the QS board take effect when it is built (the executive rebuilds it when they
// change), WRX and CHR$128 at once.
extern machine_settings_t machine_settings;
constexpr machine_settings_t MACHINE_SETTINGS_DEFAULT = {
    MACHINE_ZX81,  // model
    16,            // ramsize (KiB)
    1,             // wrx: like a machine with static RAM
    0,             // chr128
    0,             // lowram
    0,             // chroma
    0,             // qsudg
};

// The model chosen: 1 for the ZX80, 0 for the ZX81.
inline int emulator_model(void) { return machine_settings.model; }
inline int model_is_zx80(void) { return machine_settings.model == MACHINE_ZX80; }
inline void emulator_set_model(int model) { machine_settings.model = model; }

struct com_line_t {
  int fullscreen;  // -1 not given; 1 after "-f"; 0 after "-w"
  int scale;       // zoom factor from the requested resolution
  int xres;        // requested width, -1 none
  int yres;
  char filename[256];  // program file named on the command line
};
extern com_line_t com_line;
// Nothing given: -1 leaves the video defaults, no program file.
constexpr com_line_t COM_LINE_DEFAULT = {-1, -1, -1, -1, {0}};

// Set to redraw the whole picture on the next frame (a new machine, a
// state loaded, new colours); the picture buffer clears it.
extern int refresh_screen;
