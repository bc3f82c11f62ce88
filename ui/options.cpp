// The options table (ui/options.h).
#include "ui/options.h"

#include <cstdio>
#include <initializer_list>

#include "base/front_end.h"
#include "machine/chroma.h"
#include "machine/common.h"  // RAM_SIZES
#include "sound/sdl_sound.h"
#include "ui/display.h"
#include "ui/hotspot_records.h"
#include "ui/keys.h"
#include "ui/vkeyb.h"
#include "ui/zxpand_options.h"
#include "files/zxpand_card.h"
#include "machine/zxpand.h"

namespace {

// The settings behind the options.
int *show_input_id_field() { return &show_input_id; }
// A percentage, accepted from 1 to 99 by its row in OPTIONS. The field functions hand out the
// address of the live setting, so a write through one changes the setting itself.
int *dead_zone_field() { return &joystick_dead_zone; }
int *delay_field() { return &key_repeat.delay; }
int *interval_field() { return &key_repeat.interval; }
// Milliseconds for one frame and not a percentage, so a smaller number is faster: 10 runs at twice
// the pace of 20.
int *speed_field() { return &emulator.speed; }
int *frameskip_field() { return &emulator.frameskip; }
// The page does not write here directly: its choice waits in option_working, and a model that
// differs from this one makes option_reset_scheduled answer 1.
int *model_field() { return &machine_settings.model; }
int *ramsize_field() { return &machine_settings.ramsize; }
int *invert_field() { return &emulator.invert; }
// Taken on Save but without a new machine, like chr128 below, so a change to either alone does not
// schedule a reset.
int *wrx_field() { return &machine_settings.wrx; }
int *chr128_field() { return &machine_settings.chr128; }
int *lowram_field() { return &machine_settings.lowram; }
int *chroma_field() { return &machine_settings.chroma; }
int *qsudg_field() { return &machine_settings.qsudg; }
int *zxpand_field() { return &zxpand_settings.fitted; }
int *zxpand_ram_field() { return &zxpand_settings.ram_high; }
int *zxpand_autoload_field() { return &zxpand_settings.menu_autoload; }
// In KiB. The row's limits are constants but its range text "17 to 48" is typed out, so they have
// to be changed together.
int *zxpand_ramtop_field() { return &zxpand_settings.ramtop_kib; }
// Written at once, without waiting for Save. The row's text "0 to 128" has to agree with
// SOUND_VOLUME_MAX.
int *volume_field() { return &sdl_sound.volume; }
int *sound_device_field() { return &sdl_sound.device; }
int *stereo_field() { return &sdl_sound.stereo; }
int *alpha_field() { return &vkeyb.alpha; }
int *autohide_field() { return &vkeyb.autohide; }
// Decides how the virtual SHIFT key latches; hotspots_vkeyb_shift_init has to run after a change
// for the key to follow.
int *toggle_shift_field() { return &vkeyb.toggle_shift; }

// The start functions return defaults and leave the live settings alone. Each has to stand beside
// its own field function in OPTIONS: they all share one type, so a mismatched pair such as
// delay_field with interval_start would compile and give the option another's start value.
int show_input_id_start() { return 0; }
int dead_zone_start() { return JOYSTICK_DEAD_ZONE_DEFAULT; }
// 320 ms, from the same constant that initialises key_repeat, so the start-up value and a restored
// one cannot drift apart.
int delay_start() { return KEY_REPEAT_DEFAULT.delay; }
int interval_start() { return KEY_REPEAT_DEFAULT.interval; }
int speed_start() { return EMULATOR_DEFAULT.speed; }
int frameskip_start() { return EMULATOR_DEFAULT.frameskip; }
int model_start() { return MACHINE_SETTINGS_DEFAULT.model; }
int ramsize_start() { return MACHINE_SETTINGS_DEFAULT.ramsize; }
int invert_start() { return EMULATOR_DEFAULT.invert; }
int wrx_start() { return MACHINE_SETTINGS_DEFAULT.wrx; }
int chr128_start() { return MACHINE_SETTINGS_DEFAULT.chr128; }
int lowram_start() { return MACHINE_SETTINGS_DEFAULT.lowram; }
int chroma_start() { return MACHINE_SETTINGS_DEFAULT.chroma; }
int qsudg_start() { return MACHINE_SETTINGS_DEFAULT.qsudg; }
int zxpand_start() { return ZXPAND_SETTINGS_DEFAULT.fitted; }
int zxpand_ram_start() { return ZXPAND_SETTINGS_DEFAULT.ram_high; }
int zxpand_autoload_start() { return ZXPAND_SETTINGS_DEFAULT.menu_autoload; }
int zxpand_ramtop_start() { return ZXPAND_SETTINGS_DEFAULT.ramtop_kib; }
int volume_start() { return SDL_SOUND_DEFAULT.volume; }
int sound_device_start() { return SDL_SOUND_DEFAULT.device; }
int stereo_start() { return SDL_SOUND_DEFAULT.stereo; }
int alpha_start() { return VKEYB_DEFAULT.alpha; }
int autohide_start() { return VKEYB_DEFAULT.autohide; }
int toggle_shift_start() { return VKEYB_DEFAULT.toggle_shift; }

// The colours: a field and a start-up value for each member of colours_t.
template <int colours_t::*member>
int *colour_field() {
  // The parentheses are needed: & binds tighter than .*, so without them the member would be
  // applied to a pointer. With the member as a template argument, each colour gets its own
  // function without parameters, the form that a row of OPTIONS takes.
  return &(colours.*member);
}
template <int colours_t::*member>
int colour_start() {
  return colours_default.*member;
}

constexpr int RAM_SIZE_COUNT = sizeof RAM_SIZES / sizeof RAM_SIZES[0];

// Two spellings for each value. option_choice takes the first match, so 1 comes back as "TRUE" and
// 0 as "FALSE"; putting the digits first would change that.
constexpr option_value_t BOOLEAN_VALUES[] = {{1, "TRUE", nullptr, nullptr}, {1, "1", nullptr, nullptr},
                                             {0, "FALSE", nullptr, nullptr}, {0, "0", nullptr, nullptr}};
// The value is milliseconds a frame and the text is the percentage of real time, with 20 ms as
// 100: 20 / 10 gives 200, 20 / 40 gives 50, and 20 / 30 gives 66.67, cut to 66.
constexpr option_value_t SPEED_VALUES[] = {
    {10, "200", nullptr, nullptr}, {20, "100", nullptr, nullptr}, {30, "66", nullptr, nullptr}, {40, "50", nullptr, nullptr}};
// After the number come the configuration file's spelling, the core option's value and its label.
// BOOLEAN_VALUES and SPEED_VALUES leave the last two null.
constexpr option_value_t MODEL_VALUES[] = {{MACHINE_ZX80, "MODEL_ZX80", "ZX80", "ZX80"},
                                           {MACHINE_ZX81, "MODEL_ZX81", "ZX81", "ZX81"}};
// Four devices, but five buttons on the sound page: "AY Chip Based" and "Quicksilva Sound Board"
// both carry DEVICE_QUICKSILVA, with different actions.
constexpr option_value_t SOUND_DEVICE_VALUES[] = {
    {DEVICE_NONE, "DEVICE_NONE", "none", "None"},
    {DEVICE_QUICKSILVA, "DEVICE_QUICKSILVA", "quicksilva", "Quicksilva sound board"},
    {DEVICE_ZONX, "DEVICE_ZONX", "zonx", "BI-PAK ZON X-81"},
    {DEVICE_VSYNC, "DEVICE_VSYNC", "tv", "TV speaker"},
};
constexpr option_value_t ZXPAND_RAM_VALUES[] = {{0, "8-40K", "8-40", "8-40 KiB"},
                                                {1, "16-48K", "16-48", "16-48 KiB"}};
// The card's folder in the core options: the program's folder (the one
// LOAD reads), or a folder of the core's own in the save folder.
constexpr option_value_t CARD_VALUES[] = {{0, "", "content", "The program's folder"},
                                          {1, "card", "saves", "vemix/card in the save folder"}};
// A text option has no int behind it, so CARD_TEXT hands out two buffers instead, the setting and
// the page's working copy. Both have to hold PATH_BUFFER_SIZE characters.
char *card_setting() { return zxpand_card_dir; }
char *card_working() { return runopts_zxpand_dir; }
constexpr option_text_t CARD_TEXT = {card_setting, card_working, PATH_BUFFER_SIZE, zxpand_options_card_toggle,
                                     zxpand_options_card_text};

template <int N>
constexpr int count_of(const option_value_t (&)[N]) {
  // N is deduced from the array itself, and a pointer would not compile, so a row cannot announce
  // more values than its table has: 4 for BOOLEAN_VALUES, 2 for MODEL_VALUES.
  return N;
}

// Rows without a page, kept in the configuration file only.
constexpr option_t kept_boolean(int *(*field)(), int (*start)(), const char *key) {
  // The needs are 0, so option_page_value reads the live setting and option_reset_scheduled passes
  // over the row. The braces fill option_t by position, and two neighbouring ints or null pointers
  // could change places without a compile error, so count the members when editing.
  return {OPTION_BOOLEAN, field, start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr,
          BOOLEAN_VALUES, count_of(BOOLEAN_VALUES), OPTION_NO_PAGE, {}, 0, nullptr, 0, 0, key,
          nullptr, nullptr, nullptr, nullptr};
}
// A board's check box on page 1, taken on Save with a new machine.
constexpr option_t board_check_box(int *(*field)(), int (*start)(), option_control_t control, const char *key,
                                   const char *libretro_key, const char *libretro_desc, const char *libretro_info) {
  // Both flags are set, so a changed board box makes option_reset_scheduled answer 1 whatever the
  // sound device is. The control passed in is the whole control list, hence the fixed count of 1.
  return {OPTION_BOOLEAN, field, start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr,
          BOOLEAN_VALUES, count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE, {control}, 1, nullptr, 0,
          OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, key, libretro_key, libretro_desc, libretro_info, nullptr};
}
constexpr option_t kept_colour(int *(*field)(), int (*start)(), const char *key) {
  // The limits admit a packed 24-bit colour, one byte each for red, green and blue. The value
  // table is null with a count of 0, so option_choice finds nothing for a colour.
  return {OPTION_COLOUR, field, start, 0, 0xFFFFFF, nullptr, 0, nullptr, 0, 0, 0, nullptr, nullptr, 0,
          OPTION_NO_PAGE, {}, 0, nullptr, 0, 0, key, nullptr, nullptr, nullptr, nullptr};
}

// The colour steps of page 3, 8 a press, by channel.
constexpr int COLOUR_STEP = 8;
// Each mask covers one byte of 0xRRGGBB. The ink and paper controls carry one as their last
// member, so an option's six buttons can share two actions and still name their channel.
constexpr int RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;
// The hotspots run in fours, one group a channel: ink down, ink up, paper down, paper up. Green
// starts at 4, so paper's green up is COLOUR0 + 4 + 3 = COLOUR0 + 7.
constexpr int COLOUR0 = HS_RUNOPTS2_FIRST_COLOUR;

}  // namespace

