; zxpand_map.p: the RAM map switch. With RAM at 8-40K a byte stored at
; 0x2000 reads back and 0xA000 shows the ROM (its first byte, 0xD3);
; command 0xB3 moves the 8K bank to 40-48K, where that byte now reads at
; 0xA000 while 0x2000 shows the ROM; a byte stored at 0xA000 then, and
; command 0xB2, bring it back to 0x2000. Prints the bytes read and the two
; results in that order.
        include "zx81_codes.inc"
        include "zx81_program_start.inc"
        ld a, 0x55
        ld (0x2000), a
        ld a, (0x2000)
        call print_hex
        ld a, (0xA000)
        call print_hex
        ld a, 0xB3              ; RAM at 16-48K
        ld b, ZX_CMD
        call zx_command
        call print_hex
        ld a, (0x2000)
        call print_hex
        ld a, (0xA000)
        call print_hex
        ld a, 0xAA
        ld (0xA000), a
        ld a, 0xB2              ; RAM at 8-40K
        ld b, ZX_CMD
        call zx_command
        call print_hex
        ld a, (0x2000)
        jp print_hex
        include "zxpand.inc"
        include "print.inc"
        include "zx81_program_end.inc"
