// The runtime-options pages as text: the 24 lines of each page (pages 1 to 3
// laid out from the options table, the button mapper's drawn as it is), and
// the page with the current settings filled into its fields, as it is drawn.
#include "ui/runopts_page.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "sound/sdl_sound.h"
#include "ui/keys.h"
#include "ui/options.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/zxpand_options.h"

// Bytes of the fixed page texts: the two control bytes and the frame glyphs
// of the front-end font. Kept as macros so that adjacent literals end every
// hexadecimal escape.
#define INV PANEL_INV
#define FLD PANEL_FLD
#define CORNER_UL "\x87"
#define CORNER_UR "\x84"
#define CORNER_LL "\x82"
#define CORNER_LR "\x81"
#define EDGE_H "\x83"
#define EDGE_R PANEL_EDGE_R
#define EDGE_L PANEL_EDGE_L
#define CHEQUER "\x88"
#define EDGE_H5 EDGE_H EDGE_H EDGE_H EDGE_H EDGE_H
#define EDGE_H10 EDGE_H5 EDGE_H5
#define EDGE_H30 EDGE_H10 EDGE_H10 EDGE_H10
#define CHEQUER10 CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER
#define BUTTON_LESS PANEL_BUTTON_LESS
#define BUTTON_MORE PANEL_BUTTON_MORE
#define KEY(k) INV k INV

namespace {

// The lines of pages 1 to 3 that hold no option: their titles, headings
// and bottom rows, and the line that says a reset is scheduled (its one
// field). A null line is made of the controls the options table places on
// it, left to right, and the notes it places there.
#define RESET_FIELD FLD " "
const char *const FIXED_LINES[RUNOPTS_BUTTON_MAPPER_PAGE][RUNTIME_OPTIONS_LINES] = {
    {INV " Hardware Options           1/4 " INV, "", "Machine Model:", "", nullptr, "", nullptr, "", nullptr, "",
     nullptr, "", nullptr, "", nullptr, "", nullptr, "", nullptr, "", nullptr, RESET_FIELD, nullptr,
     "          Save    Exit   Next" BUTTON_MORE},
    {INV " Sound Options              2/4 " INV, "", "Sound Device:", "", nullptr, "", nullptr, "", nullptr, "",
     nullptr, "", nullptr, "", nullptr, "", "", "", "", "", "", RESET_FIELD, "",
     BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE},
    {INV " GUI Options                3/4 " INV, "", nullptr, "", "Key Repeat:", "", nullptr, "", nullptr, "",
     "Colours:", "", nullptr, "", nullptr, "", nullptr, "", "", "", "", RESET_FIELD, "",
     BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE},
};

// The button mapper: the device's buttons and the ZX keyboard drawn, with
// four fields for the mapping and the joystick capture's messages.
const char *const BUTTON_MAPPER_LINES[RUNTIME_OPTIONS_LINES] = {
    INV " Dingoo A320 button mapper  4/4 " INV,
    "",
    "   " CORNER_UL EDGE_H5 "DINGOO BUTTONS" EDGE_H5 INV CORNER_UR INV,
    "    " KEY(" L ") "                  " KEY(" R ") "    ",
    CORNER_UL EDGE_H30 INV CORNER_UR INV,
    EDGE_R "         " CORNER_UL EDGE_H10 INV CORNER_UR INV "         " EDGE_L,
    EDGE_R "    " KEY(" ") "    " EDGE_R CHEQUER10 EDGE_L "    " KEY("X") "    " EDGE_L,
    EDGE_R "   " KEY("   ") "   " EDGE_R CHEQUER10 EDGE_L "  " KEY("Y") "   " KEY("A") "  " EDGE_L,
    EDGE_R "    " KEY(" ") "    " EDGE_R CHEQUER10 EDGE_L "    " KEY("B") "    " EDGE_L,
    EDGE_R "         " EDGE_R CHEQUER10 EDGE_L "         " EDGE_L,
    EDGE_R "   " KEY("SEL") "   " INV CORNER_LL EDGE_H10 CORNER_LR INV "   " KEY("STR") "   " EDGE_L,
    INV CORNER_LL EDGE_H30 CORNER_LR INV,
    "",
    "   " CORNER_UL EDGE_H5 " ZX KEYBOARD " EDGE_H5 EDGE_H INV CORNER_UR INV,
    "      " KEY("1") " " KEY("2") " " KEY("3") " " KEY("4") " " KEY("5") " " KEY("6") " " KEY("7") " " KEY("8")
        " " KEY("9") " " KEY("0"),
    "      " KEY("Q") " " KEY("W") " " KEY("E") " " KEY("R") " " KEY("T") " " KEY("Y") " " KEY("U") " " KEY("I")
        " " KEY("O") " " KEY("P"),
    "      " KEY("A") " " KEY("S") " " KEY("D") " " KEY("F") " " KEY("G") " " KEY("H") " " KEY("J") " " KEY("K")
        " " KEY("L") " " KEY("[NEWLN]"),
    KEY("[SHIFT]") " " KEY("Z") " " KEY("X") " " KEY("C") " " KEY("V") " " KEY("B") " " KEY("N") " " KEY("M") " "
        KEY(".") " " KEY("[SPACE]"),
    "",
    FLD,
    FLD,
    FLD,
    FLD,
    BUTTON_LESS "Back   Save    Exit          ",
};


const char RESET_LINE[] = "* A reset is scheduled on save *";

// Where a field of pages 1 to 3 takes its value from: the reset line, an
// option's note, or the n-th field of an option's control.
enum field_source_kind { SOURCE_RESET, SOURCE_NOTE, SOURCE_CONTROL };
struct field_source_t {
  field_source_kind kind;
  int option;
  int control;
  int nth;
};

constexpr int LINE_BYTES = 64;
constexpr int PAGE_FIELDS_MAX = 32;

// A page's text and the sources of its fields in text order.
struct page_layout_t {
  char lines[RUNTIME_OPTIONS_LINES][LINE_BYTES];
  const char *text[RUNTIME_OPTIONS_LINES];
  field_source_t fields[PAGE_FIELDS_MAX];
  int field_count;
};
page_layout_t layouts[RUNOPTS_BUTTON_MAPPER_PAGE];
bool laid_out;

void append(page_layout_t &page, int line, const char *text, field_source_t source) {
  std::strncat(page.lines[line], text, LINE_BYTES - 1 - std::strlen(page.lines[line]));
  for (const char *p = text; *p; p++) {
    if (*p != PANEL_FIELD || page.field_count >= PAGE_FIELDS_MAX) continue;
    page.fields[page.field_count++] = source;
    source.nth++;
  }
}

// Places the options' controls and notes on their lines, left to right, and
// the fixed lines between them.
void lay_out_page(int p) {
  page_layout_t &page = layouts[p];
  page.field_count = 0;
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    page.lines[l][0] = '\0';
    page.text[l] = page.lines[l];
    if (FIXED_LINES[p][l]) {
      append(page, l, FIXED_LINES[p][l], {SOURCE_RESET, -1, -1, 0});
      continue;
    }
    for (int x = 0;;) {
      // The next control on the line, by its hotspot's left edge.
      int next_option = -1, next_control = -1, next_x = 0;
      for (int id = 0; id < OPTION_COUNT; id++) {
        const option_t &o = OPTIONS[id];
        if (o.page != p) continue;
        for (int c = 0; c < o.control_count; c++) {
          const option_control_t &control = o.controls[c];
          if (control.line != l || !control.text || control.x < x) continue;
          if (next_option < 0 || control.x < next_x) {
            next_option = id;
            next_control = c;
            next_x = control.x;
          }
        }
      }
      if (next_option < 0) break;
      append(page, l, OPTIONS[next_option].controls[next_control].text,
             {SOURCE_CONTROL, next_option, next_control, 0});
      x = next_x + 1;
    }
    for (int id = 0; id < OPTION_COUNT; id++)
      if (OPTIONS[id].page == p && OPTIONS[id].note && OPTIONS[id].note_line == l)
        append(page, l, FLD, {SOURCE_NOTE, id, -1, 0});
  }
}

