// The label under a save-state slot: its number and when its state was
// written, as the time of day on the day it was, else as the day.
#include "ui/save_state_grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(SaveStateGrid, ALabelTellsWhenTheStateWasWritten) {
  const char *tz = std::getenv("TZ");
  const std::string saved_tz = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  constexpr long long NOON = 1704196800;  // 2024-01-02 12:00 UTC
  struct Case {
    int slot, used;
    long long saved_at, now;
    const char *label;
  } const cases[] = {
      {0, 0, 0, NOON, "1"},
      {8, 0, NOON, NOON, "9"},
      {2, 1, NOON - 3600 - 8 * 60, NOON, "3 10:52"},
      {2, 1, NOON - 12 * 3600, NOON, "3 00:00"},  // midnight is still the day
      {1, 1, NOON - 12 * 3600 - 1, NOON, "2 01 Jan"},
      {4, 1, NOON - 366LL * 86400, NOON, "5 01 Jan"},  // a year before
      {6, 1, NOON + 40 * 86400, NOON, "7 11 Feb"},     // a clock set back
      {5, 1, 0, NOON, "6 ?"},
      {5, 1, -5, NOON, "6 ?"},
  };
  for (const Case &c : cases) {
    char out[SAVE_STATE_LABEL_SIZE];
    EXPECT_STREQ(save_state_slot_label(c.slot, c.used, c.saved_at, c.now, out), c.label) << c.saved_at;
  }
  if (tz) setenv("TZ", saved_tz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
