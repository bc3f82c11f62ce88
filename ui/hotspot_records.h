// The hotspot table's records by number: each component's group of
// records, the table's size (ui/hotspots.h is the table and its layout; the
// options table, ui/options.h, numbers its controls' records with these).
#pragma once

constexpr int MAX_HOTSPOTS = 239;

// Record indices. Records between the groups are not in use (group -1).
constexpr int HS_EMU_EMU = 0;  // the whole screen: a click there toggles the virtual keyboard

constexpr int HS_LOAD_Q = 1;  // the load selector under the picture
constexpr int HS_LOAD_A = 2;
constexpr int HS_LOAD_ENTER = 3;
constexpr int HS_LOAD_SPACE = 4;

constexpr int HS_VKEYB_VKEYB = 5;  // the keyboard picture
constexpr int HS_VKEYB_KEY0 = 6;   // key of row r, column c: HS_VKEYB_KEY0 + 10 * r + c
constexpr int HS_VKEYB_ROWS = 4;
constexpr int HS_VKEYB_COLUMNS = 10;
constexpr int HS_VKEYB_KEY_COUNT = HS_VKEYB_ROWS * HS_VKEYB_COLUMNS;
constexpr int HS_VKEYB_1 = 6;
constexpr int HS_VKEYB_Q = 16;
constexpr int HS_VKEYB_W = 17;
constexpr int HS_VKEYB_A = 26;
constexpr int HS_VKEYB_J = 32;
constexpr int HS_VKEYB_NEWLINE = 35;
constexpr int HS_VKEYB_SHIFT = 36;
constexpr int HS_VKEYB_SPACE = 45;

constexpr int HS_CTB_CTB = 46;  // the control bar picture
constexpr int HS_CTB_EXIT = 47;
constexpr int HS_CTB_RESET = 48;
constexpr int HS_CTB_AUTOHIDE = 49;
constexpr int HS_CTB_SHIFT_TYPE = 50;
constexpr int HS_CTB_ALPHA_DN = 51;
constexpr int HS_CTB_ALPHA_UP = 52;
constexpr int HS_CTB_INVERSE = 53;
constexpr int HS_CTB_SAVE_STATE = 54;
constexpr int HS_CTB_LOAD_STATE = 55;
constexpr int HS_CTB_LDFILE = 56;
constexpr int HS_CTB_RUNOPTS = 57;
constexpr int HS_CTB_ICON_COUNT = 11;

// Runtime-options page 1.
constexpr int HS_RUNOPTS0_RUNOPTS0 = 61;  // page background
constexpr int HS_RUNOPTS0_ZX80 = 62;
constexpr int HS_RUNOPTS0_ZX81 = 63;
constexpr int HS_RUNOPTS0_RAM_DN = 64;
constexpr int HS_RUNOPTS0_RAM_UP = 65;
constexpr int HS_RUNOPTS0_FRAMESKIP_DN = 66;
constexpr int HS_RUNOPTS0_FRAMESKIP_UP = 67;
constexpr int HS_RUNOPTS0_CHROMA = 68;  // the colour interface and the character board
constexpr int HS_RUNOPTS0_QSUDG = 69;
constexpr int HS_RUNOPTS0_SAVE = 70;
constexpr int HS_RUNOPTS0_EXIT = 71;
constexpr int HS_RUNOPTS0_NEXT = 72;
constexpr int HS_RUNOPTS0_WRX = 73;  // the memory and video boards
constexpr int HS_RUNOPTS0_CHR128 = 74;
constexpr int HS_RUNOPTS0_LOWRAM = 75;
constexpr int HS_RUNOPTS0_ZXPAND = 76;  // the ZXpand+ and its settings
constexpr int HS_RUNOPTS0_ZXPAND_LOW = 77;
constexpr int HS_RUNOPTS0_ZXPAND_HIGH = 78;
constexpr int HS_RUNOPTS0_ZXPAND_MENU = 79;
constexpr int HS_RUNOPTS0_RAMTOP_DN = 80;
constexpr int HS_RUNOPTS0_RAMTOP_UP = 81;
constexpr int HS_RUNOPTS0_ZXPAND_CARD = 82;

