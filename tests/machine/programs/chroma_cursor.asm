; chroma_cursor.p: colour on and back to BASIC, for 16 KiB of RAM: the
; whole colour RAM filled with black ink on white paper (z88dk's default
; attribute, 0x70) and port 0x7FEF set to 32 + 16 + 7 (colour on,
; attribute file, white border), as z88dk's start-up does; then RAND USR
; returns, and the ROM shows its report and waits for a key in SLOW mode,
; its display file in colour wherever the ROM moves it.
        include "zx81_program_start.inc"
        ld hl,0xC000
        ld de,0xC001
        ld bc,0x3FFF
        ld (hl),0x70
        ldir
        ld bc,0x7FEF
        ld a,32 + 16 + 7
        out (c),a
        ret
        include "zx81_program_end.inc"
