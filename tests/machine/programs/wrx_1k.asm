; wrx_1k.bin: a hi-res picture that fits 1 KiB of RAM: 64 lines of 8 bytes
; (512 bytes) from 0x4200, below the top of the RAM at 0x4400.
DATA            equ 0x4200
DATA_WIDTH      equ 8
DATA_LINES      equ 64
STACK           equ 0x4200
TOP_LINES       equ 55
BOTTOM_LINES    equ 188
PHASE_NOPS      equ 31
        include "wrx_driver.inc"
