// Turbo and rewind, the two held controls of the SDL program. While turbo
// is held the frames are not paced, the picture is shown every
// TURBO_PICTURE_EVERY frames and the sound is muted; while rewind is held
// the machine steps back through the rewind ring, one snapshot every
// REWIND_STEP_FRAMES frames, and on release runs on from the one shown.
// The controls: on the desktop Tab (turbo) and the key left of 1 (rewind),
// on the handheld SELECT + Y and SELECT + LEFT.
#pragma once

constexpr int TURBO_PICTURE_EVERY = 8;
constexpr int REWIND_FRAMES_PER_SNAPSHOT = 50;  // one a second
constexpr int REWIND_STEP_FRAMES = 10;

enum timeshift_control { TIMESHIFT_TURBO, TIMESHIFT_REWIND };

struct timeshift_t {
  int enabled;        // the SDL program takes snapshots and reads the controls
  int turbo;          // turbo is held now
  int rewinding;      // a rewind is held: the machine stands
  int frames;         // frames since the last snapshot
  int rewind_frame;   // frames since the rewind began
  int rewind_steps;   // snapshots gone back since it began
};
extern timeshift_t timeshift;
constexpr timeshift_t TIMESHIFT_DEFAULT = {0, 0, 0, 0, 0, 0};

// Whether a control is held, read from SDL's key state. Tests point it
// elsewhere.
extern int (*timeshift_held)(timeshift_control control);
int timeshift_keys_held(timeshift_control control);

// Called at the end of every frame step, after the input: turbo starts or
// ends; a rewind begins, goes on or, let go of, ends; and every
// REWIND_FRAMES_PER_SNAPSHOT frames of a machine that does not stand a
// snapshot is taken.
void timeshift_frame(int machine_stands);
// Ends a rewind held (a new machine has been built meanwhile).
void timeshift_rewind_end(void);
