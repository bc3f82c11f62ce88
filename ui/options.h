// The options, one row each: the setting (field) and its range, what the
// option pages show of it and where (its controls: their part of a page
// line, their hotspot with its rectangle and key, and what the key does),
// its key in the configuration file, its key and texts among the libretro
// core's options, and what taking a new value needs. The pages' text and
// hotspots (ui/runopts_page.cpp, ui/hotspots.cpp), their input handling
// (input/runopts_controls.cpp), the pages' working copies (ui/runopts.cpp),
// the configuration file (engine/rcfile.cpp) and the core options
// (libretro/core_options.cpp) are all read from this table.
#pragma once

// The option pages in order: hardware, sound, the front end's settings, and
// the button mapper.
constexpr int RUNTIME_OPTIONS_PAGES = 4;
constexpr int RUNTIME_OPTIONS_LINES = 24;
constexpr int RUNOPTS_HARDWARE_PAGE = 0;
constexpr int RUNOPTS_SOUND_PAGE = 1;
constexpr int RUNOPTS_GUI_PAGE = 2;
constexpr int RUNOPTS_BUTTON_MAPPER_PAGE = 3;
constexpr int OPTION_NO_PAGE = -1;

// The markup inside a page line: PANEL_INVERSE switches between ink text and
// inverse text, PANEL_FIELD marks where a value is drawn; neither takes a
// column of its own. The frame glyphs are the front-end font's. Macros, so
// that adjacent literals end every hexadecimal escape.
#define PANEL_INV "\x02"
#define PANEL_FLD "\x01"
#define PANEL_EDGE_R "\x85"
#define PANEL_EDGE_L "\x90"
#define PANEL_BUTTON_LESS PANEL_EDGE_L PANEL_INV "<" PANEL_INV PANEL_EDGE_R
#define PANEL_BUTTON_MORE PANEL_EDGE_L PANEL_INV ">" PANEL_INV PANEL_EDGE_R
// A radio mark: the mark in the first field, nothing in the second; both
// switch to inverse text while the choice is active.
#define PANEL_MARK "(" PANEL_FLD " " PANEL_FLD ")"
// A check box: a cross in the first field while the option is on, the box
// empty while it is off, in the page's own text mode.
#define PANEL_CHECK "[" PANEL_FLD " " PANEL_FLD "]"
constexpr char PANEL_FIELD = 0x01;
constexpr char PANEL_INVERSE = 0x02;

// The options, in the order the configuration file keeps them.
enum option_id_t {
  OPTION_SHOW_INPUT_ID,
  OPTION_DEAD_ZONE,
  OPTION_KEY_DELAY,
  OPTION_KEY_INTERVAL,
  OPTION_SPEED,
  OPTION_FRAMESKIP,
  OPTION_MODEL,
  OPTION_RAMSIZE,
  OPTION_INVERT,
  OPTION_WRX,
  OPTION_CHR128,
  OPTION_LOWRAM,
  OPTION_CHROMA,
  OPTION_QSUDG,
  OPTION_ZXPAND,
  OPTION_ZXPAND_RAM,
  OPTION_ZXPAND_AUTOLOAD,
  OPTION_ZXPAND_RAMTOP,
  OPTION_VOLUME,
  OPTION_SOUND_DEVICE,
  OPTION_STEREO,
  OPTION_VKEYB_ALPHA,
  OPTION_VKEYB_AUTOHIDE,
  OPTION_VKEYB_TOGGLE_SHIFT,
  // The texts, after the other settings in the file.
  OPTION_ZXPAND_CARD,
  // The colours, kept apart in the file.
  OPTION_INK,
  OPTION_PAPER,
  OPTION_HS_LOAD_SELECTED,
  OPTION_HS_LOAD_PRESSED,
  OPTION_HS_VKEYB_ZX80_SELECTED,
  OPTION_HS_VKEYB_ZX80_PRESSED,
  OPTION_HS_VKEYB_ZX80_TOGGLE_PRESSED,
  OPTION_HS_VKEYB_ZX81_SELECTED,
  OPTION_HS_VKEYB_ZX81_PRESSED,
  OPTION_HS_VKEYB_ZX81_TOGGLE_PRESSED,
  OPTION_HS_CTB_SELECTED,
  OPTION_HS_CTB_PRESSED,
  OPTION_HS_OPTIONS_SELECTED,
  OPTION_HS_OPTIONS_PRESSED,
  OPTION_COUNT
};

enum option_kind_t {
  OPTION_BOOLEAN,  // on or off
  OPTION_NUMBER,   // a number within a range, or one of a list
  OPTION_CHOICE,   // one of the values listed
  OPTION_COLOUR,   // 0xRRGGBB
  OPTION_TEXT,     // a text (option_t::text)
};

