; zxpand_read.p: opens DATA.BIN to read, reads it in blocks of 256 bytes
; into memory at 0x8000 (through the buffer, byte by byte from the port)
; and closes it. Prints the open's result and the length it gave (four
; bytes, low first), the two reads' results (the second meets the end of
; the file), the close's, and that of a read with no file open.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld hl, data_name
        xor a                   ; open to read
        call zx_file_named
        call print_hex
        ld hl, length
        ld e, 4
        call zx_get_bytes
        ld hl, length
        ld b, 4
print_length:
        ld a, (hl)
        call print_hex
        inc hl
        djnz print_length
        call print_newline
        ld hl, 0x8000
        call read_block
        ld hl, 0x8100
        call read_block
        ld a, 0x80              ; close
        ld b, ZX_FILE
        call zx_command
        call print_hex
        xor a                   ; a read with nothing open
        ld b, ZX_READ
        call zx_command
        jp print_hex

; 256 bytes of the file to memory at HL.
read_block:
        push hl
        xor a                   ; 256 bytes
        ld b, ZX_READ
        call zx_command
        call print_hex
        pop hl
        ld e, 0
        jp zx_get_bytes

data_name: db Z_D, Z_A, Z_T, Z_A, Z_DOT, Z_B, Z_I, Z_N + Z_END
length: ds 4
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
