; wrx_16k.bin: a full hi-res picture, 192 lines of 32 bytes (6 KiB) from
; 0x5000, for 16 KiB of RAM.
DATA            equ 0x5000
DATA_WIDTH      equ 32
DATA_LINES      equ 192
STACK           equ 0x4400
TOP_LINES       equ 55
BOTTOM_LINES    equ 60
PHASE_NOPS      equ 31
        include "wrx_driver.inc"
