// The ZXpand+ interface: its port protocol, its RAM map, the overlay ROM's
// entry points and its BASIC LOAD and SAVE on the card.
#include "machine/zxpand.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/common.h"
#include "machine/z80.h"
#include "machine/zxpand_io.h"
#include "machine/zxpand_names.h"

zxpand_settings_t zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
zxpand_host_t zxpand_host;
unsigned char zxpand_eeprom[ZXPAND_EEPROM_SIZE];
unsigned char zxpand_joystick = ZXPAND_JOY_NONE;
int zxpand_ports;
zxpand_io_t zxpand_io;

namespace {

constexpr int BUFFER_SIZE = ZXPAND_BUFFER_SIZE;

// Functions of OUT to 0xnn07, by the top three bits of the high byte.
enum port_function {
  PORT_RESET_POINTER = 0x00,
  PORT_PUT = 0x40,
  PORT_DIRECTORY = 0x60,
  PORT_FILE = 0x80,
  PORT_READ_DATA = 0xA0,
  PORT_WRITE_DATA = 0xC0,
  PORT_COMMAND = 0xE0,
};

// OUT 0x6007 and 0x8007: A says what to do.
constexpr int DIR_OPEN = 0x00, DIR_NEXT = 0xFF;
constexpr int FILE_OPEN_READ = 0x00, FILE_OPEN_WRITE = 0x01, FILE_CLOSE = 0x80, FILE_DELETE = 0xD0,
              FILE_RENAME = 0xE0;

// OUT 0xE007: the commands in A.
constexpr int CMD_IDENTIFY = 0x1D, CMD_PRESENCE_A = 0x55, CMD_PRESENCE_B = 0xAA, CMD_JOYSTICK = 0xA0,
              CMD_RAM_LOW = 0xB2, CMD_RAM_HIGH = 0xB3, CMD_EEPROM_READ = 0xAE, CMD_EEPROM_WRITE = 0xBE,
              CMD_SERIAL_WAITING = 0xC5, CMD_SERIAL_SEND = 0xC6, CMD_SERIAL_RECEIVE = 0xC7,
              CMD_SERIAL_RATE = 0xCB;
constexpr unsigned char IDENTITY_ZXPAND_PLUS = 5;
constexpr unsigned char PRESENCE_A = 0x0F, PRESENCE_B = 0xF0;
constexpr unsigned char BUSY_DONE = 0x7F;  // bit 7 clear: no command runs

// The entry points of the overlay ROM, and the ROM's own call that the
// autoload takes the place of at power-on.
constexpr unsigned short ENTRY_STREAM = 0x1FF4, ENTRY_WAIT = 0x1FF6, ENTRY_FILE = 0x1FF8, ENTRY_SEND = 0x1FFA,
                         ENTRY_TRANSFER = 0x1FFC, ENTRY_JOYSTICK = 0x1FFE;
constexpr unsigned short BOOT_CLS_CALL = 0x0419;  // CALL CLS after the ROM's start-up
constexpr unsigned short ROM_CLS = 0x0A2A;
constexpr unsigned short RAM_TEST_TOP = 0x0003;  // the operand of LD BC,$7FFF at 0x0002
constexpr unsigned char TRAP_PREFIX = 0xED, TRAP_CODE = 0xFE;

// The stream entry's parameters, in the printer buffer.
constexpr unsigned short STREAM_OP = 0x403C, STREAM_RESULT = 0x403D, STREAM_LENGTH = 0x403E,
                         STREAM_POINTER = 0x403F;
constexpr int STREAM_READ = 0, STREAM_WRITE = 1;

// The entry at 0x1FF8: A's meaning.
constexpr int FILE_OP_LOAD = 0, FILE_OP_DELETE = 1, FILE_OP_RENAME = 2, FILE_OP_SAVE = 0x80;

// ZX81 system variables the BASIC commands use.
constexpr unsigned short ERR_NR = 0x4000, FLAGS = 0x4001, ERR_SP = 0x4002, RAMTOP = 0x4004, MODE = 0x4006,
                         PPC = 0x4007, E_LINE = 0x4014;
constexpr unsigned short PROGRAM_START = 0x4009;  // a program file's first byte
constexpr unsigned short LOAD_CONTINUE = 0x0207;  // where the ROM goes after a LOAD
constexpr int RAM_END = 0xC000;                   // the top of the interface's RAM

zxpand_io_t &zx = zxpand_io;

// The opcode fetches of ROM pages with entry points or the boot hook: a
// copy of the page with the trap bytes, so that data reads and the picture
// see the ROM as it is.
constexpr int PATCHED_PAGES = 2;
unsigned char fetch_pages[PATCHED_PAGES][PAGE_SIZE];

// ---------------------------------------------------------------------------
// The host, with no card fitted when a member is null

int host_open_read(const char *path, unsigned long *length) {
  return zxpand_host.open_read ? zxpand_host.open_read(path, length) : ZXPAND_NOT_READY;
}
int host_open_write(const char *path) {
  return zxpand_host.open_write ? zxpand_host.open_write(path) : ZXPAND_NOT_READY;
}
int host_read(unsigned char *to, int count, int *got) {
  *got = 0;
  return zxpand_host.read ? zxpand_host.read(to, count, got) : ZXPAND_NOT_READY;
}
int host_write(const unsigned char *from, int count) {
  return zxpand_host.write ? zxpand_host.write(from, count) : ZXPAND_NOT_READY;
}
int host_close(void) { return zxpand_host.close ? zxpand_host.close() : ZXPAND_NOT_READY; }

// ---------------------------------------------------------------------------
// Memory

void set_page(int page, int block, int writable) {
  memptr[page] = mem + block * PAGE_SIZE;
  memattr[page] = writable;
  memptr_fetch[page] = memptr[page];
}


// Makes the opcode fetches of the page holding address see a copy of it
// whose bytes from address on are the given ones.
void patch_fetches(int slot, unsigned short address, const unsigned char *bytes, int count) {
  const int page = address / PAGE_SIZE;
  if (memptr_fetch[page] != fetch_pages[slot]) std::memcpy(fetch_pages[slot], memptr[page], PAGE_SIZE);
  std::memcpy(fetch_pages[slot] + address % PAGE_SIZE, bytes, count);
  memptr_fetch[page] = fetch_pages[slot];
}

void install_traps(void) {
  const unsigned char trap[2] = {TRAP_PREFIX, TRAP_CODE};
  for (unsigned short entry = ENTRY_STREAM; entry <= ENTRY_JOYSTICK; entry += 2) patch_fetches(0, entry, trap, 2);
  if (zxpand_settings.menu_autoload) patch_fetches(1, BOOT_CLS_CALL, trap, 2);
  // The memory test at power-on starts below the chosen RAMTOP: the
  // operand of the ROM's first LD BC,$7FFF.
  const int ramtop = zxpand_settings.ramtop_kib;
  if (ramtop >= ZXPAND_RAMTOP_MIN_KIB && ramtop <= ZXPAND_RAMTOP_MAX_KIB) {
    const int top = ramtop * 1024 - 1;
    mem[RAM_TEST_TOP] = static_cast<unsigned char>(top & 0xFF);
    mem[RAM_TEST_TOP + 1] = static_cast<unsigned char>(top >> 8);
  }
}

int peek16(unsigned short address) { return mem_peek(address) | (mem_peek(address + 1) << 8); }

void poke(unsigned short address, unsigned char value) {
  if (memattr[address >> 10]) memptr[address >> 10][address & 0x3FF] = value;
}

void poke16(unsigned short address, int value) {
  poke(address, static_cast<unsigned char>(value & 0xFF));
  poke(static_cast<unsigned short>(address + 1), static_cast<unsigned char>(value >> 8));
}

// ---------------------------------------------------------------------------
// Names

// The buffer's bytes put since the pointer was reset, as a path.
int buffer_path(int first, char *path) {
  const int end = zx.pointer > first ? zx.pointer : first;
  return zxpand_codes_to_path(zx.buffer + first, end - first, path);
}

// The codes of a name in memory, up to and with the one with bit 7 set.
int memory_codes(unsigned short address, unsigned char *codes, int room) {
  int n = 0;
  while (n < room) {
    codes[n] = mem_peek(address + n);
    if (codes[n++] & 0x80) break;
  }
  return n;
}

// ---------------------------------------------------------------------------
// Files


void remember_file(int mode, const char *path) {
  zx.file = mode;
  zx.position = 0;
  std::snprintf(zx.file_path, sizeof zx.file_path, "%s", path);
}


int open_write(const char *path) {
  zxpand_drop_file();
  const int result = host_open_write(path);
  if (result == ZXPAND_OK) remember_file(ZXPAND_FILE_WRITING, path);
  return result;
}

int close_file(void) {
  if (zx.file == ZXPAND_FILE_NONE) return ZXPAND_NOT_OPEN;
  const int result = host_close();
  zx.file = ZXPAND_FILE_NONE;
  zx.file_path[0] = '\0';
  return result;
}

// Reads count bytes into to; ZXPAND_NO_MORE when the file ended first (the
// rest is zeros). *got says how many came.
int read_bytes(unsigned char *to, int count, int *got) {
  *got = 0;
  if (zx.file != ZXPAND_FILE_READING) return ZXPAND_NOT_OPEN;
  while (*got < count) {
    int n = 0;
    const int result = host_read(to + *got, count - *got, &n);
    if (result != ZXPAND_OK) return result;
    if (n <= 0) break;
    *got += n;
  }
  zx.position += static_cast<unsigned long>(*got);
  std::memset(to + *got, 0, static_cast<std::size_t>(count - *got));
  return *got == count ? ZXPAND_OK : ZXPAND_NO_MORE;
}

int write_bytes(const unsigned char *from, int count) {
  if (zx.file != ZXPAND_FILE_WRITING) return ZXPAND_NOT_OPEN;
  const int result = host_write(from, count);
  if (result == ZXPAND_OK) zx.position += static_cast<unsigned long>(count);
  return result;
}

// Reads a whole file into memory from address up to limit (exclusive);
// what lies in ROM is not stored. *end is the address after the last byte.
int load_into_memory(const char *path, int address, int limit, int *end) {
  unsigned long length = 0;
  int result = zxpand_open_read(path, &length);
  *end = address;
  if (result != ZXPAND_OK) return result;
  unsigned char block[256];
  while (*end < limit) {
    int got = 0;
    const int want = limit - *end < 256 ? limit - *end : 256;
    result = read_bytes(block, want, &got);
    for (int k = 0; k < got; k++) poke(static_cast<unsigned short>(*end + k), block[k]);
    *end += got;
    if (result != ZXPAND_OK) break;
  }
  close_file();
  return result == ZXPAND_NO_MORE ? ZXPAND_OK : result;
}

// Writes memory from address, count bytes, to a new file at path.
int save_from_memory(const char *path, int address, long count) {
  int result = open_write(path);
  if (result != ZXPAND_OK) return result;
  unsigned char block[256];
  for (long done = 0; done < count && result == ZXPAND_OK;) {
    const int n = count - done < 256 ? static_cast<int>(count - done) : 256;
    for (int k = 0; k < n; k++) block[k] = mem_peek(address + static_cast<int>(done) + k);
    result = write_bytes(block, n);
    done += n;
  }
  if (result != ZXPAND_OK) {
    zxpand_drop_file();
    return result;
  }
  return close_file();
}

// The end of the RAM a program loads into: the first page from 0x4009 on
// that cannot be written, at most 48 KiB.
int program_limit(void) {
  int end = PROGRAM_START;
  while (end < RAM_END && memattr[end >> 10]) end = (end | (PAGE_SIZE - 1)) + 1;
  return end;
}

// The machine as after a LOAD typed in BASIC: no error, a command line
// running, the stack as the ROM leaves it below RAMTOP, continuing at the
// ROM's post-LOAD code, which returns into the statement loop and runs the
// program from its NXTLIN.
void continue_as_after_load(void) {
  const int ramtop = peek16(RAMTOP);
  sp = static_cast<unsigned short>(ramtop - 4);
  poke16(sp, 0x0676);  // the statement loop's return
  poke16(static_cast<unsigned short>(sp + 2), 0x3E00);
  poke(ERR_NR, 0xFF);
  poke(FLAGS, 0x80);
  poke16(ERR_SP, sp);
  poke(MODE, 0);
  poke16(PPC, 0xFFFE);
  iff1 = iff2 = 0;
  pc = LOAD_CONTINUE;
}

// LOAD: "name" a program from 0x4009; "name;addr" the file's bytes at addr.
// used is the path read.
int file_load(const zxpand_name_args_t &args, char *used) {
  int end = 0;
  std::strcpy(used, args.path);
  if (args.has_args) {
    if (args.second >= 0) return ZXPAND_INVALID_NAME;
    return load_into_memory(args.path, static_cast<int>(args.first), MEM_SIZE, &end);
  }
  if (zxpand_program_path(args.path, used)) return ZXPAND_INVALID_NAME;
  return load_into_memory(used, PROGRAM_START, program_limit(), &end);
}

// SAVE: "name" the program as name.p; "name;start,length" bytes.
int file_save(const zxpand_name_args_t &args, char *saved_path) {
  std::strcpy(saved_path, args.path);
  if (args.has_args) {
    if (args.second < 0 || args.first + args.second > MEM_SIZE) return ZXPAND_INVALID_NAME;
    return save_from_memory(args.path, static_cast<int>(args.first), args.second);
  }
  if (zxpand_program_path(args.path, saved_path)) return ZXPAND_INVALID_NAME;
  const int end = peek16(E_LINE);
  if (end <= PROGRAM_START || end > RAM_END) return ZXPAND_INVALID_NAME;
  return save_from_memory(saved_path, PROGRAM_START, end - PROGRAM_START);
}

// The two names of "old;new".
int rename_codes(const unsigned char *codes, int count) {
  char from[ZXPAND_PATH_SIZE], to[ZXPAND_PATH_SIZE];
  if (zxpand_parse_pair(codes, count, from, to)) return ZXPAND_INVALID_NAME;
  zxpand_drop_file();
  return zxpand_host.rename ? zxpand_host.rename(from, to) : ZXPAND_NOT_READY;
}

int remove_path(const char *path) {
  zxpand_drop_file();
  return zxpand_host.remove ? zxpand_host.remove(path) : ZXPAND_NOT_READY;
}

// ---------------------------------------------------------------------------
// The port protocol

void set_result(int result) {
  zx.result = static_cast<unsigned char>(result);
  zx.result_pending = 1;
  zx.pointer = 0;
}

void put_le(int at, unsigned long value, int bytes) {
  for (int k = 0; k < bytes; k++) zx.buffer[at + k] = static_cast<unsigned char>(value >> (8 * k));
}

int directory(int a) {
  if (a == DIR_OPEN) {
    char path[ZXPAND_PATH_SIZE];
    if (buffer_path(0, path)) return ZXPAND_INVALID_NAME;
    zx.listing = 0;
    const int result = zxpand_host.dir_open ? zxpand_host.dir_open(path) : ZXPAND_NOT_READY;
    if (result == ZXPAND_OK) {
      zx.listing = 1;
      zx.listed = 0;
      std::snprintf(zx.dir_path, sizeof zx.dir_path, "%s", path);
    }
    return result;
  }
  if (a != DIR_NEXT) return ZXPAND_NOT_OPEN;
  if (!zx.listing || !zxpand_host.dir_next) return ZXPAND_NOT_OPEN;
  // Names the machine cannot spell are left out: nothing could open them.
  for (;;) {
    zxpand_entry_t entry;
    const int result = zxpand_host.dir_next(&entry);
    if (result != ZXPAND_OK) return result;
    zx.listed++;
    if (zxpand_name_to_codes(entry.name, zx.buffer)) continue;
    zx.buffer[ZXPAND_NAME_CHARS] = static_cast<unsigned char>((entry.is_folder ? 0x10 : 0) | (entry.read_only ? 0x01 : 0));
    put_le(ZXPAND_NAME_CHARS + 1, entry.length > 0xFFFFFF ? 0xFFFFFF : entry.length, 3);
    return ZXPAND_OK;
  }
}

int file_command(int a) {
  char path[ZXPAND_PATH_SIZE];
  switch (a) {
    case FILE_OPEN_READ: {
      if (buffer_path(0, path)) return ZXPAND_INVALID_NAME;
      unsigned long length = 0;
      const int result = zxpand_open_read(path, &length);
      if (result == ZXPAND_OK) put_le(0, length, 4);
      return result;
    }
    case FILE_OPEN_WRITE:
      return buffer_path(0, path) ? ZXPAND_INVALID_NAME : open_write(path);
    case FILE_CLOSE:
      return close_file();
    case FILE_DELETE:
      return buffer_path(0, path) ? ZXPAND_INVALID_NAME : remove_path(path);
    case FILE_RENAME:
      return rename_codes(zx.buffer, zx.pointer);
    default:
      return ZXPAND_NOT_OPEN;
  }
}

// The EEPROM commands: the buffer starts with the offset and the length.
int eeprom(int write) {
  const int offset = zx.buffer[0], length = zx.buffer[1];
  if (offset + length > ZXPAND_EEPROM_SIZE) return ZXPAND_INVALID_NAME;
  if (write) {
    std::memcpy(zxpand_eeprom + offset, zx.buffer + 2, static_cast<std::size_t>(length));
    if (zxpand_host.eeprom_written) zxpand_host.eeprom_written(zxpand_eeprom, ZXPAND_EEPROM_SIZE);
  } else {
    std::memcpy(zx.buffer, zxpand_eeprom + offset, static_cast<std::size_t>(length));
  }
  return ZXPAND_OK;
}

void switch_ram(int high) {
  zx.ram_high = high;
  zxpand_map_ram();
}

int command(int a) {
  switch (a) {
    case CMD_IDENTIFY: return IDENTITY_ZXPAND_PLUS;
    case CMD_PRESENCE_A: return PRESENCE_A;
    case CMD_PRESENCE_B: return PRESENCE_B;
    case CMD_JOYSTICK: return zxpand_joystick;
    case CMD_RAM_LOW: switch_ram(0); return ZXPAND_OK;
    case CMD_RAM_HIGH: switch_ram(1); return ZXPAND_OK;
    case CMD_EEPROM_READ: return eeprom(0);
    case CMD_EEPROM_WRITE: return eeprom(1);
    // No serial line is connected: nothing waits, nothing is received, and
    // what is sent goes nowhere.
    case CMD_SERIAL_WAITING: return 0;
    case CMD_SERIAL_RECEIVE: return ZXPAND_NO_MORE;
    case CMD_SERIAL_SEND:
    case CMD_SERIAL_RATE: return ZXPAND_OK;
    default: return ZXPAND_NOT_OPEN;
  }
}

// OUT 0xA007 and 0xC007: a block of the open file to or from the buffer;
// A is the length, 0 for 256.
int data_block(int write, int a) {
  const int count = a ? a : 256;
  if (write) return write_bytes(zx.buffer, count);
  int got = 0;
  return read_bytes(zx.buffer, count, &got);
}

// ---------------------------------------------------------------------------
// The entry points

void ret(void) {
  pc = static_cast<unsigned short>(mem_peek(sp) | (mem_peek(sp + 1) << 8));
  sp = static_cast<unsigned short>(sp + 2);
  tstates += 10;
}

int entry_stream(void) {
  const int op = mem_peek(STREAM_OP);
  const int count = mem_peek(STREAM_LENGTH) ? mem_peek(STREAM_LENGTH) : 256;
  const int at = peek16(STREAM_POINTER);
  unsigned char block[256];
  int result, moved = 0;
  if (op == STREAM_READ) {
    result = read_bytes(block, count, &moved);
    for (int k = 0; k < moved; k++) poke(static_cast<unsigned short>(at + k), block[k]);
  } else if (op == STREAM_WRITE) {
    for (int k = 0; k < count; k++) block[k] = mem_peek(at + k);
    result = write_bytes(block, count);
    if (result == ZXPAND_OK) moved = count;
  } else {
    result = ZXPAND_NOT_OPEN;
  }
  poke16(STREAM_POINTER, at + moved);
  poke(STREAM_RESULT, static_cast<unsigned char>(result));
  return result;
}

int entry_file(void) {
  unsigned char codes[BUFFER_SIZE];
  const int count = memory_codes(static_cast<unsigned short>((d << 8) | e), codes, BUFFER_SIZE);
  if (a == FILE_OP_RENAME) return rename_codes(codes, count);
  zxpand_name_args_t args = {};
  if (zxpand_parse_name_args(codes, count, &args)) return ZXPAND_INVALID_NAME;
  if (a == FILE_OP_DELETE) return args.has_args ? ZXPAND_INVALID_NAME : remove_path(args.path);
  char used[ZXPAND_PATH_SIZE];
  if (a >= FILE_OP_SAVE) return file_save(args, used);
  if (a != FILE_OP_LOAD) return ZXPAND_NOT_OPEN;
  const int result = file_load(args, used);
  // A program replaces the one that called: it runs as after a LOAD.
  if (result == ZXPAND_OK && !args.has_args) {
    continue_as_after_load();
    return -1;
  }
  return result;
}

void entry_transfer(void) {
  const int count = l ? l : 256;
  const int at = (d << 8) | e;
  zx.result_pending = 0;
  for (int k = 0; k < count; k++) {
    if (a == 0) poke(static_cast<unsigned short>(at + k), zx.buffer[k]);
    else zx.buffer[k] = mem_peek(at + k);
  }
  zx.pointer = count % BUFFER_SIZE;
}

void entry_send(void) {
  const int count = memory_codes(static_cast<unsigned short>((d << 8) | e), zx.buffer, BUFFER_SIZE);
  zx.result_pending = 0;
  zx.pointer = count % BUFFER_SIZE;
}

// The power-on hook in place of the ROM's CALL CLS after its start-up: the
// first time, with menu.p on the card, that is loaded and run; otherwise
// (and whenever NEW passes here) the call is made.
void boot_hook(void) {
  if (!zx.booted) {
    zx.booted = 1;
    zxpand_name_args_t args = {};
    char used[ZXPAND_PATH_SIZE];
    std::strcpy(args.path, "menu");
    if (file_load(args, used) == ZXPAND_OK) {
      continue_as_after_load();
      return;
    }
  }
  sp = static_cast<unsigned short>(sp - 2);
  poke16(sp, BOOT_CLS_CALL + 3);
  pc = ROM_CLS;
  tstates += 9;  // CALL takes 17, the trap 8
}

}  // namespace

