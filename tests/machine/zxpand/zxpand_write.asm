; zxpand_write.p: writes NEW.TXT (open to write, 20 bytes through the
; buffer, close), renames it RENAMED.TXT, tries to rename it over OLD.TXT
; (refused: that name is taken), deletes OLD.TXT and tries to open NEW.TXT
; again (gone). Prints the seven results.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld hl, new_name
        ld a, 1                 ; open to write
        call zx_file_named
        call print_hex
        ld hl, text
        ld e, text_end - text
        call zx_put_bytes
        ld a, text_end - text
        ld b, ZX_WRITE
        call zx_command
        call print_hex
        ld a, 0x80              ; close
        ld b, ZX_FILE
        call zx_command
        call print_hex
        ld hl, renamed
        ld a, 0xE0              ; rename
        call zx_file_named
        call print_hex
        ld hl, clash
        ld a, 0xE0
        call zx_file_named
        call print_hex
        ld hl, old_name
        ld a, 0xD0              ; delete
        call zx_file_named
        call print_hex
        ld hl, new_name
        xor a                   ; open to read
        call zx_file_named
        jp print_hex

text:   db "Written on the card."
text_end:
new_name: db Z_N, Z_E, Z_W, Z_DOT, Z_T, Z_X, Z_T + Z_END
renamed: db Z_N, Z_E, Z_W, Z_DOT, Z_T, Z_X, Z_T, Z_SEMI
        db Z_R, Z_E, Z_N, Z_A, Z_M, Z_E, Z_D, Z_DOT, Z_T, Z_X, Z_T + Z_END
clash:  db Z_R, Z_E, Z_N, Z_A, Z_M, Z_E, Z_D, Z_DOT, Z_T, Z_X, Z_T, Z_SEMI
        db Z_O, Z_L, Z_D, Z_DOT, Z_T, Z_X, Z_T + Z_END
old_name: db Z_O, Z_L, Z_D, Z_DOT, Z_T, Z_X, Z_T + Z_END
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
