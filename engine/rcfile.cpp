// The configuration file. The options table (ui/options.h) gives the
// settings and colours, and a table of the remapping fields here the
// remapping blocks; each drives both the reader and the writer, so a key
// has its text forms, its range and its field in exactly one place.
#include "engine/rcfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/dirs.h"
#include "base/replace_file.h"
#include "ui/components.h"
#include "base/regular_file.h"
#include "base/paths.h"
#include "base/front_end.h"
#include "files/zxpand_card.h"
#include "machine/common.h"
#include "machine/zxpand.h"
#include "sound/sdl_sound.h"
#include "ui/remap.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"
#include "ui/keys.h"
#include "ui/options.h"


namespace {

constexpr int NOT_GIVEN = -1;
constexpr char READER[] = "sdl_rcfile_read";
constexpr char WRITER[] = "rcfile_write";

// ---------------------------------------------------------------------------
// Value texts

struct name_value {
  const char *name;
  int value;
};

constexpr name_value BOOLEAN_TEXTS[] = {{"TRUE", 1}, {"1", 1}, {"FALSE", 0}, {"0", 0}};
constexpr name_value INPUT_DEVICE_TEXTS[] = {{"DEVICE_KEYBOARD", DEVICE_KEYBOARD},
                                             {"DEVICE_JOYSTICK", DEVICE_JOYSTICK},
                                             {"DEVICE_CURSOR", DEVICE_CURSOR}};
// The component groups in the order they are written.
constexpr name_value COMPONENT_TEXTS[] = {
    {"COMP_EMU", COMP_EMU},       {"COMP_LOAD", COMP_LOAD},     {"COMP_LDFILE", COMP_LDFILE},
    {"COMP_SSTATE", COMP_SSTATE}, {"COMP_DIALOG", COMP_DIALOG}, {"COMP_VKEYB", COMP_VKEYB},
    {"COMP_CTB", COMP_CTB},       {"COMP_RUNOPTS_ALL", COMP_RUNOPTS_ALL}};

struct choices {
  const name_value *texts;
  int count;
};
template <int N>
constexpr choices choices_of(const name_value (&texts)[N]) {
  return {texts, N};
}

// The value of the text that equals value exactly, or NOT_GIVEN.
int choice_value(choices set, const char *value) {
  for (int n = 0; n < set.count; n++)
    if (std::strcmp(set.texts[n].name, value) == 0) return set.texts[n].value;
  return NOT_GIVEN;
}

// The first text naming value, or "" when none does.
const char *choice_text(choices set, int value) {
  for (int n = 0; n < set.count; n++)
    if (set.texts[n].value == value) return set.texts[n].name;
  return "";
}

// "%i" as scanf reads it: optional leading space and sign, decimal, 0x-hex
// or 0-octal (base 0), or hexadecimal (base 16). A number outside int's
// range is not given, rather than wrapped into one that may be accepted.
// Returns 0 and leaves *out when no number was taken.
int scan_integer(const char *value, int *out, int base) {
  char *end = nullptr;
  errno = 0;
  long number = std::strtol(value, &end, base);
  if (end == value || errno == ERANGE || number < INT_MIN || number > INT_MAX) return 0;
  *out = static_cast<int>(number);
  return 1;
}

// ---------------------------------------------------------------------------
// Settings and colours: the options table's rows with a configuration key

// A setting's value from the text after its key, into *out: a boolean or a
// choice names a value, a number and a colour are scanned (a colour in
// hexadecimal). Returns 0 and leaves *out when the text gives none.
int option_from_text(const option_t &o, const char *value, int *out) {
  switch (o.kind) {
    case OPTION_BOOLEAN:
    case OPTION_CHOICE:
      for (int n = 0; n < o.value_count; n++) {
        if (std::strcmp(o.values[n].config, value) != 0) continue;
        *out = o.values[n].value;
        return 1;
      }
      return 0;
    case OPTION_NUMBER:
      return scan_integer(value, out, 0);
    case OPTION_COLOUR:
      return scan_integer(value, out, 16);
    case OPTION_TEXT:
      return 0;  // taken by take_setting
  }
  return 0;
}

// A number must be one of its list or within its range, compared unsigned.
bool option_accepts(const option_t &o, int value) {
  if (o.kind != OPTION_NUMBER) return true;
  if (o.list) {
    for (int n = 0; n < o.list_size; n++)
      if (o.list[n] == value) return true;
    return false;
  }
  unsigned v = static_cast<unsigned>(value);
  return v >= static_cast<unsigned>(o.low) && v <= static_cast<unsigned>(o.high);
}

void write_option(std::FILE *fp, const option_t &o) {
  const int value = o.field ? *o.field() : 0;
  const option_value_t *choice = nullptr;
  switch (o.kind) {
    case OPTION_NUMBER:
      std::fprintf(fp, "%s=%i\n", o.config_key, value);
      break;
    case OPTION_BOOLEAN:
      std::fprintf(fp, "%s=%s\n", o.config_key, value ? "TRUE" : "FALSE");
      break;
    case OPTION_CHOICE:
      for (int n = 0; n < o.value_count && !choice; n++)
        if (o.values[n].value == value) choice = &o.values[n];
      std::fprintf(fp, "%s=%s\n", o.config_key, choice ? choice->config : "");
      break;
    case OPTION_COLOUR:
      std::fprintf(fp, "%s=%06x\n", o.config_key, static_cast<unsigned>(value));
      break;
    case OPTION_TEXT:
      // A text that would end its line early is not kept.
      std::fprintf(fp, "%s=%s\n", o.config_key, std::strpbrk(o.text->setting(), "\r\n") ? "" : o.text->setting());
      break;
  }
}

// ---------------------------------------------------------------------------
// Remapping blocks

enum remap_kind { REMAP_COMPONENTS, REMAP_BOOLEAN, REMAP_DEVICE, REMAP_ID };

struct remap_key {
  const char *key;
  remap_kind kind;
  int ctrl_remap_t::*field;
  int ctrl_remap_t::*judged_by;  // REMAP_ID: the device field that says what the id is
};

const remap_key REMAP_KEYS[] = {
    {"ctrl_remap.components", REMAP_COMPONENTS, &ctrl_remap_t::components, nullptr},
    {"ctrl_remap.protected", REMAP_BOOLEAN, &ctrl_remap_t::protected_, nullptr},
    {"ctrl_remap.device", REMAP_DEVICE, &ctrl_remap_t::device, nullptr},
    {"ctrl_remap.id", REMAP_ID, &ctrl_remap_t::id, &ctrl_remap_t::device},
    {"ctrl_remap.remap_device", REMAP_DEVICE, &ctrl_remap_t::remap_device, nullptr},
    {"ctrl_remap.remap_id", REMAP_ID, &ctrl_remap_t::remap_id, &ctrl_remap_t::remap_device},
    {"ctrl_remap.remap_mod_id", REMAP_ID, &ctrl_remap_t::remap_mod_id, &ctrl_remap_t::remap_device},
};

// SDL reports at most 256 buttons (a Uint8), and the input module numbers the
// two directions of up to 20 axes after them: every joystick id is below this.
constexpr int JOYSTICK_ID_LIMIT = 512;
constexpr int SDL_KEY_LAST = 322;

bool is_keyboard_id(int id) {
  return (id >= 0 && id <= SDL_KEY_LAST) || (id >= HSKEY_LIST_LINE0 && id <= HSKEY_SB_LINE_DOWN);
}

// An id from the file is kept only when it is one the given device produces;
// everything else (the input code indexes by these) becomes NOT_GIVEN.
int checked_id(int device_of_id, int id) {
  switch (device_of_id) {
    case DEVICE_KEYBOARD: return is_keyboard_id(id) ? id : NOT_GIVEN;
    case DEVICE_CURSOR: return id >= CURSOR_REMAP && id <= CURSOR_HIT ? id : NOT_GIVEN;
    case DEVICE_JOYSTICK: return id >= 0 && id < JOYSTICK_ID_LIMIT ? id : NOT_GIVEN;
    default: return NOT_GIVEN;
  }
}

void check_remap_ids(ctrl_remap_t &entry) {
  entry.id = checked_id(entry.device, entry.id);
  entry.remap_id = checked_id(entry.remap_device, entry.remap_id);
  // The modifier is always pressed as a keyboard key.
  if (!is_keyboard_id(entry.remap_mod_id)) entry.remap_mod_id = NOT_GIVEN;
}

int components_value(const char *value) {
  int bits = 0;
  if (std::strstr(value, "COMP_ALL")) bits = COMP_ALL;
  for (const name_value &group : COMPONENT_TEXTS)
    if (std::strstr(value, group.name)) bits |= group.value;
  return bits;
}

// ---------------------------------------------------------------------------
// Reading

// Everything a file gives, held until the whole file has been read.
struct holding {
  char version[RCFILE_LINE_MAX + 1];
  int settings[OPTION_COUNT];
  std::string texts[OPTION_COUNT];  // OPTION_TEXT
  bool texts_given[OPTION_COUNT];
  ctrl_remap_t remaps[MAX_CTRL_REMAPS];
  int remap_index;
  int remaps_read;
  int line_number;
};

void holding_clear(holding &h) {
  h.version[0] = '\0';
  for (int &value : h.settings) value = NOT_GIVEN;
  for (bool &given : h.texts_given) given = false;
  for (ctrl_remap_t &entry : h.remaps) entry = {-1, -1, -1, -1, -1, -1, -1};
  h.remap_index = -1;
  h.remaps_read = 0;
  h.line_number = 0;
}

// The value after "key=", or null when the line is not this key's.
const char *value_of(const char *line, const char *key) {
  std::size_t length = std::strlen(key);
  if (std::strncmp(line, key, length) != 0 || line[length] != '=') return nullptr;
  return line + length + 1;
}

void take_setting(holding &h, int n, const char *value) {
  if (OPTIONS[n].kind != OPTION_TEXT) {
    option_from_text(OPTIONS[n], value, &h.settings[n]);
    return;
  }
  h.texts[n] = value;
  h.texts_given[n] = true;
}

void open_remap_entry(holding &h, const char *value) {
  if (h.remap_index + 1 >= MAX_CTRL_REMAPS) {
    std::fprintf(stderr, "%s: Too many remapped controls within rcfile:%03i: max %i\n", READER,
                 h.line_number, MAX_CTRL_REMAPS);
  } else {
    h.remap_index++;
  }
  h.remaps[h.remap_index].components = components_value(value);
}

void take_remap_field(holding &h, const remap_key &k, const char *value) {
  ctrl_remap_t &entry = h.remaps[h.remap_index < 0 ? 0 : h.remap_index];
  int taken = NOT_GIVEN;
  switch (k.kind) {
    case REMAP_COMPONENTS: return;  // handled by open_remap_entry
    case REMAP_BOOLEAN: taken = choice_value(choices_of(BOOLEAN_TEXTS), value); break;
    case REMAP_DEVICE: taken = choice_value(choices_of(INPUT_DEVICE_TEXTS), value); break;
    case REMAP_ID: entry.*k.field = keysym_to_keycode(value); break;
  }
  if (k.kind != REMAP_ID && taken != NOT_GIVEN) entry.*k.field = taken;
  if (k.field == &ctrl_remap_t::remap_mod_id) h.remaps_read = 1;
}

void take_line(holding &h, const char *line) {
  const char *value;
  if ((value = value_of(line, "version"))) std::sscanf(value, "%255s", h.version);
  for (int n = 0; n < OPTION_COUNT; n++)
    if ((value = value_of(line, OPTIONS[n].config_key))) take_setting(h, n, value);
  for (const remap_key &k : REMAP_KEYS) {
    if (!(value = value_of(line, k.key))) continue;
    if (k.kind == REMAP_COMPONENTS)
      open_remap_entry(h, value);
    else
      take_remap_field(h, k, value);
  }
}

enum line_result { LINE_END, LINE_READ, LINE_OVERLONG };

// Reads one line without its line feed into line (RCFILE_LINE_MAX characters
// and a NUL). No valid line is anywhere near that long, so a longer one is
// malformed: its rest is skipped up to the line feed and the line is reported
// as overlong, to be ignored whole. Taking only its first piece could read a
// cut-off value as a different one, and taking the rest as a line of its own
// would let the tail of a long value pose as a key.
line_result read_line(std::FILE *fp, char (&line)[RCFILE_LINE_MAX + 1]) {
  int c;
  int length = 0;
  bool overlong = false;
  while ((c = std::getc(fp)) != EOF && c != '\n') {
    if (length < RCFILE_LINE_MAX)
      line[length++] = static_cast<char>(c);
    else
      overlong = true;
  }
  line[length] = '\0';
  if (c == EOF && length == 0) return LINE_END;
  return overlong ? LINE_OVERLONG : LINE_READ;
}

void strip_line_end(char *line) {
  std::size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) line[--length] = '\0';
}

