#!/usr/bin/env python3
"""The sales order journal's default templates (templates/journal/): its table.

The quotation journal's layouts with the ship date, the deposit and the
balance ("@balance": the dialogs' balance handlers). Run it to rewrite the
ten files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from journal_layouts import journal_templates  # noqa: E402
from quotation_journal import QUOTATION  # noqa: E402
from rtm_writer import read_json, write_family  # noqa: E402

SALES_ORDER = SimpleNamespace(
    name="SalesOrder",
    file_bases={False: "Sales Order Journal Without PLU Details", True: "Sales Order Journal With PLU Details"},
    # The with-details title has two blanks before "Details".
    titles={False: "Sales Order Journal Without PLU Details", True: "Sales Order Journal With PLU  Details"},
    header_sort_left=7.0,
    header_columns=[
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
        ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.7, "date"),
        ("ValidDate", ("VALID", "DATE"), "S_VALIDDATE", 1.84, 0.7, "date"),
        ("ShipDate", ("SHIP", "DATE"), "S_SHIPDATE", 2.56, 0.7, "date"),
        ("Store", ("STORE",), "S_STORE_FROM", 3.28, 0.5, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 3.8, 0.6, "text"),
        ("SalesPerson", ("SALES", "PERSON"), "S_SALESPERSON", 4.42, 0.65, "text"),
        ("Customer", ("CUSTOMER",), "CustDesc", 5.09, 1.6, "text"),
        ("Discount", ("ITEM", "DISCOUNT"), "S_DISCOUNT", 6.71, 0.72, "amount"),
        ("Total", ("SUB TOTAL",), "S_TOTAL", 7.45, 0.72, "amount"),
        ("TotalDisc", ("SUB TOTAL", "DISCOUNT"), "S_TOTALDISC", 8.19, 0.72, "amount"),
        ("NetTotal", ("GRAND", "TOTAL"), "S_NETTOTAL", 8.93, 0.72, "amount"),
        ("Deposit", ("DEPOSIT",), "S_DEPOSIT", 9.67, 0.72, "amount"),
        ("Balance", ("BALANCE",), "@balance", 10.41, 0.78, "amount"),
    ],
    document_block=[
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("STORE :", "Store", "S_STORE_FROM"),
                             ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.75, [("DOCUMENT DATE :", "Date", "S_DATE"), ("VALID DATE :", "ValidDate", "S_VALIDDATE"),
                                ("SHIP DATE :", "ShipDate", "S_SHIPDATE")]),
        (4.4, 1.05, 5.5, 2.0, [("CUSTOMER :", "Customer", "CustDesc"), ("SALES PERSON :", "SalesPerson", "SPDesc"),
                                 ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ],
    date_fields={"S_DATE", "S_VALIDDATE", "S_SHIPDATE"},
    line_columns=QUOTATION.line_columns,
    hidden_line_heads={"Attribute", "Size"},
    totals_left=3.9,
    totals=QUOTATION.totals + [
        ("ppLblDeposit", "DEPOSIT :", [("Deposit", "S_DEPOSIT", (6.8, 0.7))]),
        ("ppLblBalance", "BALANCE :", [("Balance", "@balance", (6.8, 0.7))]),
    ],
    # The balance handlers by form (with item details, outstanding).
    balance={(False, False): "ppVBalanceCalc", (False, True): "ppVBalanceCalc",
             (True, False): "ppVBalanceCalc", (True, True): "ppVariable4Calc"},
    grand_balance={(False, False): "ppVariable1Calc", (False, True): "ppVariable5Calc",
                   (True, False): "ppVariable1Calc", (True, True): "ppVariable5Calc"},
)

if __name__ == "__main__":
    write_family("journal", journal_templates(SALES_ORDER, read_json("journals/outstanding-modes.json")))
