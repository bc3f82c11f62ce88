; zxpand_joystick.p: reads the joystick for ever, as a game does: command
; 0xA0 and the result from the port, and the overlay's entry 0x1FFE, which
; gives it in C. Both are shown at the top left of the display file in
; hexadecimal (bits 7 ... 3 up, down, left, right, fire; 0 while pressed).
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        call 0x0A2A             ; CLS: a full display file to write into
loop:
        ld a, 0xA0
        ld b, ZX_CMD
        call zx_command
        ld hl, (0x400C)         ; D_FILE
        inc hl
        call put_hex
        inc hl
        push hl
        call ZX_JOY
        pop hl
        ld a, c
        call put_hex
        jr loop

; A as two digits at HL and on.
put_hex:
        push af
        rrca
        rrca
        rrca
        rrca
        call put_digit
        pop af
put_digit:
        and 0x0F
        add a, Z_0
        ld (hl), a
        inc hl
        ret
        include "zxpand.inc"
        include "zx81_program_end.inc"
