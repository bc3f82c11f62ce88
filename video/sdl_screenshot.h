// Screenshots: the screen as last composed, saved as a numbered BMP file
// in local/scnsht.
#pragma once

// The highest screenshot number: the numbering reads four digits back from
// the names, so a higher number would be taken again by the next shot.
constexpr int SCREENSHOT_NUMBER_MAX = 9999;

// Writes video.screen to local/scnsht/scnshtNNNN.bmp, one number above the
// highest screenshot there, and confirms it with a short notification
// naming the file. A failure is reported on standard error and nothing is
// shown.
void save_screenshot(void);
