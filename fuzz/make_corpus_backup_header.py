#!/usr/bin/env python3
"""Writes the seed corpus of the backup header target (fuzz/corpus/backup_header).

The first byte of an input picks its use: even, the rest is the start of a
backup file (scrambled); odd, the rest is the header block before the
scramble. Seeds: the test fixture as a file, and plain blocks with every
text tag, an empty header and a field stream of the greatest length.

Run from anywhere:  python3 fuzz/make_corpus_backup_header.py
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'shell', 'admin', 'tests', 'fixtures')
sys.dont_write_bytecode = True
sys.path.insert(0, FIXTURES)
import make_backup_fixture as fixture  # noqa: E402  (the format, written independently of the program)


def plain_block(stream, declared=None):
    head = struct.pack('<Ii', 0x02B3F9D1, len(stream) if declared is None else declared) + stream
    return head + bytes(8192 - len(head))


def stream(user='', password='', need=False, os_text='', fb='', ods1='', ods2=''):
    return (fixture.text(user) + struct.pack('<q', 1) + struct.pack('<HH', 0, 978) + bytes([9 if need else 8])
            + fixture.text(password) + bytes([17]) + struct.pack('<d', 45356.5)
            + fixture.text(os_text) + fixture.text(fb) + fixture.text(ods1) + fixture.text(ods2))


def write(name, data):
    folder = os.path.join(HERE, 'corpus', 'backup_header')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    write('file_fixture', b'\x00' + fixture.header() + b'payload')
    write('plain_empty', b'\x01' + plain_block(stream()))
    write('plain_every_tag', b'\x01' + plain_block(stream('张医生', 'x' * 49, True, 'Café', 'a' * 300, '12', '0')))
    longest = stream(os_text='x' * (8184 - len(stream()) ))
    write('plain_longest', b'\x01' + plain_block(longest))
    write('plain_cut_short', b'\x01' + plain_block(stream('张医生'), declared=12))
