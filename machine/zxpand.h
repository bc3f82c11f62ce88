// The ZXpand+ interface of the ZX81: an SD card, 32 KiB of RAM, an overlay
// ROM, a joystick port and an AY chip (which the ZON X-81 decoding serves).
//
// Programs talk to its microcontroller through one I/O port, low byte 0x07,
// whose high byte (B of OUT (C),A) picks the function; IN from low byte
// 0x17 is the busy flag. Commands finish at once here, so the busy flag
// always reads done. The overlay ROM's six entry points at 0x1FF4-0x1FFE
// are served in host code: only the processor's opcode fetches see the trap
// bytes there, so the character set the picture and programs read is the
// ROM's own. With the interface on, the ROM's LOAD and SAVE traps go to the
// card first.
//
// The card itself is the front end's (files/zxpand_card): the machine asks
// for files by name through zxpand_host, names being ASCII paths relative
// to the card's root with "/" between folders.
#pragma once

#include <cstddef>

#include "machine/zxpand_codes.h"  // the results, the sizes of names and paths

// The interface's settings, kept in the configuration file.
struct zxpand_settings_t {
  int fitted;         // the interface is on (it works with the ZX81)
  int ram_high;       // the RAM map at power-on: 1 RAM at 16-48K, 0 at 8-40K
  int menu_autoload;  // load menu.p from the card when the machine starts
  int ramtop_kib;     // where the ROM's memory test at power-on stops
};
extern zxpand_settings_t zxpand_settings;
constexpr int ZXPAND_RAMTOP_MIN_KIB = 17;
constexpr int ZXPAND_RAMTOP_MAX_KIB = 48;
constexpr int ZXPAND_RAMTOP_ROM_KIB = 32;  // the ROM's own limit
constexpr zxpand_settings_t ZXPAND_SETTINGS_DEFAULT = {0, 0, 0, ZXPAND_RAMTOP_ROM_KIB};

// A directory entry as the card gives it.
struct zxpand_entry_t {
  char name[ZXPAND_NAME_CHARS + 1];  // ASCII
  int is_folder;
  int read_only;
  unsigned long length;
};

// What the machine asks of the front end. Every result is one of the codes
// above. The card has at most one file open (to read or to write) and one
// folder listing under way at a time.
struct zxpand_host_t {
  int (*open_read)(const char *path, unsigned long *length);
  // A file open to write replaces the old one only when it is closed.
  int (*open_write)(const char *path);
  // Reads up to count bytes; *got says how many came.
  int (*read)(unsigned char *to, int count, int *got);
  int (*write)(const unsigned char *from, int count);
  // Moves the open file to position (a restored save state); a file being
  // written is cut back to it.
  int (*seek)(unsigned long position);
  // Closes the file: one open to write replaces the old file now.
  int (*close)(void);
  // Closes the file without replacing anything (the machine is rebuilt).
  void (*abandon)(void);
  int (*remove)(const char *path);
  int (*rename)(const char *from, const char *to);
  int (*dir_open)(const char *path);
  int (*dir_next)(zxpand_entry_t *entry);  // ZXPAND_NO_MORE after the last
  // The BASIC LOAD or SAVE of a program went through the card: path and
  // the result, so the front end can remember the program or say it failed.
  void (*program_done)(const char *path, int saving, int result);
  // The user EEPROM was written (its bytes), for the front end to keep.
  void (*eeprom_written)(const unsigned char *bytes, int size);
};
// Null members answer ZXPAND_NOT_READY (and do nothing): no card.
extern zxpand_host_t zxpand_host;

constexpr int ZXPAND_EEPROM_SIZE = 256;
// The user EEPROM, loaded by the front end before the machine starts.
extern unsigned char zxpand_eeprom[ZXPAND_EEPROM_SIZE];

// The joystick as the 0xA0 command reads it: bits 7 ... 3 up, down, left,
// right, fire, 0 while pressed; bits 2 ... 0 read 1. The front end sets it
// at every frame end.
constexpr unsigned char ZXPAND_JOY_UP = 0x80, ZXPAND_JOY_DOWN = 0x40, ZXPAND_JOY_LEFT = 0x20,
                        ZXPAND_JOY_RIGHT = 0x10, ZXPAND_JOY_FIRE = 0x08;
constexpr unsigned char ZXPAND_JOY_NONE = 0xFF;
extern unsigned char zxpand_joystick;

// Nonzero while the interface answers its ports (fitted, on a ZX81): the
// port handlers test it first.
extern int zxpand_ports;
inline int zxpand_on(void) { return zxpand_ports; }

// Builds the interface for a new run of the machine, called by initmem
// after the memory map and the ROM patches: closes the card's file, clears
// the transfer state and, when fitted on a ZX81, maps its RAM and installs
// the overlay's entry points.
void zxpand_build(void);

// The port handlers (low byte 0x07 or 0x17), called only while
// zxpand_ports is set.
int zxpand_in(int high, int low);
void zxpand_out(int high, int value);

// The trap ED FE: an entry point of the overlay ROM, or the start-up hook
// of the autoload. 0 when the address is none of them (ED FE is then the
// NOP it always was).
int zxpand_trap(unsigned short address);

// The ROM's LOAD and SAVE traps with the name at the address: 1 when the
// interface has served the command, 0 when the usual loader is to (no
// name, or a plain name the card does not hold).
int zxpand_rom_load(unsigned short name_address);
int zxpand_rom_save(unsigned short name_address);

// The interface in a save state: the transfer buffer and its pointer, the
// result waiting, the RAM map, the open file (by name and position), the
// listing under way (by folder and entries read) and whether the power-on
// autoload has passed.
constexpr std::size_t ZXPAND_STATE_SIZE = 784;
void zxpand_state_encode(unsigned char *out);
// The state of an interface at rest (for states made before it existed):
// an empty buffer, nothing open, the RAM map of the settings, the power-on
// past.
void zxpand_state_idle(unsigned char *out);
// Restores the state: the file open then is open again at its position
// (one being written only when it is still the one open, cut back to its
// position; otherwise its old file stays as it was).
void zxpand_state_decode(const unsigned char *in);
