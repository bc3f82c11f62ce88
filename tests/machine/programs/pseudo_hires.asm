; pseudo_hires.p: pseudo hi-res from the ROM's character patterns, for 16
; KiB of RAM. Every one of 192 lines shows the 32 codes of ROW with its own
; I, from the table at DATA, and the character line counter restarted at 0
; by a short VSYNC inside the line's HSYNC, so that line n shows the
; pattern bytes (I_n & 0xFE) * 256 + code * 8.
;
; A line: JP (HL) 4, the 32 codes 128, the row's JP (IX) back 8, LD A,(DE)
; 7, IN F,(C) 12 (VSYNC on; written as its bytes), OUT (0xFF),A 11 (off), LD I,A 9, INC E 4,
; DJNZ 13, NOP 4, OR 0 7 = 207 T-states. The codes' fetches are at HC 53 to
; 181 of each line, and the VSYNC from HC 1 to 12, inside HSYNC (HC 0-14).
DATA            equ 0x5000          ; the table of I, one a line, in one page
DATA_WIDTH      equ 32
DATA_LINES      equ 192
TABLE           equ row
        include "driver_start.inc"

; From the JP (IX) at HC 86 to the first LD A,(DE) at HC 189: 6 + 7 + 34
; + 10 + 10 + 14 + 10 + 12 = 103.
driver:
        inc hl                  ; 6
        ld b,3                  ; 7
edge:
        djnz edge               ; 34
        ld hl,row + 0x8000      ; 10
        ld de,DATA              ; 10
        ld ix,line_end          ; 14
        ld bc,0xFE + 256 * (DATA_LINES + 1)  ; 10  B: the lines and the entry's pass; C: the keyboard port
        jr line_end             ; 12
line:
        nop
        or 0
        jp (hl)                 ; the row's codes, then JP (IX)
line_end:
        ld a,(de)               ; this line's I
        db 0xED, 0x70           ; IN F,(C): VSYNC on, the character line counter restarts
        out (0xFF),a            ; and off, inside HSYNC
        ld i,a
        inc e
        djnz line
        ld a,0x1E
        ld i,a
        include "driver_end.inc"

row:
        db 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F
        db 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F
        jp (ix)
        include "zx81_program_end.inc"
