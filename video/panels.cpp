// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box. Everything is
// filled rectangles and front-end font text in the frame's ink and paper.
#include "video/panels.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "files/file_list.h"
#include "files/save_states.h"
#include "ui/components.h"
#include "ui/dialog.h"
#include "ui/hotspots.h"
#include "ui/runopts.h"
#include "ui/runopts_page.h"
#include "ui/save_state_grid.h"
#include "video/sdl_text.h"
#include "video/sdl_draw.h"
#include "video/sdl_slot_pictures.h"
#include "ui/display.h"

// ---------------------------------------------------------------------------
// Drawing primitives in the frame's ink and paper

namespace {

const char *const WHO = "sdl_video_update";

// Sizes of zero or below are dropped first: cast to Uint16, a width of -4 would become 65532.
void fill(int x, int y, int w, int h, Uint32 pixel) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  video_fill_or_exit(WHO, video.screen, &r, pixel);
}

// Draws text in the front-end font at (x, y): ink on paper, or paper on ink
// when inverse.
void text_at(int x, int y, const char *text, bool inverse) {
  // Text takes the _rgb colours, while fills take the plain ink and paper, which are already pixel
  // values; the two kinds are not interchangeable.
  Uint32 fg = inverse ? frame_colours.paper_rgb : frame_colours.ink_rgb;
  Uint32 bg = inverse ? frame_colours.ink_rgb : frame_colours.paper_rgb;
  text_blit_at(WHO, x, y, text, fg, bg);
}

// Each byte is one character cell of 8 scaled pixels: "5/20 " at scale 2 is 5 * 8 * 2 = 80 pixels
// wide.
int text_width(const char *text) { return (int)std::strlen(text) * 8 * video.scale; }

// An 8 x 8 bitmap, one byte per row from the top, bit 7 leftmost: each set
// bit a square of 4s x 4s at (x, y).
using bitmap8_t = unsigned char[8];
// The whole bitmap covers 32 x 32 scaled pixels. A row of 0x18 has bits 4 and 3 set, so its
// squares start 12 and 16 scaled pixels from x. Clear bits draw nothing, so the caller fills the
// background first.
void bitmap_at(int x, int y, const bitmap8_t &rows, Uint32 pixel) {
  int cell = 4 * video.scale;
  for (int row = 0; row < 8; row++)
    for (int bit = 0; bit < 8; bit++)
      if (rows[row] & (0x80 >> bit)) fill(x + cell * bit, y + cell * row, cell, cell, pixel);
}

// Needs the same guard as fill, because the sizes go through the same unsigned casts.
void shadow(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  draw_shadow(r, 64);
}

// ---------------------------------------------------------------------------
// The save-state dialog

const bitmap8_t SAVE_STATE_DIGITS[SAVE_STATE_SLOTS] = {
    {0x00, 0x18, 0x28, 0x08, 0x08, 0x08, 0x3e, 0x00}, {0x00, 0x3c, 0x42, 0x02, 0x3c, 0x40, 0x7e, 0x00},
    {0x00, 0x3c, 0x42, 0x0c, 0x02, 0x42, 0x3c, 0x00}, {0x00, 0x08, 0x18, 0x28, 0x48, 0x7e, 0x08, 0x00},
    {0x00, 0x7e, 0x40, 0x7c, 0x02, 0x42, 0x3c, 0x00}, {0x00, 0x3c, 0x40, 0x7c, 0x42, 0x42, 0x3c, 0x00},
    {0x00, 0x7e, 0x02, 0x04, 0x08, 0x10, 0x10, 0x00}, {0x00, 0x3c, 0x42, 0x3c, 0x42, 0x42, 0x3c, 0x00},
    {0x00, 0x3c, 0x42, 0x42, 0x3e, 0x02, 0x3c, 0x00},
};

