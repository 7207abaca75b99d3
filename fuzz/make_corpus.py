#!/usr/bin/env python3
"""Writes the seed corpus and the generated regression inputs of the fuzz targets.

The structured targets (text_helpers, spreadsheet) read their input in the
layout of FuzzInput.h: one byte picks the routine, integers are
little-endian, doubles are their 8-byte pattern, byte strings have a 16-bit
length in front. Template seeds are written as they are; the built-in
templates in db/templates are seeds as well (run_regression.sh adds them).

Regression inputs are the inputs that once failed; the fault each guards
against is in its file name and in the comment where it is written. Those
that are large (the pictures template, the zlib bomb) are made here so that
they can be checked and made again.

Run from anywhere:  python3 fuzz/make_corpus.py
"""
import base64
import datetime
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(kind, target, name, data):
    folder = os.path.join(HERE, kind, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode('utf-8')
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def u8(v): return struct.pack('<B', v & 0xFF)
def i8(v): return struct.pack('<b', v)
def u16(v): return struct.pack('<H', v)
def i32(v): return struct.pack('<i', v)
def u32(v): return struct.pack('<I', v)
def i64(v): return struct.pack('<q', v)
def u64(v): return struct.pack('<Q', v)
def real(v): return struct.pack('<d', v)
def flag(v): return u8(1 if v else 0)


def text(s):
    b = s.encode('utf-8') if isinstance(s, str) else s
    return u16(len(b)) + b


def jd(y, m, d):
    """The Julian day number QDate gives a date of the years 1 to 9999."""
    return datetime.date(y, m, d).toordinal() + 1721425


def ms(h, mi, s=0):
    return ((h * 60 + mi) * 60 + s) * 1000


# --- text helpers --------------------------------------------------------------
PINYIN, AGE, CAPITALS, IDENTITY, DAYS, DATETEXT, PRESET, CALENDAR, TVNOTICE, ZLIB, MONEY, DAYBOUNDS = range(12)


def calendar(day_jd, flags, y, m, d, leap, term_year, term):
    return (u8(CALENDAR) + i64(day_jd) + b''.join(flag(f) for f in flags)
            + u16(y) + u16(m) + u16(d) + flag(leap) + i32(term_year) + i32(term))


def tv(room, msg, flags):
    return u8(TVNOTICE) + text(room) + text(msg) + b''.join(flag(f) for f in flags)


def money(txt, fmt, a, b, n, d):
    return u8(MONEY) + text(txt) + text(fmt) + i64(a) + i64(b) + i64(n) + real(d)


def text_helpers():
    seeds = {
        'pinyin': u8(PINYIN) + text('张三abc 1 亍'),
        'age_baby': u8(AGE) + i64(jd(2024, 3, 31)) + i64(jd(2024, 5, 1)),
        'age_adult': u8(AGE) + i64(jd(1990, 6, 15)) + i64(jd(2024, 5, 1)),
        'capitals': u8(CAPITALS) + real(100005.3),
        'identity18': u8(IDENTITY) + text('11010519491231002X'),
        'identity15': u8(IDENTITY) + text('110105491231002'),
        'days': u8(DAYS) + i64(jd(2024, 1, 1)) + i64(jd(2024, 12, 31)),
        'date_text': u8(DATETEXT) + text('20240229') + i64(jd(2024, 5, 1)) + i32(ms(9, 30)),
        'preset_quarter': u8(PRESET) + i32(8) + i64(jd(2024, 2, 14)) + i32(ms(10, 0)),
        'calendar': calendar(jd(2024, 2, 10), [1, 1, 1, 1, 1], 2023, 2, 29, True, 2024, 23),
        'tv_notice': tv('第三诊室', 'A012', [1, 1, 0, 0, 0, 0]),
        'zlib': u8(ZLIB) + zlib.compress('门诊日志 '.encode('utf-8') * 200, 1),
        'money': money('12.05', '#,##0.00', 12345678, 5000, 3, 0.285),
        'day_bounds': u8(DAYBOUNDS) + i64(jd(2024, 5, 1)) + i32(ms(13, 5)) + i64(jd(2020, 1, 1)) + i32(ms(0, 0, 1)),
    }
    for name, data in seeds.items():
        write('corpus', 'text_helpers', name, data)

    today = jd(2024, 5, 1)
    # The year difference overflowed and the age was then counted day by day.
    write('regressions', 'text_helpers', 'age_birth_year_minus_2e9',
          u8(AGE) + i64(-784350000000) + i64(today))
    # 12 * y in the sexagenary month, for a year of about 2e8.
    write('regressions', 'text_helpers', 'calendar_year_2e8_sexagenary',
          calendar(73049000000, [1, 1, 1, 1, 1], 2024, 1, 1, False, 2024, 0))
    # year - 1900 in the solar-term moment.
    write('regressions', 'text_helpers', 'calendar_solar_term_lowest_year',
          calendar(today, [0, 0, 0, 0, 0], 2024, 1, 1, False, -2**31, 2))
    # NUL, CR and LF went into the fields the TV apps parse.
    write('regressions', 'text_helpers', 'tv_notice_control_characters',
          tv('诊室\r\n2\x00', '\x00A0\r\n12\x1b\x7f', [1, 1, 0, 0, 0, 0]))
    # 300 MiB of zeros from about 300 KiB: decompression had no output limit.
    z = zlib.compressobj(9)
    block = bytes(1024 * 1024)
    bomb = b''.join(z.compress(block) for _ in range(300)) + z.flush()
    write('regressions', 'text_helpers', 'zlib_300_mib_of_zeros', u8(ZLIB) + bomb)
    # Money arithmetic wrapped around: 9.19e14 + 9.19e14.
    write('regressions', 'text_helpers', 'money_sum_of_two_9_19e14',
          money('9.19e14', '#0.00', 9190000000000000000, 9190000000000000000, 2, 9.19e14))


# --- spreadsheet -----------------------------------------------------------------
STRING, INT, LONGLONG, ULONGLONG, DOUBLE, BOOL, DATE, DATETIME, UINT, FLOAT = range(10)


def cell(kind, value):
    if kind == STRING:
        repeat, body, null = value
        return u8(0 if repeat else 1) + text(body) + flag(null)
    if kind == INT:
        return i32(value)
    if kind == UINT:
        return u32(value)
    if kind == LONGLONG:
        return i64(value)
    if kind == ULONGLONG:
        return u64(value)
    if kind in (DOUBLE, FLOAT):
        return real(value)
    if kind == BOOL:
        return flag(value)
    if kind == DATE:
        return i64(value)
    if kind == DATETIME:
        return i32(value[0]) + i32(value[1])
    raise ValueError(kind)


def sheet(kinds, rows, columns, headers):
    out = u8(len(kinds) - 1) + b''.join(u8(k) for k in kinds) + u16(len(rows))
    for row in rows:
        out += b''.join(cell(k, v) for k, v in zip(kinds, row))
    out += u8(len(columns)) + b''.join(i8(c) for c in columns)
    out += b''.join(text(h) for h in headers)
    return out


def spreadsheet():
    kinds = [STRING, INT, DOUBLE, BOOL, DATE, LONGLONG]
    rows = [
        [(False, '阿莫西林胶囊', False), 12, 3.25, True, jd(2024, 5, 1), 20240001],
        [(False, 'Corlan 综合门诊', True), -7, -0.285, False, jd(1999, 12, 31), 2**40],
        [(False, '', False), 0, 1e300, True, jd(2100, 12, 31), -2**40],
    ]
    write('corpus', 'spreadsheet', 'six_types', sheet(kinds, rows, [0, 1, 2, 3, 4, 5], ['名称', '数量', '单价']))
    write('corpus', 'spreadsheet', 'long_text',
          sheet([STRING, ULONGLONG], [[(True, '很长的备注文字' * 20, False), 2**63]], [0, 1], ['备注']))
    write('corpus', 'spreadsheet', 'bad_column',
          sheet([DATETIME, UINT, FLOAT], [[(2460432, ms(9, 30)), 4000000000, 2.5]], [0, 7, -1], ['时间']))


# --- secret box ---------------------------------------------------------------------
def secret_box():
    write('corpus', 'secret_box', 'plain', '804257')
    write('corpus', 'secret_box', 'empty_box', 'pdx1:')
    write('corpus', 'secret_box', 'short_box', 'pdx1:' + base64.b64encode(bytes(range(30))).decode())
    write('corpus', 'secret_box', 'forged_box', 'pdx1:' + base64.b64encode(bytes(range(64))).decode())
    write('corpus', 'secret_box', 'not_base64', 'pdx1:!!!!====$$$$中文')


# --- templates --------------------------------------------------------------------------
def png_gray(width, height):
    """An 8-bit grey PNG of one colour, compressed as well as zlib can."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    z = zlib.compressobj(9)
    row = bytes(width + 1)
    raw = b''.join(z.compress(row) for _ in range(height)) + z.flush()
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0))
            + chunk(b'IDAT', raw) + chunk(b'IEND', b''))


BOX = '<text x="0" y="0" width="9" height="5">a</text>'


def templates():
    small_png = base64.b64encode(png_gray(8, 8)).decode()
    full = f'''<?xml version="1.0" encoding="UTF-8"?>
<report name="处方笺" version="1">
<page paper="A5" orientation="landscape" margin-left="8" margin-top="8" margin-right="8" margin-bottom="8" font-family="WenQuanYi Zen Hei Mono" font-size="9" color="#333333"/>
<title height="20"><text x="0" y="0" width="190" height="10" font-size="16" bold="yes" align="center" valign="middle">[F_A.机构名称]处方笺</text>
<image x="170" y="0" width="20" height="20" keep-aspect="no">{small_png}</image>
<image x="150" y="0" width="20" height="20" field="F_A.照片"/></title>
<page-header height="8"><line x1="0" y1="7" x2="190" y2="7" width="0.3" color="blue"/></page-header>
<page-footer height="8"><text x="0" y="1" width="190" height="6" align="right">第[PAGE]页 共[PAGES]页 [PAGE|#0.00]</text></page-footer>
<dataset name="F_B">
<header height="7" repeat="yes"><rect x="0" y="0" width="190" height="7" fill="#eeeeee" border-width="0.2" border-color="red"/></header>
<data height="6"><text x="0" y="0" width="15" height="6" border="left top" padding="1">[LINE]</text>
<text x="15" y="0" width="100" height="6" stretch="yes" wrap="yes" italic="yes" underline="true">[F_B.名称] [[不是字段]</text>
<text x="115" y="0" width="40" height="6" align="right">[F_B.单价|#,##0.00]</text>
<text x="155" y="0" width="35" height="6" wrap="no">[F_B.日期|yyyy年M月d日] [F_B.基药|是;否]</text></data>
<footer height="7"><text x="0" y="0" width="190" height="7" border="all">合计 [SUM(F_B.单价)] 元 [SUM(F_B.数量)|#0.000]</text></footer>
</dataset>
<dataset name="F_C"><data height="5"><text x="0" y="0" width="190" height="5">[F_C.说明]</text></data></dataset>
<summary height="20"><text x="0" y="0" width="190" height="20" stretch="yes">医师:[F_A.医师] [F_A.金额|0.0000]</text></summary>
</report>
'''
    write('corpus', 'report_template', 'every_object_and_attribute.xml', full)
    write('corpus', 'report_template', 'minimal.xml', f'<report><title height="5">{BOX}</title></report>')

    values = '\n'.join(['阿莫西林胶囊 0.25g*24粒/盒', 'd12.5', 'i3', 'b1', 't2024-05-01T09:30:00', 'n',
                        '很长的一段说明文字,' * 8, 'd-0.285', '0.5'])
    write('corpus', 'report_render', 'every_object_with_values', full.encode() + b'\0' + values.encode())
    write('corpus', 'report_render', 'minimal', f'<report><title height="5">{BOX}</title></report>')

    # Numbers that are not finite (a font size, a band height, coordinates, a
    # padding): "nan" and "inf" read as numbers, NaN passed every range check,
    # and the values went on into the layout arithmetic.
    nan_font = f'<report><page font-size="nan"/><title height="1">{BOX}</title></report>'
    write('regressions', 'report_template', 'font_size_nan.xml', nan_font)
    write('regressions', 'report_render', 'font_size_nan', nan_font)
    nan_rows = ('<report><dataset name="F_B"><data height="nan"><text x="0" y="0" width="9" height="5">[F_B.a]</text>'
                '</data></dataset></report>')
    write('regressions', 'report_template', 'data_height_nan.xml', nan_rows)
    write('regressions', 'report_render', 'data_height_nan', nan_rows + '\0a\nb\nc')
    write('regressions', 'report_template', 'coordinates_inf.xml',
          '<report><title height="5"><text x="inf" y="-inf" width="9" height="5" padding="nan">a</text>'
          '<line x1="0" y1="0" x2="NaN" y2="1"/></title></report>')
    # 32 inline pictures of 4000 x 4000 under the 2 MiB limit took seconds and
    # gigabytes just to be checked.
    picture = base64.b64encode(png_gray(4000, 4000)).decode()
    many = '<report><title height="50">' + ''.join(
        f'\n<image x="0" y="0" width="9" height="9">{picture}</image>' for _ in range(32)) + '</title></report>'
    write('regressions', 'report_template', 'pictures_32_of_4000x4000.xml', many)
    # A sum of two amounts of 9.19e14 wrapped around.
    write('regressions', 'report_render', 'sum_of_two_9_19e14',
          '<report><dataset name="F_B"><footer height="8"><text x="0" y="0" width="90" height="6">'
          '[SUM(F_B.金额)]</text></footer></dataset></report>\0d9.19e14\nd9.19e14\n9190000000000\n919000000000000')
    # One odd text in a number format stopped the whole document.
    write('regressions', 'report_render', 'odd_values_in_number_formats',
          '<report><dataset name="F_B"><data height="6"><text x="0" y="0" width="90" height="6">'
          '[F_B.x|#0.00] [F_B.y|#,##0.00] [SUM(F_B.x)] [SUM(F_B.y)|#0.000]</text></data></dataset></report>'
          '\x001e3\n1.23456\nnan\ninf\ndnan\nd-inf\n-1e400\n1,234')


def main():
    text_helpers()
    spreadsheet()
    secret_box()
    templates()


if __name__ == '__main__':
    main()
