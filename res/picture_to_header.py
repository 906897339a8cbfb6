#!/usr/bin/env python3
"""Writes pictures of the splash window as C++ arrays of ready-to-draw pixels.

    picture_to_header.py OUTPUT.h PICTURE.png...

Each PNG (8-bit RGBA, square, not interlaced) becomes `kPicture<side>`, its pixels as 32-bit
premultiplied ARGB values (QImage::Format_ARGB32_Premultiplied) row by row, so that the program
draws the picture at start without decoding it.
"""
import os
import struct
import sys
import zlib


def png_rows(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0 or width != height:
        sys.exit(f'{path}: not a square 8-bit RGBA picture without interlacing')
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride) if kind else ():
            left = row[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + ((left + up) >> 1)) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))
                row[x] = (row[x] + near[2]) & 255
        rows.append(bytes(row))
        previous = row
    return width, rows


def premultiplied(channel, alpha):
    product = channel * alpha
    return (product + (product >> 8) + 0x80) >> 8


def main():
    output, pictures = sys.argv[1], sys.argv[2:]
    lines = ['// Made by res/picture_to_header.py from ' +
             ', '.join(os.path.basename(p) for p in pictures) + '; do not edit.',
             '#pragma once', '', '#include <cstdint>', '', 'namespace qv::pictures {', '']
    for path in pictures:
        side, rows = png_rows(path)
        values = []
        for row in rows:
            for x in range(0, len(row), 4):
                r, g, b, a = row[x:x + 4]
                values.append((a << 24) | (premultiplied(r, a) << 16) |
                              (premultiplied(g, a) << 8) | premultiplied(b, a))
        lines.append(f'alignas(4) inline constexpr std::uint32_t kPicture{side}[] = {{')
        for start in range(0, len(values), 8):
            lines.append('    ' + ', '.join(f'0x{v:08x}' for v in values[start:start + 8]) + ',')
        lines += ['};', '']
    lines.append('} // namespace qv::pictures')
    with open(output, 'w') as out:
        out.write('\n'.join(lines) + '\n')


main()
