// Small text helpers of file names, with no file access.
#pragma once

// 0 when name ends with ext regardless of letter case; 1 when either is
// null or name is shorter than ext; otherwise the non-zero comparison.
int filetype_casecmp(const char *name, const char *ext);

// The text after the last "/" of path; "/" when path ends with one.
// Static buffer, overwritten by the next call.
char *file_dialog_basename(const char *path);

// text with every character upper-cased (static buffer).
char *strtoupper(const char *text);
