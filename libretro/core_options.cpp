// The core options: the settings of the program's option pages that a
// frontend can offer, set as the pages' Save sets them, so that the
// executive rebuilds the machine for a new model, RAM size or sound device.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "core_options.h"

#include "core_host.h"
#include "base/front_end.h"
#include "machine/common.h"
#include "machine/zxpand.h"
#include "files/zxpand_card.h"
#include "base/dirs.h"
#include "sound/sdl_sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"
#include "video/sdl_video.h"

namespace {

constexpr int MAX_VALUES = 72;

struct option_value_t {
  const char *value;
  const char *label;
};

// An option: its key, texts, values and default, and where it goes.
struct option_t {
  const char *key;
  const char *desc;
  const char *info;
  option_value_t values[MAX_VALUES];
  const char *default_value;
  void (*apply)(const char *value);
};

char volume_values[SOUND_VOLUME_MAX / SOUND_VOLUME_STEP + 1][4];
char ram_values[sizeof RAM_SIZES / sizeof RAM_SIZES[0]][4];
char ramtop_values[ZXPAND_RAMTOP_MAX_KIB - ZXPAND_RAMTOP_MIN_KIB + 1][4];
char volume_default[4], ram_default[4], ramtop_default[4], ink_default[8], paper_default[8];
int model_asked = -1;
int machine_change;  // set by the appliers when only a new machine takes the value

int colour_value(const char *text) { return static_cast<int>(std::strtol(text, nullptr, 16)); }

template <typename T>
void set_rebuilding(T &setting, T value) {
  if (setting == value) return;
  setting = value;
  machine_change = 1;
}

void apply_model(const char *value) { model_asked = std::strcmp(value, "ZX80") == 0; }
void apply_ram(const char *value) {
  int kib = std::atoi(value);
  if (ram_size_listed(kib)) set_rebuilding(machine_settings.ramsize, kib);
}
void apply_device(const char *value) {
  static const char *const DEVICES[] = {"none", "quicksilva", "zonx", "tv"};
  for (int device = DEVICE_NONE; device <= DEVICE_VSYNC; device++)
    if (std::strcmp(value, DEVICES[device]) == 0) set_rebuilding(sdl_sound.device, device);
}
bool enabled(const char *value) { return std::strcmp(value, "enabled") == 0; }
// The boards the machine reads as it runs, and the low RAM its map is built with.
void apply_wrx(const char *value) { machine_settings.wrx = enabled(value); }
void apply_chr128(const char *value) { machine_settings.chr128 = enabled(value); }
void apply_lowram(const char *value) { set_rebuilding(machine_settings.lowram, enabled(value) ? 1 : 0); }
void apply_zxpand(const char *value) { set_rebuilding(zxpand_settings.fitted, enabled(value) ? 1 : 0); }
void apply_zxpand_ram(const char *value) {
  set_rebuilding(zxpand_settings.ram_high, std::strcmp(value, "16-48") == 0 ? 1 : 0);
}
void apply_zxpand_autoload(const char *value) {
  set_rebuilding(zxpand_settings.menu_autoload, enabled(value) ? 1 : 0);
}
void apply_zxpand_ramtop(const char *value) {
  const int kib = std::atoi(value);
  if (kib >= ZXPAND_RAMTOP_MIN_KIB && kib <= ZXPAND_RAMTOP_MAX_KIB) set_rebuilding(zxpand_settings.ramtop_kib, kib);
}
// The card: the program's folder (the one LOAD reads), or a folder of the
// core's own, beside its local/ in the save folder.
constexpr char CORE_CARD_FOLDER[] = "card";
void apply_zxpand_card(const char *value) {
  const char *parts[] = {CORE_CARD_FOLDER};
  if (std::strcmp(value, "saves") != 0 || home_path(zxpand_card_dir, sizeof zxpand_card_dir, parts, 1)) {
    zxpand_card_dir[0] = '\0';
    return;
  }
  mkdir(zxpand_card_dir, 0755);
}
void apply_acb(const char *value) { set_rebuilding(sdl_sound.stereo, enabled(value) ? 1 : 0); }
void apply_volume(const char *value) {
  int volume = std::atoi(value);
  if (volume < 0 || volume > SOUND_VOLUME_MAX || volume == sdl_sound.volume) return;
  sdl_sound.volume = volume;
  if (sound_ay) sound_ay_setvol();
}
void apply_colour(int *colour, const char *value) {
  int rgb = colour_value(value);
  if (rgb == *colour) return;
  *colour = rgb;
  video.redraw = 1;
  refresh_screen = 1;
}
void apply_ink(const char *value) { apply_colour(&colours.emu_fg, value); }
void apply_paper(const char *value) { apply_colour(&colours.emu_bg, value); }

// Colours offered for ink and paper; the program's own two come first.
constexpr option_value_t COLOUR_CHOICES[] = {
    {"000000", "Black"}, {"ffffff", "White"}, {"00c000", "Green"}, {"ffb000", "Amber"},
    {"1040c0", "Blue"},  {"c02020", "Red"},   {"808080", "Grey"},
};

option_t OPTIONS[] = {
    {"vemix_model", "Model (without a program)", "The machine started with no program file; a program's extension decides otherwise.",
     {{"ZX81", "ZX81"}, {"ZX80", "ZX80"}}, "ZX81", apply_model},
    {"vemix_ram", "RAM size (KiB)", "Resets the machine.", {}, ram_default, apply_ram},
    {"vemix_lowram", "RAM at 8-16 KiB", "With 16 or 32 KiB (56 KiB always has it). Resets the machine.",
     {{"disabled", "Off"}, {"enabled", "On"}}, "disabled", apply_lowram},
    {"vemix_wrx", "WRX hi-res", "RAM answers the refresh address, for true hi-res pictures.",
     {{"enabled", "On"}, {"disabled", "Off"}}, "enabled", apply_wrx},
    {"vemix_chr128", "CHR$128", "A 128-character set in the RAM at 8-16 KiB.",
     {{"disabled", "Off"}, {"enabled", "On"}}, "disabled", apply_chr128},
    {"vemix_zxpand", "ZXpand+ interface", "SD card, 32 KiB of RAM, joystick and AY chip. Resets the machine.",
     {{"disabled", "Off"}, {"enabled", "On"}}, "disabled", apply_zxpand},
    {"vemix_zxpand_ram", "ZXpand+ RAM", "Where its 32 KiB lie at power-on. Resets the machine.",
     {{"8-40", "8-40 KiB"}, {"16-48", "16-48 KiB"}}, "8-40", apply_zxpand_ram},
    {"vemix_zxpand_autoload", "ZXpand+ menu.p autoload", "Loads menu.p from the card at power-on. Resets the machine.",
     {{"disabled", "Off"}, {"enabled", "On"}}, "disabled", apply_zxpand_autoload},
    {"vemix_zxpand_ramtop", "ZXpand+ RAMTOP (KiB)", "Where the ROM's memory test stops. Resets the machine.", {},
     ramtop_default, apply_zxpand_ramtop},
    {"vemix_zxpand_card", "ZXpand+ card folder", "The folder that is its SD card.",
     {{"content", "The program's folder"}, {"saves", "vemix/card in the save folder"}}, "content",
     apply_zxpand_card},
    {"vemix_sound", "Sound device", "Resets the machine.",
     {{"none", "None"}, {"quicksilva", "Quicksilva sound board"}, {"zonx", "BI-PAK ZON X-81"}, {"tv", "TV speaker"}},
     "none", apply_device},
    {"vemix_acb", "ACB stereo", "The AY boards' channels left, centre and right. Resets the machine.",
     {{"disabled", "Off"}, {"enabled", "On"}}, "disabled", apply_acb},
    {"vemix_volume", "Volume", nullptr, {}, volume_default, apply_volume},
    {"vemix_ink", "Ink colour", nullptr, {}, ink_default, apply_ink},
    {"vemix_paper", "Paper colour", nullptr, {}, paper_default, apply_paper},
};
constexpr int OPTION_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];