void lay_out_pages(void) {
  if (laid_out) return;
  for (int p = 0; p < RUNOPTS_BUTTON_MAPPER_PAGE; p++) lay_out_page(p);
  laid_out = true;
}

// A field's value and whether forming it switches the text mode.
struct field_t {
  char text[JOY_CFG_TEXT_SIZE];
  bool switches;
};

void field_text(field_t *f, const char *text) { std::snprintf(f->text, sizeof f->text, "%s", text); }

// Whether a radio button or check box shows its mark.
bool control_active(const option_t &o, const option_control_t &control, int value) {
  switch (control.act) {
    case OPTION_ACT_SET:
      return value == control.value;
    case OPTION_ACT_SET_AY_BOARD:
      return sound_device_is_ay(value);
    default:
      return value != 0 && o.kind == OPTION_BOOLEAN;
  }
}

// The lowest set bit of a colour channel's mask, as a shift.
int channel_shift(int channel) {
  int shift = 0;
  while (channel && !(channel & 1)) {
    channel >>= 1;
    shift++;
  }
  return shift;
}

// A control's fields: a radio mark is a pair of fields, the first showing
// "O", the second nothing; both switch the mode while the choice is active,
// so the mark is inverse exactly then. A check box's pair shows a cross in
// the first while the option is on and nothing while it is off, without
// switching. A number or a colour channel is one field.
void control_field(field_t *f, const field_source_t &source) {
  const option_t &o = OPTIONS[source.option];
  const option_control_t &control = o.controls[source.control];
  const int value = option_page_value(source.option);
  switch (o.kind) {
    case OPTION_BOOLEAN:
      field_text(f, source.nth == 0 && control_active(o, control, value) ? "X" : "");
      break;
    case OPTION_CHOICE:
      field_text(f, source.nth == 0 ? "O" : "");
      f->switches = control_active(o, control, value);
      break;
    case OPTION_NUMBER:
      std::snprintf(f->text, sizeof f->text, o.field_format, value);
      break;
    case OPTION_COLOUR:
      std::snprintf(f->text, sizeof f->text, o.field_format,
                    (value & control.value) >> channel_shift(control.value));
      break;
    case OPTION_TEXT:
      field_text(f, o.text->shown());
      break;
  }
}

