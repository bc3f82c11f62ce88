// The component executive (its file's opening comment says what it does).
#pragma once

// Carries out the consequences of every change of the settings and of the
// shown components since its last call. Called once at start-up, after the
// configuration was read, and then once per displayed frame.
void component_executive(void);

// Remembers the settings and components as they are now, so that the next
// call acts only on what changes after it (the start-up defaults).
void executive_defaults(void);