// Values chosen on the pages but not yet taken, indexed by option id; the page functions use only
// the entries of options with OPTION_TAKEN_ON_SAVE. The array starts as zeros, so it has to be
// filled from the settings first: otherwise a RAM size of 16 would look as if it had been changed
// to 0.
int option_working[OPTION_COUNT];

// The RAM sizes that RAM at 8-16 KiB is added to; 56 KiB has it anyway.
static bool takes_low_ram(int kib) { return kib == 16 || kib == 32; }

// Judges the combination on the page, before Save, and returns the first objection in the order
// below, or null when there is none. It is advice only: nothing in option_working is corrected.
const char *option_boards_note(void) {
  const int kib = option_working[OPTION_RAMSIZE];
  const bool lowram = option_working[OPTION_LOWRAM];
  // With 56 KiB the ticked box adds nothing, and with other sizes except 16 and 32 it has no
  // effect to offer, hence the two texts.
  if (lowram && !takes_low_ram(kib)) return kib == 56 ? "56K has RAM at 8-16K already" : "RAM at 8-16K needs 16K or 32K";
  // 16 KiB with the box ticked gives true, 16 without it gives false, and 56 gives true either
  // way.
  const bool low_ram_there = kib == 56 || (lowram && takes_low_ram(kib));
  if (option_working[OPTION_CHR128] && !low_ram_there) return "CHR$128 needs RAM at 8-16K";
  if (option_working[OPTION_ZXPAND] && option_working[OPTION_MODEL] == MACHINE_ZX80) return "ZXpand+ works with the ZX81";
  // Both boards are judged by one function with the same arguments, so when both are ticked and
  // unsuitable the note names Chroma 81, the first in the list.
  for (int id : {OPTION_CHROMA, OPTION_QSUDG}) {
    if (!option_working[id]) continue;
    const char *why = chroma_unavailable_reason(option_working[OPTION_MODEL] == MACHINE_ZX80, kib,
                                                option_working[OPTION_ZXPAND]);
    if (!why) continue;
    // Static because its address is returned: the text outlives the call, but the next such note
    // overwrites it. snprintf cuts at 39 characters; "Chroma 81: " takes 11 of them, which leaves
    // 28 for the reason.
    static char note[40];  // a page line at most
    std::snprintf(note, sizeof note, "%s: %s", id == OPTION_CHROMA ? "Chroma 81" : "QS UDG", why);
    return note;
  }
  return nullptr;
}

