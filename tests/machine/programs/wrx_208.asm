; wrx_208.p: the WRX driver over a 192-line bitmap of 32 bytes from 0x6000, for
; 16 KiB of RAM, with lines of 208 T-states, one T-state long.
DATA            equ 0x6000
DATA_WIDTH      equ 32
DATA_LINES      equ 192
LINE_TSTATES    equ 208
        include "wrx_driver.inc"
