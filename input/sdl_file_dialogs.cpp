// Input handlers of the file selector and the save-state dialog.
//
// The selector moves a selected row (sel) through the listing and scrolls
// the 20 shown rows (from top); after every move a fix-up keeps both inside
// the listing and sel on screen, and lays the list's hotspots out again.
#include "input/sdl_file_dialogs.h"

#include "base/notification.h"
#include "files/program_files.h"
#include "files/program_names.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/paths.h"
#include "base/strings.h"
#include "ui/toggles.h"
#include "input/sdl_events.h"
#include "base/front_end.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/requests.h"
#include "ui/traps.h"
#include "video/sdl_video.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int WHEEL_ROWS = 3;
constexpr int LDFILE_REPEAT_FACTOR = 256;  // the selector's key-repeat ids
constexpr int EMPTY_SLOT_NOTIFY_MS = 750;
constexpr int NOT_THIS_MODEL_NOTIFY_MS = 1250;

// Where the pointer held the scroll handle when it was pressed, relative to
// the handle's highlight.
int sb_handle_anchor;

load_file_dialog_t &fd = load_file_dialog;

// The text of entry n, or null when n names no entry.
const char *entry_text(int n) {
  if (!fd.list || fd.entry_size <= 0 || n < 0 || n >= fd.entry_count) return nullptr;
  return fd.list + static_cast<long>(fd.entry_size) * n;
}

// The entry equal to text, or -1.
int find_entry(const char *text) {
  for (int n = 0; n < fd.entry_count; n++) {
    const char *entry = entry_text(n);
    if (entry && std::strcmp(entry, text) == 0) return n;
  }
  return -1;
}

void selection_fixup(void) {
  if (fd.selected_row > fd.entry_count - 1) fd.selected_row = fd.entry_count - 1;
  if (fd.selected_row < 0) fd.selected_row = 0;
  if (fd.selected_row < fd.top_row) fd.top_row = fd.selected_row;
  if (fd.top_row < fd.selected_row - LDFILE_PAGE_ROWS) fd.top_row = fd.selected_row - LDFILE_PAGE_ROWS;
  hotspots_resize(COMP_LDFILE);
}

void scroll_fixup(void) {
  if (fd.top_row >= fd.entry_count - LDFILE_PAGE_ROWS) fd.top_row = fd.entry_count - LOAD_FILE_DIALOG_ROWS;
  if (fd.top_row < 0) fd.top_row = 0;
  if (fd.selected_row > fd.top_row + LDFILE_PAGE_ROWS) fd.selected_row = fd.top_row + LDFILE_PAGE_ROWS;
  if (fd.selected_row < fd.top_row) fd.selected_row = fd.top_row;
  hotspots_resize(COMP_LDFILE);
}

// The next entry after sel, wrapping, whose name (inside its parentheses
// for a directory) starts with the key's character in either case.
void jump_to_letter(char key) {
  const int n = fd.entry_count;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  for (int step = 1; step <= n; step++) {
    int row = ((fd.selected_row + step) % n + n) % n;
    const char *text = entry_text(row);
    if (!text) return;
    char first = file_dialog_entry_is_dir(text) ? text[1] : text[0];
    if (first == key || first == upper) {
      fd.selected_row = row;
      return;
    }
  }
}

// A directory is entered (going up selects the directory just left); a
// file is handed to the loader and the selector closes.
void confirm(void) {
  const char *entry = entry_text(fd.selected_row);
  if (!entry) return;
  if (file_dialog_entry_is_dir(entry)) {
    char left[LOAD_FILE_DIALOG_ENTRY_SIZE + 2] = "";
    if (std::strcmp(entry, "(..)") == 0) std::snprintf(left, sizeof left, "(%s)", file_dialog_basename(fd.dir));
    char name[LOAD_FILE_DIALOG_ENTRY_SIZE];
    std::snprintf(name, sizeof name, "%s", entry);  // the listing is rebuilt below
    file_dialog_cd(fd.dir, name);
    load_file_dialog_dirlist_populate(0);
    if (left[0]) {
      int row = find_entry(left);
      if (row >= 0) fd.selected_row = row;
    }
  } else {
    const int running = emulator_model();
    // A tape is read to tell its model: by its path in the listed folder.
    char path[PATH_BUFFER_SIZE];
    const char *parts[] = {fd.dir, entry};
    const int model = fd.dir[0] && path_join(path, sizeof path, parts, 2) == 0 ? program_file_model(path)
                                                                              : program_file_model(entry);
    if (fd.method == LOAD_VIA_NONE) {
      // The model follows the file: the executive rebuilds the machine for
      // it, and the load follows that reset. A tape that gives no program
      // is refused before any reset, so the machine keeps what it holds.
      if (model >= 0 && model != running) emulator_set_model(model);
      if (selected_program_refused() == 0) {
        fd.method = LOAD_VIA_SELECTOR;
        emulator.autoload = 1;
        if (emulator_model() == running) emulator_reset();
      } else {
        emulator_set_model(running);
      }
    } else if (fd.method == LOAD_VIA_ROM_UNNAMED) {
      // The machine's own LOAD takes only its own model's programs.
      if (model >= 0 && model != running) {
        notification_show("Load", running ? "Not a ZX80 program" : "Not a ZX81 program", NOT_THIS_MODEL_NOTIFY_MS);
        return;
      }
      fd.method = LOAD_VIA_ROM_CHOSEN;
    }
    toggle_ldfile_state();
  }
  selection_fixup();
}

int handle_highlight_y(void) { return hotspots[HS_LDFILE_SBHANDLE].hl_y; }