// ---------------------------------------------------------------------------
// The steps the save state shares (machine/zxpand_io.h)

void zxpand_host_abandon(void) {
  if (zxpand_host.abandon) zxpand_host.abandon();
}

// The 32 KiB: bank 0 (kept at 8-16 KiB of mem) at 8-16 KiB or at 40-48 KiB,
// banks 1-3 at 16-40 KiB; where bank 0 is not, the ROM shows through, and
// 48-64 KiB mirrors 16-32 KiB as usual.
void zxpand_map_ram(void) {
  const int rom_blocks = ZX81_ROM_SIZE / PAGE_SIZE;
  for (int p = LOW_RAM_FIRST_PAGE; p < 16; p++) {
    if (zx.ram_high) set_page(p, p % rom_blocks, 0);
    else set_page(p, p, 1);
  }
  for (int p = 16; p < 40; p++) set_page(p, p, 1);
  for (int p = 40; p < 48; p++) {
    if (zx.ram_high) set_page(p, p - 32, 1);
    else set_page(p, p % rom_blocks, 0);
  }
  for (int p = 48; p < PAGE_COUNT; p++) {
    memptr[p] = memptr[p - 32];
    memattr[p] = memattr[p - 32];
    memptr_fetch[p] = memptr[p - 32];
  }
}