void read_file(std::FILE *fp, holding &h) {
  char line[RCFILE_LINE_MAX + 1];
  line_result result;
  while ((result = read_line(fp, line)) != LINE_END) {
    h.line_number++;
    if (result == LINE_OVERLONG) continue;
    strip_line_end(line);
    if (line[0] == '\0' || line[0] == '#') continue;
    take_line(h, line);
  }
}

void apply_settings(const holding &h) {
  for (int n = 0; n < OPTION_COUNT; n++) {
    const option_t &o = OPTIONS[n];
    if (o.kind == OPTION_TEXT) {
      if (h.texts_given[n] && h.texts[n].size() < static_cast<std::size_t>(o.text->size))
        std::snprintf(o.text->setting(), o.text->size, "%s", h.texts[n].c_str());
      continue;
    }
    int value = h.settings[n];
    if (value == NOT_GIVEN) continue;
    if (!option_accepts(o, value)) {
      std::fprintf(stderr, "%s: %s within rcfile is invalid: try %s\n", READER, o.config_key, o.range_text);
      continue;
    }
    *o.field() = value;
  }
}

void apply_remaps(holding &h) {
  if (!h.remaps_read) return;
  for (int n = 0; n < MAX_CTRL_REMAPS; n++) {
    check_remap_ids(h.remaps[n]);
    ctrl_remaps[n] = h.remaps[n];
  }
}

