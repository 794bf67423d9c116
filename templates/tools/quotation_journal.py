#!/usr/bin/env python3
"""The quotation journal's default templates (templates/journal/): its table.

Run it from anywhere to rewrite the ten files; --check compares instead.
The layouts are journal_layouts.py's, the format rtm_writer.py's, and the
outstanding modes' name prefixes come from journals/outstanding-modes.json,
the table the program reads.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from journal_layouts import journal_templates  # noqa: E402
from rtm_writer import read_json, write_family  # noqa: E402

QUOTATION = SimpleNamespace(
    name="Quotation",
    file_bases={False: "Quotation Journal Without PLU Details", True: "Quotation Journal With PLU Details"},
    # The with-details title has two blanks before "Details".
    titles={False: "Quotation Journal Without PLU Details", True: "Quotation Journal With PLU  Details"},
    # Without details: key, head lines, field, left, width, kind.
    header_sort_left=7.0,
    header_columns=[
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 1.0, "text"),
        ("Status", None, "S_STATUS", 1.0, 0.15, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.2, 0.75, "date"),
        ("ValidDate", ("VALID", "DATE"), "S_VALIDDATE", 2.0, 0.75, "date"),
        ("Store", ("STORE",), "S_STORE_FROM", 2.8, 0.6, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 3.45, 0.7, "text"),
        ("SalesPerson", ("SALES", "PERSON"), "S_SALESPERSON", 4.2, 0.75, "text"),
        ("Customer", ("CUSTOMER",), "CustDesc", 5.0, 2.2, "text"),
        ("Discount", ("ITEM", "DISCOUNT"), "S_DISCOUNT", 7.25, 0.95, "amount"),
        ("Total", ("SUB TOTAL",), "S_TOTAL", 8.25, 0.95, "amount"),
        ("TotalDisc", ("SUB TOTAL", "DISCOUNT"), "S_TOTALDISC", 9.25, 0.95, "amount"),
        ("NetTotal", ("GRAND", "TOTAL"), "S_NETTOTAL", 10.25, 0.94, "amount"),
    ],
    # With details: caption left and width, field left and width, rows of
    # (caption, key, field).
    document_block=[
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("STORE :", "Store", "S_STORE_FROM"),
                             ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.75, [("DOCUMENT DATE :", "Date", "S_DATE"), ("VALID DATE :", "ValidDate", "S_VALIDDATE")]),
        (4.4, 1.05, 5.5, 2.0, [("CUSTOMER :", "Customer", "CustDesc"), ("SALES PERSON :", "SalesPerson", "SPDesc"),
                                 ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ],
    date_fields={"S_DATE", "S_VALIDDATE"},
    # Line columns, plain and outstanding: the outstanding form shows "QTY"
    # and the outstanding quantity in a narrower description's room.
    line_columns={
        False: [
            ("PluCode", "PLU CODE", "S_PLUCODE", 0, 1.1, "text"),
            ("Description", "DESCRIPTION", "Description", 1.15, 2.0, "text"),
            ("Attribute", "ATTR", "Attribute", 3.2, 0.45, "text"),
            ("Size", "SIZE", "Size", 3.7, 0.45, "text"),
            ("Qty", "QUANTITY", "S_QTY", 4.2, 0.6, "quantity"),
            ("StockPack", "UOM", "StockPack", 4.85, 0.45, "text"),
            ("LinePrice", "PRICE", "S_PRICE", 5.35, 0.7, "amount"),
            ("LineDiscount", "DISCOUNT", "S_DISCOUNT", 6.1, 0.65, "amount"),
            ("LineTotal", "TOTAL", "S_TOTAL", 6.8, 0.7, "amount"),
        ],
        True: [
            ("PluCode", "PLU CODE", "S_PLUCODE", 0, 1.1, "text"),
            ("Description", "DESCRIPTION", "Description", 1.15, 1.55, "text"),
            ("Attribute", "ATTR", "Attribute", 2.75, 0.45, "text"),
            ("Size", "SIZE", "Size", 3.25, 0.45, "text"),
            ("Qty", "QTY", "S_QTY", 3.75, 0.55, "quantity"),
            ("DueQty", "OUT.STD", "S_DUEQTY", 4.35, 0.55, "quantity"),
            ("StockPack", "UOM", "StockPack", 4.95, 0.4, "text"),
            ("LinePrice", "PRICE", "S_PRICE", 5.4, 0.65, "amount"),
            ("LineDiscount", "DISCOUNT", "S_DISCOUNT", 6.1, 0.65, "amount"),
            ("LineTotal", "TOTAL", "S_TOTAL", 6.8, 0.7, "amount"),
        ],
    },
    hidden_line_heads={"Attribute", "Size"},
    # Total lines: label name, caption, then (key, field, (left, width)) per figure.
    totals_left=3.9,
    totals=[
        ("ppLblSubTotal", "SUB TOTAL :", [("Discount", "S_DISCOUNT", (6.1, 0.65)), ("Total", "S_TOTAL", (6.8, 0.7))]),
        ("ppLblSubTotalDisc", "SUB TOTAL DISCOUNT :", [("TotalDisc", "S_TOTALDISC", (6.8, 0.7))]),
        ("ppLblGrandTotal", "GRAND TOTAL :", [("NetTotal", "S_NETTOTAL", (6.8, 0.7))]),
    ],
)

if __name__ == "__main__":
    write_family("journal", journal_templates(QUOTATION, read_json("journals/outstanding-modes.json")))