void option_field(field_t *f, int page, int field) {
  const page_layout_t &layout = layouts[page];
  if (field >= layout.field_count) return;
  const field_source_t &source = layout.fields[field];
  switch (source.kind) {
    case SOURCE_RESET:
      field_text(f, option_reset_scheduled() ? RESET_LINE : "");
      break;
    case SOURCE_NOTE: {
      const char *note = OPTIONS[source.option].note();
      field_text(f, note ? note : "");
      break;
    }
    case SOURCE_CONTROL:
      control_field(f, source);
      break;
  }
}

// The first letter of the key a device button types in the emulator (the
// key's name without "SDLK_"); nothing for a key without such a name.
const char *mapped_key(int record) {
  const char *name = keycode_to_keysym(ctrl_remaps[record].remap_id);
  return std::strlen(name) > 5 ? name + 5 : "";
}

// Records of the emulator's mapping of the device buttons.
enum { MAP_UP, MAP_DOWN, MAP_LEFT, MAP_RIGHT, MAP_A, MAP_B, MAP_X, MAP_Y, MAP_L, MAP_R, MAP_SEL, MAP_STR };

// Page 4: the key each device button types, or which half of a key-map
// edit is awaited; fields 2 and 3 show the joystick capture's messages.
void button_mapper_field(field_t *f, int field) {
  switch (field) {
    case 0:
      if (key_map_status == 0)
        std::snprintf(f->text, sizeof f->text, "A=%.1s B=%.1s X=%.1s Y=%.1s L=%.1s R=%.1s SEL=%.1s", mapped_key(MAP_A),
                      mapped_key(MAP_B), mapped_key(MAP_X), mapped_key(MAP_Y), mapped_key(MAP_L), mapped_key(MAP_R),
                      mapped_key(MAP_SEL));
      break;
    case 1:
      if (key_map_status == 0)
        std::snprintf(f->text, sizeof f->text, "UP=%.1s DOWN=%.1s LEFT=%.1s RIGHT=%.1s STR=%.1s", mapped_key(MAP_UP),
                      mapped_key(MAP_DOWN), mapped_key(MAP_LEFT), mapped_key(MAP_RIGHT), mapped_key(MAP_STR));
      else if (key_map_status == 1)
        field_text(f, "  Select a Key on ZX keyboard");
      else if (key_map_status == 2)
        field_text(f, "   Select a button on Dingoo");
      break;
    case 2:
    case 3:
      field_text(f, joy_cfg.text[field - 2]);
      break;
    default:
      break;
  }
}

field_t page_field(int page, int field) {
  field_t f = {{0}, false};
  if (page == RUNOPTS_BUTTON_MAPPER_PAGE)
    button_mapper_field(&f, field);
  else
    option_field(&f, page, field);
  return f;
}

// Walks a page's text as both passes read it. PANEL_INVERSE switches the
// mode, which carries over lines; every line holds an even number of
// switches, so both passes start in the same mode. PANEL_FIELD marks a
// field at the column of the byte after it (an ordinary byte, or the end
// of its line); every other byte is a cell of its own.
template <typename Cell, typename Field>
void walk_page_text(const char *const *lines, bool &inverse, Cell on_cell, Field on_field) {
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    int column = 0;
    for (const char *p = lines[l]; *p; p++) {
      if (*p == PANEL_INVERSE) inverse = !inverse;
      else if (*p == PANEL_FIELD) on_field(l, column);
      else on_cell(l, column++, *p);
    }
  }
}

void put_cell(runopts_page_view_t *view, int line, int column, char c, bool inverse) {
  if (column < 0 || column >= PANEL_COLUMNS) return;
  view->text[line][column] = c;
  view->inverse[line][column] = inverse;
}

}  // namespace

const char *const *runopts_page_text(int page) {
  if (page == RUNOPTS_BUTTON_MAPPER_PAGE) return BUTTON_MAPPER_LINES;
  lay_out_pages();
  return layouts[page].text;
}

void runopts_page_compose(int page, runopts_page_view_t *view) {
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    std::memset(view->text[l], ' ', PANEL_COLUMNS);
    view->text[l][PANEL_COLUMNS] = '\0';
    std::memset(view->inverse[l], 0, PANEL_COLUMNS);
  }
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  const char *const *lines = runopts_page_text(page);
  bool inverse = false;
  // First pass: every ordinary byte is a character in the current mode.
  walk_page_text(
      lines, inverse, [&](int line, int column, char c) { put_cell(view, line, column, c, inverse); },
      [](int, int) {});
  // Second pass: each field's value lands where the byte after it was drawn.
  int field = 0;
  walk_page_text(lines, inverse, [](int, int, char) {},
                 [&](int line, int column) {
                   field_t f = page_field(page, field++);
                   if (f.switches) inverse = !inverse;
                   for (int k = 0; f.text[k]; k++) put_cell(view, line, column + k, f.text[k], inverse);
                 });
}