void build_filename(void) {
  const char *parts[] = {RCFILE_PATH};
  home_path(rcfile.filename, sizeof rcfile.filename, parts, 1);
}

// filename.bak, or "" when it would not fit.
const char *backup_name(void) {
  static char name[PATH_BUFFER_SIZE];
  name[0] = '\0';
  if (path_append(name, sizeof name, rcfile.filename) || path_append(name, sizeof name, RCFILE_BACKUP_SUFFIX))
    name[0] = '\0';
  return name;
}

// The file could not be opened for reading: tells whether it is missing
// (said nothing of), there but not a regular file (replaced, kept as the
// backup), or there but not to be opened (left as it is), and says so.
void report_unopened(void) {
  int open_error = errno;
  struct stat st;
  int stat_failed = stat(rcfile.filename, &st) != 0;
  if (stat_failed && errno == ENOENT) {
    // The first start: nothing to read, and nothing to write until a
    // setting changes.
  } else if (!stat_failed && !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "%s: Cannot read from %s (kept as %s)\n", READER, rcfile.filename, backup_name());
    rcfile.rewrite = 1;
    rcfile.backup = 1;
  } else {
    std::fprintf(stderr, "%s: Cannot read from %s: %s (left as it is: settings are not saved)\n", READER,
                 rcfile.filename, std::strerror(stat_failed ? errno : open_error));
    rcfile.leave_alone = 1;
  }
}

