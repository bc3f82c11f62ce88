// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box. Everything is
// filled rectangles and front-end font text in the frame's ink and paper.
#include "video/sdl_panels.h"

#include "video/sdl_video.h"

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
    "", "", "", "", "", "", "", "", "", "", "", "",
    FLD " ",
    "",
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

// Nothing of the save-state dialog, the file selector or the dialog box can
// be opened yet, so there is nothing of theirs to draw.
void sdl_save_state_dialog_render(void) {}
void sdl_load_file_dialog_render(void) {}
void sdl_runtime_options_render(int) {}
void sdl_dialog_render(void) {}
