; zxpand_identify.p: the presence test and the identity, as a program that
; looks for the interface makes them: command 0x55 answers 0x0F, 0xAA
; answers 0xF0, and 0x1D tells the model (5, the ZXpand+). Prints the three
; answers on the top line.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld a, 0x55
        call command
        ld a, 0xAA
        call command
        ld a, 0x1D
        call command
        ret
command:
        ld b, ZX_CMD
        call zx_command
        jp print_hex
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
