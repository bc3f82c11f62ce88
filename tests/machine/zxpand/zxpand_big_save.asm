; zxpand_big_save.p: writes BIG.BIN, 40 KiB in blocks of 256 bytes (the
; memory from 0x0000 on), as a program saving a large file does. Prints the
; open's result, the first write result that is not 0x40 (or 0x40), and the
; close's: on a full card the write fails and the close keeps the old file.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld hl, big_name
        ld a, 1                 ; open to write
        call zx_file_named
        call print_hex
        ld a, 0x40
        ld (first), a
        ld d, 160
        ld hl, 0x0000
block:
        push de
        ld e, 0
        call zx_put_bytes
        push hl
        xor a                   ; 256 bytes
        ld b, ZX_WRITE
        call zx_command
        pop hl
        pop de
        cp 0x40
        jr z, next
        ld b, a
        ld a, (first)
        cp 0x40
        jr nz, next
        ld a, b
        ld (first), a
next:
        dec d
        jr nz, block
        ld a, (first)
        call print_hex
        ld a, 0x80              ; close
        ld b, ZX_FILE
        call zx_command
        jp print_hex

first:  db 0
big_name: db Z_B, Z_I, Z_G, Z_DOT, Z_B, Z_I, Z_N + Z_END
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
