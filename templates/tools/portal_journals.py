#!/usr/bin/env python3
"""The ERP portal's receiving and adjustment journals and the supplier
return note journal's default templates (templates/journal/): their tables.

The portal receivings print like the stock receiving journal and the
supplier return notes like the return outwards journal, under their own
file names and titles. The portal adjustments list documents without
figures, and with item details each line's reason, quantity and its
average and adjusted cost; their summary holds the criteria and "EOF".
Run it to rewrite the six files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from journal_layouts import (HEAD, HEADER_WIDTH, LINES_WIDTH, data_props, heading, journal_templates,  # noqa: E402
                             journal_with_details)
from receiving_journals import supplier_journal  # noqa: E402
from report_parts import criteria_memo, page_footer  # noqa: E402
from rtm_writer import band, dbtext, label, report, rule, write_family  # noqa: E402


def retitled(family, without, with_details, title_without, title_with):
    family.file_bases = {False: without, True: with_details}
    family.titles = {False: title_without, True: title_with}
    family.serial_base = None
    return family


RECEIVE_ERP = retitled(supplier_journal("Receive", "Stock Receiving Journal", "ORDER", "DISCOUNT", terms=True),
                       "Stock Receiving Journal Without PLU Details ERP", "Stock Receiving Journal With PLU Details ERP",
                       "Stock Receiving Journal Without PLU Details (ERP Portal)",
                       "Stock Receiving Journal With PLU Details (ERP Portal)")
SUPPLIER_RETURN = retitled(supplier_journal("Return", "Supplier Return Note Journal", "RETURN", "DEPRECIATE",
                                            terms=False),
                           "Supplier Return Journal Without Sku Details", "Supplier Return Journal With Sku Details",
                           "Supplier Return Note Journal Without Sku Details",
                           "Supplier Return Note Journal With Sku Details")

ADJUST_TITLES = {False: "Stock Adjustment Journal Without PLU Details (ERP Portal)",
                 True: "Stock Adjustment Journal With PLU Details (ERP Portal)"}
ADJUST_COLUMNS = [
    ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
    ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
    ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.72, "date"),
    ("Store", ("STORE",), "S_STORE_FROM", 1.86, 0.55, "text"),
    ("User", ("PREPARE", "BY"), "S_USER", 2.43, 0.65, "text"),
    ("SubDoc", ("SUB", "DOC"), "S_SUB_DOCUMENT", 3.1, 0.45, "text"),
    ("Remark", ("REMARK",), "S_REMARK", 3.6, 7.59, "text"),
]


def adjust_without_details():
    heads = [label(f"ppLblHead{key}" + ("2" if row else ""), text, left, 0.84 + row * 0.15, width, 0.15, **HEAD)
             for key, head, _, left, width, _ in ADJUST_COLUMNS for row, text in enumerate(head or ())]
    header = band("header", 1.2, heading(ADJUST_TITLES[False], HEADER_WIDTH, 7.0) + heads
                  + [rule("ppLineHeads", 0, 1.17, HEADER_WIDTH)])
    detail = band("detail", 0.18, [dbtext(f"ppDBText{key}", field, left, 0.01, width, 0.16, **data_props(kind))
                                   for key, _, field, left, width, kind in ADJUST_COLUMNS])
    summary = band("summary", 0.4, [rule("ppLineTotal", 0, 0.04, HEADER_WIDTH), criteria_memo(0.12, HEADER_WIDTH)],
                   stretch=True)
    return report("ppRAdjustML", "ppDBAdjustML", [header, detail, summary, page_footer(HEADER_WIDTH)], landscape=True,
                  margins={"marginTop": 0.5})


ADJUST = SimpleNamespace(
    name="Adjust",
    titles=ADJUST_TITLES,
    document_block=[
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("DOCUMENT DATE :", "Date", "S_DATE"),
                             ("STORE :", "Store", "S_STORE_FROM"), ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.8, [("SUB DOCUMENT :", "SubDoc", "S_SUB_DOCUMENT")]),
        (4.4, 1.05, 5.5, 2.0, [("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ],
    date_fields={"S_DATE"},
    line_columns={False: [
        ("PluCode", "PLU CODE", "S_PLUCODE", 0, 1.1, "text"),
        ("Description", "DESCRIPTION", "Description", 1.15, 2.0, "text"),
        ("Reason", "REASON", "S_REASON", 3.2, 1.2, "text"),
        ("Qty", "QUANTITY", "S_QTY", 4.45, 0.6, "quantity"),
        ("AvgCost", "AVG COST", "S_AVGCOST", 5.1, 0.75, "amount"),
        ("Cost", "ADJ COST", "S_COST", 5.9, 0.75, "amount"),
        ("StockPack", "UOM", "StockPack", 6.75, 0.6, "text"),
    ]},
    hidden_line_heads=set(),
    totals_left=3.9,
    totals=[],
)


def adjust_with_details():
    layout = journal_with_details(ADJUST, False)
    summary = next(b for b in layout.children if b.name == "summary")
    # "EOF" under the double rule, the criteria below it.
    summary.children.append(label("ppLblEOF", "EOF", 0, 0.14, LINES_WIDTH, 0.17, **HEAD, alignment="center"))
    memo = next(c for c in summary.children if c.name == "ppMemo1")
    memo.props["top"] = 0.36
    summary.props["height"] = 0.6
    return layout


def adjust_templates():
    yield "Stock Adjustment Journal Without PLU Details ERP.rtm", adjust_without_details()
    yield "Stock Adjustment Journal With PLU Details ERP.rtm", adjust_with_details()


if __name__ == "__main__":
    write_family("journal", [*journal_templates(RECEIVE_ERP, []), *adjust_templates(),
                             *journal_templates(SUPPLIER_RETURN, [])])
