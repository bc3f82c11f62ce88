// The core options: the rows of the options table (ui/options.h) that a
// frontend can offer, with their keys, texts and values from the table,
// set as the pages' Save sets them, so that the executive rebuilds the
// machine for a new model, RAM size or sound device.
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
#include "ui/display.h"
#include "ui/options.h"
#include "video/sdl_video.h"

namespace {

constexpr int MAX_VALUES = 72;

// The options the frontend offers, in the order its menu shows them; each
// is a row of the options table with a libretro key.
constexpr int CORE_OPTIONS[] = {OPTION_MODEL,        OPTION_RAMSIZE,     OPTION_LOWRAM,          OPTION_WRX,
                                OPTION_CHR128,       OPTION_CHROMA,      OPTION_QSUDG,
                                OPTION_ZXPAND,       OPTION_ZXPAND_RAM,  OPTION_ZXPAND_AUTOLOAD,
                                OPTION_ZXPAND_RAMTOP, OPTION_ZXPAND_CARD, OPTION_SOUND_DEVICE,   OPTION_STEREO,
                                OPTION_VOLUME,       OPTION_INK,         OPTION_PAPER};
constexpr int CORE_OPTION_COUNT = sizeof CORE_OPTIONS / sizeof CORE_OPTIONS[0];

struct core_value_t {
  const char *value;
  const char *label;
};

// An option's values as the frontend gets them, its default first for a
// boolean, a choice and a colour, and each with the setting's value it
// stands for.
struct core_option_t {
  core_value_t values[MAX_VALUES];
  int settings[MAX_VALUES];
  int count;
  const char *default_value;
};
core_option_t core_options[CORE_OPTION_COUNT];

// The texts of numbers and colours.
char value_texts[CORE_OPTION_COUNT][MAX_VALUES][8];

int model_asked = -1;
int machine_change;  // set when only a new machine takes a value

int colour_value(const char *text) { return static_cast<int>(std::strtol(text, nullptr, 16)); }

// Colours offered for ink and paper after the program's own.
constexpr core_value_t COLOUR_CHOICES[] = {
    {"000000", "Black"}, {"ffffff", "White"}, {"00c000", "Green"}, {"ffb000", "Amber"},
    {"1040c0", "Blue"},  {"c02020", "Red"},   {"808080", "Grey"},
};

void add(core_option_t &c, const char *value, const char *label, int setting) {
  if (c.count >= MAX_VALUES - 1) return;
  c.values[c.count] = {value, label};
  c.settings[c.count++] = setting;
}

const char *number_text(int n, int k, int value, const char *format) {
  std::snprintf(value_texts[n][k], sizeof value_texts[n][k], format, value);
  return value_texts[n][k];
}

// The values of table row id, from the table and the program's constants.
void fill_option(int n, int id) {
  const option_t &o = OPTIONS[id];
  core_option_t &c = core_options[n];
  c = core_option_t{};
  const int start = o.start_value ? o.start_value() : 0;
  switch (o.kind) {
    case OPTION_BOOLEAN:
      add(c, start ? "enabled" : "disabled", start ? "On" : "Off", start);
      add(c, start ? "disabled" : "enabled", start ? "Off" : "On", !start);
      break;
    case OPTION_CHOICE:
      for (int pass = 0; pass < 2; pass++)
        for (int v = 0; v < o.value_count; v++)
          if (o.values[v].libretro && (o.values[v].value == start) == (pass == 0))
            add(c, o.values[v].libretro, o.values[v].libretro_label, o.values[v].value);
      break;
    case OPTION_NUMBER:
      if (o.list) {
        for (int v = 0; v < o.list_size; v++) add(c, number_text(n, c.count, o.list[v], "%d"), nullptr, o.list[v]);
      } else {
        for (int v = o.low; v <= o.high; v += o.step) add(c, number_text(n, c.count, v, "%d"), nullptr, v);
      }
      break;
    case OPTION_TEXT:
      for (int v = 0; v < o.value_count; v++) add(c, o.values[v].libretro, o.values[v].libretro_label, v);
      break;
    case OPTION_COLOUR:
      add(c, number_text(n, 0, start, "%06x"), "vemix", start);
      for (const core_value_t &choice : COLOUR_CHOICES)
        if (colour_value(choice.value) != start) add(c, choice.value, choice.label, colour_value(choice.value));
      break;
  }
  c.default_value = c.values[0].value;
  for (int v = 0; v < c.count; v++)
    if (c.settings[v] == start) c.default_value = c.values[v].value;
}

void fill_lists(void) {
  for (int n = 0; n < CORE_OPTION_COUNT; n++) fill_option(n, CORE_OPTIONS[n]);
}

int place_of(int id) {
  for (int n = 0; n < CORE_OPTION_COUNT; n++)
    if (CORE_OPTIONS[n] == id) return n;
  std::abort();
}

// The frontend's value of the option, when it is one the option offers:
// the setting's value it stands for, or -1.
int offered_setting(int n) {
  struct retro_variable variable = {OPTIONS[CORE_OPTIONS[n]].libretro_key, nullptr};
  if (!core_environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) || !variable.value) return -1;
  const core_option_t &c = core_options[n];
  for (int v = 0; v < c.count; v++)
    if (std::strcmp(c.values[v].value, variable.value) == 0) return c.settings[v];
  return -1;
}

