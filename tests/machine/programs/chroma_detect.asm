; chroma_detect.p: detection of the Chroma 81 as the designer's routine
; makes it: bit 5 of port 0x7FEF reads 0 when the colour facilities are
; there. The program shows which way it went in the top-left cell of the
; ROM's text display: C (code 0x28) with the interface, N (0x33) without;
; then it runs on in SLOW mode.
        include "zx81_program_start.inc"
        ld bc,0x7FEF
        in a,(c)
        and 32
        ld a,0x28               ; C
        jr z,show
        ld a,0x33               ; N
show:
        ld hl,(0x400C)          ; D_FILE
        inc hl
        ld (hl),a
run:
        jr run
        include "full_display_end.inc"
