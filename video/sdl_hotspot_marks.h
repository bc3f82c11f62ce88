// The marks over the hotspots of the active component: the selection and
// every key held down.
#pragma once

// Draws the selection and pressed marks of the active component over the
// composed frame. An SDL failure ends the program with status 1.
void hotspots_render(void);