// Rows are found as OPTIONS[id], so their order has to be that of the option ids; a row out of
// place would read and write another setting. In a down/up pair the first control's text draws
// both buttons, so the second has a null text. A hotspot's top is 8 * row - 4 and its height 16:
// row 4 starts at 28, row 20 at 156. Keys repeat between pages but not within one, so a new
// control needs a key that its page does not use yet.
const option_t OPTIONS[OPTION_COUNT] = {
    // OPTION_SHOW_INPUT_ID
    kept_boolean(show_input_id_field, show_input_id_start, "show_input_id"),
    // OPTION_DEAD_ZONE: page 4's Home and End.
    {OPTION_NUMBER, dead_zone_field, dead_zone_start, 1, 99, nullptr, 0, "1 to 99", 2, 2, 98, nullptr, nullptr, 0,
     RUNOPTS_BUTTON_MAPPER_PAGE,
     {{-1, nullptr, -1, 0, 0, 0, 0, SDLK_HOME, OPTION_ACT_DOWN, 0},
      {-1, nullptr, -1, 0, 0, 0, 0, SDLK_END, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_PUT_BACK, "joystick_dead_zone", nullptr, nullptr, nullptr, nullptr},
    // OPTION_KEY_DELAY
    {OPTION_NUMBER, delay_field, delay_start, 80, 520, nullptr, 0, "80 to 520", 10, 80, 520, "%3i", nullptr, 0,
     RUNOPTS_GUI_PAGE,
     {{6, "  Delay   " PANEL_BUTTON_LESS PANEL_FLD "   ms" PANEL_BUTTON_MORE, HS_RUNOPTS2_KRDELAY_DN, 84, 44, 16, 16,
       SDLK_HOME, OPTION_ACT_DOWN, 0},
      {6, nullptr, HS_RUNOPTS2_KRDELAY_UP, 148, 44, 16, 16, SDLK_END, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_PUT_BACK, "key_repeat.delay", nullptr, nullptr, nullptr, nullptr},
    // OPTION_KEY_INTERVAL
    {OPTION_NUMBER, interval_field, interval_start, 80, 520, nullptr, 0, "80 to 520", 10, 80, 520, "%3i", nullptr,
     0, RUNOPTS_GUI_PAGE,
     {{8, "  Interval" PANEL_BUTTON_LESS PANEL_FLD "   ms" PANEL_BUTTON_MORE, HS_RUNOPTS2_KRINTERVAL_DN, 84, 60, 16,
       16, SDLK_INSERT, OPTION_ACT_DOWN, 0},
      {8, nullptr, HS_RUNOPTS2_KRINTERVAL_UP, 148, 60, 16, 16, SDLK_DELETE, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_PUT_BACK, "key_repeat.interval", nullptr, nullptr, nullptr, nullptr},
    // OPTION_SPEED: milliseconds a frame, kept as the percentage of real time.
    {OPTION_CHOICE, speed_field, speed_start, 0, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr, SPEED_VALUES,
     count_of(SPEED_VALUES), OPTION_NO_PAGE, {}, 0, nullptr, 0, 0, "emulator.speed", nullptr, nullptr, nullptr, nullptr},
    // OPTION_FRAMESKIP
    {OPTION_NUMBER, frameskip_field, frameskip_start, 0, 9, nullptr, 0, "0 to 9", 1, 0, 9, "%1i", nullptr, 0,
     RUNOPTS_HARDWARE_PAGE,
     {{8, "Frameskip" PANEL_BUTTON_LESS "   " PANEL_FLD " " PANEL_BUTTON_MORE, HS_RUNOPTS0_FRAMESKIP_DN, 76, 60, 16,
       16, SDLK_LEFTBRACKET, OPTION_ACT_DOWN, 0},
      {8, nullptr, HS_RUNOPTS0_FRAMESKIP_UP, 132, 60, 16, 16, SDLK_RIGHTBRACKET, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_PUT_BACK, "emulator.frameskip", nullptr, nullptr, nullptr, nullptr},
    // OPTION_MODEL
    {OPTION_CHOICE, model_field, model_start, 0, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr, MODEL_VALUES,
     count_of(MODEL_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{4, "  " PANEL_MARK " ZX80", HS_RUNOPTS0_ZX80, 20, 28, 60, 16, SDLK_HOME, OPTION_ACT_SET, MACHINE_ZX80},
      {4, "  " PANEL_MARK " ZX81", HS_RUNOPTS0_ZX81, 100, 28, 60, 16, SDLK_END, OPTION_ACT_SET, MACHINE_ZX81}},
     2, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.model", "vemix_model",
     "Model (without a program)", "The machine started with no program file; a program's extension decides otherwise.", nullptr},
    // OPTION_RAMSIZE
    {OPTION_NUMBER, ramsize_field, ramsize_start, 0, 0, RAM_SIZES, RAM_SIZE_COUNT, RAM_SIZES_TEXT, 1, 0, 0, "%2i",
     nullptr, 0, RUNOPTS_HARDWARE_PAGE,
     {{6, "RAM Size " PANEL_BUTTON_LESS " " PANEL_FLD "  K" PANEL_BUTTON_MORE, HS_RUNOPTS0_RAM_DN, 76, 44, 16, 16,
       SDLK_INSERT, OPTION_ACT_DOWN, 0},
      {6, nullptr, HS_RUNOPTS0_RAM_UP, 132, 44, 16, 16, SDLK_DELETE, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.ramsize", "vemix_ram", "RAM size (KiB)",
     "Resets the machine.", nullptr},
    // OPTION_INVERT
    kept_boolean(invert_field, invert_start, "emulator.invert"),
    // OPTION_WRX
    {OPTION_BOOLEAN, wrx_field, wrx_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr, BOOLEAN_VALUES,
     count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{10, "  " PANEL_CHECK " WRX Hi-res", HS_RUNOPTS0_WRX, 20, 76, 108, 16, SDLK_w, OPTION_ACT_TOGGLE, 0}}, 1,
     nullptr, 0, OPTION_TAKEN_ON_SAVE, "emulator.wrx", "vemix_wrx", "WRX hi-res",
     "RAM answers the refresh address, for true hi-res pictures.", nullptr},
    // OPTION_CHR128
    {OPTION_BOOLEAN, chr128_field, chr128_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr, BOOLEAN_VALUES,
     count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{12, "  " PANEL_CHECK " CHR$128 Char Set", HS_RUNOPTS0_CHR128, 20, 92, 156, 16, SDLK_c, OPTION_ACT_TOGGLE, 0}},
     1, nullptr, 0, OPTION_TAKEN_ON_SAVE, "emulator.chr128", "vemix_chr128", "CHR$128",
     "A 128-character set in the RAM at 8-16 KiB.", nullptr},
    // OPTION_LOWRAM
    {OPTION_BOOLEAN, lowram_field, lowram_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr, BOOLEAN_VALUES,
     count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{14, "  " PANEL_CHECK " RAM at 8-16K", HS_RUNOPTS0_LOWRAM, 20, 108, 124, 16, SDLK_l, OPTION_ACT_TOGGLE, 0}},
     1, option_boards_note, 22, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.lowram", "vemix_lowram",
     "RAM at 8-16 KiB", "With 16 or 32 KiB (56 KiB always has it). Resets the machine.", nullptr},
    // OPTION_CHROMA
    board_check_box(chroma_field, chroma_start,
                    {10, "   " PANEL_CHECK " Chroma 81", HS_RUNOPTS0_CHROMA, 156, 76, 104, 16, SDLK_o, OPTION_ACT_TOGGLE, 0},
                    "emulator.chroma", "vemix_chroma", "Chroma 81 colour",
                    "The colour interface, for a ZX81 with 16 KiB of RAM or less, not with the ZXpand+. Resets the machine."),
    // OPTION_QSUDG
    board_check_box(qsudg_field, qsudg_start,
                    {14, "  " PANEL_CHECK " QS UDG", HS_RUNOPTS0_QSUDG, 164, 108, 80, 16, SDLK_q, OPTION_ACT_TOGGLE, 0},
                    "emulator.qsudg", "vemix_qsudg", "QS Character Board",
                    "Characters from the board's RAM at 0x8400, for a ZX81 with 16 KiB of RAM or less. Resets the machine."),
    // OPTION_ZXPAND
    {OPTION_BOOLEAN, zxpand_field, zxpand_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr, BOOLEAN_VALUES,
     count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{16, "  " PANEL_CHECK " ZXpand+", HS_RUNOPTS0_ZXPAND, 20, 124, 84, 16, SDLK_z, OPTION_ACT_TOGGLE, 0}}, 1,
     nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.zxpand", "vemix_zxpand", "ZXpand+ interface",
     "SD card, 32 KiB of RAM, joystick and AY chip. Resets the machine.", nullptr},
    // OPTION_ZXPAND_RAM: where its RAM lies at power-on.
    {OPTION_CHOICE, zxpand_ram_field, zxpand_ram_start, 0, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr,
     ZXPAND_RAM_VALUES, count_of(ZXPAND_RAM_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{16, " " PANEL_MARK "8-40", HS_RUNOPTS0_ZXPAND_LOW, 116, 124, 52, 16, SDLK_8, OPTION_ACT_SET, 0},
      {16, " " PANEL_MARK "16-48K", HS_RUNOPTS0_ZXPAND_HIGH, 180, 124, 68, 16, SDLK_6, OPTION_ACT_SET, 1}},
     2, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.zxpand_ram", "vemix_zxpand_ram",
     "ZXpand+ RAM", "Where its 32 KiB lie at power-on. Resets the machine.", nullptr},
    // OPTION_ZXPAND_AUTOLOAD
    {OPTION_BOOLEAN, zxpand_autoload_field, zxpand_autoload_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr,
     BOOLEAN_VALUES, count_of(BOOLEAN_VALUES), RUNOPTS_HARDWARE_PAGE,
     {{18, "  " PANEL_CHECK " menu.p", HS_RUNOPTS0_ZXPAND_MENU, 20, 140, 76, 16, SDLK_m, OPTION_ACT_TOGGLE, 0}}, 1,
     nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.zxpand_autoload", "vemix_zxpand_autoload",
     "ZXpand+ menu.p autoload", "Loads menu.p from the card at power-on. Resets the machine.", nullptr},
    // OPTION_ZXPAND_RAMTOP: where the ROM's memory test stops.
    {OPTION_NUMBER, zxpand_ramtop_field, zxpand_ramtop_start, ZXPAND_RAMTOP_MIN_KIB, ZXPAND_RAMTOP_MAX_KIB,
     nullptr, 0, "17 to 48", 1, ZXPAND_RAMTOP_MIN_KIB, ZXPAND_RAMTOP_MAX_KIB, "%2i", nullptr, 0,
     RUNOPTS_HARDWARE_PAGE,
     {{18, "  RAMTOP" PANEL_BUTTON_LESS " " PANEL_FLD "  K" PANEL_BUTTON_MORE, HS_RUNOPTS0_RAMTOP_DN, 164, 140, 16,
       16, SDLK_COMMA, OPTION_ACT_DOWN, 0},
      {18, nullptr, HS_RUNOPTS0_RAMTOP_UP, 220, 140, 16, 16, SDLK_PERIOD, OPTION_ACT_UP, 0}},
     2, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "emulator.zxpand_ramtop", "vemix_zxpand_ramtop",
     "ZXpand+ RAMTOP (KiB)", "Where the ROM's memory test stops. Resets the machine.", nullptr},
    // OPTION_VOLUME: the global controls, the keypad's - and +, step it, on page 3 too.
    {OPTION_NUMBER, volume_field, volume_start, 0, SOUND_VOLUME_MAX, nullptr, 0, "0 to 128", SOUND_VOLUME_STEP, 0,
     SOUND_VOLUME_MAX, "%3i", nullptr, 0, RUNOPTS_GUI_PAGE,
     {{2, "Volume    " PANEL_BUTTON_LESS "  " PANEL_FLD "   " PANEL_BUTTON_MORE, HS_RUNOPTS2_VOLUME_DN, 84, 12, 16,
       16, VOLUME_DOWN_KEY, OPTION_ACT_GLOBAL, 0},
      {2, nullptr, HS_RUNOPTS2_VOLUME_UP, 148, 12, 16, 16, VOLUME_UP_KEY, OPTION_ACT_GLOBAL, 0}},
     2, nullptr, 0, OPTION_SETS_AY_LEVELS, "sound.volume", "vemix_volume", "Volume", nullptr, nullptr},
    // OPTION_SOUND_DEVICE
    {OPTION_CHOICE, sound_device_field, sound_device_start, 0, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr,
     SOUND_DEVICE_VALUES, count_of(SOUND_DEVICE_VALUES), RUNOPTS_SOUND_PAGE,
     {{4, "  " PANEL_MARK " None", HS_RUNOPTS1_DEVICE_NONE, 20, 28, 60, 16, SDLK_1, OPTION_ACT_SET, DEVICE_NONE},
      {6, "  " PANEL_MARK " AY Chip Based", HS_RUNOPTS1_DEVICE_AY, 20, 44, 132, 16, SDLK_2, OPTION_ACT_SET_AY_BOARD,
       DEVICE_QUICKSILVA},
      {8, "     " PANEL_MARK " Quicksilva Sound Board", HS_RUNOPTS1_DEVICE_QS, 44, 60, 204, 16, SDLK_3, OPTION_ACT_SET,
       DEVICE_QUICKSILVA},
      {10, "     " PANEL_MARK " BI-PAK ZON X-81", HS_RUNOPTS1_DEVICE_ZONX, 44, 76, 148, 16, SDLK_4, OPTION_ACT_SET,
       DEVICE_ZONX},
      {14, "  " PANEL_MARK " VSYNC (TV Speaker)", HS_RUNOPTS1_DEVICE_VSYNC, 20, 108, 172, 16, SDLK_6,
       OPTION_ACT_SET, DEVICE_VSYNC}},
     5, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE, "sound.device", "vemix_sound", "Sound device",
     "Resets the machine.", nullptr},
    // OPTION_STEREO
    {OPTION_BOOLEAN, stereo_field, stereo_start, 0, 1, nullptr, 0, nullptr, 0, 0, 0, nullptr, BOOLEAN_VALUES,
     count_of(BOOLEAN_VALUES), RUNOPTS_SOUND_PAGE,
     {{12, "     " PANEL_CHECK " ACB Stereo", HS_RUNOPTS1_ACB_STEREO, 44, 92, 108, 16, SDLK_5,
       OPTION_ACT_TOGGLE_WITH_AY, 0}},
     1, nullptr, 0, OPTION_TAKEN_ON_SAVE | OPTION_NEW_MACHINE_WITH_AY, "sound.stereo", "vemix_acb", "ACB stereo",
     "The AY boards' channels left, centre and right. Resets the machine.", nullptr},
    // OPTION_VKEYB_ALPHA
    {OPTION_NUMBER, alpha_field, alpha_start, 0, 255, nullptr, 0, "0 to 255", 0, 0, 0, nullptr, nullptr, 0,
     OPTION_NO_PAGE, {}, 0, nullptr, 0, 0, "vkeyb.alpha", nullptr, nullptr, nullptr, nullptr},
    // OPTION_VKEYB_AUTOHIDE, OPTION_VKEYB_TOGGLE_SHIFT
    kept_boolean(autohide_field, autohide_start, "vkeyb.autohide"),
    kept_boolean(toggle_shift_field, toggle_shift_start, "vkeyb.toggle_shift"),
    // OPTION_ZXPAND_CARD: the card's folder, following the file selector
    // (empty) or fixed at a folder; the core options choose between the
    // program's folder and one of the core's own.
    {OPTION_TEXT, nullptr, nullptr, 0, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr, CARD_VALUES, count_of(CARD_VALUES),
     RUNOPTS_HARDWARE_PAGE,
     {{20, "  Card " PANEL_FLD, HS_RUNOPTS0_ZXPAND_CARD, 20, 156, 228, 16, SDLK_d, OPTION_ACT_CALL, 0}}, 1, nullptr,
     0, OPTION_TAKEN_ON_SAVE | OPTION_MAKES_FOLDER, "emulator.zxpand_dir", "vemix_zxpand_card",
     "ZXpand+ card folder", "The folder that is its SD card.", &CARD_TEXT},
    // OPTION_INK: page 3's foreground channels.
    {OPTION_COLOUR, colour_field<&colours_t::emu_fg>, colour_start<&colours_t::emu_fg>, 0, 0xFFFFFF, nullptr, 0,
     nullptr, COLOUR_STEP, 0, 0, "%02x", nullptr, 0, RUNOPTS_GUI_PAGE,
     {{12, "  Fore:R" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 0, 68, 92, 16, 16, SDLK_1,
       OPTION_ACT_DOWN, RED},
      {12, nullptr, COLOUR0 + 1, 108, 92, 16, 16, SDLK_2, OPTION_ACT_UP, RED},
      {14, "       G" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 4, 68, 108, 16, 16, SDLK_3,
       OPTION_ACT_DOWN, GREEN},
      {14, nullptr, COLOUR0 + 5, 108, 108, 16, 16, SDLK_4, OPTION_ACT_UP, GREEN},
      {16, "       B" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 8, 68, 124, 16, 16, SDLK_5,
       OPTION_ACT_DOWN, BLUE},
      {16, nullptr, COLOUR0 + 9, 108, 124, 16, 16, SDLK_6, OPTION_ACT_UP, BLUE}},
     6, nullptr, 0, OPTION_PUT_BACK | OPTION_REDRAWS, "colour.emu_fg", "vemix_ink", "Ink colour", nullptr, nullptr},
    // OPTION_PAPER: the background channels beside them.
    {OPTION_COLOUR, colour_field<&colours_t::emu_bg>, colour_start<&colours_t::emu_bg>, 0, 0xFFFFFF, nullptr, 0,
     nullptr, COLOUR_STEP, 0, 0, "%02x", nullptr, 0, RUNOPTS_GUI_PAGE,
     {{12, " Back:R" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 2, 188, 92, 16, 16, SDLK_7,
       OPTION_ACT_DOWN, RED},
      {12, nullptr, COLOUR0 + 3, 228, 92, 16, 16, SDLK_8, OPTION_ACT_UP, RED},
      {14, "      G" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 6, 188, 108, 16, 16, SDLK_9,
       OPTION_ACT_DOWN, GREEN},
      {14, nullptr, COLOUR0 + 7, 228, 108, 16, 16, SDLK_0, OPTION_ACT_UP, GREEN},
      {16, "      B" PANEL_BUTTON_LESS PANEL_FLD "  " PANEL_BUTTON_MORE, COLOUR0 + 10, 188, 124, 16, 16,
       SDLK_LEFTBRACKET, OPTION_ACT_DOWN, BLUE},
      {16, nullptr, COLOUR0 + 11, 228, 124, 16, 16, SDLK_RIGHTBRACKET, OPTION_ACT_UP, BLUE}},
     6, nullptr, 0, OPTION_PUT_BACK | OPTION_REDRAWS, "colour.emu_bg", "vemix_paper", "Paper colour", nullptr, nullptr},
    // The hotspots' marks.
    kept_colour(colour_field<&colours_t::hs_load_selected>, colour_start<&colours_t::hs_load_selected>,
                "colour.hs_load_selected"),
    kept_colour(colour_field<&colours_t::hs_load_pressed>, colour_start<&colours_t::hs_load_pressed>,
                "colour.hs_load_pressed"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx80_selected>, colour_start<&colours_t::hs_vkeyb_zx80_selected>,
                "colour.hs_vkeyb_zx80_selected"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx80_pressed>, colour_start<&colours_t::hs_vkeyb_zx80_pressed>,
                "colour.hs_vkeyb_zx80_pressed"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx80_toggle_pressed>,
                colour_start<&colours_t::hs_vkeyb_zx80_toggle_pressed>, "colour.hs_vkeyb_zx80_toggle_pressed"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx81_selected>, colour_start<&colours_t::hs_vkeyb_zx81_selected>,
                "colour.hs_vkeyb_zx81_selected"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx81_pressed>, colour_start<&colours_t::hs_vkeyb_zx81_pressed>,
                "colour.hs_vkeyb_zx81_pressed"),
    kept_colour(colour_field<&colours_t::hs_vkeyb_zx81_toggle_pressed>,
                colour_start<&colours_t::hs_vkeyb_zx81_toggle_pressed>, "colour.hs_vkeyb_zx81_toggle_pressed"),
    kept_colour(colour_field<&colours_t::hs_ctb_selected>, colour_start<&colours_t::hs_ctb_selected>,
                "colour.hs_ctb_selected"),
    kept_colour(colour_field<&colours_t::hs_ctb_pressed>, colour_start<&colours_t::hs_ctb_pressed>,
                "colour.hs_ctb_pressed"),
    kept_colour(colour_field<&colours_t::hs_options_selected>, colour_start<&colours_t::hs_options_selected>,
                "colour.hs_options_selected"),
    kept_colour(colour_field<&colours_t::hs_options_pressed>, colour_start<&colours_t::hs_options_pressed>,
                "colour.hs_options_pressed"),
};

// Gives the live value, whatever the page shows. The card's folder has no field function and reads
// as 0; without the test a null pointer would be called. id has to lie between 0 and OPTION_COUNT
// - 1.
int option_value(int id) { return OPTIONS[id].field ? *OPTIONS[id].field() : 0; }

// Searches in table order. Callers have to expect null: 25 is not in SPEED_VALUES, and an option
// with a count of 0 has no table at all. The pointer leads into constant data and stays valid.
const option_value_t *option_choice(int id, int value) {
  const option_t &o = OPTIONS[id];
  for (int n = 0; n < o.value_count; n++)
    if (o.values[n].value == value) return &o.values[n];
  return nullptr;
}

// One flag decides which copy counts: the model is read from option_working, the volume from the
// setting. For the model, option_value would still give the old choice until Save.
int option_page_value(int id) {
  return OPTIONS[id].needs & OPTION_TAKEN_ON_SAVE ? option_working[id] : option_value(id);
}

// Picks the copy by the same flag as option_page_value, so a value set here is read back there.
// Setting the RAM size leaves the machine alone until Save, while setting the ink changes colours
// at once. The value is stored as given; limits and steps are the caller's matter.
void option_set_page_value(int id, int value) {
  if (OPTIONS[id].needs & OPTION_TAKEN_ON_SAVE)
    option_working[id] = value;
  else if (OPTIONS[id].field)
    *OPTIONS[id].field() = value;
}

// Tells whether taking the working values now would need a new machine, by comparing them with the
// live settings. It has to run before they are copied over, since afterwards nothing differs and
// the answer is 0.
int option_reset_scheduled(void) {
  // The current device is enough even when another is chosen on the page: OPTION_SOUND_DEVICE
  // carries OPTION_NEW_MACHINE, so a changed device returns 1 by itself.
  const bool ay_board = sound_device_is_ay(sdl_sound.device);
  for (int id = 0; id < OPTION_COUNT; id++) {
    const int needs = OPTIONS[id].needs;
    // Options without the flag are not edited through option_working, so comparing them would set
    // a live number against an unused entry. Text is left out because its folder is not kept there
    // and option_value reads it as 0.
    if (!(needs & OPTION_TAKEN_ON_SAVE) || OPTIONS[id].kind == OPTION_TEXT) continue;
    // Only the end result counts: a box ticked and cleared again matches its setting and asks for
    // nothing.
    if (option_working[id] == option_value(id)) continue;
    // WRX changed alone has neither flag, so the loop goes on; changed stereo counts only while
    // the current device is an AY board; a RAM size changed from 16 to 32 returns 1 at once.
    if ((needs & OPTION_NEW_MACHINE) || ((needs & OPTION_NEW_MACHINE_WITH_AY) && ay_board)) return 1;
  }
  return 0;
}
