#!/usr/bin/env python3
"""Expected output of flagcrc.com, computed from the definitions of each
operation's result and flags (an independent model of the processor's
8-bit arithmetic, written bit by bit rather than with lookup tables)."""

S, Z, F5, H, F3, P, N, C = 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01


def parity_even(v):
    return bin(v & 0xFF).count("1") % 2 == 0


def szxy(v):
    """S, Z and the two undocumented bits taken from a result byte."""
    v &= 0xFF
    return (v & S) | (Z if v == 0 else 0) | (v & (F5 | F3))


def add(a, v, cin):
    total = a + v + cin
    res = total & 0xFF
    half = ((a & 0xF) + (v & 0xF) + cin) > 0xF
    sa, sv, sr = a >> 7, v >> 7, res >> 7
    overflow = sa == sv and sr != sa
    return res, szxy(res) | (H if half else 0) | (P if overflow else 0) | (C if total > 0xFF else 0)


def sub(a, v, cin):
    diff = a - v - cin
    res = diff & 0xFF
    half = (a & 0xF) - (v & 0xF) - cin < 0
    sa, sv, sr = a >> 7, v >> 7, res >> 7
    overflow = sa != sv and sr != sa
    return res, szxy(res) | (H if half else 0) | (P if overflow else 0) | N | (C if diff < 0 else 0)


def logic(res, half):
    return res, szxy(res) | (H if half else 0) | (P if parity_even(res) else 0)


def op_add(a, b, f): return add(a, b, 0)
def op_adc(a, b, f): return add(a, b, f & C)
def op_sub(a, b, f): return sub(a, b, 0)
def op_sbc(a, b, f): return sub(a, b, f & C)
def op_and(a, b, f): return logic(a & b, True)
def op_xor(a, b, f): return logic(a ^ b, False)
def op_or(a, b, f): return logic(a | b, False)
def op_cp(a, b, f):
    """The flags of A - B, bits 5 and 3 from B itself."""
    return a, (sub(a, b, 0)[1] & ~(F5 | F3)) | (b & (F5 | F3))


def op_inc(a, b, f):
    res = (a + 1) & 0xFF
    return res, (f & C) | szxy(res) | (H if (a & 0xF) == 0xF else 0) | (P if a == 0x7F else 0)


def op_dec(a, b, f):
    res = (a - 1) & 0xFF
    return res, (f & C) | szxy(res) | N | (H if (a & 0xF) == 0 else 0) | (P if a == 0x80 else 0)


def op_daa(a, b, f):
    """0x06 corrects the low digit after a half carry or above 9, 0x60 the
    high one after a carry or with A above 0x99; added after an addition,
    taken away after a subtraction. C is the high correction, H the low
    digit's own carry or borrow."""
    low = a & 0xF
    k = 0x06 if (f & H) or low > 9 else 0
    carry = bool(f & C) or a > 0x99
    if carry:
        k |= 0x60
    if f & N:
        res = (a - k) & 0xFF
        half = low < (k & 0xF)
    else:
        res = (a + k) & 0xFF
        half = low + (k & 0xF) > 15
    flags = szxy(res) | (H if half else 0) | (f & N) | (P if parity_even(res) else 0) | (C if carry else 0)
    return res, flags


def acc_rotate(res, carry, f):
    return res, (f & (S | Z | P)) | (res & (F5 | F3)) | (C if carry else 0)


def op_rlca(a, b, f): return acc_rotate(((a << 1) | (a >> 7)) & 0xFF, a & 0x80, f)
def op_rrca(a, b, f): return acc_rotate(((a >> 1) | (a << 7)) & 0xFF, a & 1, f)
def op_rla(a, b, f): return acc_rotate(((a << 1) | (f & C)) & 0xFF, a & 0x80, f)
def op_rra(a, b, f): return acc_rotate((a >> 1) | ((f & C) << 7), a & 1, f)