option_t &option(const char *key) {
  for (option_t &o : OPTIONS)
    if (std::strcmp(o.key, key) == 0) return o;
  std::abort();
}

// A value the option offers; any other (a hand-edited options file) leaves
// the setting as it is.
bool offered(const option_t &o, const char *value) {
  for (int v = 0; v < MAX_VALUES && o.values[v].value; v++)
    if (std::strcmp(o.values[v].value, value) == 0) return true;
  return false;
}

// The frontend's value of the option, when it is one the option offers.
const char *offered_value(const option_t &o) {
  struct retro_variable variable = {o.key, nullptr};
  if (!core_environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) || !variable.value) return nullptr;
  return offered(o, variable.value) ? variable.value : nullptr;
}

void fill_colours(const char *key, char *default_text, int rgb) {
  option_t &o = option(key);
  std::snprintf(default_text, 8, "%06x", rgb);
  int n = 0;
  o.values[n++] = {default_text, "vemix"};
  for (const option_value_t &choice : COLOUR_CHOICES)
    if (colour_value(choice.value) != rgb) o.values[n++] = choice;
}

// The value lists that follow the program's own constants.
void fill_lists(void) {
  option_t &ram = option("vemix_ram");
  int n = 0;
  for (int kib : RAM_SIZES) {
    std::snprintf(ram_values[n], sizeof ram_values[n], "%d", kib);
    ram.values[n] = {ram_values[n], nullptr};
    n++;
  }
  std::snprintf(ram_default, sizeof ram_default, "%d", machine_settings.ramsize);
  option_t &ramtop = option("vemix_zxpand_ramtop");
  for (int kib = ZXPAND_RAMTOP_MIN_KIB, k = 0; kib <= ZXPAND_RAMTOP_MAX_KIB; kib++, k++) {
    std::snprintf(ramtop_values[k], sizeof ramtop_values[k], "%d", kib);
    ramtop.values[k] = {ramtop_values[k], nullptr};
  }
  std::snprintf(ramtop_default, sizeof ramtop_default, "%d", ZXPAND_SETTINGS_DEFAULT.ramtop_kib);
  option_t &volume = option("vemix_volume");
  for (int v = 0, k = 0; v <= SOUND_VOLUME_MAX; v += SOUND_VOLUME_STEP, k++) {
    std::snprintf(volume_values[k], sizeof volume_values[k], "%d", v);
    volume.values[k] = {volume_values[k], nullptr};
  }
  std::snprintf(volume_default, sizeof volume_default, "%d", SDL_SOUND_DEFAULT.volume);
  fill_colours("vemix_ink", ink_default, colours_default.emu_fg);
  fill_colours("vemix_paper", paper_default, colours_default.emu_bg);
}

