/*
 * Formats a slot's label into the caller's buffer and returns that buffer, comparing both times as
 * local calendar days.
 */
#include "ui/save_state_grid.h"

#include <cstdio>
#include <ctime>

const char *save_state_slot_label(int slot, int used, long long saved_at, long long now,
                                  char (&out)[SAVE_STATE_LABEL_SIZE]) {
  static const char *const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Slots count from 0, so slot 4 shows 5; one outside 0 to 8 shows 1.
  const char digit = static_cast<char>('1' + (slot >= 0 && slot < 9 ? slot : 0));
  if (!used) {
    std::snprintf(out, sizeof out, "%c", digit);
    return out;
  }
  const std::time_t when = static_cast<std::time_t>(saved_at), today = static_cast<std::time_t>(now);
  std::tm at{}, now_tm{};
  // A failed conversion of now also gives the question mark, since the days cannot be compared.
  if (saved_at <= 0 || !localtime_r(&when, &at) || !localtime_r(&today, &now_tm)) {
    std::snprintf(out, sizeof out, "%c ?", digit);
  } else if (at.tm_year == now_tm.tm_year && at.tm_yday == now_tm.tm_yday) {
    std::snprintf(out, sizeof out, "%c %02i:%02i", digit, (at.tm_hour % 24 + 24) % 24, (at.tm_min % 60 + 60) % 60);
  } else {
    // The double remainder keeps even a negative month inside the table: -1 becomes 11. "3 02 Jan"
    // fills all eight characters.
    std::snprintf(out, sizeof out, "%c %02i %s", digit, (at.tm_mday % 32 + 32) % 32, MONTHS[(at.tm_mon % 12 + 12) % 12]);
  }
  return out;
}
