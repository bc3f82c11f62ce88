// The interactive remapper's capture of a control.
#pragma once

// Arms the remapper for the virtual keyboard or the button mapper's selected
// device button; does nothing without a joystick.
void ctrl_remapper_arm(void);
// The capture of the current input record while armed (disarms on the
// first press).
void ctrl_remapper_capture(void);
