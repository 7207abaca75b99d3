#!/usr/bin/python3
"""Builds the lunar year table of the Chinese calendar and its test fixture.

Source: Debian's python3-lunardate (apt-get install python3-lunardate), used
only through its public interface (LunarDate(...).toSolarDate() and
LunarDate.fromSolarDate), so the table is measured from the calendar itself,
not copied from the library's own encoding.

Writes, beside this script:
  LunarYearTable.inc      one 16-bit word per lunar year 1900..2100
  lunar_month_starts.txt  the Gregorian first day of every lunar month
                          1900..2099 (the fixture the C++ tests compare with)

Word layout: bits 15..4 are months 1..12 (bit 15 = month 1; set = 30 days,
clear = 29); bits 3..0 name the leap month (0 or 15 = none). A leap month
has 30 days when the low four bits of the FOLLOWING year's word are 15.

The library stops at lunar 2099. The word for 2100 is the published one
(0xD520: no leap month); the script checks that lunar 2100 begins where the
library's 2099 ends and that it covers 2100-12-31.

Run:  /usr/bin/python3 gen_lunar_table.py   (it fails loudly on any mismatch)
      /usr/bin/python3 gen_lunar_table.py --check   (exit 1 when the committed
      files are not what the script makes; a CTest runs this)
"""
import datetime
import os
import sys

try:
    from lunardate import LunarDate
except ImportError:
    sys.exit("gen_lunar_table.py: lunardate is missing: install the Debian package python3-lunardate")

FIRST_YEAR = 1900
LAST_SOURCE_YEAR = 2099
WORD_2100 = 0xD520
# Words our calendar's documentation quotes; the generated table must agree.
# It quotes 0x5554 for 1906, which swaps the lengths of months 3 and 4: the
# published calendar (and lunardate) has month 3 of 30 days (1906-03-25 to
# 04-24) and month 4 of 29, i.e. 0x6554. The measured word is kept.
KNOWN_WORDS = {1900: 0x4BD8, 1901: 0x4AE0, 1902: 0xA570, 1903: 0x54D5, 1904: 0xD260,
               1905: 0xD950, 1906: 0x6554, 1907: 0x56AF, 1908: 0x9AD0, 1909: 0x55D2,
               2100: 0xD520}

here = os.path.dirname(os.path.abspath(__file__))


def month_start(year, month, leap=False):
    try:
        return LunarDate(year, month, 1, leap).toSolarDate()
    except ValueError:
        return None


def month_length(year, month, leap):
    try:
        LunarDate(year, month, 30, leap).toSolarDate()
        return 30
    except ValueError:
        return 29


def year_months(year):
    """[(month, is_leap, first_day)] in calendar order, then the next new year."""
    months = []
    for m in range(1, 13):
        months.append((m, False, month_start(year, m)))
        leap_start = month_start(year, m, True)
        if leap_start is not None:
            months.append((m, True, leap_start))
    # Each month must end where the next begins; the last one by its own length.
    for i, (m, is_leap, first) in enumerate(months[:-1]):
        if (months[i + 1][2] - first).days != month_length(year, m, is_leap):
            sys.exit(f"lunar {year}/{m} leap={is_leap}: start and length disagree")
    m, is_leap, first = months[-1]
    end = first + datetime.timedelta(days=month_length(year, m, is_leap))
    if year < LAST_SOURCE_YEAR and end != month_start(year + 1, 1):
        sys.exit(f"lunar {year}: the last month does not reach the next new year")
    return months, end


def build():
    words = {}
    leap_len = {}
    starts = []
    for year in range(FIRST_YEAR, LAST_SOURCE_YEAR + 1):
        months, end = year_months(year)
        months_end = end
        word = 0
        leap = 0
        for i, (m, is_leap, first) in enumerate(months):
            nxt = months[i + 1][2] if i + 1 < len(months) else end
            length = (nxt - first).days
            if length not in (29, 30):
                sys.exit(f"lunar {year}/{m} leap={is_leap}: length {length}")
            if is_leap:
                leap = m
                leap_len[year] = length
            elif length == 30:
                word |= 1 << (16 - m)
            starts.append((year, m, is_leap, first))
        words[year] = word | leap
    words[2100] = WORD_2100
    # The leap month's length rides in the next year's low four bits.
    for year, length in leap_len.items():
        if length == 30:
            if words[year + 1] & 0xF not in (0, 15) or year + 1 in leap_len:
                sys.exit(f"{year}: a 30-day leap month right before another leap year")
            words[year + 1] |= 0xF
    return words, starts, months_end


