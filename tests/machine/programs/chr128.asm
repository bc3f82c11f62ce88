; chr128.p: a CHR$128 game's display for 16 KiB with RAM at 8-16 KiB: 24
; rows of 32 codes at `rows` (each followed by RET), every row with its own
; 128-character set: the even rows the set at 0x2000 (I = 0x21), the odd
; rows the set at 0x2400 (I = 0x25), bit 0 of I asking the board for its
; second half. Each row restarts the character line counter with a short
; VSYNC inside the HSYNC before its first line, changes I and runs its 8
; lines, interrupts off, as the game drivers do.
;
; A line: CALL 17 to a JP (HL) 4, the 32 codes 128, RET 10, then 48
; T-states of the driver's own (4 x JR 12, or the next row's I and padding,
; or the next row's start: LD I,A 9, IN A,(0xFE) 11 (VSYNC on, HC 4),
; OUT (0xFF),A 11 (off, HC 15), LD HL,row 10, OR 0 7) = 207 T-states. The
; rows' codes are fetched at HC 53 to 181.
DATA            equ rows
DATA_WIDTH      equ 33              ; the codes and the RET
DATA_LINES      equ 24
TABLE           equ 0
ROW_STRIDE      equ 33
SET_EVEN        equ 0x21
SET_ODD         equ 0x25
        include "driver_start.inc"

; From the JP (IX) at HC 86 to the first row's start at HC 191: 7 + 7 + 73
; + 12 + 6 = 105.
driver:
        ld a,SET_EVEN           ; 7
        ld b,6                  ; 7
edge:
        djnz edge               ; 73
        jr edge_end             ; 12
edge_end:
        inc hl                  ; 6

ROW_AT  defl DATA
ROW_I   defl SET_ODD
        rept DATA_LINES
        ld i,a                  ; this row's set
        in a,(0xFE)             ; VSYNC on: the character line counter restarts
        out (0xFF),a            ; and off, inside HSYNC
        ld hl,ROW_AT + 0x8000
        or 0
        rept 6
        call run_hl             ; lines 1 to 6 of the row
        jr $ + 2
        jr $ + 2
        jr $ + 2
        jr $ + 2
        endm
        call run_hl             ; line 7, and the next row's set
        ld a,ROW_I
        jr $ + 2
        jr $ + 2
        ld c,(hl)
        jp $ + 3
        call run_hl             ; line 8
ROW_AT  defl ROW_AT + ROW_STRIDE
ROW_I   defl SET_EVEN + SET_ODD - ROW_I
        endm
        ld a,0x1E
        ld i,a
        include "driver_end.inc"

run_hl:
        jp (hl)

; The rows: on row R, code (R * 5 + X) mod 64 in column X, from the set's
; second half (bit 7) in every other column, a different mix on each row.
rows:
ROW     defl 0
        rept DATA_LINES
COLUMN  defl 0
        rept 32
        db ((ROW * 5 + COLUMN) AND 0x3F) OR (((ROW + COLUMN) AND 1) * 0x80)
COLUMN  defl COLUMN + 1
        endm
        ret
ROW     defl ROW + 1
        endm
        include "zx81_program_end.inc"
