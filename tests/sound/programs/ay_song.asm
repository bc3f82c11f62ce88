; ay_song.p: AY music that never ends, on whichever board is fitted: tone
; A steps through a scale, a new note every 5 frames, over a drone on tone B
; and noise shaped by a repeating triangle envelope on channel C, so that
; every generator of the chip runs.
FRAMES          equ 0x4034
AY_TONE_A_FINE  equ 0
AY_TONE_A_COARSE equ 1
NOTE_FRAMES     equ 5

        include "zx81_program_start.inc"

song:
        ld hl,setup
set_register:
        ld a,(hl)
        cp 0xFF
        jr z,scale
        inc hl
        ld e,(hl)
        inc hl
        call ay_write
        jr set_register
scale:
        ld hl,notes
next_note:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        jr z,scale
        ld a,AY_TONE_A_FINE
        call ay_write
        ld e,d
        ld a,AY_TONE_A_COARSE
        call ay_write
        ld b,NOTE_FRAMES
wait_frame:
        ld a,(FRAMES)
        ld c,a
same_frame:
        ld a,(FRAMES)
        cp c
        jr z,same_frame
        djnz wait_frame
        jr next_note

; Register and value pairs, ended by 0xFF.
setup:
        db 7, 0x1C              ; mixer: tones A and B, noise on C
        db 8, 15                ; A at full volume
        db 9, 10                ; B softer
        db 10, 0x10             ; C from the envelope
        db 2, 0x00, 3, 0x02     ; B: period 512
        db 6, 0x0F              ; noise period
        db 11, 0x00, 12, 0x04   ; envelope period 1024
        db 13, 0x0E             ; a triangle, repeating
        db 0xFF
notes:
        dw 97, 86, 77, 73, 65, 58, 52, 49, 0

        include "ay_interface.inc"
        include "zx81_program_end.inc"