// Any file open is closed for another: a write left unfinished does not
// replace its old file.
void zxpand_drop_file(void) {
  if (zx.file != ZXPAND_FILE_NONE) zxpand_host_abandon();
  zx.file = ZXPAND_FILE_NONE;
  zx.position = 0;
  zx.file_path[0] = '\0';
}

int zxpand_open_read(const char *path, unsigned long *length) {
  zxpand_drop_file();
  const int result = host_open_read(path, length);
  if (result == ZXPAND_OK) remember_file(ZXPAND_FILE_READING, path);
  return result;
}

// ---------------------------------------------------------------------------

namespace {

// Its ports on the expansion port: 0x07 and 0x17 to read, 0x07 to write.
int port_in(int high, int low) { return (low & 0xEF) == 0x07 ? zxpand_in(high, low) : -1; }
int port_out(int high, int low, int value) {
  if (low != 0x07) return 0;
  zxpand_out(high, value);
  return 1;
}

}  // namespace

void zxpand_build(void) {
  zxpand_drop_file();
  zx.pointer = 0;
  zx.result = ZXPAND_OK;
  zx.result_pending = 0;
  zx.listing = 0;
  zx.booted = 0;
  std::memset(zx.buffer, 0, sizeof zx.buffer);
  zxpand_ports = zxpand_settings.fitted && !zx80 && machine_config.rom_read;
  if (!zxpand_ports) return;
  expansion = {port_in, port_out, zxpand_trap, zxpand_rom_load, zxpand_rom_save};
  zx.ram_high = zxpand_settings.ram_high != 0;
  zxpand_map_ram();
  install_traps();
}

