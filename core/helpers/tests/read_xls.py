#!/usr/bin/python3
"""Reads a spreadsheet file with xlrd (Debian package python3-xlrd) and prints
what a reader sees as JSON: the row and column counts and the cells of the
rows asked for (all rows by default), each as [type, value] with xlrd's cell
types (1 text, 2 number). The texts are read as GBK (code page 936), as a
reader whose default code page is Chinese does.

    read_xls.py FILE [ROW ...]

The export's BOF record carries version 0, which xlrd takes for BIFF2 and
caps at 16384 rows (a limit of that old format in xlrd, not of the records:
Excel 97 reads 65536 rows). The cap is lifted to 65536 here so that a full
export can be read back.
"""
import json
import sys

try:
    import xlrd
    import xlrd.sheet
except ImportError:
    print("read_xls.py: the spreadsheet reader xlrd is missing: install the Debian package python3-xlrd",
          file=sys.stderr)
    sys.exit(3)

_init = xlrd.sheet.Sheet.__init__


def _init_65536_rows(self, *args, **kwargs):
    _init(self, *args, **kwargs)
    self.utter_max_rows = 65536


xlrd.sheet.Sheet.__init__ = _init_65536_rows

book = xlrd.open_workbook(sys.argv[1], encoding_override="gbk")
sheet = book.sheet_by_index(0)
rows = [int(r) for r in sys.argv[2:]] or range(sheet.nrows)
out = {
    "nsheets": book.nsheets,
    "nrows": sheet.nrows,
    "ncols": sheet.ncols,
    "rows": {str(r): [[c.ctype, c.value] for c in sheet.row(r)] for r in rows},
}
json.dump(out, sys.stdout, ensure_ascii=False)
