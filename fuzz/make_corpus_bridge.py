#!/usr/bin/env python3
"""Writes the seed corpora of the Android bridge targets
(fuzz/corpus/bridge_frames and fuzz/corpus/bridge_json).

bridge_frames: the first byte sets the size of the pieces the bytes arrive
in; the rest is a whole app connection: the filter query, the app's filter
list, and framed messages (connect, prepare, execute with a packed row).
bridge_json: the first byte picks the reader (its value modulo 6: JSON,
message stream, packed row, parameter list, statement gate, data-set
storage); the rest is that reader's input.

The bytes are built here from the wire description, independently of the
program. Run from anywhere:  python3 fuzz/make_corpus_bridge.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FILTERS = b'{"ZLibCompression":{"FilterUnit":"DbxCompressionFilter","CompressMoreThan":"1024"}}'


def frames(clear, threshold=1024):
    out = b''
    for pos in range(0, max(len(clear), 1), 32768):
        block = clear[pos:pos + 32768]
        payload = b'\x01' + zlib.compress(block, 1) if len(block) > threshold else b'\x02' + block
        out += b'\x0d' + struct.pack('>I', len(payload)) + payload
    return out


def hello():
    return b'\x05' * 5 + b'\x0d' + struct.pack('>I', len(FILTERS)) + FILTERS


def string_field(text):
    units = [ord(c) for c in text]
    data = bytearray()
    wide = False
    for u in units:
        if not wide and u > 0xFE:
            wide = True
            data.append(0xFF)
        if wide:
            data += struct.pack('>H', u)
        else:
            data.append(u)
    if len(data) <= 31:
        return bytes([0x20 + len(data)]) + bytes(data)
    return b'\x10' + struct.pack('>H', len(data)) + bytes(data)


def json_field(text):
    return b'\x40' + struct.pack('>I', len(text)) + text


CONNECT = b'{"method":"connect","params":[{"DSAuthenticationUser":"u","DSAuthenticationPassword":"p"}]}'


def call(method, row, threshold=1024):
    prepare = b'{"method":"prepare","params":[-1,false,"DataSnap.ServerMethod","TServerMethods1.' + method + b'"]}'
    execute = (b'{"method":"execute","params":[{"handle":[0]},{"data":[' + str(len(row)).encode() + b','
               + row + b']}]}')
    return hello() + frames(CONNECT) + frames(prepare, threshold) + frames(execute, threshold)


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def adbs_example():
    names = ['Manager', 'UpdatesRegistry', 'TableList', 'Table', 'Name', 'SourceID', 'TabID', 'EnforceConstraints',
             'MinimumCapacity', 'ColumnList', 'Column', 'SourceName', 'dtInt32', 'DataType', 'Searchable', 'Base',
             'OInUpdate', 'OInWhere', 'OriginColName', 'dtWideString', 'Size', 'AllowNull', 'OAllowNull',
             'SourceSize', 'ConstraintList', 'ViewList', 'RowList', 'Row', 'RowID', 'Original', 'RelationList',
             'UpdatesJournal', 'Changes']
    idx = {n: i for i, n in enumerate(names)}
    b = bytearray()

    def obj(n):
        b.extend(bytes([0xff, idx[n]]))

    def end():
        b.append(0xfe)

    def prop(n):
        b.extend(struct.pack('<H', idx[n]))

    def boolean(n, v):
        prop(n)
        b.append(1 if v else 0)

    def integer(n, v):
        prop(n)
        b.extend(struct.pack('<i', v))

    def text(n, s):
        prop(n)
        e = s.encode('utf-16le')
        b.extend(struct.pack('<I', len(e)) + e)

    def enum(n, v):
        prop(n)
        b.extend(struct.pack('<H', idx[v]))

    obj('Manager'); boolean('UpdatesRegistry', 1)
    obj('TableList'); obj('Table'); text('Name', 'm_FDQuery_ComUse'); integer('SourceID', 1); integer('TabID', 0)
    boolean('EnforceConstraints', 0); integer('MinimumCapacity', 50)
    obj('ColumnList')
    obj('Column'); text('Name', 'ID'); text('SourceName', 'ID'); integer('SourceID', 1); enum('DataType', 'dtInt32')
    for n in ('Searchable', 'Base', 'OInUpdate', 'OInWhere'):
        boolean(n, 1)
    text('OriginColName', 'ID'); end()
    obj('Column'); text('Name', 'NAME'); text('SourceName', 'NAME'); integer('SourceID', 2)
    enum('DataType', 'dtWideString'); integer('Size', 20)
    for n in ('Searchable', 'AllowNull', 'Base', 'OAllowNull', 'OInUpdate', 'OInWhere'):
        boolean(n, 1)
    text('OriginColName', 'NAME'); integer('SourceSize', 20); end()
    end()
    obj('ConstraintList'); end(); obj('ViewList'); end()
    obj('RowList')
    obj('Row'); integer('RowID', 0); obj('Original'); b.extend(struct.pack('<Hi', 0, 1))
    b.extend(struct.pack('<H', 1)); b.extend(struct.pack('<I', 2) + '王'.encode('utf-16le')); end(); end()
    obj('Row'); integer('RowID', 1); obj('Original'); b.extend(struct.pack('<Hi', 0, 2)); end(); end()
    end(); end(); end()
    obj('RelationList'); end(); obj('UpdatesJournal'); obj('Changes'); end(); end()
    end()
    dictionary = b''.join(struct.pack('<H', len(n) * 2) + n.encode('utf-16le') for n in names)
    return b'ADBS' + struct.pack('<HHI', 15, 0, 12 + len(b)) + bytes(b) + dictionary


if __name__ == '__main__':
    write('bridge_frames', 'echo', b'\x3f' + call(b'EchoString', string_field('3诊室')))
    write('bridge_frames', 'sqlexec', b'\x07' + call(b'SQLExec', json_field(b'"UPDATE T SET A = :SQLPA1, B = :SQLPA2"')
                                                     + json_field(b'["INTEGER",5,"BLOB",[1,2,255]]')))
    write('bridge_frames', 'batch', b'\xff' + call(b'SQLExec_Batch', json_field(b'["INSERT INTO T VALUES (1)","DELETE FROM T"]')
                                                   + json_field(b'[[],[]]')))
    write('bridge_frames', 'dataset', b'\x10' + call(b'GetDataBySQL', json_field(b'"SELECT A, B FROM T WHERE C = :SQLPA1"')
                                                     + json_field(b'["TIMESTAMP",44328.75]')))
    write('bridge_frames', 'lookup_compressed', b'\x00' + call(b'SQLLookup_Singleton_String',
                                                               json_field(b'"SELECT V FROM T"'), 16))
    write('bridge_frames', 'long_echo', b'\x80' + call(b'EchoString', string_field('z' * 3000), 100))
    write('bridge_frames', 'metadata', b'\x05' + hello() + frames(CONNECT) + frames(
        b'{"method":"execute","params":[{"fields":[-1,false,"Dbx.MetaData","GetDatabase"]}]}'
        b'{"method":"command_close","params":[0]}{"method":"next_result","params":[0]}'))

    write('bridge_json', 'json', b'\x00' + b'{"a":[1,-2.5e3,true,false,null,"\\u738B\\/x"],"b":{}}')
    write('bridge_json', 'stream', b'\x01' + b'{"params":[{"data":[3,"Hi]}],"t":"caf\xe9 \\u8BCA"}')
    write('bridge_json', 'stream_error', b'\x41' + b'{"error":{"name":"E","code":0,"message":"m"}')
    write('bridge_json', 'row', b'\x02' + b'\xc0\x22Hi' + json_field(b'[1]') + b'\x10\x00\x03ABC' + b'\x26\x33\xff\x8b\xca\x5b\xa4')
    write('bridge_json', 'params', b'\x43' + b'["VARCHAR","x","INTEGER",5,"DECIMAL",1.5,"TIMESTAMP",44328.75,'
                                              b'"DATE",44328,"BOOLEAN",true,"BLOB",[0,255]]')
    write('bridge_json', 'statement', b'\x04' + "UPDATE T SET A = :SQLPA1, B = 'x;y' /* c */ WHERE q'{z}' = '1'".encode())
    write('bridge_json', 'storage', b'\x05' + adbs_example())
