; zxpand_refuse.p: names that lead out of the card, or that the card does
; not take, each tried as a program might: reading, writing, listing,
; renaming and deleting through the port, saving and loading through the
; overlay's entry 0x1FF8. LINK.TXT is a link to a file outside the card and
; OUTDIR a link to a folder outside it. Prints the twelve results, seven
; on the first line.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld hl, up_outside
        xor a                   ; read ../OUTSIDE.TXT
        call try
        ld hl, absolute
        xor a                   ; read /ETC/PASSWD
        call try
        ld hl, up_evil
        ld a, 1                 ; write ../EVIL.TXT
        call try
        ld hl, long_name
        xor a                   ; read a name of 13 characters
        call try
        ld hl, long_program
        ld a, 1                 ; write one of 15
        call try
        ld hl, link
        xor a                   ; read through the link
        call try
        ld hl, outdir_new
        ld a, 1                 ; write into the linked folder
        call try
        call print_newline
        ld hl, outdir
        call zx_put_name
        xor a                   ; list the linked folder
        ld b, ZX_DIR
        call zx_command
        call print_hex
        ld hl, rename_up
        ld a, 0xE0              ; rename OK.TXT to ../OK.TXT
        call try
        ld hl, up_outside
        ld a, 0xD0              ; delete ../OUTSIDE.TXT
        call try
        ld de, save_up
        ld a, 0x80              ; save bytes as ../EVIL.BIN
        call ZX_FILE_OP
        call print_hex
        ld de, load_up
        xor a                   ; load ../OUTSIDE.TXT at 0x8000
        call ZX_FILE_OP
        jp print_hex

try:
        call zx_file_named
        jp print_hex

up_outside: db Z_DOT, Z_DOT, Z_SLASH, Z_O, Z_U, Z_T, Z_S, Z_I, Z_D, Z_E, Z_DOT, Z_T, Z_X, Z_T + Z_END
absolute: db Z_SLASH, Z_E, Z_T, Z_C, Z_SLASH, Z_P, Z_A, Z_S, Z_S, Z_W, Z_D + Z_END
up_evil: db Z_DOT, Z_DOT, Z_SLASH, Z_E, Z_V, Z_I, Z_L, Z_DOT, Z_T, Z_X, Z_T + Z_END
long_name: db Z_A, Z_B, Z_C, Z_D, Z_E, Z_F, Z_G, Z_H, Z_I, Z_J, Z_K, Z_L, Z_M + Z_END
long_program: db Z_A, Z_B, Z_C, Z_D, Z_E, Z_F, Z_G, Z_H, Z_I, Z_J, Z_K, Z_L, Z_M, Z_DOT, Z_P + Z_END
link:   db Z_L, Z_I, Z_N, Z_K, Z_DOT, Z_T, Z_X, Z_T + Z_END
outdir_new: db Z_O, Z_U, Z_T, Z_D, Z_I, Z_R, Z_SLASH, Z_N, Z_E, Z_W, Z_DOT, Z_T, Z_X, Z_T + Z_END
outdir: db Z_O, Z_U, Z_T, Z_D, Z_I, Z_R + Z_END
rename_up: db Z_O, Z_K, Z_DOT, Z_T, Z_X, Z_T, Z_SEMI, Z_DOT, Z_DOT, Z_SLASH, Z_O, Z_K, Z_DOT, Z_T, Z_X, Z_T + Z_END
save_up: db Z_DOT, Z_DOT, Z_SLASH, Z_E, Z_V, Z_I, Z_L, Z_DOT, Z_B, Z_I, Z_N, Z_SEMI
        db Z_1, Z_6, Z_3, Z_8, Z_4, Z_COMMA, Z_1, Z_6 + Z_END
load_up: db Z_DOT, Z_DOT, Z_SLASH, Z_O, Z_U, Z_T, Z_S, Z_I, Z_D, Z_E, Z_DOT, Z_T, Z_X, Z_T, Z_SEMI
        db Z_3, Z_2, Z_7, Z_6, Z_8 + Z_END
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
