// Save states: the whole machine in one file, nine slots per program.
//
// A state file holds the 64 KiB address space, then the timing globals and
// the registers in a fixed order, little-endian whatever the host, then
// the sound synthesis's section, then the ZXpand+ interface's, then the
// processor's hidden state (MEMPTR, Q, the halt), then the Chroma 81's
// port (its colour RAM and the QS board's RAM lie in the address space),
// then a trailer naming the format's version. Earlier versions (the first
// had no trailer, the second no sound section, the third no interface, the
// fourth no hidden state, the fifth no colour port) are upgraded to the
// current one as they are read. The slots of a program lie in
// local/savsta/<first letter>/<name>/, the name being that of the program
// file last loaded or saved, or for a program typed in the name typed on
// the dialog ("untitled" until one is). Beside each state lies a picture of
// the screen when it was saved (the state file's name and ".pbm"), which
// the dialog shows small.
#include "base/paths.h"
#include "base/replace_file.h"
#include "base/state_fields.h"
#include "base/strings.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/save_states.h"
#include "base/regular_file.h"

#include "base/dirs.h"
#include "base/notification.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "machine/zxpand.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

save_state_dialog_t save_state_dialog;

namespace {

constexpr int NOTIFY_MS = 1250;

// The file's bytes on their way in or out; one byte more than a state tells
// a longer file from a state.
unsigned char state_bytes[SAVE_STATE_FILE_SIZE + 1];

// Fields of the first version that the picture clock no longer has: the
// line length (now fixed), a pending picture completion (now made at once)
// and a skipped character line step. They keep their place in the file,
// written as the values the clock implies and ignored when read.
int retired_linegap, retired_vsyncpend, retired_hsyncskip;

// Every field after mem, in file order.
constexpr state_field STATE_FIELDS[] = {
    {STATE_U32, &tstates},         {STATE_I32, &frames},           {STATE_I32, &liney},
    {STATE_I32, &vsy},             {STATE_U32, &linestart},        {STATE_I32, &vsync_toggle},
    {STATE_I32, &vsync_lasttoggle},
    {STATE_U8, &a},  {STATE_U8, &f},  {STATE_U8, &b},  {STATE_U8, &c},  {STATE_U8, &d},
    {STATE_U8, &e},  {STATE_U8, &h},  {STATE_U8, &l},  {STATE_U8, &r},  {STATE_U8, &a1},
    {STATE_U8, &f1}, {STATE_U8, &b1}, {STATE_U8, &c1}, {STATE_U8, &d1}, {STATE_U8, &e1},
    {STATE_U8, &h1}, {STATE_U8, &l1}, {STATE_U8, &i},  {STATE_U8, &iff1}, {STATE_U8, &iff2},
    {STATE_U8, &im},
    {STATE_U16, &pc}, {STATE_U16, &ix}, {STATE_U16, &iy}, {STATE_U16, &sp},
    {STATE_U8, &radjust},
    {STATE_U32, &nextlinetime},    {STATE_I32, &retired_linegap},          {STATE_U32, &lastvsyncpend},
    {STATE_U8, &ixoriy}, {STATE_U8, &new_ixoriy}, {STATE_U8, &intsample}, {STATE_U8, &op},
    {STATE_I32, &ulacharline}, {STATE_I32, &nmipend},   {STATE_I32, &intpend},   {STATE_I32, &retired_vsyncpend},
    {STATE_I32, &vsynclen},    {STATE_I32, &retired_hsyncskip}, {STATE_I32, &framewait}, {STATE_I32, &loop_stop},
    {STATE_I32, &nmigen},      {STATE_I32, &hsyncgen},  {STATE_I32, &vsync},
};

constexpr std::size_t FIELD_COUNT = sizeof STATE_FIELDS / sizeof STATE_FIELDS[0];

// The processor's hidden state, a section of its own after the interface:
// MEMPTR, Q (which the processor keeps as the point where the flags were
// set) and the halt. Zero in a state of an earlier version, whose halted
// processor stood on its HALT, which it executes again.
unsigned char state_q;
constexpr state_field HIDDEN_FIELDS[] = {{STATE_U16, &wz}, {STATE_U8, &state_q}, {STATE_U8, &halted}};
constexpr std::size_t HIDDEN_FIELD_COUNT = sizeof HIDDEN_FIELDS / sizeof HIDDEN_FIELDS[0];

// Where a field's bytes lie in a state.
std::size_t field_offset(const void *value) {
  std::size_t at = MEM_SIZE;
  for (const state_field &field : STATE_FIELDS) {
    if (field.value == value) break;
    at += state_width(field.kind);
  }
  return at;
}

uint32_t bytes_get(const unsigned char *in, std::size_t at) {
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

void bytes_put(unsigned char *out, std::size_t at, uint32_t value) {
  for (int n = 0; n < 4; n++) out[at + n] = static_cast<unsigned char>(value >> (8 * n));
}

// The sound synthesis's section after the fields, the interface's after it,
// then the trailer: a tag and the version. The third version had the
// trailer right after the sound, the second right after the fields, the
// first no trailer.
constexpr std::size_t STATE_SOUND_AT = MEM_SIZE + state_fields_size(STATE_FIELDS);
constexpr std::size_t STATE_INTERFACE_AT = STATE_SOUND_AT + SOUND_STATE_BYTES;
constexpr std::size_t STATE_HIDDEN_AT = STATE_INTERFACE_AT + ZXPAND_STATE_SIZE;
constexpr std::size_t STATE_COLOUR_AT = STATE_HIDDEN_AT + state_fields_size(HIDDEN_FIELDS);
constexpr std::size_t STATE_TRAILER_AT = STATE_COLOUR_AT + 1;
constexpr unsigned char STATE_TAG[3] = {'V', 'X', 'S'};
constexpr unsigned char STATE_VERSION = 6;
constexpr unsigned char STATE_VERSION_WITHOUT_COLOUR = 5;
constexpr unsigned char STATE_VERSION_WITHOUT_HIDDEN = 4;
constexpr unsigned char STATE_VERSION_WITHOUT_INTERFACE = 3;
constexpr unsigned char STATE_VERSION_WITHOUT_SOUND = 2;

void trailer_put(unsigned char *out, std::size_t at, unsigned char version) {
  std::memcpy(out + at, STATE_TAG, sizeof STATE_TAG);
  out[at + sizeof STATE_TAG] = version;
}

bool trailer_is(const unsigned char *in, std::size_t at, unsigned char version) {
  return std::memcmp(in + at, STATE_TAG, sizeof STATE_TAG) == 0 && in[at + sizeof STATE_TAG] == version;
}

void sound_section_encode(unsigned char *out) {
  if (sound_state_section.encode) sound_state_section.encode(out);
  else std::memset(out, 0, SOUND_STATE_BYTES);
}

void retired_fields_as_implied(void) {
  retired_linegap = LINE_TSTATES;
  retired_vsyncpend = 0;
  retired_hsyncskip = 0;
}

// More VSYNC pulses than a frame's T-states could hold: a count of pulses
// beyond it cannot come from a running machine.
constexpr int VSYNC_TOGGLES_MAX = 65535;
// The passes of one VSYNC pulse are counted up while it lasts; only whether
// there were none, fewer than ten or more matters. A bound far above any
// pulse a program holds keeps the count from overflowing.
constexpr int VSYNC_PASSES_MAX = 1 << 30;

// Values the machine uses to index its tables are brought into range, so a
// crafted state cannot lead it outside an array; the pulse counters, which
// the machine counts up and down, are kept far from overflowing. The
// loop's stop word is kept only when it asks for nothing beyond the
// frame's end.
void keep_in_range(void) {
  ulacharline &= 7;
  if (ixoriy > 2) ixoriy = 0;
  if (new_ixoriy > 2) new_ixoriy = 0;
  if (loop_stop != 0 && loop_stop != Z80_STOP_FRAME) loop_stop = 0;
  vsync_toggle = std::clamp(vsync_toggle, -VSYNC_TOGGLES_MAX, VSYNC_TOGGLES_MAX);
  vsync_lasttoggle = std::clamp(vsync_lasttoggle, -VSYNC_TOGGLES_MAX, VSYNC_TOGGLES_MAX);
  vsynclen = std::clamp(vsynclen, 0, VSYNC_PASSES_MAX);
  // The horizontal counter within its line, the next HSYNC a line after
  // its start: no state can hold off HSYNC or bring a run of them.
  const unsigned hc = tstates - linestart;
  if (hc >= static_cast<unsigned>(LINE_TSTATES)) linestart = tstates - hc % LINE_TSTATES;
  nextlinetime = linestart + LINE_TSTATES;
  retired_fields_as_implied();
}

// The program's state directory (ending in "/") and its parent, from the
// name the slots belong to. 1 when the name is no name or a path does not fit.
int state_dirs(char *dir, char *parent) {
  const char *name = save_state_program_name();
  if (name[0] == '\0' || std::strcmp(name, "/") == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
    return 1;
  const char letter[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))), '\0'};
  const char *parts[] = {LOCAL_DATA_DIR, LOCAL_SAVSTA_DIR, letter, name};
  if (home_path(parent, PATH_BUFFER_SIZE, parts, 3)) return 1;
  return home_path(dir, PATH_BUFFER_SIZE, parts, 4) || path_append(dir, PATH_BUFFER_SIZE, "/");
}