def op_cpl(a, b, f):
    res = a ^ 0xFF
    return res, (f & (S | Z | P | C)) | (res & (F5 | F3)) | H | N


# SCF and CCF follow POP AF, which sets no flags of its own: bits 5 and 3
# are those of A or-ed with those of F.
def op_scf(a, b, f):
    return a, (f & (S | Z | P)) | ((a | f) & (F5 | F3)) | C


def op_ccf(a, b, f):
    return a, (f & (S | Z | P)) | ((a | f) & (F5 | F3)) | (H if f & C else 0) | (0 if f & C else C)


def op_neg(a, b, f): return sub(0, a, 0)


def shift(res, carry):
    res &= 0xFF
    return res, szxy(res) | (P if parity_even(res) else 0) | (C if carry else 0)


def op_rlc(a, b, f): return shift((a << 1) | (a >> 7), a & 0x80)
def op_rrc(a, b, f): return shift((a >> 1) | (a << 7), a & 1)
def op_rl(a, b, f): return shift((a << 1) | (f & C), a & 0x80)
def op_rr(a, b, f): return shift((a >> 1) | ((f & C) << 7), a & 1)
def op_sla(a, b, f): return shift(a << 1, a & 0x80)
def op_sra(a, b, f): return shift((a >> 1) | (a & 0x80), a & 1)
def op_sll(a, b, f): return shift((a << 1) | 1, a & 0x80)
def op_srl(a, b, f): return shift(a >> 1, a & 1)


def bit_test(n):
    def op(a, b, f):
        zero = not (a >> n) & 1
        sign = S if n == 7 and not zero else 0
        return a, (f & C) | H | (a & (F5 | F3)) | sign | ((Z | P) if zero else 0)
    return op


FL2 = [0x00, 0xFF]
FLDAA = [0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13]

TESTS = [
    ("ADD", op_add, True, FL2), ("ADC", op_adc, True, FL2), ("SUB", op_sub, True, FL2),
    ("SBC", op_sbc, True, FL2), ("AND", op_and, True, FL2), ("XOR", op_xor, True, FL2),
    ("OR", op_or, True, FL2), ("CP", op_cp, True, FL2), ("INC", op_inc, False, FL2),
    ("DEC", op_dec, False, FL2), ("DAA", op_daa, False, FLDAA), ("RLCA", op_rlca, False, FL2),
    ("RRCA", op_rrca, False, FL2), ("RLA", op_rla, False, FL2), ("RRA", op_rra, False, FL2),
    ("CPL", op_cpl, False, FL2), ("SCF", op_scf, False, FL2), ("CCF", op_ccf, False, FL2),
    ("NEG", op_neg, False, FL2), ("RLC", op_rlc, False, FL2), ("RRC", op_rrc, False, FL2),
    ("RL", op_rl, False, FL2), ("RR", op_rr, False, FL2), ("SLA", op_sla, False, FL2),
    ("SRA", op_sra, False, FL2), ("SLL", op_sll, False, FL2), ("SRL", op_srl, False, FL2),
    ("BIT0", bit_test(0), False, FL2), ("BIT5", bit_test(5), False, FL2),
    ("BIT7", bit_test(7), False, FL2),
]


def crc16(crc, byte):
    crc ^= byte << 8
    for _ in range(8):
        crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
        crc &= 0xFFFF
    return crc


def main():
    table = [crc16(0, k) for k in range(256)]  # bytewise table, same polynomial
    for name, fn, binary, flags in TESTS:
        crc = 0xFFFF
        operands = range(256) if binary else [0]
        for fin in flags:
            for a in range(256):
                for b in operands:
                    res, fout = fn(a, b, fin)
                    for byte in (res, fout):
                        crc = ((crc << 8) & 0xFFFF) ^ table[(crc >> 8) ^ byte]
        print("%s %04X" % (name, crc))


if __name__ == "__main__":
    main()
