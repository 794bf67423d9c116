#!/usr/bin/env python3
"""The stock receiving and return outwards journals' default templates
(templates/journal/): their tables.

Cost figures, the supplier and the person who ordered or returned; the
return journal has no credit terms and depreciates instead of discounting.
Run it to rewrite the six files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from delivery_journal import FIGURE_NAMES, line_columns, totals  # noqa: E402
from journal_layouts import journal_templates  # noqa: E402
from rtm_writer import write_family  # noqa: E402


def supplier_journal(name, title, person, discount, terms):
    """person: "ORDER" or "RETURN"; discount: "DISCOUNT" or "DEPRECIATE"."""
    columns = [
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
        ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.72, "date"),
        ("Store", ("STORE",), "S_STORE_FROM", 1.86, 0.55, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 2.43, 0.65, "text"),
        ("SalesPerson", (person, "BY"), "S_SALESPERSON", 3.1, 0.65, "text"),
        ("Supplier", ("SUPPLIER",), "SuppDesc", 3.77, 2.4 if terms else 3.2, "text"),
    ]
    if terms:
        columns.append(("Terms", ("CREDIT", "TERMS"), "S_TERMS", 6.21, 0.8, "text"))
    columns += [
        ("Discount", ("ITEM", discount), "S_COSTDISC", 7.25, 0.95, "amount"),
        ("Total", ("SUB TOTAL",), "S_COSTTOTAL", 8.25, 0.95, "amount"),
        ("TotalDisc", ("SUB TOTAL", discount), "S_COSTTTLDISC", 9.25, 0.95, "amount"),
        ("NetTotal", ("GRAND", "TOTAL"), "S_COSTNETTTL", 10.25, 0.94, "amount"),
    ]
    middle = [("CREDIT TERMS :", "Terms", "S_TERMS")] if terms else []
    return SimpleNamespace(
        name=name,
        file_bases={False: f"{title} Without PLU Details", True: f"{title} With PLU Details"},
        titles={False: f"{title} Without PLU Details", True: f"{title} With PLU Details"},
        serial_base=f"{title} With Serial Number",
        header_sort_left=7.0,
        header_columns=columns,
        document_block=[
            (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("DOCUMENT DATE :", "Date", "S_DATE"),
                                 ("STORE :", "Store", "S_STORE_FROM"), ("STATUS :", "Status", "S_STATUS")]),
            (2.3, 1.2, 3.55, 0.8, middle),
            (4.4, 1.05, 5.5, 2.0, [("SUPPLIER :", "Supplier", "SuppDesc"), (f"{person} BY :", "SalesPerson", "SPDesc"),
                                     ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
        ],
        date_fields={"S_DATE"},
        line_columns={False: line_columns("COST", "S_COST", discount, "S_COSTDISC", "S_COSTTOTAL")},
        hidden_line_heads={"Attribute", "Size"},
        totals_left=3.9,
        totals=totals("S_COSTDISC", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL", f"SUB TOTAL {discount} :"),
        renames=FIGURE_NAMES,
    )


RECEIVE = supplier_journal("Receive", "Stock Receiving Journal", "ORDER", "DISCOUNT", terms=True)
RETURN = supplier_journal("Return", "Return Outwards Journal", "RETURN", "DEPRECIATE", terms=False)

if __name__ == "__main__":
    write_family("journal", [*journal_templates(RECEIVE, []), *journal_templates(RETURN, [])])