constexpr char SLOT_NAME_PREFIX[] = "savsta";

const char *state_extension(void) { return emulator_model() == 1 ? ".sso" : ".ssp"; }

// The file of slot index 0 ... 8, or 1 when the slot is out of range or the
// path does not fit.
int state_path(int slot, char *path) {
  if (slot < 0 || slot >= SAVE_STATE_SLOTS) return 1;
  char dir[PATH_BUFFER_SIZE], parent[PATH_BUFFER_SIZE];
  if (state_dirs(dir, parent)) return 1;
  char name[32];
  std::snprintf(name, sizeof name, "%s%i%s", SLOT_NAME_PREFIX, slot + 1, state_extension());
  const char *parts[] = {dir, name};
  return path_join(path, PATH_BUFFER_SIZE, parts, 2);
}

constexpr char PICTURE_SUFFIX[] = ".pbm";
constexpr char PICTURE_HEADER[] = "P4\n256 192\n";
constexpr int PICTURE_LINES = 192, PICTURE_LINE_BYTES = 256 / 8;
static_assert(sizeof PICTURE_HEADER - 1 + PICTURE_LINES * PICTURE_LINE_BYTES == SAVE_STATE_PICTURE_FILE_SIZE,
              "a picture file is its header and the bits of 256 x 192 pixels");
