// The volume keys.
#pragma once

// The volume keys: one step down (direction < 0) or up, within
// 0 ... SOUND_VOLUME_MAX; the AY's levels follow at once while a board is
// playing; the new volume is shown and the configuration marked for
// rewriting.
void sound_volume_step(int direction);
