; zxpand_directory.p: lists the card's top folder and its folder GAMES as a
; file manager does: the folder's path into the buffer, OUT 0x6007 with
; A = 0, then A = 0xFF for each entry until the result is 0x3F. An entry is
; 16 bytes: 12 of name, the flags (0x10 a folder), 3 of length. Each line
; shows the name, the flags and the length (high byte first); the open's and
; the last read's results stand before and after the entries.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld bc, ZX_POINTER * 256 + 0x07
        out (c), a              ; an empty path: the top folder
        call list
        ld hl, games
        call zx_put_name
        call list
        ret

list:
        xor a
        ld b, ZX_DIR
        call zx_command
        call print_hex
        call print_newline
list_next:
        ld a, 0xFF
        ld b, ZX_DIR
        call zx_command
        cp 0x40
        jr nz, list_end
        ld hl, entry
        ld e, 16
        call zx_get_bytes
        ld hl, entry
        ld b, 12
list_name:
        ld a, (hl)
        call print_char
        inc hl
        djnz list_name
        ld a, (entry + 12)
        call print_hex
        ld a, (entry + 15)
        call print_hex
        ld a, (entry + 14)
        call print_hex
        ld a, (entry + 13)
        call print_hex
        call print_newline
        jr list_next
list_end:
        call print_hex
        jp print_newline

games:  db Z_G, Z_A, Z_M, Z_E, Z_S + Z_END
entry:  ds 16
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