bool announce_v2(void) {
  unsigned version = 0;
  if (!core_environment(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version) || version < 2) return false;
  static struct retro_core_option_v2_definition definitions[OPTION_COUNT + 1];
  std::memset(definitions, 0, sizeof definitions);
  for (int n = 0; n < OPTION_COUNT; n++) {
    const option_t &o = OPTIONS[n];
    definitions[n].key = o.key;
    definitions[n].desc = o.desc;
    definitions[n].info = o.info;
    for (int v = 0; v < MAX_VALUES && o.values[v].value; v++)
      definitions[n].values[v] = {o.values[v].value, o.values[v].label};
    definitions[n].default_value = o.default_value;
  }
  static struct retro_core_option_v2_category categories[1] = {{nullptr, nullptr, nullptr}};
  static struct retro_core_options_v2 options = {categories, definitions};
  return core_environment(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2, &options);
}

// Frontends without core options version 2: "Description; default|other|...".
void announce_variables(void) {
  static char texts[OPTION_COUNT][MAX_VALUES * 12];
  static struct retro_variable variables[OPTION_COUNT + 1];
  for (int n = 0; n < OPTION_COUNT; n++) {
    const option_t &o = OPTIONS[n];
    int used = std::snprintf(texts[n], sizeof texts[n], "%s; %s", o.desc, o.default_value);
    for (int v = 0; v < MAX_VALUES && o.values[v].value; v++) {
      if (std::strcmp(o.values[v].value, o.default_value) == 0) continue;
      used += std::snprintf(texts[n] + used, sizeof texts[n] - used, "|%s", o.values[v].value);
    }
    variables[n] = {o.key, texts[n]};
  }
  variables[OPTION_COUNT] = {nullptr, nullptr};
  core_environment(RETRO_ENVIRONMENT_SET_VARIABLES, variables);
}

}  // namespace

void core_options_announce(void) {
  fill_lists();
  if (!announce_v2()) announce_variables();
}

int core_options_apply(void) {
  machine_change = 0;
  for (const option_t &o : OPTIONS)
    if (const char *value = offered_value(o)) o.apply(value);
  return machine_change;
}

int core_options_model(void) {
  if (const char *value = offered_value(option("vemix_model"))) apply_model(value);
  return model_asked;
}