// Runtime-options page 2.
constexpr int HS_RUNOPTS1_RUNOPTS1 = 83;
constexpr int HS_RUNOPTS1_DEVICE_NONE = 84;
constexpr int HS_RUNOPTS1_DEVICE_AY = 85;
constexpr int HS_RUNOPTS1_DEVICE_QS = 86;
constexpr int HS_RUNOPTS1_DEVICE_ZONX = 87;
constexpr int HS_RUNOPTS1_ACB_STEREO = 88;
constexpr int HS_RUNOPTS1_DEVICE_VSYNC = 89;
constexpr int HS_RUNOPTS1_BACK = 90;
constexpr int HS_RUNOPTS1_SAVE = 91;
constexpr int HS_RUNOPTS1_EXIT = 92;
constexpr int HS_RUNOPTS1_NEXT = 93;

// Runtime-options page 3.
constexpr int HS_RUNOPTS2_RUNOPTS2 = 100;
constexpr int HS_RUNOPTS2_VOLUME_DN = 101;
constexpr int HS_RUNOPTS2_VOLUME_UP = 102;
constexpr int HS_RUNOPTS2_KRDELAY_DN = 103;
constexpr int HS_RUNOPTS2_KRDELAY_UP = 104;
constexpr int HS_RUNOPTS2_KRINTERVAL_DN = 105;
constexpr int HS_RUNOPTS2_KRINTERVAL_UP = 106;
constexpr int HS_RUNOPTS2_FIRST_COLOUR = 107;  // 107 ... 118: the colour controls
constexpr int HS_RUNOPTS2_LAST_COLOUR = 118;
constexpr int HS_RUNOPTS2_BACK = 119;
constexpr int HS_RUNOPTS2_SAVE = 120;
constexpr int HS_RUNOPTS2_EXIT = 121;
constexpr int HS_RUNOPTS2_NEXT = 122;

// Runtime-options page 4: the button mapper.
constexpr int HS_RUNOPTS3_RUNOPTS3 = 127;
constexpr int HS_RUNOPTS3_JDEV_LTRIG = 130;  // 130 ... 141: L R LEFT RIGHT UP DOWN SELECT START A B Y X
constexpr int HS_RUNOPTS3_JDEV_RTRIG = 131;
constexpr int HS_RUNOPTS3_JDEV_LEFT = 132;
constexpr int HS_RUNOPTS3_JDEV_RIGHT = 133;
constexpr int HS_RUNOPTS3_JDEV_UP = 134;
constexpr int HS_RUNOPTS3_JDEV_DOWN = 135;
constexpr int HS_RUNOPTS3_JDEV_SELECT = 136;
constexpr int HS_RUNOPTS3_JDEV_START = 137;
constexpr int HS_RUNOPTS3_JDEV_A = 138;
constexpr int HS_RUNOPTS3_JDEV_B = 139;
constexpr int HS_RUNOPTS3_JDEV_Y = 140;
constexpr int HS_RUNOPTS3_JDEV_X = 141;
constexpr int HS_RUNOPTS3_JDEV_COUNT = 12;
constexpr int HS_RUNOPTS3_BACK = 142;
constexpr int HS_RUNOPTS3_SAVE = 143;
constexpr int HS_RUNOPTS3_EXIT = 144;
constexpr int HS_RUNOPTS3_ZXKEY0 = 199;  // 199 ... 238: the drawn ZX keyboard, row by row
constexpr int HS_RUNOPTS3_ZXKEY_COUNT = 40;

// The file selector.
constexpr int HS_LDFILE_LDFILE = 149;
constexpr int HS_LDFILE_LIST0 = 150;  // 150 ... 169: the visible list lines
constexpr int HS_LDFILE_LIST_LINES = 20;
constexpr int HS_LDFILE_SBUP = 170;
constexpr int HS_LDFILE_SBHANDLE = 171;
constexpr int HS_LDFILE_SBPGUP = 172;
constexpr int HS_LDFILE_SBPGDN = 173;
constexpr int HS_LDFILE_SBDOWN = 174;
constexpr int HS_LDFILE_LOAD = 175;
constexpr int HS_LDFILE_EXIT = 176;

// The save-state dialog.
constexpr int HS_SSTATE_SSTATE = 179;
constexpr int HS_SSTATE_SLOT0 = 180;  // 180 ... 188: slots 1 ... 9
constexpr int HS_SSTATE_EXIT = 189;

// The dialog box.
constexpr int HS_DIALOG_DIALOG = 195;  // the whole screen: the dialog is modal
constexpr int HS_DIALOG_BUTTON0 = 196;
constexpr int HS_DIALOG_BUTTON1 = 197;
constexpr int HS_DIALOG_BUTTON2 = 198;
