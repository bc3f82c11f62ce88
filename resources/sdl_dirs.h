// Where vemix finds its fixed resources and keeps the files it writes.
#pragma once

// The package data directory (ROM images, fonts, icons, keyboard pictures),
// relative to the working directory.
#define PACKAGE_DATA_DIR "./data"

// The local tree below the working directory that holds everything vemix
// writes: the configuration file and one sub-directory per kind of output.
#define LOCAL_DATA_DIR "local"
#define LOCAL_PRTOUT_DIR "prtout"
#define LOCAL_SAVSTA_DIR "savsta"
#define LOCAL_SCNSHT_DIR "scnsht"
#define LOCAL_PROGRM_DIR "progrm"
#define LOCAL_INDSET_DIR "indset"

// Creates LOCAL_DATA_DIR and its five sub-directories (mode 0755). Existing
// directories are left as they are. 0 when every directory exists
// afterwards, 1 otherwise; nothing is printed either way.
int local_data_dir_init(void);
