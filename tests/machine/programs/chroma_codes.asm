; chroma_codes.p: the Chroma 81's character-code mode over the ROM's own
; 24-row text display, for 16 KiB of RAM. It fills the character-code
; table at 0xC000 (one attribute for each pixel line of each of the 128
; displayable characters, inverse ones with their own entries) and writes
; 32 + BORDER to port 0x7FEF (colour on, character-code mode), then runs on
; in SLOW mode while the ROM shows the text.
;
; Entry 8 * k + line, k the character's index (code & 0x3F, bit 7 of the
; code as bit 6): ink (k + line) & 15, paper (ink + 1 + (k & 7)) & 15.
BORDER          equ 5                   ; cyan
TABLE           equ 0xC000
        include "zx81_program_start.inc"
        include "chroma_attribute.inc"
        ld hl,TABLE
        ld bc,128 * 8
fill:
        ld a,l
        rrca
        rrca
        rrca
        and 0x1F
        ld e,a                  ; k's low bits
        ld a,l
        and 7                   ; line
        add a,e
        and 15
        ld d,a                  ; ink
        ld a,e
        and 7
        attribute
        ld (hl),a
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,fill
        ld bc,0x7FEF
        ld a,32 + BORDER
        out (c),a
run:
        jr run
        include "full_display_end.inc"
