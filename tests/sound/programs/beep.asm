; beep.p: a ZX81 program whose machine code sounds the TV speaker for ever,
; a square wave of 1000 Hz (see beeper_loop.inc).
        include "zx81_program_start.inc"
        include "beeper_loop.inc"
        include "zx81_program_end.inc"
