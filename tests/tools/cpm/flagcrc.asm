; Flag exerciser for cpm-run: runs each 8-bit operation of the table on
; every accumulator value, every operand value in B (for the two-operand
; forms) and a list of incoming flag bytes, and prints one CRC-16 (CCITT,
; initial value FFFF) over the resulting A and F bytes per operation:
;   NAME XXXX
; The expected lines come from an independent model in flagcrc_ref.py.

bdos    equ 0005h
tabhi   equ 4000h           ; CRC table, high bytes (page aligned)
tablo   equ 4100h           ; CRC table, low bytes

        org 0100h
start:  call mktab
        ld hl,tests
next:   ld a,(hl)
        cp 0FFh
        ret z               ; back to 0000h: the end of the program
        ld (site),a
        inc hl
        ld a,(hl)
        ld (site+1),a
        inc hl
        ld a,(hl)
        ld (nops),a
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (flist),de
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (nameptr),de
        push hl
        call runtest
        call report
        pop hl
        jr next

; Runs the operation at site over the flag list, A and B.
runtest:
        ld hl,0FFFFh
        ld (crc),hl
        ld hl,(flist)
        ld a,(hl)
        ld (fcount),a
        inc hl
        ld (fptr),hl
floop:  ld hl,(fptr)
        ld a,(hl)
        ld (fval),a
        inc hl
        ld (fptr),hl
        xor a
        ld (aval),a
aloop:  ld a,(nops)
        ld (bcount),a
        xor a
        ld (bval),a
bloop:  ld a,(bval)
        ld b,a
        ld a,(aval)
        ld h,a
        ld a,(fval)
        ld l,a
        push hl
        pop af
site:   nop
        nop
        push af
        pop de
        ld a,d
        call crcbyte
        ld a,e
        call crcbyte
        ld a,(bval)
        inc a
        ld (bval),a
        ld a,(bcount)
        dec a
        ld (bcount),a
        jr nz,bloop
        ld a,(aval)
        inc a
        ld (aval),a
        jr nz,aloop
        ld a,(fcount)
        dec a
        ld (fcount),a
        jr nz,floop
        ret

; crc = (crc << 8) ^ table[(crc >> 8) ^ A]
crcbyte:
        push de
        ld hl,(crc)
        xor h
        ld e,a
        ld d,tabhi/256
        ld a,(de)
        xor l
        ld h,a
        inc d
        ld a,(de)
        ld l,a
        ld (crc),hl
        pop de
        ret

; Builds the CRC-16 table for the polynomial 1021h.
mktab:  ld b,0
mk1:    ld h,b
        ld l,0
        ld c,8
mk2:    add hl,hl
        jr nc,mk3
        ld a,h
        xor 10h
        ld h,a
        ld a,l
        xor 21h
        ld l,a
mk3:    dec c
        jr nz,mk2
        ld d,tabhi/256
        ld e,b
        ld a,h
        ld (de),a
        inc d
        ld a,l
        ld (de),a
        inc b
        jr nz,mk1
        ret

report: ld de,(nameptr)
        ld c,9
        call bdos
        ld e,' '
        ld c,2
        call bdos
        ld a,(crc+1)
        call hex8
        ld a,(crc)
        call hex8
        ld de,crlf
        ld c,9
        call bdos
        ret

hex8:   push af
        rrca
        rrca
        rrca
        rrca
        call hex4
        pop af
hex4:   and 0Fh
        ld hl,digits
        add a,l
        ld l,a
        ld a,0
        adc a,h
        ld h,a
        ld e,(hl)
        ld c,2
        call bdos
        ret

digits: defb "0123456789ABCDEF"
crlf:   defb 13,10,"$"

; Incoming flags: all clear and all set; the eight N/H/C mixes for DAA.
fl2:    defb 2, 00h, 0FFh
fldaa:  defb 8, 00h, 01h, 02h, 03h, 10h, 11h, 12h, 13h

; op1, op2, operand count (0 = all 256 values of B, 1 = B unused),
; flag list, name
tests:  defb 80h,00h,0
        defw fl2,n_add
        defb 88h,00h,0
        defw fl2,n_adc
        defb 90h,00h,0
        defw fl2,n_sub
        defb 98h,00h,0
        defw fl2,n_sbc
        defb 0A0h,00h,0
        defw fl2,n_and
        defb 0A8h,00h,0
        defw fl2,n_xor
        defb 0B0h,00h,0
        defw fl2,n_or
        defb 0B8h,00h,0
        defw fl2,n_cp
        defb 3Ch,00h,1
        defw fl2,n_inc
        defb 3Dh,00h,1
        defw fl2,n_dec
        defb 27h,00h,1
        defw fldaa,n_daa
        defb 07h,00h,1
        defw fl2,n_rlca
        defb 0Fh,00h,1
        defw fl2,n_rrca
        defb 17h,00h,1
        defw fl2,n_rla
        defb 1Fh,00h,1
        defw fl2,n_rra
        defb 2Fh,00h,1
        defw fl2,n_cpl
        defb 37h,00h,1
        defw fl2,n_scf
        defb 3Fh,00h,1
        defw fl2,n_ccf
        defb 0EDh,44h,1
        defw fl2,n_neg
        defb 0CBh,07h,1
        defw fl2,n_rlc
        defb 0CBh,0Fh,1
        defw fl2,n_rrc
        defb 0CBh,17h,1
        defw fl2,n_rl
        defb 0CBh,1Fh,1
        defw fl2,n_rr
        defb 0CBh,27h,1
        defw fl2,n_sla
        defb 0CBh,2Fh,1
        defw fl2,n_sra
        defb 0CBh,37h,1
        defw fl2,n_sll
        defb 0CBh,3Fh,1
        defw fl2,n_srl
        defb 0CBh,47h,1
        defw fl2,n_bit0
        defb 0CBh,6Fh,1
        defw fl2,n_bit5
        defb 0CBh,7Fh,1
        defw fl2,n_bit7
        defb 0FFh

n_add:  defb "ADD$"
n_adc:  defb "ADC$"
n_sub:  defb "SUB$"
n_sbc:  defb "SBC$"
n_and:  defb "AND$"
n_xor:  defb "XOR$"
n_or:   defb "OR$"
n_cp:   defb "CP$"
n_inc:  defb "INC$"
n_dec:  defb "DEC$"
n_daa:  defb "DAA$"
n_rlca: defb "RLCA$"
n_rrca: defb "RRCA$"
n_rla:  defb "RLA$"
n_rra:  defb "RRA$"
n_cpl:  defb "CPL$"
n_scf:  defb "SCF$"
n_ccf:  defb "CCF$"
n_neg:  defb "NEG$"
n_rlc:  defb "RLC$"
n_rrc:  defb "RRC$"
n_rl:   defb "RL$"
n_rr:   defb "RR$"
n_sla:  defb "SLA$"
n_sra:  defb "SRA$"
n_sll:  defb "SLL$"
n_srl:  defb "SRL$"
n_bit0: defb "BIT0$"
n_bit5: defb "BIT5$"
n_bit7: defb "BIT7$"

; variables
crc:    defw 0
flist:  defw 0
fptr:   defw 0
nameptr: defw 0
nops:   defb 0
fcount: defb 0
fval:   defb 0
aval:   defb 0
bval:   defb 0
bcount: defb 0