// What taking a new value needs (bits of option_t::needs).
constexpr int OPTION_TAKEN_ON_SAVE = 0x1;        // edited on a copy on the pages, which Save takes
constexpr int OPTION_NEW_MACHINE = 0x2;          // a new machine is built for the new value
constexpr int OPTION_NEW_MACHINE_WITH_AY = 0x4;  // the same while an AY board is chosen
constexpr int OPTION_PUT_BACK = 0x8;             // acts at once on the pages, put back when they are left unsaved
constexpr int OPTION_REDRAWS = 0x10;             // the picture is drawn again in the new value
constexpr int OPTION_SETS_AY_LEVELS = 0x20;      // the AY's levels follow the new value while a board sounds
constexpr int OPTION_MAKES_FOLDER = 0x40;        // a text: the folder it names is made when the core options choose it

// A value of an OPTION_CHOICE and its texts: in the configuration file
// (the first of a value is written), and in the core options (null: not
// offered there). An OPTION_TEXT's values are the texts the core options
// offer, config holding the text each one sets.
struct option_value_t {
  int value;
  const char *config;
  const char *libretro;
  const char *libretro_label;
};

// What a control's key does.
enum option_act_t {
  OPTION_ACT_SET,             // sets the option to the control's value (a radio button)
  OPTION_ACT_SET_AY_BOARD,    // a sound device's "AY Chip Based": the Quicksilva board unless an AY board is chosen
  OPTION_ACT_TOGGLE,          // a check box
  OPTION_ACT_TOGGLE_WITH_AY,  // a check box that only an AY board takes
  OPTION_ACT_DOWN,            // steps the option down (a colour: the channel in value)
  OPTION_ACT_UP,              // steps it up
  OPTION_ACT_GLOBAL,          // the key is a global control's, which acts on the option
  OPTION_ACT_CALL,            // the option's text calls text->control_acts
};

// One control on the option's page: its part of a page line (null for the
// second control of a pair, whose text the first holds), its hotspot record
// and the record's hit rectangle in base pixels from the page's origin, and
// the key the record produces and the control answers.
struct option_control_t {
  int line;
  const char *text;
  int hotspot;
  int x, y, w, h;
  int key;
  option_act_t act;
  int value;
};
constexpr int OPTION_CONTROLS_MAX = 6;

// What an OPTION_TEXT has besides a row's: the setting (size bytes with its
// NUL), its working copy on the pages, what its control does, and what its
// field shows.
struct option_text_t {
  char *(*setting)(void);
  char *(*working)(void);
  int size;
  void (*control_acts)(void);
  const char *(*shown)(void);
};

struct option_t {
  option_kind_t kind;
  int *(*field)(void);          // the setting
  int (*start_value)(void);     // its value at start-up
  // OPTION_NUMBER: the range the configuration file and the core options
  // take, or the list of values (and the range as told when one is not
  // taken); the pages step it by step, down while above step_low and up
  // while below step_high, and show it with field_format.
  int low, high;
  const int *list;
  int list_size;
  const char *range_text;
  int step, step_low, step_high;
  const char *field_format;
  // OPTION_CHOICE: the values.
  const option_value_t *values;
  int value_count;
  // The option's page and its controls there (OPTION_NO_PAGE: none).
  int page;
  option_control_t controls[OPTION_CONTROLS_MAX];
  int control_count;
  // Why the working value has no effect, on the page line note_line (null
  // when it has one or is off).
  const char *(*note)(void);
  int note_line;
  int needs;  // OPTION_TAKEN_ON_SAVE ... OPTION_PUT_BACK
  const char *config_key;  // key in the configuration file
  // The core options: key (null: not offered), description, information.
  const char *libretro_key;
  const char *libretro_desc;
  const char *libretro_info;
  const option_text_t *text;  // OPTION_TEXT
};
extern const option_t OPTIONS[OPTION_COUNT];

// The option's value now, read from the setting.
int option_value(int id);
// A choice's texts for a value, or null.
const option_value_t *option_choice(int id, int value);

// The pages' working copies of the OPTION_TAKEN_ON_SAVE options, filled
// when the pages open and taken by Save (ui/runopts.cpp); an OPTION_TEXT's
// is its text->working.
extern int option_working[OPTION_COUNT];
// The value the pages show and edit: the working copy of an option taken on
// Save, the setting itself for any other.
int option_page_value(int id);
void option_set_page_value(int id, int value);
// 1 when Save would rebuild the machine: a working copy of an
// OPTION_NEW_MACHINE option differs from its setting, or one of an
// OPTION_NEW_MACHINE_WITH_AY option does while an AY board is chosen.
int option_reset_scheduled(void);
// Why the working board settings would have no effect (a line of page 1),
// or null when they all have one: RAM at 8-16 KiB with a RAM size that
// does not take it, then CHR$128 without that RAM, then the ZXpand+ on a
// ZX80, then the Chroma 81 or the QS board where they cannot be fitted (one
// note at a time, RAM at 8-16K first, as CHR$128 needs it).
const char *option_boards_note(void);
