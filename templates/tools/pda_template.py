#!/usr/bin/env python3
"""The default template table of the handheld export: templates/pda/Template.DBF.

A dBase III table without records and two fields, CODE (text, the item
code, 15 characters like M_PluCode) and QUANTITY (a whole number, 10
digits). Every export file is a copy of it filled with one record per item
(docs/stock-analysis.md). The bytes are fixed (the header's date is 2000-01-01),
so --check compares them with the committed file.
"""

import argparse
import struct
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "pda" / "Template.DBF"
FIELDS = [("CODE", b"C", 15, 0), ("QUANTITY", b"N", 10, 0)]


def table_bytes():
    header_length = 32 + 32 * len(FIELDS) + 1
    record_length = 1 + sum(width for _, _, width, _ in FIELDS)
    # version 3, last update YY MM DD (years since 1900), record count, header and record lengths
    out = struct.pack("<B3BIHH20x", 0x03, 100, 1, 1, 0, header_length, record_length)
    for name, kind, width, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind, width, decimals)
    return out + b"\x0d" + b"\x1a"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="compare with the committed file, write nothing")
    args = parser.parse_args()
    data = table_bytes()
    if args.check:
        if not OUT.exists() or OUT.read_bytes() != data:
            print(f"differs: {OUT}")
            raise SystemExit(1)
        return
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(data)
    print(OUT)


if __name__ == "__main__":
    main()
