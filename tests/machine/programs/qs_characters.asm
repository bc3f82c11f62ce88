; qs_characters.p: the QS Character Board, for 16 KiB of RAM. As the
; board's games do, the program defines all 128 characters in the board's
; RAM at 0x8400 (64 normal ones, then the 64 inverse ones stored already
; inverted, since the machine inverts them again) and runs on in SLOW mode
; while the ROM prints them; with the board's switch on they show, with it
; off the ROM's own do.
;
; Line n of the character of index k (code & 0x3F, bit 7 of the code as
; bit 6) shows the pattern k ^ (0x11 << (n & 3)), stored inverted for the
; inverse ones.
QS_RAM          equ 0x8400
        include "zx81_program_start.inc"
        ld hl,QS_RAM
        ld c,0                  ; k
char:
        ld b,0                  ; n
line:
        ld a,b
        and 3
        ld d,0x11
        jr z,shifted
shift:
        rlc d
        dec a
        jr nz,shift
shifted:
        ld a,c
        xor d
        bit 6,c
        jr z,store
        cpl                     ; an inverse character, stored inverted
store:
        ld (hl),a
        inc hl
        inc b
        ld a,b
        cp 8
        jr nz,line
        inc c
        bit 7,c
        jr z,char
run:
        jr run
        include "full_display_end.inc"
