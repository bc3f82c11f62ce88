/*
 * Defines the virtual keyboard's record, filled from its defaults, and the control bar's, zeroed.
 */
#include "ui/vkeyb.h"

vkeyb_t vkeyb = VKEYB_DEFAULT;
control_bar_t control_bar;
