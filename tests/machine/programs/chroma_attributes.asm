; chroma_attributes.p: the Chroma 81's attribute-file mode over the ROM's
; own 24-row text display, for 16 KiB of RAM. As z88dk's start-up does, it
; fills the attribute file from D_FILE + 1 with bit 15 set (the display
; file's fetch addresses: one attribute for each character and each
; NEWLINE) and writes 32 + 16 + BORDER to port 0x7FEF (colour on,
; attribute file), then runs on in SLOW mode while the ROM shows the text.
;
; The attribute of display-file byte n (from D_FILE + 1): ink n & 15, paper
; (ink + 1 + ((n >> 4) & 7)) & 15, never the ink's index.
BORDER          equ 2                   ; red
        include "zx81_program_start.inc"
        include "chroma_attribute.inc"
        ld hl,(0x400C)          ; D_FILE
        inc hl
        set 7,h                 ; its fetch addresses: the colour RAM
        ld e,0                  ; n's low byte, all the attribute depends on
        ld bc,24 * 33
fill:
        ld a,e
        and 15
        ld d,a                  ; ink
        ld a,e
        rrca
        rrca
        rrca
        rrca
        and 7
        attribute
        ld (hl),a
        inc hl
        inc e
        dec bc
        ld a,b
        or c
        jr nz,fill
        ld bc,0x7FEF
        ld a,32 + 16 + BORDER
        out (c),a
run:
        jr run
        include "full_display_end.inc"