static_assert(SAVE_STATE_PICTURE_WIDTH * SAVE_STATE_PICTURE_SQUARE == 8 * PICTURE_LINE_BYTES &&
                  SAVE_STATE_PICTURE_HEIGHT * SAVE_STATE_PICTURE_SQUARE == PICTURE_LINES,
              "the squares cover the picture");

unsigned char picture_bytes[SAVE_STATE_PICTURE_FILE_SIZE + 1];

// The picture file beside slot index 0 ... 8's state.
int picture_path(int slot, char *path) {
  return state_path(slot, path) || path_append(path, PATH_BUFFER_SIZE, PICTURE_SUFFIX);
}

// The slot's picture into the dialog's record; 0 when read.
int picture_read(int slot) {
  char path[PATH_BUFFER_SIZE];
  std::FILE *fp = picture_path(slot, path) ? nullptr : open_regular_file(path);
  if (!fp) return 1;
  const std::size_t size = std::fread(picture_bytes, 1, sizeof picture_bytes, fp);
  std::fclose(fp);
  return save_state_picture_decode(picture_bytes, size, save_state_dialog.pictures[slot]);
}

// When the slot's state was written; 0 when that cannot be told.
long long state_written_at(int slot) {
  char path[PATH_BUFFER_SIZE];
  struct stat info;
  if (state_path(slot, path) || stat(path, &info) != 0) return 0;
  return static_cast<long long>(info.st_mtime);
}

}  // namespace

