// The runtime-options pages as text: the 24 lines of each page, and the
// page with the current settings filled into its fields, as it is drawn.
#include "ui/runopts_page.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/front_end.h"
#include "sound/sdl_sound.h"
#include "ui/display.h"
#include "ui/keys.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/zxpand_options.h"

// Bytes of the page texts: the two control bytes and the frame glyphs of
// the front-end font. Kept as macros so that adjacent literals end every
// hexadecimal escape.
#define INV "\x02"
#define FLD "\x01"
#define CORNER_UL "\x87"
#define CORNER_UR "\x84"
#define CORNER_LL "\x82"
#define CORNER_LR "\x81"
#define EDGE_H "\x83"
#define EDGE_R "\x85"
#define EDGE_L "\x90"
#define CHEQUER "\x88"
#define EDGE_H5 EDGE_H EDGE_H EDGE_H EDGE_H EDGE_H
#define EDGE_H10 EDGE_H5 EDGE_H5
#define EDGE_H30 EDGE_H10 EDGE_H10 EDGE_H10
#define CHEQUER10 CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER
#define BUTTON_LESS EDGE_L INV "<" INV EDGE_R
#define BUTTON_MORE EDGE_L INV ">" INV EDGE_R
#define KEY(k) INV k INV

const char *runtime_options_text0[RUNTIME_OPTIONS_LINES] = {
    INV " Hardware Options           1/4 " INV,
    "",
    "Machine Model:",
    "",
    "  (" FLD " " FLD ") ZX80  (" FLD " " FLD ") ZX81",
    "",
    "RAM Size " BUTTON_LESS " " FLD "  K" BUTTON_MORE,
    "",
    "Frameskip" BUTTON_LESS "   " FLD " " BUTTON_MORE,
    "",
    "  (" FLD " " FLD ") WRX Hi-res",
    "",
    "  (" FLD " " FLD ") CHR$128 Char Set",
    "",
    "  (" FLD " " FLD ") RAM at 8-16K",
    "",
    "  (" FLD " " FLD ") ZXpand+ (" FLD " " FLD ")8-40 (" FLD " " FLD ")16-48K",
    "",
    "  (" FLD " " FLD ") menu.p  RAMTOP" BUTTON_LESS " " FLD "  K" BUTTON_MORE,
    "",
    "  Card " FLD,
    FLD " ",
    FLD,
    "          Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text1[RUNTIME_OPTIONS_LINES] = {
    INV " Sound Options              2/4 " INV,
    "",
    "Sound Device:",
    "",
    "  (" FLD " " FLD ") None",
    "",
    "  (" FLD " " FLD ") AY Chip Based",
    "",
    "     (" FLD " " FLD ") Quicksilva Sound Board",
    "",
    "     (" FLD " " FLD ") BI-PAK ZON X-81",
    "",
    "     (" FLD " " FLD ") ACB Stereo",
    "",
    "  (" FLD " " FLD ") VSYNC (TV Speaker)",
    "", "", "", "", "", "",
    FLD " ",
    "",
    BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text2[RUNTIME_OPTIONS_LINES] = {
    INV " GUI Options                3/4 " INV,
    "",
    "Volume    " BUTTON_LESS "  " FLD "   " BUTTON_MORE,
    "",
    "Key Repeat:",
    "",
    "  Delay   " BUTTON_LESS FLD "   ms" BUTTON_MORE,
    "",
    "  Interval" BUTTON_LESS FLD "   ms" BUTTON_MORE,
    "",
    "Colours:",
    "",
    "  Fore:R" BUTTON_LESS FLD "  " BUTTON_MORE " Back:R" BUTTON_LESS FLD "  " BUTTON_MORE,
    "",
    "       G" BUTTON_LESS FLD "  " BUTTON_MORE "      G" BUTTON_LESS FLD "  " BUTTON_MORE,
    "",
    "       B" BUTTON_LESS FLD "  " BUTTON_MORE "      B" BUTTON_LESS FLD "  " BUTTON_MORE,
    "", "", "", "",
    FLD " ",
    "",
    BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text3[RUNTIME_OPTIONS_LINES] = {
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


namespace {

const char RESET_LINE[] = "* A reset is scheduled on save *";

// A field's value and whether forming it switches the text mode.
struct field_t {
  char text[JOY_CFG_TEXT_SIZE];
  bool switches;
};

void field_text(field_t *f, const char *text) { std::snprintf(f->text, sizeof f->text, "%s", text); }

// A pair of fields around a radio mark (or the stereo check box): the first
// shows the mark, the second nothing; both switch the mode while the choice
// is active, so the mark is inverse exactly then.
void radio_field(field_t *f, int field, bool active, const char *mark = "O") {
  field_text(f, field % 2 == 0 ? mark : "");
  f->switches = active;
}

void reset_field(field_t *f) { field_text(f, runopts_is_a_reset_scheduled() ? RESET_LINE : ""); }

void hardware_field(field_t *f, int field) {
  switch (field) {
    case 0:
    case 1:
      radio_field(f, field, runopts_emulator_model == 1);
      break;
    case 2:
    case 3:
      radio_field(f, field, runopts_emulator_model == 0);
      break;
    case 4:
      std::snprintf(f->text, sizeof f->text, "%2i", runopts_emulator_ramsize);
      break;
    case 5:
      std::snprintf(f->text, sizeof f->text, "%1i", emulator.frameskip);
      break;
    case 6:
    case 7:
      radio_field(f, field, runopts_emulator_wrx != 0, "X");
      break;
    case 8:
    case 9:
      radio_field(f, field, runopts_emulator_chr128 != 0, "X");
      break;
    case 10:
    case 11:
      radio_field(f, field, runopts_emulator_lowram != 0, "X");
      break;
    case 12:
    case 13:
      radio_field(f, field, runopts_zxpand.fitted != 0, "X");
      break;
    case 14:
    case 15:
      radio_field(f, field, !runopts_zxpand.ram_high);
      break;
    case 16:
    case 17:
      radio_field(f, field, runopts_zxpand.ram_high != 0);
      break;
    case 18:
    case 19:
      radio_field(f, field, runopts_zxpand.menu_autoload != 0, "X");
      break;
    case 20:
      std::snprintf(f->text, sizeof f->text, "%2i", runopts_zxpand.ramtop_kib);
      break;
    case 21:
      field_text(f, zxpand_options_card_text());
      break;
    case 22:
      reset_field(f);
      break;
    case 23:
      // One note at a time: RAM at 8-16K first, as CHR$128 needs it.
      for (const char *note : {runopts_lowram_note(), runopts_chr128_note(), zxpand_options_note()}) {
        if (!note) continue;
        field_text(f, note);
        break;
      }
      break;
    default:
      break;
  }
}

void sound_field(field_t *f, int field) {
  const int dev = runopts_sound_device;
  switch (field / 2) {
    case 0:
      radio_field(f, field, dev == DEVICE_NONE);
      break;
    case 1:
      radio_field(f, field, sound_device_is_ay(dev));
      break;
    case 2:
      radio_field(f, field, dev == DEVICE_QUICKSILVA);
      break;
    case 3:
      radio_field(f, field, dev == DEVICE_ZONX);
      break;
    case 4:
      radio_field(f, field, runopts_sound_stereo != 0, "X");
      break;
    case 5:
      radio_field(f, field, dev == DEVICE_VSYNC);
      break;
    default:
      if (field == 12) reset_field(f);
      break;
  }
}

// Fields 3 ... 8 of page 3 alternate between foreground and background,
// red to blue.
constexpr int CHANNEL_SHIFT[] = {16, 8, 0};

void gui_field(field_t *f, int field) {
  if (field == 0) {
    std::snprintf(f->text, sizeof f->text, "%3i", sdl_sound.volume);
  } else if (field == 1 || field == 2) {
    std::snprintf(f->text, sizeof f->text, "%3i", field == 1 ? key_repeat.delay : key_repeat.interval);
  } else if (field >= 3 && field <= 8) {
    int colour = (field - 3) % 2 == 0 ? colours.emu_fg : colours.emu_bg;
    std::snprintf(f->text, sizeof f->text, "%02x", (colour >> CHANNEL_SHIFT[(field - 3) / 2]) & 0xff);
  } else if (field == 9) {
    reset_field(f);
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
  switch (page) {
    case RUNOPTS_HARDWARE_PAGE:
      hardware_field(&f, field);
      break;
    case RUNOPTS_SOUND_PAGE:
      sound_field(&f, field);
      break;
    case RUNOPTS_GUI_PAGE:
      gui_field(&f, field);
      break;
    case RUNOPTS_BUTTON_MAPPER_PAGE:
      button_mapper_field(&f, field);
      break;
    default:
      break;
  }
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

void runopts_page_compose(int page, runopts_page_view_t *view) {
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    std::memset(view->text[l], ' ', PANEL_COLUMNS);
    view->text[l][PANEL_COLUMNS] = '\0';
    std::memset(view->inverse[l], 0, PANEL_COLUMNS);
  }
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  const char *const *lines = runtime_options[page].text;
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

