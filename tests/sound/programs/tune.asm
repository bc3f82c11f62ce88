; tune.p: a ZX81 program that plays three notes on the AY of either sound
; board, half a second each, on channel A, then falls silent and returns
; to BASIC. On the Quicksilva board (812.5 kHz) the periods 97, 77 and 65
; sound at 523.5, 659.5 and 781.3 Hz; the ZON X-81 runs at twice the clock,
; an octave higher.
AY_TONE_A_FINE  equ 0
AY_TONE_A_COARSE equ 1
AY_MIXER        equ 7
AY_AMPLITUDE_A  equ 8
MIXER_TONE_A    equ 0x3E        ; tone A on; other tones and all noise off
FULL_VOLUME     equ 15

        include "zx81_program_start.inc"

tune:
        ; The Quicksilva board shadows the two top bytes of the 16 KiB RAM,
        ; where the ROM keeps the end marker of its GOSUB stack.
        ld hl,(QS_DATA)
        push hl
        ld a,AY_MIXER
        ld e,MIXER_TONE_A
        call ay_write
        ld a,AY_AMPLITUDE_A
        ld e,FULL_VOLUME
        call ay_write
        ld hl,notes
next_note:
        call note_period
        jr z,tune_end
        ld a,AY_TONE_A_FINE
        call ay_write
        ld e,d
        ld a,AY_TONE_A_COARSE
        call ay_write
        call wait_note
        jr next_note
tune_end:
        ld a,AY_AMPLITUDE_A
        ld e,0
        call ay_write
        pop hl
        ld (QS_DATA),hl
        ret

        include "notes.inc"

        include "ay_interface.inc"
        include "zx81_program_end.inc"