// The dialog's title row: what it does and whose slots they are, the name
// cut to the row with "~".
void save_state_title(char (&out)[SAVE_STATE_DIALOG_W / 8 + 1]) {
  const char *what = save_state_dialog.mode == 0 ? " Save State: " : " Load State: ";
  const char *name = save_state_program_name();
  // What remains of the row after the heading and the terminator. Both headings are 13 characters
  // long, so a name is cut at the same length in either mode.
  const int room = static_cast<int>(sizeof out) - 1 - static_cast<int>(std::strlen(what));
  // A short name is padded with spaces so that the inverse title spans the full row. A name of
  // exactly room characters still fits whole; a longer one gives up one more character to the "~".
  if (static_cast<int>(std::strlen(name)) <= room) std::snprintf(out, sizeof out, "%s%-*s", what, room, name);
  else std::snprintf(out, sizeof out, "%s%.*s~", what, room - 1, name);
}

}  // namespace

void save_state_dialog_render(void) {
  if (!save_state_dialog.state) return;
  const int s = video.scale;
  const int x = save_state_dialog.origin_x, y = save_state_dialog.origin_y;
  const Uint32 ink = frame_colours.ink, paper = frame_colours.paper;
  constexpr int W = SAVE_STATE_DIALOG_W, H = SAVE_STATE_DIALOG_H, ROWS = SAVE_STATE_GRID_SIDE;
  for (int k = 0; k <= ROWS; k++)
    fill(x + SAVE_STATE_CELL_PITCH_X * s * k, y + SAVE_STATE_CELL_Y0 * s, 4 * s, (SAVE_STATE_EXIT_Y - 4) * s, ink);
  // Each bar takes the last 4 scaled pixels of its row's pitch, hence the - 4; k starts at 1
  // because the bars close rows from below.
  for (int k = 1; k <= ROWS; k++)
    fill(x, y + (SAVE_STATE_CELL_Y0 + SAVE_STATE_CELL_PITCH_Y * k - 4) * s, W * s, 4 * s, ink);
  fill(x, y + (H - 4) * s, W * s, 4 * s, ink);
  shadow(x + W * s, y + 8 * s, 8 * s, H * s);
  shadow(x + 8 * s, y + H * s, W * s, 8 * s);
  char title[W / 8 + 1];
  save_state_title(title);
  text_at(x, y, title, true);
  char exit_row[W / 8 + 1];
  // Centres "Exit" by two padded fields: in a row of 20 characters they are 12 and 8 wide, leaving
  // 8 spaces on either side. The spaces matter, as they carry the inverse background across the
  // row.
  std::snprintf(exit_row, sizeof exit_row, "%*s%*s", (W / 8 + 4) / 2, "Exit", (W / 8 - 4) / 2, "");
  text_at(x, y + (SAVE_STATE_EXIT_Y + 4) * s, exit_row, true);
  SDL_Surface *pictures = slot_pictures_surface();
  // Read once, so that every slot's label is worked out against the same moment.
  const long long now = static_cast<long long>(std::time(nullptr));
  for (int n = 0; n < SAVE_STATE_SLOTS; n++) {
    // Slots run left to right, then down: with three to a side, slot 5 stands in column 2 of row
    // 1, both counted from 0.
    const int cell_x = x + (SAVE_STATE_CELL_X0 + SAVE_STATE_CELL_PITCH_X * (n % ROWS)) * s;
    const int cell_y = y + (SAVE_STATE_CELL_Y0 + SAVE_STATE_CELL_PITCH_Y * (n / ROWS)) * s;
    const bool used = save_state_dialog.slots[n] != 0;
    // All three must hold; a used slot without a picture, or a missing pictures surface, falls
    // back to the digit.
    if (used && save_state_dialog.has_picture[n] && pictures) {
      // The surface holds the slots' pictures one below the other, already enlarged, so the offset
      // into it is multiplied by the scale too.
      SDL_Rect from = {0, (Sint16)(n * SAVE_STATE_PICTURE_HEIGHT * s), (Uint16)(SAVE_STATE_PICTURE_WIDTH * s),
                       (Uint16)(SAVE_STATE_PICTURE_HEIGHT * s)};
      // SDL takes the size of a blit from the source rectangle, so width and height here can stay
      // zero.
      SDL_Rect to = {(Sint16)cell_x, (Sint16)cell_y, 0, 0};
      video_blit_or_exit(WHO, pictures, &from, video.screen, &to);
    } else {
      // No picture: the slot's digit, inverse where a state is.
      fill(cell_x, cell_y, SAVE_STATE_PICTURE_WIDTH * s, SAVE_STATE_PICTURE_HEIGHT * s, used ? ink : paper);
      bitmap_at(cell_x + 16 * s, cell_y + 8 * s, SAVE_STATE_DIGITS[n], used ? paper : ink);
    }
    char label[SAVE_STATE_LABEL_SIZE];
    char row[SAVE_STATE_LABEL_SIZE];
    // Padding to eight characters gives a short label the same background width as a full one, and
    // overwrites what was drawn there before.
    std::snprintf(row, sizeof row, "%-8s", save_state_slot_label(n, used, save_state_dialog.saved_at[n], now, label));
    text_at(cell_x, cell_y + SAVE_STATE_PICTURE_HEIGHT * s, row, used);
  }
}