int zxpand_in(int high, int low) {
  (void)high;
  if (low == 0x17) return BUSY_DONE;
  if (zx.result_pending) {
    zx.result_pending = 0;
    return zx.result;
  }
  const unsigned char value = zx.buffer[zx.pointer];
  zx.pointer = (zx.pointer + 1) % BUFFER_SIZE;
  return value;
}

void zxpand_out(int high, int value) {
  switch (high & 0xE0) {
    case PORT_RESET_POINTER:
      zx.pointer = 0;
      zx.result_pending = 0;
      return;
    case PORT_PUT:
      zx.buffer[zx.pointer] = static_cast<unsigned char>(value);
      zx.pointer = (zx.pointer + 1) % BUFFER_SIZE;
      zx.result_pending = 0;
      return;
    case PORT_DIRECTORY: set_result(directory(value)); return;
    case PORT_FILE: set_result(file_command(value)); return;
    case PORT_READ_DATA: set_result(data_block(0, value)); return;
    case PORT_WRITE_DATA: set_result(data_block(1, value)); return;
    case PORT_COMMAND: set_result(command(value)); return;
    default: return;
  }
}

int zxpand_trap(unsigned short address) {
  if (!zxpand_ports) return 0;
  if (address == BOOT_CLS_CALL && memptr_fetch[address / PAGE_SIZE] == fetch_pages[1]) {
    boot_hook();
    return 1;
  }
  if (address < ENTRY_STREAM || address > ENTRY_JOYSTICK || (address & 1)) return 0;
  if (memptr_fetch[address / PAGE_SIZE] != fetch_pages[0]) return 0;
  switch (address) {
    case ENTRY_STREAM: a = static_cast<unsigned char>(entry_stream()); break;
    case ENTRY_WAIT:
      zx.result_pending = 0;
      a = zx.result;
      break;
    case ENTRY_FILE: {
      const int result = entry_file();
      if (result < 0) return 1;  // a program was loaded and runs
      a = static_cast<unsigned char>(result);
      zx.result = a;
      break;
    }
    case ENTRY_SEND: entry_send(); break;
    case ENTRY_TRANSFER: entry_transfer(); break;
    default: c = zxpand_joystick; break;
  }
  ret();
  return 1;
}