const char *save_state_program_name(void) {
  if (!save_state_name_typable()) return file_dialog_basename(load_file_dialog.last_loaded);
  return save_state_dialog.typed_name[0] ? save_state_dialog.typed_name : SAVE_STATE_UNTITLED;
}

int save_state_name_typable(void) { return load_file_dialog.last_loaded[0] == '\0'; }

void save_state_picture_encode(unsigned char *out) {
  std::memcpy(out, PICTURE_HEADER, sizeof PICTURE_HEADER - 1);
  out += sizeof PICTURE_HEADER - 1;
  const int first_byte = loadsave_current_model() == 1 ? SCREEN_ZX80_BYTE : SCREEN_ZX81_BYTE;
  for (int line = 0; line < PICTURE_LINES; line++)
    std::memcpy(out + line * PICTURE_LINE_BYTES,
                scrnbmp + (SCREEN_ZX81_LINE + line) * SCRNBMP_LINE_BYTES + first_byte, PICTURE_LINE_BYTES);
}

int save_state_picture_decode(const unsigned char *in, std::size_t size,
                              unsigned char (&squares)[SAVE_STATE_PICTURE_HEIGHT][SAVE_STATE_PICTURE_WIDTH]) {
  if (size != static_cast<std::size_t>(SAVE_STATE_PICTURE_FILE_SIZE) ||
      std::memcmp(in, PICTURE_HEADER, sizeof PICTURE_HEADER - 1) != 0)
    return 1;
  const unsigned char *bits = in + sizeof PICTURE_HEADER - 1;
  for (auto &row : squares)
    for (unsigned char &square : row) square = 0;
  for (int y = 0; y < PICTURE_LINES; y++)
    for (int x = 0; x < 8 * PICTURE_LINE_BYTES; x++)
      if (bits[y * PICTURE_LINE_BYTES + x / 8] & (0x80 >> (x % 8)))
        squares[y / SAVE_STATE_PICTURE_SQUARE][x / SAVE_STATE_PICTURE_SQUARE]++;
  return 0;
}

static_assert(STATE_SOUND_AT == SAVE_STATE_V1_FILE_SIZE, "the first version is the fields without a trailer");
static_assert(STATE_SOUND_AT + sizeof STATE_TAG + 1 == SAVE_STATE_V2_FILE_SIZE,
              "the second version is the fields and the trailer");
static_assert(STATE_INTERFACE_AT + sizeof STATE_TAG + 1 == SAVE_STATE_V3_FILE_SIZE,
              "the third version is the fields, the sound and the trailer");
static_assert(STATE_HIDDEN_AT + sizeof STATE_TAG + 1 == SAVE_STATE_V4_FILE_SIZE,
              "the fourth version is the fields, the sound, the interface and the trailer");
static_assert(STATE_COLOUR_AT + sizeof STATE_TAG + 1 == SAVE_STATE_V5_FILE_SIZE,
              "the fifth version is the fields, the sound, the interface, the hidden state and the trailer");
static_assert(STATE_TRAILER_AT + sizeof STATE_TAG + 1 == SAVE_STATE_FILE_SIZE,
              "the state layout adds up to its file size");

