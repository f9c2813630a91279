#!/usr/bin/env python3
"""Writes data/font/KOSDICHS.shx: our own small SHX big font with a handful of Korean
syllables drawn as strokes (double-byte codes of code page 949).

Each syllable is composed from stroke drawings of its letters on a 16-unit cell: the initial
consonant left of a vertical vowel or above a horizontal vowel, a final consonant below.
Run: python3 scripts/make_shx_bigfont.py [output]"""
import struct
import sys

CELL = 16
ADVANCE = 18

# Letters as polylines in a unit box (0..1 both ways, y up).
CONSONANTS = {
    'ㄱ': [[(0, 1), (1, 1), (1, 0)]],
    'ㄴ': [[(0, 1), (0, 0), (1, 0)]],
    'ㄷ': [[(1, 1), (0, 1), (0, 0), (1, 0)]],
    'ㄹ': [[(0, 1), (1, 1), (1, 0.5), (0, 0.5), (0, 0), (1, 0)]],
    'ㅁ': [[(0, 0), (0, 1), (1, 1), (1, 0), (0, 0)]],
    'ㅂ': [[(0, 1), (0, 0), (1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]],
    'ㅅ': [[(0, 0), (0.5, 1), (1, 0)]],
    'ㅇ': [[(0.5, 0), (0, 0.5), (0.5, 1), (1, 0.5), (0.5, 0)]],
    'ㅈ': [[(0, 1), (1, 1)], [(0.5, 1), (0, 0)], [(0.5, 1), (1, 0)]],
    'ㅊ': [[(0.5, 1.2), (0.5, 1)], [(0, 1), (1, 1)], [(0.5, 1), (0, 0)], [(0.5, 1), (1, 0)]],
    'ㅋ': [[(0, 1), (1, 1), (1, 0)], [(0, 0.5), (1, 0.5)]],
    'ㅌ': [[(1, 1), (0, 1), (0, 0), (1, 0)], [(0, 0.5), (1, 0.5)]],
    'ㅍ': [[(0, 1), (1, 1)], [(0.3, 1), (0.3, 0)], [(0.7, 1), (0.7, 0)], [(0, 0), (1, 0)]],
    'ㅎ': [[(0.5, 1.2), (0.5, 1)], [(0, 1), (1, 1)], [(0.5, 0.7), (0.2, 0.35), (0.5, 0), (0.8, 0.35), (0.5, 0.7)]],
}
# Vowels: 'v' stand right of the consonant, 'h' lie below it.
VOWELS = {
    'ㅏ': ('v', [[(0.3, 0), (0.3, 1)], [(0.3, 0.5), (0.8, 0.5)]]),
    'ㅓ': ('v', [[(0.7, 0), (0.7, 1)], [(0.2, 0.5), (0.7, 0.5)]]),
    'ㅕ': ('v', [[(0.7, 0), (0.7, 1)], [(0.2, 0.65), (0.7, 0.65)], [(0.2, 0.35), (0.7, 0.35)]]),
    'ㅣ': ('v', [[(0.5, 0), (0.5, 1)]]),
    'ㅐ': ('v', [[(0.3, 0), (0.3, 1)], [(0.3, 0.5), (0.6, 0.5)], [(0.7, 0), (0.7, 1)]]),
    'ㅗ': ('h', [[(0.5, 1), (0.5, 0.4)], [(0, 0.4), (1, 0.4)]]),
    'ㅜ': ('h', [[(0, 0.6), (1, 0.6)], [(0.5, 0.6), (0.5, 0)]]),
    'ㅡ': ('h', [[(0, 0.5), (1, 0.5)]]),
    'ㅛ': ('h', [[(0.35, 1), (0.35, 0.4)], [(0.65, 1), (0.65, 0.4)], [(0, 0.4), (1, 0.4)]]),
}
INITIALS = 'ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ'
MEDIALS = 'ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ'
FINALS = ' ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ'

SYLLABLES = '가나다라마바사아자차카타파하한글도면평서울대민국문료'


def place(strokes, x0, y0, w, h):
    return [[(x0 + x * w, y0 + y * h) for x, y in s] for s in strokes]


def syllable_strokes(ch):
    code = ord(ch) - 0xAC00
    initial, medial, final = INITIALS[code // 588], MEDIALS[(code % 588) // 28], FINALS[code % 28]
    kind, vowel = VOWELS[medial]
    low = 1 if final == ' ' else 6  # room for a final consonant
    out = []
    if kind == 'v':
        out += place(CONSONANTS[initial], 1, low + 1, 7, 14 - low - 2)
        out += place(vowel, 8, low, 7, 15 - low)
    else:
        out += place(CONSONANTS[initial], 3, low + 6, 10, 15 - low - 7)
        out += place(vowel, 1, low, 14, 5)
    if final != ' ':
        out += place(CONSONANTS[final], 3, 0, 10, 4)
    return out


def encode(strokes):
    """Shape bytes: pen up, move to each stroke's start, pen down, draw, pen up; end at the advance."""
    out = bytearray()
    x, y = 0, 0

    def move(dx, dy):
        nonlocal out
        while dx or dy:
            sx, sy = max(-127, min(127, dx)), max(-127, min(127, dy))
            out += struct.pack('<Bbb', 8, sx, sy)
            dx -= sx
            dy -= sy

    for s in strokes:
        pts = [(round(px), round(py)) for px, py in s]
        out.append(2)
        move(pts[0][0] - x, pts[0][1] - y)
        x, y = pts[0]
        out.append(1)
        for px, py in pts[1:]:
            move(px - x, py - y)
            x, y = px, py
    out.append(2)
    move(ADVANCE - x, -y)
    return bytes(out)


def build():
    defs = [(0, b'\x00' + b'zorv korean\x00' + bytes([CELL, 0, 0, CELL, 0]))]
    for ch in SYLLABLES:
        mb = ch.encode('cp949')
        code = mb[0] * 256 + mb[1]
        defs.append((code, b'\x00' + encode(syllable_strokes(ch)) + b'\x00'))
    ranges = [(0x81, 0xFE)]
    head = b'AutoCAD-86 bigfont 1.0\r\n\x1a'
    head += struct.pack('<hhh', 8, len(defs), len(ranges))
    for first, last in ranges:
        head += struct.pack('<HH', first, last)
    offset = len(head) + 8 * len(defs)
    index = b''
    body = b''
    for code, d in defs:
        index += struct.pack('<HHI', code, len(d), offset + len(body))
        body += d
    return head + index + body


if __name__ == '__main__':
    target = sys.argv[1] if len(sys.argv) > 1 else 'data/font/KOSDICHS.shx'
    data = build()
    assert data[27:29] == struct.pack('<h', len(SYLLABLES) + 1)
    with open(target, 'wb') as f:
        f.write(data)
    print(target, len(data), 'bytes,', len(SYLLABLES), 'syllables')
