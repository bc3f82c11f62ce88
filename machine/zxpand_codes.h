// The ZXpand+'s results as programs read them, and the sizes of its names
// and paths: what the interface (machine/zxpand.h), its names
// (machine/zxpand_names.h) and its transfer state share.
#pragma once

// Results of the interface's commands, as the programs read them. Success
// is 0x40; a failure adds its cause.
constexpr unsigned char ZXPAND_OK = 0x40;
constexpr unsigned char ZXPAND_NO_MORE = 0x3F;  // directory end, end of file, no serial data
constexpr unsigned char ZXPAND_DISK_ERROR = 0x41;  // the host could not read or write (a full disk)
constexpr unsigned char ZXPAND_NOT_READY = 0x43;   // no card
constexpr unsigned char ZXPAND_NO_FILE = 0x44;
constexpr unsigned char ZXPAND_NO_PATH = 0x45;
constexpr unsigned char ZXPAND_INVALID_NAME = 0x46;  // "..", an absolute name, over 12 characters
constexpr unsigned char ZXPAND_DENIED = 0x47;        // not a file, a folder not empty
constexpr unsigned char ZXPAND_EXISTS = 0x48;
constexpr unsigned char ZXPAND_NOT_OPEN = 0x49;      // no file open for this, an unknown command
constexpr unsigned char ZXPAND_WRITE_PROTECTED = 0x4A;

// Characters of one name on the card (8.3 names).
constexpr int ZXPAND_NAME_CHARS = 12;
// Bytes of a path the machine passes to the card, NUL included.
constexpr int ZXPAND_PATH_SIZE = 128;