def decode(words, date):
    """The calendar module's conversion, written again from the table."""
    base = datetime.date(1900, 1, 31)
    offset = (date - base).days

    def leap_month(y):
        n = words[y] & 0xF
        return 0 if n in (0, 15) else n

    def leap_days(y):
        if not leap_month(y):
            return 0
        return 30 if y + 1 in words and words[y + 1] & 0xF == 15 else 29

    def month_days(y, m):
        return 30 if words[y] & (1 << (16 - m)) else 29

    def year_days(y):
        return sum(month_days(y, m) for m in range(1, 13)) + leap_days(y)

    y = FIRST_YEAR
    while offset >= year_days(y):
        offset -= year_days(y)
        y += 1
    for m in range(1, 13):
        if offset < month_days(y, m):
            return y, m, offset + 1, False
        offset -= month_days(y, m)
        if leap_month(y) == m:
            if offset < leap_days(y):
                return y, m, offset + 1, True
            offset -= leap_days(y)
    raise AssertionError(date)


def cross_check(words, end):
    """Every day from 1900-01-31 to the last day of lunar 2099 (the library's
    range; beyond it fromSolarDate wraps around) against lunardate."""
    day = datetime.date(1900, 1, 31)
    checked = 0
    while day < end:
        ld = LunarDate.fromSolarDate(day.year, day.month, day.day)
        got = decode(words, day)
        want = (ld.year, ld.month, ld.day, bool(ld.isLeapMonth))
        if got != want:
            sys.exit(f"{day}: table gives {got}, lunardate {want}")
        checked += 1
        day += datetime.timedelta(days=1)
    # Lunar 2100 from its published word must begin there and reach past 2100-12-31.
    if decode(words, end) != (2100, 1, 1, False):
        sys.exit("lunar 2100 does not begin where the library's 2099 ends")
    if decode(words, datetime.date(2100, 12, 31))[0] != 2100:
        sys.exit("the 2100 word does not cover 2100-12-31")
    return checked, day


def texts(words, starts):
    table = ["// Generated by gen_lunar_table.py from python3-lunardate; do not edit.\n",
             "// One word per lunar year 1900..2100 (see the script for the layout).\n"]
    years = sorted(words)
    for i in range(0, len(years), 8):
        row = years[i:i + 8]
        table.append("    " + ", ".join(f"0x{words[y]:04X}" for y in row) + f",  // {row[0]}-{row[-1]}\n")
    month_starts = ["# Generated by gen_lunar_table.py from python3-lunardate.\n",
                    "# lunar-year lunar-month leap(0/1) gregorian-first-day\n"]
    for year, m, is_leap, first in starts:
        month_starts.append(f"{year} {m} {int(is_leap)} {first.isoformat()}\n")
    return {"LunarYearTable.inc": "".join(table), "lunar_month_starts.txt": "".join(month_starts)}


def main(argv):
    checking = argv[1:] == ["--check"]
    words, starts, end = build()
    for year, word in KNOWN_WORDS.items():
        if words[year] != word:
            sys.exit(f"{year}: generated 0x{words[year]:04X}, expected 0x{word:04X}")
    checked, stop = cross_check(words, end)

    for name, text in texts(words, starts).items():
        path = os.path.join(here, name)
        if checking:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    sys.exit(f"gen_lunar_table.py: {path} is not what the script makes from lunardate")
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    print(f"{len(words)} words; {checked} days cross-checked up to {stop}; "
          f"{len(starts)} month starts {'checked' if checking else 'written'}")


if __name__ == "__main__":
    main(sys.argv)
