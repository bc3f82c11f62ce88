; Console output through both BDOS calls, then a RET to 0000h.
        org 0100h
        ld de,text
        ld c,9
        call 0005h
        ld e,'!'
        ld c,2
        call 0005h
        ld e,10
        ld c,2
        call 0005h
        ret
text:   defb "hello, cp/m$"
