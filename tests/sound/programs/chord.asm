; chord.p: a ZX81 program that starts a steady chord on the AY of either
; sound board, one tone on each channel at full volume, and returns to
; BASIC; the chord sounds on until the machine is reset.
AY_MIXER        equ 7
MIXER_TONES     equ 0x38        ; the three tones on, noise off

        include "zx81_program_start.inc"

chord:
        ld hl,(QS_DATA)         ; the top of RAM that the Quicksilva board shadows
        push hl
        ld hl,chord_writes
next_write:
        ld a,(hl)
        cp 0xFF
        jr z,chord_end
        inc hl
        ld e,(hl)
        inc hl
        call ay_write
        jr next_write
chord_end:
        pop hl
        ld (QS_DATA),hl
        ret

chord_writes:
        db 0, 200, 1, 0         ; A: period 200
        db 2, 150, 3, 0         ; B: period 150
        db 4, 100, 5, 0         ; C: period 100
        db AY_MIXER, MIXER_TONES
        db 8, 15, 9, 15, 10, 15 ; full volume on all three
        db 0xFF

        include "ay_interface.inc"
        include "zx81_program_end.inc"