// ---------------------------------------------------------------------------
// Writing

void write_id(std::FILE *fp, const char *key, int device_of_id, int id) {
  const char *text = "";
  char number[16];
  if (device_of_id == DEVICE_KEYBOARD || device_of_id == DEVICE_CURSOR) {
    text = keycode_to_keysym(id);
    if (!text) text = "";
  } else if (device_of_id == DEVICE_JOYSTICK) {
    std::snprintf(number, sizeof number, "%i", id);
    text = number;
  }
  std::fprintf(fp, "%s=%s\n", key, text);
}

void write_components(std::FILE *fp, const char *key, int bits) {
  std::fprintf(fp, "%s=", key);
  if ((bits & COMP_ALL) == COMP_ALL) {
    std::fputs("COMP_ALL", fp);
  } else {
    const char *separator = "";
    for (const name_value &group : COMPONENT_TEXTS) {
      if ((bits & group.value) != group.value) continue;
      std::fprintf(fp, "%s%s", separator, group.name);
      separator = " | ";
    }
  }
  std::fputc('\n', fp);
}

void write_remap(std::FILE *fp, const ctrl_remap_t &entry) {
  for (const remap_key &k : REMAP_KEYS) {
    int value = entry.*k.field;
    switch (k.kind) {
      case REMAP_COMPONENTS: write_components(fp, k.key, value); break;
      case REMAP_BOOLEAN: std::fprintf(fp, "%s=%s\n", k.key, value ? "TRUE" : "FALSE"); break;
      case REMAP_DEVICE:
        std::fprintf(fp, "%s=%s\n", k.key, choice_text(choices_of(INPUT_DEVICE_TEXTS), value));
        break;
      case REMAP_ID: write_id(fp, k.key, entry.*k.judged_by, value); break;
    }
  }
  std::fputc('\n', fp);
}