int pointer_y(void) {
  int y = 0;
  SDL_GetMouseState(nullptr, &y);
  return y;
}

bool repeats(int key) {
  return (key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_a && key <= SDLK_z) || key == SDLK_UP ||
         key == SDLK_DOWN || key == SDLK_PAGEUP || key == SDLK_PAGEDOWN || key == HSKEY_WHEEL_UP ||
         key == HSKEY_WHEEL_DOWN || key == HSKEY_SB_LINE_UP || key == HSKEY_SB_LINE_DOWN;
}

// The scroll bar's page areas keep paging while held, wherever the pointer
// has gone since: the repeated event is the pseudo-key itself.
void arm_page_repeat(int key) {
  SDL_Event page = key_event(key, 1);
  key_repeat_manager(KEY_REPEAT_ARM, &page, key * LDFILE_REPEAT_FACTOR);
}

void ldfile_press(void) {
  if (repeats(input.id)) key_repeat_manager(KEY_REPEAT_ARM, &event, input.id * LDFILE_REPEAT_FACTOR);
  int &sel = fd.selected_row;
  int &top = fd.top_row;
  if ((input.id >= SDLK_0 && input.id <= SDLK_9) || (input.id >= SDLK_a && input.id <= SDLK_z)) {
    if (fd.entry_count >= 1) jump_to_letter(static_cast<char>(input.id));
    selection_fixup();
    return;
  }
  if (input.id >= HSKEY_LIST_LINE0 && input.id <= HSKEY_LIST_LINE19) {
    int line = input.id - HSKEY_LIST_LINE0;
    if (top + line < fd.entry_count) {
      // One click selects and confirms.
      sel = top + line;
      push_key_event(HSKEY_CONFIRM, 1);
      push_key_event(HSKEY_CONFIRM, 0);
      input.state = 0;
    }
    return;
  }
  switch (input.id) {
    case SDLK_UP: sel -= 1; break;
    case SDLK_DOWN: sel += 1; break;
    case SDLK_PAGEUP: sel -= LDFILE_PAGE_ROWS; break;
    case SDLK_PAGEDOWN: sel += LDFILE_PAGE_ROWS; break;
    case SDLK_HOME: sel = 0; break;
    case SDLK_END: sel = fd.entry_count - 1; break;
    case HSKEY_WHEEL_UP: sel -= WHEEL_ROWS; break;
    case HSKEY_WHEEL_DOWN: sel += WHEEL_ROWS; break;
    case HSKEY_CONFIRM: confirm(); return;
    case HSKEY_SB_LINE_UP: top -= 1; scroll_fixup(); return;
    case HSKEY_SB_LINE_DOWN: top += 1; scroll_fixup(); return;
    case HSKEY_SB_PAGE_UP:
    case HSKEY_SB_PAGE_DOWN:
      top += input.id == HSKEY_SB_PAGE_UP ? -LDFILE_PAGE_ROWS : LDFILE_PAGE_ROWS;
      scroll_fixup();
      arm_page_repeat(input.id);
      return;
    case HSKEY_SB_HANDLE: sb_handle_anchor = pointer_y() - handle_highlight_y(); return;
    default: return;
  }
  selection_fixup();
}

void ldfile_drag(void) {
  if (input.id != HSKEY_SB_HANDLE) return;
  int rows = (pointer_y() - sb_handle_anchor - handle_highlight_y()) / (8 * video.scale);
  if (rows == 0) return;
  fd.top_row += LDFILE_PAGE_ROWS * rows;
  scroll_fixup();
}

}  // namespace

void file_dialogs_init_defaults(void) { sb_handle_anchor = 0; }

void manage_ldfile_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  if (input.state == 1) {
    ldfile_press();
  } else if (input.state == 2) {
    ldfile_drag();
  } else if (input.state == 0) {
    if (repeats(input.id) || input.id == HSKEY_SB_PAGE_UP || input.id == HSKEY_SB_PAGE_DOWN) key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
  }
}

// A program typed in has no file to name its slots: letters typed on the
// dialog name them (Backspace takes the last one back), and the slots of
// that name are shown.
static void type_state_name(int key) {
  char *name = save_state_dialog.typed_name;
  std::size_t length = std::strlen(name);
  if (key == SDLK_BACKSPACE) {
    if (length == 0) return;
    name[length - 1] = '\0';
  } else if (key >= SDLK_a && key <= SDLK_z) {
    if (length + 1 >= sizeof save_state_dialog.typed_name) return;
    name[length] = static_cast<char>('a' + (key - SDLK_a));
    name[length + 1] = '\0';
  } else {
    return;
  }
  save_state_dialog_slots_populate();
}

void manage_sstate_input(void) {
  if (input.device == DEVICE_KEYBOARD && input.state == 1 && save_state_name_typable()) type_state_name(input.id);
  if (input.device != DEVICE_KEYBOARD || input.state != 1 || input.id < SDLK_1 || input.id > SDLK_9) return;
  const int slot = input.id - SDLK_1;
  if (save_state_dialog.mode) {
    if (!save_state_dialog.slots[slot]) {
      notification_show("Load State", "Empty slot", EMPTY_SLOT_NOTIFY_MS);
      return;
    }
    if (load_file(slot, LOAD_VIA_STATE_SLOT) != 0) return;
    refresh_screen = 1;
    if (emulator.paused) toggle_emulator_paused(1);
  } else if (save_file(slot, SAVE_VIA_STATE_SLOT) != 0) {
    return;
  }
  // The digit chose the slot; it does not reach the machine.
  input.device = -1;
  toggle_sstate_state(0);
}

