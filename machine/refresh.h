// The request to redraw the whole picture on the next frame, set by the
// machine's reset and by the front end; declared without SDL so that the
// machine builds without it.
#pragma once

extern int refresh_screen;
