// Where vemix finds its fixed resources and keeps the files it writes.
#pragma once

#include <cstddef>

#include "base/paths.h"  // PATH_BUFFER_SIZE

// The package data directory (ROM images, fonts, icons, keyboard pictures),
// relative to the working directory.
#define PACKAGE_DATA_DIR "./data"

// The folder the images (fonts, icons, keyboard pictures) are read from:
// PACKAGE_DATA_DIR, unless the program runs from a package that keeps them
// beside its executable while it works in another folder
// (base/package_layout.h).
const char *image_data_dir(void);
// Takes the images from dir; "" puts PACKAGE_DATA_DIR back. 0, or 1 when
// dir does not fit (nothing changes).
int image_data_dir_set(const char *dir);

// The local tree below the working directory that holds everything vemix
// writes: the configuration file and one sub-directory per kind of output.
#define LOCAL_DATA_DIR "local"
#define LOCAL_PRTOUT_DIR "prtout"
#define LOCAL_SAVSTA_DIR "savsta"
#define LOCAL_SCNSHT_DIR "scnsht"
#define LOCAL_PROGRM_DIR "progrm"
#define LOCAL_INDSET_DIR "indset"

// The folder that PACKAGE_DATA_DIR and LOCAL_DATA_DIR lie in: the working
// folder (the program) until home_folder_set names another by its full
// path (the libretro core names its own folder: the working folder is the
// whole process's, and the core may not move it). 0, or 1 when the path
// does not fit a path buffer (the home stays as it was).
int home_folder_set(const char *folder);
// The parts joined below the home folder into out: relative to the working
// folder while no home is set, and as they are when the first is a full
// path. 0, or 1 (out emptied) when it does not fit.
int home_path(char *out, std::size_t size, const char *const *parts, int count);

// Creates LOCAL_DATA_DIR and its five sub-directories (mode 0755). Existing
// directories are left as they are. 0 when every directory exists
// afterwards, 1 otherwise; nothing is printed either way.
int local_data_dir_init(void);

// The next numbered file of a kind of output:
// LOCAL_DATA_DIR/<subdir>/<prefix>NNNN<ext>, where NNNN is one above the
// highest number that the names there carry after prefix (at least 1; 0
// when the directory cannot be read).
struct local_numbered_file_t {
  int number;
  char name[32];
  char path[PATH_BUFFER_SIZE];
};
// 0, or 1 when the directory cannot be listed or the name or the path does
// not fit.
int local_numbered_file(const char *subdir, const char *prefix, const char *ext, local_numbered_file_t *file);

// One more than the highest number that scan_format (a prefix and "%4d")
// reads from the names in directory, at least 1; 0 when the directory
// cannot be read.
int get_filename_next_highest(const char *directory, const char *scan_format);
