// The file selector's directory listing and its change of directory.
//
// A listing is one heap block of fixed-size entries: "(..)" first, then the
// subdirectories as "(name)" and the program files of the current model, in
// strcmp order. Hidden entries are never listed.
#include "files/file_list.h"

#include "base/paths.h"
#include "files/program_names.h"
#include "base/front_end.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <new>
#include <vector>

load_file_dialog_t load_file_dialog;

namespace {

constexpr char PARENT_ENTRY[] = "(..)";

bool filter_admits(const char *name, int filetypes) { return program_file_admitted(name, filetypes) != 0; }

// The listing text of a directory entry, or an empty string when it is not
// listed. Names are examined relative to the open directory, so the
// process's working directory never changes. The entry's type from the
// listing itself spares a status call for plain files and directories;
// links and unknown types are followed by one.
std::string entry_text(int dir_fd, const dirent *entry, int filetypes, bool *is_parent) {
  const char *name = entry->d_name;
  *is_parent = std::strcmp(name, "..") == 0;
  if (name[0] == '.' && !*is_parent) return std::string();
  bool is_dir;
  if (entry->d_type == DT_DIR || entry->d_type == DT_REG) {
    is_dir = entry->d_type == DT_DIR;
  } else {
    struct stat st;
    if (fstatat(dir_fd, name, &st, 0) != 0) {
      std::fprintf(stderr, "%s: Cannot stat %s\n", "dirlist_populate", name);
      return std::string();
    }
    is_dir = S_ISDIR(st.st_mode);
  }
  if (is_dir) return std::string("(") + name + ")";
  if (filter_admits(name, filetypes)) return name;
  return std::string();
}

// Copies the texts into one new block of entry_size-byte entries; null when
// the block cannot be had.
char *pack_entries(const std::vector<std::string> &texts) {
  char *block = static_cast<char *>(std::calloc(texts.empty() ? 1 : texts.size(), LOAD_FILE_DIALOG_ENTRY_SIZE));
  if (!block) return nullptr;
  for (std::size_t n = 0; n < texts.size(); n++)
    std::memcpy(block + n * LOAD_FILE_DIALOG_ENTRY_SIZE, texts[n].c_str(), texts[n].size() + 1);
  return block;
}

}  // namespace

int dirlist_populate(const char *path, char **list, int *entry_size, int *entry_count, int filetypes) {
  std::free(*list);
  *list = nullptr;
  *entry_size = 0;
  *entry_count = 0;

  std::vector<std::string> texts;
  bool parent_listed = false;
  DIR *dir = opendir(path);
  if (!dir) {
    std::fprintf(stderr, "%s: Cannot read from directory %s\n", "dirlist_populate", path);
  } else {
    try {
      while (const dirent *entry = readdir(dir)) {
        bool is_parent;
        std::string text = entry_text(dirfd(dir), entry, filetypes, &is_parent);
        // A name too long for its entry could not be opened from it.
        if (text.empty() || text.size() >= static_cast<std::size_t>(LOAD_FILE_DIALOG_ENTRY_SIZE)) continue;
        if (is_parent) parent_listed = true;
        texts.push_back(std::move(text));
      }
    } catch (const std::bad_alloc &) {
      // A folder of more entries than memory holds lists as empty.
      std::fprintf(stderr, "%s: Cannot read from directory %s: out of memory\n", "dirlist_populate", path);
      std::vector<std::string>().swap(texts);
      parent_listed = false;
    }
    closedir(dir);
  }
  if (!parent_listed) texts.emplace_back(PARENT_ENTRY);

  auto parent = std::find(texts.begin(), texts.end(), PARENT_ENTRY);
  std::iter_swap(texts.begin(), parent);
  // Entries are unique, so any sort gives the one strcmp order.
  std::sort(texts.begin() + 1, texts.end(),
            [](const std::string &x, const std::string &y) { return std::strcmp(x.c_str(), y.c_str()) < 0; });

  *entry_size = LOAD_FILE_DIALOG_ENTRY_SIZE;
  *list = pack_entries(texts);
  if (!*list) {
    std::fprintf(stderr, "%s: Cannot expand list\n", "dirlist_populate");
    return 0;
  }
  *entry_count = static_cast<int>(texts.size());
  return 0;
}

int load_file_dialog_dirlist_populate(int keep_rows) {
  load_file_dialog_t &fd = load_file_dialog;
  // Both models' files, as the model follows the file chosen; only the
  // model's own while the machine's LOAD waits for one.
  const int own = emulator_model() == 1 ? FILETYPE_ZX80 : FILETYPE_ZX81;
  const int filetypes = fd.method == LOAD_VIA_ROM_UNNAMED ? own : FILETYPE_ZX80 | FILETYPE_ZX81;
  dirlist_populate(fd.dir, &fd.list, &fd.entry_size, &fd.entry_count, filetypes);
  if (!keep_rows) fd.top_row = fd.selected_row = 0;
  // Kept rows still have to name entries of the new listing.
  if (fd.selected_row >= fd.entry_count) fd.selected_row = fd.entry_count > 0 ? fd.entry_count - 1 : 0;
  if (fd.selected_row < 0) fd.selected_row = 0;
  if (fd.top_row > fd.selected_row) fd.top_row = fd.selected_row;
  if (fd.top_row < 0) fd.top_row = 0;
  return 0;
}

int load_file_dialog_dirlist_refresh(void) {
  load_file_dialog_t &fd = load_file_dialog;
  char selected[LOAD_FILE_DIALOG_ENTRY_SIZE] = "";
  if (fd.list && fd.selected_row >= 0 && fd.selected_row < fd.entry_count)
    std::snprintf(selected, sizeof selected, "%s", fd.list + static_cast<std::size_t>(fd.selected_row) * fd.entry_size);
  const int offset = fd.selected_row - fd.top_row;
  load_file_dialog_dirlist_populate(1);
  for (int n = 0; selected[0] && n < fd.entry_count; n++) {
    if (std::strcmp(fd.list + static_cast<std::size_t>(n) * fd.entry_size, selected) != 0) continue;
    fd.selected_row = n;
    fd.top_row = n - offset > 0 ? n - offset : 0;
    break;
  }
  // Entries that came before the selected one do not scroll the top of a
  // listing out of view while rows below its end stay empty.
  const int last_top = fd.entry_count - LOAD_FILE_DIALOG_ROWS;
  if (fd.top_row > last_top) fd.top_row = last_top > 0 ? last_top : 0;
  return 0;
}

bool file_dialog_entry_is_dir(const char *entry) {
  std::size_t len = std::strlen(entry);
  return len >= 2 && entry[0] == '(' && entry[len - 1] == ')';
}

void file_dialog_cd(char *dir, const char *entry) {
  char name[LOAD_FILE_DIALOG_ENTRY_SIZE];
  std::snprintf(name, sizeof name, "%s", entry);
  std::size_t len = std::strlen(name);
  if (file_dialog_entry_is_dir(name)) {
    name[len - 1] = '\0';
    std::memmove(name, name + 1, len - 1);
  }
  if (name[0] == '\0') return;
  if (std::strcmp(name, "..") != 0) {
    char joined[PATH_BUFFER_SIZE];
    const char *parts[] = {dir, name};
    // A path that would not fit leaves the directory as it was.
    if (path_join(joined, sizeof joined, parts, 2) == 0) std::memcpy(dir, joined, sizeof joined);
    return;
  }
  if (dir[0] == '\0') return;
  char *slash = std::strrchr(dir, '/');
  if (!slash) {
    dir[0] = '\0';
    return;
  }
  slash[slash == dir ? 1 : 0] = '\0';
}
