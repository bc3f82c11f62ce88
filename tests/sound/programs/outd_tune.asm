; outd_tune.p: the tune of tune.p played on the ZON X-81 the way music
; players for it and its successors do: the program keeps an image of the
; AY's registers and, once per note, sends all fourteen, selecting each
; register on port 0xDF and writing its value on port 0x1F with OUTD. The
; board decodes only address lines 5 and 7, so 0x1F is its data port.
AY_TONE_A_FINE  equ 0
AY_TONE_A_COARSE equ 1
AY_MIXER        equ 7
AY_AMPLITUDE_A  equ 8
AY_REGISTERS_SENT equ 14        ; R0 ... R13
MIXER_TONE_A    equ 0x3E        ; tone A on; other tones and all noise off
FULL_VOLUME     equ 15
SELECT_PORT     equ 0xDF
DATA_PORT       equ 0x1F

        include "zx81_program_start.inc"

tune:
        ld a,MIXER_TONE_A
        ld (ay_image + AY_MIXER),a
        ld a,FULL_VOLUME
        ld (ay_image + AY_AMPLITUDE_A),a
        ld hl,notes
next_note:
        call note_period
        jr z,tune_end
        ld (ay_image + AY_TONE_A_FINE),de
        push hl
        call ay_send
        call wait_note
        pop hl
        jr next_note
tune_end:
        xor a
        ld (ay_image + AY_AMPLITUDE_A),a
        jp ay_send

; Sends the register image from R13 down to R0. OUTD writes (HL) to the
; port in BC after decrementing B, which the board does not decode.
ay_send:
        ld hl,ay_image + AY_REGISTERS_SENT - 1
        ld d,AY_REGISTERS_SENT - 1
        ld c,DATA_PORT
send_register:
        ld a,d
        out (SELECT_PORT),a
        outd
        dec d
        jp p,send_register
        ret

ay_image:
        ds AY_REGISTERS_SENT

        include "notes.inc"
        include "zx81_program_end.inc"
