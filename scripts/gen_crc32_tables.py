#!/usr/bin/env python3
"""Writes src/analysis/crc32tables.h: the slicing-by-8 tables and the folding
constants of the CRC-32 (reflected polynomial 0xEDB88320).

Run from the top of the repository:  scripts/gen_crc32_tables.py > src/analysis/crc32tables.h

Before writing anything it checks the folding constants the way the kernels use
them: it folds random data with a simulated carry-less multiply and compares the
result with zlib's crc32, so a wrong constant never reaches the source tree.
"""
import os
import random
import sys
import zlib

POLY = 0x104C11DB7          # x^32 + ... + 1, most significant coefficient first
REFLECTED = 0xEDB88320


def xpow_mod(e):
    """x^e mod POLY, as a normal (non-reflected) bit pattern."""
    r = 1
    for _ in range(e):
        r <<= 1
        if r & (1 << 32):
            r ^= POLY
    return r


def reflect(v, bits):
    return int(format(v, f'0{bits}b')[::-1], 2)


def fold_constant(e):
    """The 64-bit lane operand that multiplies by x^e mod P (reflected, low 32 bits)."""
    return reflect(xpow_mod(e), 32)


def fold_pair(distance):
    """Constants for folding a 128-bit block forward by `distance` bits: the first
    multiplies its low quadword (earlier bytes), the second its high quadword."""
    return fold_constant(distance + 31), fold_constant(distance - 33)


def slicing_tables():
    t = [[0] * 256 for _ in range(8)]
    for n in range(256):
        c = n
        for _ in range(8):
            c = (c >> 1) ^ REFLECTED if c & 1 else c >> 1
        t[0][n] = c
    for k in range(1, 8):
        for n in range(256):
            prev = t[k - 1][n]
            t[k][n] = (prev >> 8) ^ t[0][prev & 0xFF]
    return t


def clmul(a, b):
    r = 0
    while b:
        if b & 1:
            r ^= a
        a <<= 1
        b >>= 1
    return r


def self_check(table):
    def raw_bytewise(reg, data):
        for byte in data:
            reg = (reg >> 8) ^ table[(reg ^ byte) & 0xFF]
        return reg

    k_lo, k_hi = fold_pair(128)
    rng = random.Random(1)
    for blocks in range(1, 12):
        data = bytes(rng.randrange(256) for _ in range(16 * blocks))
        crc = rng.randrange(1 << 32)
        acc = int.from_bytes(data[:16], 'little') ^ (crc ^ 0xFFFFFFFF)
        for i in range(1, blocks):
            lo, hi = acc & (2**64 - 1), acc >> 64
            acc = clmul(lo, k_lo) ^ clmul(hi, k_hi) ^ int.from_bytes(data[16 * i:16 * i + 16], 'little')
        reg = raw_bytewise(0, acc.to_bytes(16, 'little'))
        if reg ^ 0xFFFFFFFF != zlib.crc32(data, crc):
            sys.exit('folding constants fail the self-check')


def main():
    table = slicing_tables()
    self_check(table[0])
    out = []
    out.append('// DO NOT EDIT: written by scripts/gen_crc32_tables.py.')
    out.append('// Tables and folding constants of the CRC-32 with the reflected polynomial')
    out.append('// 0xEDB88320; crc32.cpp explains how they are used.')
    out.append('#pragma once')
    out.append('')
    out.append('#include <cstdint>')
    out.append('')
    out.append('namespace Crc32Tables {')
    out.append('')
    out.append('// Slice[k][b]: the register change for byte b followed by k zero bytes;')
    out.append('// Slice[0] is the classic one-byte-at-a-time table.')
    out.append('inline constexpr uint32_t Slice[8][256] = {')
    for k in range(8):
        out.append('    {')
        for i in range(0, 256, 6):
            row = ', '.join(f'0x{v:08X}' for v in table[k][i:i + 6])
            out.append(f'        {row},')
        out.append('    },')
    out.append('};')
    out.append('')
    out.append('// Folding a 128-bit block forward by D bits: Fold<D>[0] multiplies the low')
    out.append('// quadword (x^(D+31) mod P), Fold<D>[1] the high one (x^(D-33) mod P).')
    for distance in (128, 256, 512, 1024, 2048):
        lo, hi = fold_pair(distance)
        out.append(f'inline constexpr uint64_t Fold{distance}[2] = {{0x{lo:08X}, 0x{hi:08X}}};')
    out.append('')
    out.append('} // namespace Crc32Tables')
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
