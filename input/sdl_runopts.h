// The four pages of runtime options.
#pragma once

constexpr int RUNTIME_OPTIONS_PAGES = 4;

struct runtime_options_t {
  int state;          // 1 while the page is shown (at most one page at a time)
  int xoffset;        // top-left corner of the page on screen
  int yoffset;
  const char **text;  // the page's 24 text lines
};
extern runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES];
