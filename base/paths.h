// Bounded path building: every path of the system is assembled here.
#pragma once

#include <cstddef>

constexpr std::size_t PATH_BUFFER_SIZE = 256;

// Writes parts[0] "/" parts[1] ... into out (size out_size), adding a "/"
// between two parts only when the text does not already end with one.
// Returns 0, or 1 (out emptied) when the result would not fit.
int path_join(char *out, std::size_t out_size, const char *const *parts, int count);

// Appends text to out (size out_size). Returns 0, or 1 (out unchanged) when
// the result would not fit.
int path_append(char *out, std::size_t out_size, const char *text);
