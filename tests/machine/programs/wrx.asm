; wrx.p: the WRX driver over a 192-line bitmap of 32 bytes from 0x6000, for
; 16 KiB of RAM, with lines of 207 T-states (a scan line).
DATA            equ 0x6000
DATA_WIDTH      equ 32
DATA_LINES      equ 192
LINE_TSTATES    equ 207
        include "wrx_driver.inc"