// A value the frontend gave: an option a new machine takes marks the
// change (the model only says which model is asked for); the others act
// at once as the table says.
void apply(int id, int value) {
  const option_t &o = OPTIONS[id];
  if (o.kind == OPTION_TEXT) {
    // The value's text; a folder the option names (the core's own folder
    // for the card) lies below the home folder, beside its local/, and is
    // made first. Without a home folder to put it in, the setting is empty.
    const char *text = o.values[value].config;
    if ((o.needs & OPTION_MAKES_FOLDER) && text[0]) {
      const char *parts[] = {text};
      if (home_path(o.text->setting(), o.text->size, parts, 1)) {
        o.text->setting()[0] = '\0';
        return;
      }
      mkdir(o.text->setting(), 0755);
      return;
    }
    std::snprintf(o.text->setting(), o.text->size, "%s", text);
    return;
  }
  int *field = o.field();
  if (id == OPTION_MODEL) {
    model_asked = value;
    return;
  }
  if (*field == value) return;
  *field = value;
  if (o.needs & (OPTION_NEW_MACHINE | OPTION_NEW_MACHINE_WITH_AY)) machine_change = 1;
  if ((o.needs & OPTION_SETS_AY_LEVELS) && sound_ay) sound_ay_setvol();
  if (o.needs & OPTION_REDRAWS) {
    video.redraw = 1;
    refresh_screen = 1;
  }
}

bool announce_v2(void) {
  unsigned version = 0;
  if (!core_environment(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version) || version < 2) return false;
  static struct retro_core_option_v2_definition definitions[CORE_OPTION_COUNT + 1];
  std::memset(definitions, 0, sizeof definitions);
  for (int n = 0; n < CORE_OPTION_COUNT; n++) {
    const option_t &o = OPTIONS[CORE_OPTIONS[n]];
    const core_option_t &c = core_options[n];
    definitions[n].key = o.libretro_key;
    definitions[n].desc = o.libretro_desc;
    definitions[n].info = o.libretro_info;
    for (int v = 0; v < c.count; v++) definitions[n].values[v] = {c.values[v].value, c.values[v].label};
    definitions[n].default_value = c.default_value;
  }
  static struct retro_core_option_v2_category categories[1] = {{nullptr, nullptr, nullptr}};
  static struct retro_core_options_v2 options = {categories, definitions};
  return core_environment(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2, &options);
}

// Frontends without core options version 2: "Description; default|other|...".
void announce_variables(void) {
  static char texts[CORE_OPTION_COUNT][MAX_VALUES * 12];
  static struct retro_variable variables[CORE_OPTION_COUNT + 1];
  for (int n = 0; n < CORE_OPTION_COUNT; n++) {
    const option_t &o = OPTIONS[CORE_OPTIONS[n]];
    const core_option_t &c = core_options[n];
    int used = std::snprintf(texts[n], sizeof texts[n], "%s; %s", o.libretro_desc, c.default_value);
    for (int v = 0; v < c.count; v++) {
      if (std::strcmp(c.values[v].value, c.default_value) == 0) continue;
      used += std::snprintf(texts[n] + used, sizeof texts[n] - used, "|%s", c.values[v].value);
    }
    variables[n] = {o.libretro_key, texts[n]};
  }
  variables[CORE_OPTION_COUNT] = {nullptr, nullptr};
  core_environment(RETRO_ENVIRONMENT_SET_VARIABLES, variables);
}

}  // namespace

void core_options_announce(void) {
  fill_lists();
  if (!announce_v2()) announce_variables();
}

int core_options_apply(void) {
  machine_change = 0;
  for (int n = 0; n < CORE_OPTION_COUNT; n++) {
    const int value = offered_setting(n);
    if (value >= 0) apply(CORE_OPTIONS[n], value);
  }
  return machine_change;
}

int core_options_model(void) {
  const int value = offered_setting(place_of(OPTION_MODEL));
  if (value >= 0) model_asked = value;
  return model_asked;
}
