// The ZXpand+ in a save state: its fields in a fixed order, little-endian
// whatever the host, and the card's file and listing put back where the
// state had them.
#include <cstring>
#include <string>

#include "machine/zxpand.h"
#include "machine/zxpand_io.h"

namespace {

zxpand_io_t &zx = zxpand_io;
constexpr int BUFFER_SIZE = ZXPAND_BUFFER_SIZE;

// Moves the state's fields to or from the bytes, in one order for both.
struct state_bytes_t {
  unsigned char *bytes;
  std::size_t at;
  bool writing;

  void field(void *value, std::size_t size) {
    if (writing) std::memcpy(bytes + at, value, size);
    else std::memcpy(value, bytes + at, size);
    at += size;
  }
  // Integers little-endian whatever the host, width bytes of them.
  void number(int *value, int width) {
    unsigned long v = static_cast<unsigned long>(*value);
    for (int k = 0; k < width; k++) {
      if (writing) bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    if (!writing) {
      v = 0;
      for (int k = 0; k < width; k++) v |= static_cast<unsigned long>(bytes[at + k]) << (8 * k);
      *value = static_cast<int>(v & 0x7FFFFFFF);
    }
    at += static_cast<std::size_t>(width);
  }
};

static_assert(BUFFER_SIZE + 2 + 1 + 1 + 1 + 1 + 4 + ZXPAND_PATH_SIZE + 1 + 4 + ZXPAND_PATH_SIZE + 1 == ZXPAND_STATE_SIZE,
              "the fields of state_fields fill a state");

void state_fields(state_bytes_t *s, int *position) {
  int result = zx.result;
  s->field(zx.buffer, sizeof zx.buffer);
  s->number(&zx.pointer, 2);
  s->number(&result, 1);
  s->number(&zx.result_pending, 1);
  s->number(&zx.ram_high, 1);
  s->number(&zx.file, 1);
  s->number(position, 4);
  s->field(zx.file_path, sizeof zx.file_path);
  s->number(&zx.listing, 1);
  s->number(&zx.listed, 4);
  s->field(zx.dir_path, sizeof zx.dir_path);
  s->number(&zx.booted, 1);
  zx.result = static_cast<unsigned char>(result);
}

// The file the interface had open before a state was restored.
struct open_file_t {
  int mode;
  unsigned long position;
  std::string path;
};

// Puts the card's file where the restored state has it. The same file
// stays open and only moves: back to the state's position, and a file
// being written loses what was written after it (so that a machine taken
// back, as rewind and run-ahead do, writes those bytes again). Any other
// file open before is closed without replacing anything, and a file the
// state had open to read is opened again at its position; one it had open
// to write is not (its old file stays as it was).
void restore_file(const open_file_t &before, unsigned long position) {
  const int mode = zx.file;
  const bool same = mode != ZXPAND_FILE_NONE && mode == before.mode && before.path == zx.file_path &&
                    (mode == ZXPAND_FILE_READING || position <= before.position);
  if (same) {
    if (zxpand_host.seek && zxpand_host.seek(position) == ZXPAND_OK) {
      zx.position = position;
      return;
    }
  }
  if (before.mode != ZXPAND_FILE_NONE) zxpand_host_abandon();
  const std::string path = zx.file_path;
  zx.file = ZXPAND_FILE_NONE;
  zx.file_path[0] = '\0';
  zx.position = 0;
  unsigned long length = 0;
  if (mode != ZXPAND_FILE_READING || path.empty() || zxpand_open_read(path.c_str(), &length) != ZXPAND_OK) return;
  if (position <= length && zxpand_host.seek && zxpand_host.seek(position) == ZXPAND_OK) zx.position = position;
  else zxpand_drop_file();
}

// Opens the listing the state had under way again, past the entries read.
void restore_listing(void) {
  if (!zx.listing) return;
  const int listed = zx.listed;
  zx.listing = 0;
  zx.listed = 0;
  if (!zxpand_host.dir_open || zxpand_host.dir_open(zx.dir_path) != ZXPAND_OK) return;
  zx.listing = 1;
  zxpand_entry_t entry;
  while (zx.listed < listed && zxpand_host.dir_next(&entry) == ZXPAND_OK) zx.listed++;
}

}  // namespace

void zxpand_state_encode(unsigned char *out) {
  state_bytes_t s = {out, 0, true};
  int position = static_cast<int>(zx.position & 0x7FFFFFFF);
  state_fields(&s, &position);
}

void zxpand_state_idle(unsigned char *out) {
  const zxpand_io_t running = zx;
  zx = zxpand_io_t{};
  zx.result = ZXPAND_OK;
  zx.ram_high = zxpand_settings.ram_high != 0;
  zx.booted = 1;
  zxpand_state_encode(out);
  zx = running;
}

void zxpand_state_decode(const unsigned char *in) {
  const open_file_t before = {zx.file, zx.position, zx.file_path};
  state_bytes_t s = {const_cast<unsigned char *>(in), 0, false};
  int position = 0;
  state_fields(&s, &position);
  // Values from the file are brought into range before they are used.
  zx.pointer %= BUFFER_SIZE;
  zx.result_pending = zx.result_pending != 0;
  zx.ram_high = zx.ram_high != 0;
  zx.listing = zx.listing != 0;
  zx.booted = zx.booted != 0;
  if (zx.file != ZXPAND_FILE_READING && zx.file != ZXPAND_FILE_WRITING) zx.file = ZXPAND_FILE_NONE;
  zx.file_path[sizeof zx.file_path - 1] = '\0';
  zx.dir_path[sizeof zx.dir_path - 1] = '\0';
  if (!zxpand_ports) {
    // No interface answers: nothing of the card is open.
    if (before.mode != ZXPAND_FILE_NONE) zxpand_host_abandon();
    zx.file = ZXPAND_FILE_NONE;
    zx.file_path[0] = '\0';
    zx.listing = 0;
    return;
  }
  restore_file(before, static_cast<unsigned long>(position));
  restore_listing();
  zxpand_map_ram();
}