// ---------------------------------------------------------------------------
// The file selector

const char *file_dialog_shown_name(const char *name, char (&out)[FILE_DIALOG_SHOWN_NAME + 1]) {
  // HEAD, the "~" and TAIL must add up to FILE_DIALOG_SHOWN_NAME: 15 + 1 + 14 = 30. Changing one
  // means changing another, or out overflows or is left partly unused.
  constexpr int HEAD = 15, TAIL = 14;
  size_t length = std::strlen(name);
  if (length <= (size_t)FILE_DIALOG_SHOWN_NAME) {
    std::memcpy(out, name, length + 1);
  } else {
    std::memcpy(out, name, HEAD);
    out[HEAD] = '~';
    // The extra byte is the terminator. Of a 40-character name this keeps characters 0 to 14 and
    // 26 to 39.
    std::memcpy(out + HEAD + 1, name + length - TAIL, TAIL + 1);
  }
  return out;
}

const char *file_dialog_shown_folder(const char *dir, char (&out)[PANEL_COLUMNS + 1]) {
  const size_t length = std::strlen(dir);
  if (length <= (size_t)PANEL_COLUMNS) {
    std::memcpy(out, dir, length + 1);
  } else {
    // The end of the path tells the folder; "~" stands for the rest.
    out[0] = '~';
    // Copies the last PANEL_COLUMNS - 1 characters and the terminator, which together with the "~"
    // fill out exactly.
    std::memcpy(out + 1, dir + length - (PANEL_COLUMNS - 1), PANEL_COLUMNS);
  }
  return out;
}

namespace {

// In character cells of 8 scaled pixels, so the track is 18 * 8 = 144 high.
constexpr int SCROLL_TRACK_CELLS = 18;
const char GLYPH_SCROLL_UP[] = "\x96";
const char GLYPH_SCROLL_DOWN[] = "\x97";
const char GLYPH_TRACK[] = "\x88";

// Positions come from the hotspot records, so these must be set for the current layout before the
// selector is drawn. The track has no record of its own here: it starts where the page-up area
// does.
void scroll_bar(void) {
  const int s = video.scale;
  const hotspot_t &up = hotspots[HS_LDFILE_SBUP];
  const hotspot_t &down = hotspots[HS_LDFILE_SBDOWN];
  const hotspot_t &track = hotspots[HS_LDFILE_SBPGUP];
  const hotspot_t &handle = hotspots[HS_LDFILE_SBHANDLE];
  text_at(up.hl_x, up.hl_y, GLYPH_SCROLL_UP, true);
  text_at(down.hl_x, down.hl_y, GLYPH_SCROLL_DOWN, true);
  for (int k = 0; k < SCROLL_TRACK_CELLS; k++) text_at(track.hl_x, track.hl_y + 8 * s * k, GLYPH_TRACK, false);
  // Drawn after the track, which it covers; in the other order the track's cells would overwrite
  // it.
  fill(handle.hl_x, handle.hl_y, handle.hl_w, handle.hl_h, frame_colours.ink);
  // Half the handle's height less half a character's (4 of 8 scaled pixels) centres the grip mark
  // vertically.
  text_at(handle.hl_x, handle.hl_y + handle.hl_h / 2 - 4 * s, "=", true);
}

}  // namespace

