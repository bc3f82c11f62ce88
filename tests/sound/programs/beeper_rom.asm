; A stand-in ROM for measuring the TV speaker: the processor starts at 0 and
; plays the square wave of beeper_loop.inc for ever.
        org 0
        include "beeper_loop.inc"
