#!/usr/bin/env python3
"""Prints the cells of a spreadsheet file, one per line: row<TAB>col<TAB>kind<TAB>value
(row and col 0-based, kind "n" for numbers, "s" for texts).

.xlsx is read with openpyxl; .wk1/.wq1 with the small record reader below,
which knows the worksheet record layout only (opcode, length, body)."""
import struct
import sys


def read_xlsx(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path, read_only=True).active
    for r, row in enumerate(sheet.iter_rows()):
        for cell in row:
            if cell.value is None:
                continue
            number = isinstance(cell.value, (int, float))
            value = repr(float(cell.value)) if number else cell.value
            print(f"{r}\t{cell.column - 1}\t{'n' if number else 's'}\t{value}")


def read_worksheet(path):
    data = open(path, "rb").read()
    pos = 0
    seen_eof = False
    while pos + 4 <= len(data):
        opcode, length = struct.unpack_from("<HH", data, pos)
        body = data[pos + 4: pos + 4 + length]
        if len(body) != length:
            sys.exit(f"record at {pos} runs past the end of the file")
        pos += 4 + length
        if opcode == 0x00:
            print(f"bof\t{struct.unpack('<H', body)[0]:#06x}")
        elif opcode == 0x06:
            print("range\t" + "\t".join(str(v) for v in struct.unpack("<HHHH", body)))
        elif opcode == 0x0E:
            _, col, row, value = struct.unpack("<BHHd", body)
            print(f"{row}\t{col}\tn\t{value!r}")
        elif opcode == 0x0F:
            _, col, row = struct.unpack_from("<BHH", body)
            text = body[5:].split(b"\0", 1)[0].decode("latin-1")
            print(f"{row}\t{col}\ts\t{text[1:]}")  # drop the alignment prefix
        elif opcode == 0x01:
            seen_eof = True
            break
    if not seen_eof or pos != len(data):
        sys.exit("no end-of-file record at the end")


if __name__ == "__main__":
    name = sys.argv[1]
    if name.lower().endswith(".xlsx"):
        read_xlsx(name)
    else:
        read_worksheet(name)