void load_file_dialog_render(void) {
  if (!load_file_dialog.state) return;
  const int s = video.scale;
  const int x = load_file_dialog.origin_x, y = load_file_dialog.origin_y;
  fill(x, y + 8 * s, 256 * s, 176 * s, frame_colours.paper);
  text_at(x, y, " Load File                  ", true);
  char position[32];
  // Rows count from 0 but are shown from 1: row 4 of 20 entries reads "5/20 ".
  std::snprintf(position, sizeof position, "%i/%i ", load_file_dialog.selected_row + 1, load_file_dialog.entry_count);
  // Aligned to the right edge and drawn after the title, so a longer position covers the title's
  // trailing spaces.
  text_at(x + 256 * s - text_width(position), y, position, true);
  char folder[PANEL_COLUMNS + 1];
  text_at(x, y + 8 * s, file_dialog_shown_folder(load_file_dialog.dir, folder), false);

  const int top = load_file_dialog.top_row;
  for (int i = top < 0 ? 0 : top; i < load_file_dialog.entry_count && i < top + LOAD_FILE_DIALOG_ROWS; i++) {
    // The count alone does not prove that there is a list to read.
    if (!load_file_dialog.list) break;
    // The list is one block of entries entry_size bytes apart; the size_t casts keep the product
    // from overflowing an int.
    const char *entry = load_file_dialog.list + (size_t)i * (size_t)load_file_dialog.entry_size;
    char shown[FILE_DIALOG_SHOWN_NAME + 1];
    text_at(x, y + 8 * s * (i - top + 2), file_dialog_shown_name(entry, shown), i == load_file_dialog.selected_row);
  }
  text_at(x, y + 184 * s, "          Load    Exit          ", false);
  scroll_bar();
}

// ---------------------------------------------------------------------------
// The runtime-options pages

// The page being drawn, composed anew on every frame it is shown.
static runopts_page_view_t page_view;

void runtime_options_render(int page) {
  // A page number outside the table means no page is shown, and must not reach the array index
  // below.
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  const int s = video.scale;
  const int x = runtime_options[page].xoffset, y = runtime_options[page].yoffset;
  fill(x, y + 8 * s, 256 * s, 176 * s, frame_colours.paper);
  runopts_page_compose(page, &page_view);
  // Each run of cells in one mode is one text surface: the same pixels as a
  // surface per character, for far fewer blits. Ink-text spaces over the
  // paper fill (lines 1 ... 22) would change nothing and are left out.
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    const char *text = page_view.text[l];
    const unsigned char *inv = page_view.inverse[l];
    // The first and last lines lie outside the paper fill, so even their blank runs must be drawn,
    // or the picture would show through.
    const bool on_paper = l > 0 && l < RUNTIME_OPTIONS_LINES - 1;
    int start = 0;
    while (start < PANEL_COLUMNS) {
      // The cell at start matches itself, so end moves on by at least one and the outer loop
      // finishes.
      int end = start;
      while (end < PANEL_COLUMNS && inv[end] == inv[start]) end++;
      char run[PANEL_COLUMNS + 1];
      std::memcpy(run, text + start, end - start);
      run[end - start] = '\0';
      // Inverse spaces are visible blocks of ink, so only ink-text runs can count as blank.
      bool blank = !inv[start] && std::strspn(run, " ") == (size_t)(end - start);
      if (!(on_paper && blank)) text_at(x + 8 * s * start, y + 8 * s * l, run, inv[start] != 0);
      start = end;
    }
  }
}

// ---------------------------------------------------------------------------
// The dialog box