void save_state_encode(unsigned char *out) {
  retired_fields_as_implied();
  std::memcpy(out, mem, MEM_SIZE);
  state_fields_encode(STATE_FIELDS, FIELD_COUNT, out + MEM_SIZE);
  sound_section_encode(out + STATE_SOUND_AT);
  zxpand_state_encode(out + STATE_INTERFACE_AT);
  state_q = z80_q();
  state_fields_encode(HIDDEN_FIELDS, HIDDEN_FIELD_COUNT, out + STATE_HIDDEN_AT);
  out[STATE_COLOUR_AT] = chroma_port;
  trailer_put(out, STATE_TRAILER_AT, STATE_VERSION);
}

// The colour port of a state made before it was kept (colour off), and the
// trailer.
static void colour_port_none(unsigned char *out) {
  out[STATE_COLOUR_AT] = 0;
  trailer_put(out, STATE_TRAILER_AT, STATE_VERSION);
}

// The hidden state of a state made before it was kept, and what follows.
static void hidden_state_none(unsigned char *out) {
  std::memset(out + STATE_HIDDEN_AT, 0, STATE_COLOUR_AT - STATE_HIDDEN_AT);
  colour_port_none(out);
}

int save_state_upgrade(const unsigned char *in, std::size_t size, unsigned char *out) {
  if (size == static_cast<std::size_t>(SAVE_STATE_FILE_SIZE)) {
    if (!trailer_is(in, STATE_TRAILER_AT, STATE_VERSION)) return 1;
    if (out != in) std::memcpy(out, in, SAVE_STATE_FILE_SIZE);
    return 0;
  }
  if (size == static_cast<std::size_t>(SAVE_STATE_V5_FILE_SIZE)) {
    if (!trailer_is(in, STATE_COLOUR_AT, STATE_VERSION_WITHOUT_COLOUR)) return 1;
    std::memmove(out, in, STATE_COLOUR_AT);
    colour_port_none(out);
    return 0;
  }
  if (size == static_cast<std::size_t>(SAVE_STATE_V4_FILE_SIZE)) {
    if (!trailer_is(in, STATE_HIDDEN_AT, STATE_VERSION_WITHOUT_HIDDEN)) return 1;
    std::memmove(out, in, STATE_HIDDEN_AT);
    hidden_state_none(out);
    return 0;
  }
  if (size == static_cast<std::size_t>(SAVE_STATE_V3_FILE_SIZE)) {
    if (!trailer_is(in, STATE_INTERFACE_AT, STATE_VERSION_WITHOUT_INTERFACE)) return 1;
    std::memmove(out, in, STATE_INTERFACE_AT);
    zxpand_state_idle(out + STATE_INTERFACE_AT);
    hidden_state_none(out);
    return 0;
  }
  if (size == static_cast<std::size_t>(SAVE_STATE_V2_FILE_SIZE)) {
    if (!trailer_is(in, STATE_SOUND_AT, STATE_VERSION_WITHOUT_SOUND)) return 1;
    std::memmove(out, in, STATE_SOUND_AT);
  } else if (size == static_cast<std::size_t>(SAVE_STATE_V1_FILE_SIZE)) {
    std::memmove(out, in, STATE_SOUND_AT);
    // The first version's lines were 208 T-states from their start, with a
    // fetch drawing byte (tstates - linestart) / 4: the counter that draws
    // the same byte began PICTURE_FIRST_HC earlier.
    const uint32_t start = bytes_get(out, field_offset(&linestart)) - PICTURE_FIRST_HC;
    bytes_put(out, field_offset(&linestart), start);
    bytes_put(out, field_offset(&nextlinetime), start + LINE_TSTATES);
    bytes_put(out, field_offset(&retired_linegap), LINE_TSTATES);
    bytes_put(out, field_offset(&retired_vsyncpend), 0);
    bytes_put(out, field_offset(&retired_hsyncskip), 0);
  } else {
    return 1;
  }
  // A state from before sound was kept leaves the sound as it is, and the
  // interface of a machine that had none is at rest.
  sound_section_encode(out + STATE_SOUND_AT);
  zxpand_state_idle(out + STATE_INTERFACE_AT);
  hidden_state_none(out);
  return 0;
}

