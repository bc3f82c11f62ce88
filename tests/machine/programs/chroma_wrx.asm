; chroma_wrx.p: true hi-res (WRX) in colour with the Chroma 81's attribute
; file, for 16 KiB of RAM, as z88dk's Chroma WRX driver makes it: 24 line
; routines of 35 bytes (LD R,A, 32 NOPs, RET), routine k run for the 8 scan
; lines of character row k, and the start-up writing each row's 32
; attributes at its routine's NOP addresses + 0x8000. The colour comes
; from the address of the NOP fetched, so the 256 x 192 pixels (the bitmap
; of 32 bytes a line at DATA, read through the refresh address) have 32 x 24
; cells of colour.
;
; Attribute of cell (k, x): ink (k + x) & 15, paper (ink + 1 + (k & 7)) & 15.
;
; A line, unrolled: LD A,H 4, LD I,A 9, LD A,L 4, CALL 17, LD R,A 9, 32
; NOPs 128, RET 10, ADD HL,DE 11, LD B,0 7, NOP 4, NOP 4 = 207 T-states.
DATA            equ 0x6000
DATA_WIDTH      equ 32
DATA_LINES      equ 192
TABLE           equ routines
SETUP           equ colour
ROUTINE_BYTES   equ 35
        include "driver_start.inc"
        include "chroma_attribute.inc"

; The left edge, as the WRX driver's: the picture's first byte stands in
; the text's first column.
driver:
        ld b,7
edge:
        djnz edge
        inc b
        ld a,(hl)
        ld hl,DATA
        ld de,DATA_WIDTH
        ld b,DATA_LINES
line_number defl 0
        rept DATA_LINES
        ld a,h
        ld i,a
        ld a,l
        call routines + ROUTINE_BYTES * (line_number / 8) + 0x8000
        add hl,de
        ld b,0
        nop
        nop
line_number defl line_number + 1
        endm
        include "driver_end.inc"

; Run once by RAND USR: the attributes, then colour on in attribute-file
; mode (white border).
colour:
        ld hl,routines + 2 + 0x8000  ; row 0's NOPs, at their fetch addresses
        ld c,0                  ; k
attribute_rows:
        ld b,32
        attribute_row
        inc hl                  ; over the RET and the next LD R,A
        inc hl
        inc hl
        inc c
        ld a,c
        cp 24
        jr nz,attribute_rows
        ld bc,0x7FEF
        ld a,32 + 16 + 7
        out (c),a
        ret

routines:
        rept 24
        ld r,a
        rept 32
        nop
        endm
        ret
        endm
        include "zx81_program_end.inc"
