; A stand-in ROM for measuring the AY boards: the processor starts at 0,
; writes the (register, value) pairs of the table at 0x0100 through both
; boards' interfaces, then idles. The test fills the table in its copy of
; this image; a register number of 0xFF ends it.
TABLE_END       equ 0xFF

        org 0
        di
        ld sp,0x7000            ; in the RAM of every size from 16 KiB
        ld hl,writes
next_write:
        ld a,(hl)
        cp TABLE_END
        jr z,idle
        inc hl
        ld e,(hl)
        inc hl
        call ay_write
        jr next_write
idle:
        jr idle

        include "ay_interface.inc"

        org 0x0100
writes:
        db TABLE_END
        ds 127
