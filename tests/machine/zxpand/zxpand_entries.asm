; zxpand_entries.p: each of the overlay ROM's entry points. 0x1FFA puts a
; name into the buffer and 0x1FFC eight bytes of memory, which the port
; writes to ENT.BIN; 0x1FF6 waits for the close and gives its result.
; 0x1FF8 loads ENT.BIN at 0x8000 ("name;addr"), saves those bytes as
; SAV.BIN ("name;start,length"), renames that REN.BIN and deletes ENT.BIN.
; 0x1FF4 streams REN.BIN, opened through the port, to 0x9000 six bytes at a
; time (the second time only two are left) and moves its pointer on.
; 0x1FFE reads the joystick into C. Prints every result, the pointer after
; the stream and the joystick.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld de, ent_name
        call ZX_SEND
        ld a, 1                 ; open to write
        ld b, ZX_FILE
        call zx_command
        call print_hex
        ld de, bytes
        ld l, 8
        ld a, 1                 ; memory to the buffer
        call ZX_TRANSFER
        ld a, 8
        ld b, ZX_WRITE
        call zx_command
        call print_hex
        ld a, 0x80              ; close, its result left for the wait
        ld bc, ZX_FILE * 256 + 0x07
        out (c), a
        call ZX_WAIT
        call print_hex
        call print_newline

        ld de, load_args
        xor a                   ; load
        call ZX_FILE_OP
        call print_hex
        ld de, save_args
        ld a, 0x80              ; save
        call ZX_FILE_OP
        call print_hex
        ld de, rename_args
        ld a, 2                 ; rename
        call ZX_FILE_OP
        call print_hex
        ld de, ent_name
        ld a, 1                 ; delete
        call ZX_FILE_OP
        call print_hex
        call print_newline

        ld hl, ren_name
        xor a                   ; open to read
        call zx_file_named
        call print_hex
        xor a
        ld (0x403C), a          ; the stream reads
        ld a, 6
        ld (0x403E), a          ; six bytes
        ld hl, 0x9000
        ld (0x403F), hl
        call ZX_STREAM
        call print_hex
        ld a, (0x403D)
        call print_hex
        call ZX_STREAM
        call print_hex
        ld a, (0x4040)
        call print_hex
        ld a, (0x403F)
        call print_hex
        call print_newline

        ld c, 0
        call ZX_JOY
        ld a, c
        jp print_hex

bytes:  db 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88
ent_name: db Z_E, Z_N, Z_T, Z_DOT, Z_B, Z_I, Z_N + Z_END
ren_name: db Z_R, Z_E, Z_N, Z_DOT, Z_B, Z_I, Z_N + Z_END
load_args: db Z_E, Z_N, Z_T, Z_DOT, Z_B, Z_I, Z_N, Z_SEMI, Z_3, Z_2, Z_7, Z_6, Z_8 + Z_END
save_args: db Z_S, Z_A, Z_V, Z_DOT, Z_B, Z_I, Z_N, Z_SEMI, Z_3, Z_2, Z_7, Z_6, Z_8, Z_COMMA, Z_8 + Z_END
rename_args: db Z_S, Z_A, Z_V, Z_DOT, Z_B, Z_I, Z_N, Z_SEMI, Z_R, Z_E, Z_N, Z_DOT, Z_B, Z_I, Z_N + Z_END
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