void save_state_decode(const unsigned char *in) {
  std::memcpy(mem, in, MEM_SIZE);
  state_fields_decode(STATE_FIELDS, FIELD_COUNT, in + MEM_SIZE);
  keep_in_range();
  if (sound_state_section.decode) sound_state_section.decode(in + STATE_SOUND_AT);
  zxpand_state_decode(in + STATE_INTERFACE_AT);
  state_fields_decode(HIDDEN_FIELDS, HIDDEN_FIELD_COUNT, in + STATE_HIDDEN_AT);
  halted = halted ? 1 : 0;
  z80_set_q(state_q);
  chroma_port_restore(in[STATE_COLOUR_AT]);
}

int save_state_read(int slot) {
  char path[PATH_BUFFER_SIZE];
  std::FILE *fp = state_path(slot, path) ? nullptr : open_regular_file(path);
  bool ok = fp != nullptr;
  if (fp) {
    const std::size_t size = std::fread(state_bytes, 1, sizeof state_bytes, fp);
    std::fclose(fp);
    ok = save_state_upgrade(state_bytes, size, state_bytes) == 0;
    if (ok) save_state_decode(state_bytes);
  }
  if (!ok) notification_show("Load State", "Failed", NOTIFY_MS);
  return ok ? 0 : 1;
}

int save_state_write(int slot) {
  char path[PATH_BUFFER_SIZE];
  bool ok = state_path(slot, path) == 0;
  if (ok) {
    save_state_encode(state_bytes);
    ok = write_file_replacing(path, state_bytes, SAVE_STATE_FILE_SIZE) == 0;
  }
  // The picture only shows the slot: a state without one still loads.
  if (ok && picture_path(slot, path) == 0) {
    save_state_picture_encode(picture_bytes);
    write_file_replacing(path, picture_bytes, SAVE_STATE_PICTURE_FILE_SIZE);
  }
  if (!ok) notification_show("Save State", "Failed", NOTIFY_MS);
  return ok ? 0 : 1;
}

int save_state_dialog_slots_populate(void) {
  save_state_dialog.scans++;
  for (int &slot : save_state_dialog.slots) slot = 0;
  for (int &picture : save_state_dialog.has_picture) picture = 0;
  for (long long &at : save_state_dialog.saved_at) at = 0;
  char dir_path[PATH_BUFFER_SIZE], parent[PATH_BUFFER_SIZE];
  if (state_dirs(dir_path, parent)) {
    std::fprintf(stderr, "%s: Cannot read from directory %s\n", "save_state_dialog_slots_populate",
                 save_state_program_name());
    return 1;
  }
  DIR *dir = opendir(dir_path);
  if (!dir) {
    mkdir(parent, 0755);
    mkdir(dir_path, 0755);
    dir = opendir(dir_path);
  }
  if (!dir) {
    std::fprintf(stderr, "%s: Cannot read from directory %s\n", "save_state_dialog_slots_populate", dir_path);
    return 1;
  }
  // Only the names the slots are written under: the prefix, one digit and
  // the model's extension.
  const char *ext = state_extension();
  const std::size_t prefix_len = std::strlen(SLOT_NAME_PREFIX);
  while (const dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (std::strlen(name) != prefix_len + 1 + std::strlen(ext)) continue;
    if (std::strncmp(name, SLOT_NAME_PREFIX, prefix_len) != 0) continue;
    const char k = name[prefix_len];
    if (k >= '1' && k <= '9' && filetype_casecmp(name, ext) == 0) save_state_dialog.slots[k - '1'] = 1;
  }
  closedir(dir);
  for (int slot = 0; slot < SAVE_STATE_SLOTS; slot++) {
    if (!save_state_dialog.slots[slot]) continue;
    save_state_dialog.saved_at[slot] = state_written_at(slot);
    save_state_dialog.has_picture[slot] = picture_read(slot) == 0;
  }
  return 0;
}
