; hires_1k.p: a 1 KiB hi-res picture in the style of the 1K hi-res games:
; three text rows through the ROM's own line routine, then 64 hi-res lines
; of 8 bytes from DATA, then blank lines to the picture's height.
;
; The text rows run as the ROM runs its display file: 0x02B5 loads R, turns
; interrupts on and jumps into the rows, the ROM's interrupt routine makes
; every line of them (8 a row, the character set at I = 0x1E) and returns
; when B runs out. A hi-res line: LD A,H 4, LD I,A 9, LD A,L 4, CALL 17,
; then at the line's address + 0x8000 LD R,A 9, 8 NOPs 32 (the row's bytes),
; 24 bytes of 0x40 (LD B,B, 4 each: code, shown as paper) 96, RET NZ 11;
; ADD HL,DE 11, DEC B 4, JP NZ 10 = 207 T-states. The blank lines' loop
; takes 190 T-states a pass, not a line's 207: HSYNC runs free, so on the
; real machine they are blank lines all the same.
DATA            equ 0x4180          ; below the stack at the top of the 1 KiB
DATA_WIDTH      equ 8
DATA_LINES      equ 64
TABLE           equ text
BLANK_PASSES    equ 103
        include "driver_start.inc"

driver:
        ld hl,text + 0x8000     ; 10   the rows, after their leading NEWLINE
        ld bc,0x0401            ; 10   B: 3 rows and the NEWLINE's line; C: 1 line for it
        ld a,0xF5               ; 7    R for the NEWLINE's line, as the ROM loads it
        call 0x02B5             ; 17
        ; Back from the interrupt routine's RET Z, 52 T-states after the
        ; last text line's acknowledge began (13 + 4 + 10 + 10 + 4 + 11).
        ; The delay puts the first hi-res byte in the text's first column:
        ; 52 + 6 + 146 + 4 + 27 + 43 = 278 = 207 + 71, where the text's
        ; first character comes 71 T-states after an acknowledge.
        inc hl                  ; 6
        ld c,9                  ; 7
edge:
        dec c                   ; 4
        jr nz,edge              ; 12, 7 the last time: 146 with the LD C
        inc c                   ; 4    Z clear for the line routine's RET NZ
        ld hl,DATA              ; 10
        ld de,DATA_WIDTH        ; 10
        ld b,DATA_LINES         ; 7
line:
        ld a,h
        ld i,a
        ld a,l
        call bytes + 0x8000
        add hl,de
        dec b
        jp nz,line
        ld b,BLANK_PASSES       ; the rest of the picture, as the game leaves it
blank:
        ld c,10                 ; 7
blank_wait:
        dec c
        jr nz,blank_wait        ; 155
        inc hl                  ; 6
        ld a,i                  ; 9
        djnz blank              ; 13: 190 a pass
        ld a,0x1E               ; the ROM's character set again for the next text rows
        ld i,a
        include "driver_end.inc"

bytes:
        ld r,a
        rept DATA_WIDTH
        nop
        endm
        rept 32 - DATA_WIDTH
        db 0x40
        endm
        ret nz

; The text rows: the leading NEWLINE, then three rows of their own lengths.
text:
        db 0x76
        db 0x2D, 0x2E, 0x16, 0x37, 0x2A, 0x38, 0x76          ; HI-RES
        db 0x1D, 0x30, 0x00, 0x9D, 0xB0, 0x76                ; 1K, and 1K inverse
        db 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x76  ; 0123456789
        include "zx81_program_end.inc"