int zxpand_rom_load(unsigned short name_address) {
  if (!zxpand_ports || name_address >= 0x8000) return 0;
  unsigned char codes[BUFFER_SIZE];
  const int count = memory_codes(name_address, codes, BUFFER_SIZE);
  zxpand_name_args_t args = {};
  char used[ZXPAND_PATH_SIZE] = "";
  int result = zxpand_parse_name_args(codes, count, &args);
  // A plain name of a tape or a .p81 file, or one the card does not have,
  // goes on to the usual loader (the selector's folder, .p81 files and
  // tapes).
  if (result == 0 && !args.has_args && !zxpand_is_program_name(args.path)) return 0;
  if (result == 0) result = file_load(args, used);
  if (!args.has_args && (result == ZXPAND_NO_FILE || result == ZXPAND_NO_PATH)) return 0;
  if (zxpand_host.program_done) zxpand_host.program_done(used, 0, result);
  return 1;
}

int zxpand_rom_save(unsigned short name_address) {
  if (!zxpand_ports) return 0;
  unsigned char codes[BUFFER_SIZE];
  const int count = memory_codes(name_address, codes, BUFFER_SIZE);
  zxpand_name_args_t args = {};
  char saved[ZXPAND_PATH_SIZE] = "";
  int result = zxpand_parse_name_args(codes, count, &args);
  if (result == 0) result = file_save(args, saved);
  if (zxpand_host.program_done) zxpand_host.program_done(saved, 1, result);
  return 1;
}
