#!/usr/bin/env python3
"""The purchase order journal's default templates (templates/journal/): its table.

The sales order journal's dates with the supplier and the buyer ("ORDER BY"),
cost figures in place of prices, no deposit. Run it to rewrite the ten
files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from delivery_journal import totals  # noqa: E402
from journal_layouts import journal_templates  # noqa: E402
from quotation_journal import QUOTATION  # noqa: E402
from rtm_writer import read_json, write_family  # noqa: E402

# The quotation's line columns with the cost figures.
COST_FIELDS = {"S_PRICE": "S_COST", "S_DISCOUNT": "S_COSTDISC", "S_TOTAL": "S_COSTTOTAL"}


def cost_lines(columns):
    return [(key, "COST" if head == "PRICE" else head, COST_FIELDS.get(field, field), left, width, kind)
            for key, head, field, left, width, kind in columns]


PURCHASE = SimpleNamespace(
    name="Purchase",
    file_bases={False: "Purchase Order Journal Without PLU Details", True: "Purchase Order Journal With PLU Details"},
    # The with-details title has two blanks before "Details".
    titles={False: "Purchase Order Journal Without PLU Details", True: "Purchase Order Journal With PLU  Details"},
    header_sort_left=7.0,
    header_columns=[
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
        ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.7, "date"),
        ("ValidDate", ("VALID", "DATE"), "S_VALIDDATE", 1.84, 0.7, "date"),
        ("ShipDate", ("SHIP", "DATE"), "S_SHIPDATE", 2.56, 0.7, "date"),
        ("Store", ("STORE",), "S_STORE_FROM", 3.28, 0.5, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 3.8, 0.6, "text"),
        ("SalesPerson", ("ORDER", "BY"), "S_SALESPERSON", 4.42, 0.65, "text"),
        ("Supplier", ("SUPPLIER",), "SuppDesc", 5.09, 2.1, "text"),
        ("Discount", ("ITEM", "DISCOUNT"), "S_COSTDISC", 7.25, 0.95, "amount"),
        ("Total", ("SUB TOTAL",), "S_COSTTOTAL", 8.25, 0.95, "amount"),
        ("TotalDisc", ("SUB TOTAL", "DISCOUNT"), "S_COSTTTLDISC", 9.25, 0.95, "amount"),
        ("NetTotal", ("GRAND", "TOTAL"), "S_COSTNETTTL", 10.25, 0.94, "amount"),
    ],
    document_block=[
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("STORE :", "Store", "S_STORE_FROM"),
                             ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.75, [("DOCUMENT DATE :", "Date", "S_DATE"), ("VALID DATE :", "ValidDate", "S_VALIDDATE"),
                                ("SHIP DATE :", "ShipDate", "S_SHIPDATE")]),
        (4.4, 1.05, 5.5, 2.0, [("SUPPLIER :", "Supplier", "SuppDesc"), ("ORDER BY :", "SalesPerson", "SPDesc"),
                                 ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ],
    date_fields={"S_DATE", "S_VALIDDATE", "S_SHIPDATE"},
    line_columns={outstanding: cost_lines(columns) for outstanding, columns in QUOTATION.line_columns.items()},
    hidden_line_heads={"Attribute", "Size"},
    totals_left=3.9,
    totals=totals("S_COSTDISC", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL", "SUB TOTAL DISCOUNT :",
                  discount_column=(6.1, 0.65)),  # under the quotation's line discount
)

if __name__ == "__main__":
    write_family("journal", journal_templates(PURCHASE, read_json("journals/outstanding-modes.json")))