namespace {

const bitmap8_t DIALOG_ICONS[] = {
    {0x00, 0x10, 0x10, 0x10, 0x10, 0x00, 0x10, 0x00},  // exclamation mark
    {0x00, 0x10, 0x00, 0x30, 0x10, 0x10, 0x38, 0x00},  // i, information
    {0x00, 0x3c, 0x42, 0x04, 0x08, 0x00, 0x08, 0x00},  // question mark
    {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},  // cross
};

// The first matching flag wins when several are set, and the cross stands for none of them. The
// indices rely on the order of DIALOG_ICONS.
const bitmap8_t &dialog_icon(int flags) {
  if (flags & DIALOG_ICON_EXCLAMATION) return DIALOG_ICONS[0];
  if (flags & DIALOG_ICON_INFORMATION) return DIALOG_ICONS[1];
  if (flags & DIALOG_ICON_QUESTION) return DIALOG_ICONS[2];
  return DIALOG_ICONS[3];
}

// The label stands at its hotspot's highlight position, so the record must be placed before the
// dialog is drawn.
void dialog_button(int record, const char *label) {
  text_at(hotspots[record].hl_x, hotspots[record].hl_y, label, true);
}

}  // namespace

void dialog_render(void) {
  if (!dialog.state) return;
  const int s = video.scale;
  // The width and height include the shadow: the box itself is 8 scaled pixels smaller each way.
  const int x = dialog.x, y = dialog.y, w = dialog.w, h = dialog.h;
  const Uint32 ink = frame_colours.ink, paper = frame_colours.paper;
  fill(x, y, w - 8 * s, 8 * s, ink);
  fill(x, y + h - 24 * s, w - 8 * s, 16 * s, ink);
  // The paper lies inside the frame: below the 8-pixel title bar, above the 16-pixel button bar,
  // and 4 in from both sides, all in scaled pixels.
  fill(x + 4 * s, y + 8 * s, w - 16 * s, h - 32 * s, paper);
  fill(x, y + 8 * s, 4 * s, h - 32 * s, ink);
  fill(x + w - 12 * s, y + 8 * s, 4 * s, h - 32 * s, ink);
  fill(x + 36 * s, y + 8 * s, 4 * s, 32 * s, ink);
  // Fills the column under the icon with ink. In a dialog of 64 scaled pixels or less in height
  // nothing is left to fill, and fill skips it.
  fill(x + 4 * s, y + 40 * s, 36 * s, h - 64 * s, ink);
  bitmap_at(x + 4 * s, y + 8 * s, dialog_icon(dialog.flags), ink);

  // A null title becomes an empty one, because text_width takes its length.
  const char *title = dialog.title ? dialog.title : "";
  text_at(x + (w - 8 * s) / 2 - text_width(title) / 2, y, title, true);
  // The first null line ends the text, so lines after a gap are not shown.
  for (int n = 0; n < DIALOG_MAX_LINES && dialog.lines[n]; n++)
    text_at(x + 48 * s, y + 16 * s + 8 * s * n, dialog.lines[n], false);

  // Yes/No is tested before OK/Cancel and wins if both are set; with none of these flags the
  // button bar stays empty.
  if (dialog.flags & (DIALOG_BUTTONS_YES_NO | DIALOG_BUTTONS_YES_NO_CANCEL)) {
    dialog_button(HS_DIALOG_BUTTON0, "Yes");
    dialog_button(HS_DIALOG_BUTTON1, "No");
    if (dialog.flags & DIALOG_BUTTONS_YES_NO_CANCEL) dialog_button(HS_DIALOG_BUTTON2, "Cancel");
  } else if (dialog.flags & DIALOG_BUTTONS_OK_CANCEL) {
    dialog_button(HS_DIALOG_BUTTON0, "OK");
    dialog_button(HS_DIALOG_BUTTON1, "Cancel");
  }
  // The right strip ends level with the box's shadow below, and the bottom strip stops where the
  // right one begins, so the corner they share is darkened once.
  shadow(x + w - 8 * s, y + 8 * s, 8 * s, h - 8 * s);
  shadow(x + 8 * s, y + h - 8 * s, w - 16 * s, 8 * s);
}
