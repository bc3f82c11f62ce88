// The file selector's record and its directory listing: the entries of a
// directory as the selector shows them, and the change of directory.
#pragma once

#include "base/paths.h"  // PATH_BUFFER_SIZE

struct load_file_dialog_t {
  int state;                          // 1 while the selector is shown
  int origin_x, origin_y;             // screen position of the selector
  char dir[PATH_BUFFER_SIZE];         // current directory (absolute)
  char *list;                         // entry_count entries of entry_size bytes
  int entry_size;
  int entry_count;
  int top_row;
  int selected_row;
  char last_loaded[PATH_BUFFER_SIZE]; // program file last loaded or saved
  int method;                         // pending load method (LOAD_VIA_*)
};
extern load_file_dialog_t load_file_dialog;

// Bytes of one listing entry: a 255-character name, two parentheses, NUL.
constexpr int LOAD_FILE_DIALOG_ENTRY_SIZE = 258;

// Entries the selector shows at once.
constexpr int LOAD_FILE_DIALOG_ROWS = 20;

// Lists path into *list (entry_count entries of entry_size bytes, the old
// block released first): "(..)" first, then the directories as "(name)"
// and the files that filetypes (FILETYPE_* bits) admits, in strcmp order.
// Hidden entries are left out. The result is that of returning to the
// previous working directory.
int dirlist_populate(const char *path, char **list, int *entry_size, int *entry_count, int filetypes);

// Changes dir (a 256-byte buffer) by the text of a listing entry: "(..)"
// goes up one level, "(name)" or "name" goes down into name.
void file_dialog_cd(char *dir, const char *entry);

// Whether a listing entry is a directory's "(name)". Program files end in
// their extension, so one whose name starts with "(" is still a file.
bool file_dialog_entry_is_dir(const char *entry);

// Rebuilds the selector's listing of dir for the current model; resets the
// top and selected rows unless keep_rows is set.
int load_file_dialog_dirlist_populate(int keep_rows);
// Rebuilds the listing of the selector's directory as it is now, keeping
// the selected entry, at its place on the page, when it is still listed.
int load_file_dialog_dirlist_refresh(void);