void write_settings(std::FILE *fp) {
  std::fprintf(fp, "\nversion=%s\n", RCFILE_VERSION);
  // The settings, the texts after them, then the colours after a blank line.
  for (const option_t &o : OPTIONS)
    if (o.kind != OPTION_COLOUR && o.kind != OPTION_TEXT) write_option(fp, o);
  for (const option_t &o : OPTIONS)
    if (o.kind == OPTION_TEXT) write_option(fp, o);
  std::fputc('\n', fp);
  for (const option_t &o : OPTIONS)
    if (o.kind == OPTION_COLOUR) write_option(fp, o);
  std::fputc('\n', fp);
  for (const ctrl_remap_t &entry : ctrl_remaps)
    if (entry.device != -1) write_remap(fp, entry);
}

int write_failed(void) {
  std::fprintf(stderr, "%s: Cannot write to %s\n", WRITER, rcfile.filename);
  return 1;
}

// 1 when a configuration file of this version is at path.
int of_this_version(const char *path) {
  std::FILE *fp = open_regular_file(path);
  if (!fp) return 0;
  holding h;
  holding_clear(h);
  read_file(fp, h);
  std::fclose(fp);
  return std::strcmp(h.version, RCFILE_VERSION) == 0;
}

}  // namespace

int rcfile_read(void) {
  build_filename();
  rcfile.backup = rcfile.leave_alone = 0;
  errno = 0;
  std::FILE *fp = open_regular_file(rcfile.filename);
  if (!fp) {
    report_unopened();
    return 1;
  }
  // Said only of a file there is to read.
  std::printf("Reading from %s\n", rcfile.filename);
  holding h;
  holding_clear(h);
  read_file(fp, h);
  bool read_error = std::ferror(fp) != 0;
  std::fclose(fp);

  if (read_error) {
    std::fprintf(stderr, "%s: Cannot read from %s (kept as %s)\n", READER, rcfile.filename, backup_name());
    rcfile.rewrite = rcfile.backup = 1;
    return 1;
  }
  if (std::strcmp(h.version, RCFILE_VERSION) != 0) {
    std::fprintf(stderr, "%s: Discarding rcfile from previous version (kept as %s).\n", READER, backup_name());
    rcfile.rewrite = rcfile.backup = 1;
    return 1;
  }
  apply_settings(h);
  apply_remaps(h);
  return 0;
}

// The settings go to a temporary file beside the old one, which is renamed
// over it only when every byte has been written: a full disk or a failed
// write leaves the previous settings in place. A file that was not taken is
// first renamed to the backup name, and a file that could not be opened is
// never written over.
int rcfile_write(void) {
  if (rcfile.filename[0] == '\0') build_filename();
  if (rcfile.leave_alone) return 1;
  std::printf("Writing to %s\n", rcfile.filename);

  file_replacement_t replacement;
  if (file_replacement_open(&replacement, rcfile.filename)) return write_failed();
  write_settings(replacement.fp);
  // Another instance that started on the same old file may have kept it as
  // the backup and written this version's file already: that one is
  // replaced, and the user's old settings stay in the backup.
  if (rcfile.backup && of_this_version(rcfile.filename)) rcfile.backup = 0;
  if (rcfile.backup) {
    const char *backup = backup_name();
    if (!backup[0] || (std::rename(rcfile.filename, backup) != 0 && errno != ENOENT)) {
      file_replacement_abandon(&replacement);
      return write_failed();
    }
    rcfile.backup = 0;
  }
  if (file_replacement_commit(&replacement)) return write_failed();
  return 0;
}
