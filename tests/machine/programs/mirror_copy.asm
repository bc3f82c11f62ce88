; mirror_copy.bin: copies a routine to RAM at 0x2000 by reading it through
; the mirror of 0x4000-0x7FFF at 0xC000 (as data, with LDIR), runs it there
; and keeps what it returns at RESULT (0x5A). Where the copy fails the
; machine runs into empty memory and back to the start, and RESULT stays 0.
        org 0x4000
        jr start
        dw RESULT
        db 1, 1

start:
        di
        ld sp,0x4100
        ld hl,routine + 0x8000
        ld de,0x2000
        ld bc,routine_end - routine
        ldir
        call 0x2000
        ld (RESULT),a
done:
        jr done

routine:
        ld a,0x5A
        ret
routine_end:

RESULT:
        db 0
