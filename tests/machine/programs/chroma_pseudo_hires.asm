; chroma_pseudo_hires.p: pseudo hi-res in colour with the Chroma 81's
; attribute file, for 16 KiB of RAM, as the designer's demo makes it: a
; hi-res display file of 192 rows, one a scan line, each run at its
; address + 0x8000, and an attribute block copied over it + 0x8000, so
; every byte of every line has an attribute of its own.
;
; Row n: 32 codes, ((5 * n + column) & 0x3F), inverse (bit 7) when bit 1 of
; n is set, then JP (IX) back to the driver (34 bytes). Line n shows the
; pattern bytes (I_n & 0xFE) * 256 + (code & 0x3F) * 8 of the ROM, with I_n
; = 0x10 + 2 * (n & 7) from the table at ITABLE and the character line counter
; restarted at 0 by a short VSYNC inside the line's HSYNC.
; Attribute of byte x of row n: ink (n + x) & 15, paper
; (ink + 1 + (n & 7)) & 15.
;
; A line: ADD HL,SP 11 (SP holds the row length while the driver runs,
; with interrupts off and no NMI), JP (HL) 4, the 32 codes 128, the row's
; JP (IX) back 8, LD A,(DE) 7, IN F,(C) 12 (VSYNC on; written as its
; bytes), OUT (0xFF),A 11 (off), LD I,A 9, INC E 4, DJNZ 13 = 207
; T-states; the codes' fetches at HC 53 to 181 of each line.
ITABLE          equ 0x7000          ; one I a line, in one page
ROW_BYTES       equ 34
LINES           equ 192
DATA            equ ITABLE
DATA_WIDTH      equ 32
DATA_LINES      equ LINES
TABLE           equ rows
SETUP           equ colour
        include "driver_start.inc"
        include "chroma_attribute.inc"

; From the JP (IX) at HC 86 to the first LD A,(DE) at HC 189: 6 + 7 + 4
; + 20 + 10 + 10 + 10 + 14 + 10 + 12 = 103.
driver:
        inc hl                  ; 6
        ld a,(hl)               ; 7
        nop                     ; 4
        ld (saved_sp),sp        ; 20
        ld sp,ROW_BYTES         ; 10
        ld hl,rows + 0x8000 - ROW_BYTES  ; 10
        ld de,ITABLE            ; 10
        ld ix,line_end          ; 14
        ld bc,0xFE + 256 * (LINES + 1)  ; 10  B: the lines and the entry's pass; C: the keyboard port
        jr line_end             ; 12
line:
        add hl,sp               ; the next row
        jp (hl)                 ; its codes, then JP (IX)
line_end:
        ld a,(de)               ; this line's I
        db 0xED, 0x70           ; IN F,(C): VSYNC on, the character line counter restarts
        out (0xFF),a            ; and off, inside HSYNC
        ld i,a
        inc e
        djnz line
        ld sp,(saved_sp)
        ld a,0x1E
        ld i,a
        include "driver_end.inc"

saved_sp:
        dw 0

; Run once by RAND USR, before the driver's first frame: the I table and
; the attributes, then colour on in attribute-file mode (white border).
colour:
        ld hl,ITABLE
        ld b,0
itable:
        ld a,b
        and 7
        add a,a
        add a,0x10
        ld (hl),a
        inc l
        inc b
        ld a,b
        cp LINES
        jr nz,itable
        ld hl,rows + 0x8000     ; the rows' fetch addresses: the colour RAM
        ld c,0                  ; n
attribute_rows:
        ld b,ROW_BYTES
        attribute_row
        inc c
        ld a,c
        cp LINES
        jr nz,attribute_rows
        ld bc,0x7FEF
        ld a,32 + 16 + 7
        out (c),a
        ret

rows:
cell_row defl 0
        rept LINES
cell_col defl 0
        rept 32
        db ((5 * cell_row + cell_col) & 0x3F) | ((cell_row & 2) << 6)
cell_col defl cell_col + 1
        endm
        jp (ix)
cell_row defl cell_row + 1
        endm
        include "zx81_program_end.inc"
