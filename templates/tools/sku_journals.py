#!/usr/bin/env python3
"""The default templates of the journals by SKU and the deliveries by SKU (templates/journal/).

One layout serves every report and Group By choice: A4 portrait, the work
table grouped by the chosen code (with its description and the column
titles) and by SKU, each item's lines in a sub-report, a TOTAL per code and
a GRAND TOTAL. The table below gives each journal's document-name prefix,
title prefix and line columns; the Group By table gives the code field and
its description. Component names are those the report dialog sets
(docs/templates.md).
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, company_heading, page_footer
from rtm_writer import REPORT_ORDER, Obj, band, calc, dbtext, label, rule, subreport, variable, write_family

QTY = "#,0.000;-#,0.000"  # the pictures of the settings replace these at print time
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.5

MASTER = "ppDBPipelineSales"
LINES = "ppDBPipelineLedger"

STORE_SUPPLIER = [("Store", "STORE", "S_STORE"), ("Supp", "SUPP", "S_SUPPLIER")]
FROM_TO = [("From", "FROM", "S_STORE"), ("To", "TO", "S_STORE_TO")]
STORE_CUSTOMER = [("Store", "STORE", "S_STORE"), ("Cust", "CUSTOMER", "S_CUSTOMER")]

# document-name prefix, title prefix, the two columns after the date
JOURNALS = [
    ("Stock Change By Sku - ", "Stock Change Journal By Sku - ", STORE_SUPPLIER),
    ("Stock Receive By Sku - ", "Stock Receive Journal By Sku - ", STORE_SUPPLIER),
    ("Stock Return By Sku - ", "Stock Return Journal By Sku - ", STORE_SUPPLIER),
    ("Stock Transfer By Sku - ", "Stock Transfer Journal By Sku - ", FROM_TO),
    ("Stock Delivery By Sku - ", "Sales/Delivery Report By Sku - ", STORE_CUSTOMER),
]

# Group By text, the work-table field, its description field
GROUPS = [
    ("Brand", "BRANDCODE", "BrandDesc"),
    ("Category", "CATEGORYCODE", "CategoryDesc"),
    ("Group", "GROUPCODE", "GroupDesc"),
    ("Department", "DEPARTMENTCODE", "DepartmentDesc"),
    ("Default Supplier", "SUPPLIERCODE", "SupplierDesc"),
]

# key, caption, field, left, width, kind
def line_columns(middle):
    (k1, c1, f1), (k2, c2, f2) = middle
    return [
        ("RefNo", "REFNO", "S_REFNO", 0.4, 1.0, None),
        ("Date", "DATE", "S_DATE", 1.45, 0.8, "date"),
        (k1, c1, f1, 2.3, 0.7, None),
        (k2, c2, f2, 3.05, 0.8, None),
        ("Qty", "QUANTITY", "S_QTY", 3.9, 1.1, "qty"),
        ("UnitCost", "COST", "S_COST", 5.05, 1.1, "cost"),
        ("TotalCost", "TOTAL", "S_COSTTOTAL", 6.2, 1.3, "cost"),
    ]


def number(kind):
    if kind == "date":
        return {**SMALL, "format": "dd/mm/yyyy"}
    if kind in ("qty", "cost"):
        return {**SMALL, "alignment": "right", "format": QTY if kind == "qty" else COST}
    return dict(SMALL)


def sums(suffix, top, reset):
    extra = {"resetGroup": "ppGroup1"} if reset else {}
    return [
        calc("ppDBCalcQty" + suffix, "QTYSUM", 3.9, top, 1.1, 0.17, **number("qty"), bold=True, **extra),
        calc("ppDBCalcTotalCost" + suffix, "COSTSUM", 6.2, top, 1.3, 0.17, **number("cost"), bold=True, **extra),
    ]


def layout(title, middle, field, desc):
    columns = line_columns(middle)
    header = band("header", 1.05, [
        *company_heading(title, WIDTH),
        variable("ppMemoStore", "ppMemoStoreCalc", 0, 0.58, 2.4, 0.18, **CAPTION),
        variable("ppMemoDate", "ppMemoDateCalc", 2.5, 0.58, 3.0, 0.18, **CAPTION),
        variable("ppMemoStatus", "ppMemoStatusCalc", 5.6, 0.58, 1.9, 0.18, **CAPTION),
        rule("ppLineHeader", 0, 0.82, WIDTH),
    ])
    heads = [label(f"ppLblHead{key}", caption, left, 0.24, width, 0.16, **HEAD,
                   **({"alignment": "right"} if kind in ("qty", "cost") else {}))
             for key, caption, _, left, width, kind in columns]
    group_header = band("header", 0.46, [
        dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.2, 0.18, **HEAD),
        dbtext("ppDBTextGroupDesc", desc, 1.25, 0.02, 4.0, 0.18, **HEAD),
        *heads,
        rule("ppLineGroupHeads", 0, 0.42, WIDTH),
    ])
    group_footer = band("footer", 0.32, [
        rule("ppLineGroupTotal", 3.9, 0.02, WIDTH - 3.9),
        label("ppLblTotal", "TOTAL", 2.6, 0.06, 1.2, 0.17, **HEAD, alignment="right"),
        *sums("", 0.06, True),
    ])
    code_group = Obj("group", "ppGroup1", {"pipeline": MASTER, "field": field}, [group_header, group_footer],
                     order=GROUP_ORDER)
    item_group = Obj("group", "ppGroup2", {"pipeline": MASTER, "field": "PLUCODE"}, [
        band("header", 0.2, [
            dbtext("ppDBTextPluCode", "PLUCODE", 0, 0.02, 1.3, 0.16, **HEAD),
            dbtext("ppDBTextDesc", "DESCR", 1.35, 0.02, 3.5, 0.16, **HEAD),
            dbtext("ppDBTextAlu", "ALU", 4.9, 0.02, 2.6, 0.16, **SMALL),
        ])], order=GROUP_ORDER)
    line_fields = [dbtext(f"ppDBText{key}", field_name, left, 0, width, 0.16, **number(kind))
                   for key, _, field_name, left, width, kind in columns]
    lines = subreport("ppSubReport1", LINES, 0, 0, WIDTH, 0.17, [band("detail", 0.17, line_fields)])
    detail = band("detail", 0.2, [lines], stretch=True)
    summary = band("summary", 0.4, [
        rule("ppLineSummary", 3.9, 0.02, WIDTH - 3.9),
        label("ppLblGrandTotal", "GRAND TOTAL", 2.4, 0.08, 1.4, 0.17, **HEAD, alignment="right"),
        *sums("Ttl", 0.08, False),
        rule("ppLineTotal", 3.9, 0.3, WIDTH - 3.9, height=0.05, style="double"),
    ])
    footer = page_footer(WIDTH)
    # The dialogs have no preview handler: the preview keeps the report's own settings.
    return Obj("report", "ppReportSales", {"pipeline": MASTER, "marginLeft": 0.5},
               [header, code_group, item_group, detail, summary, footer], order=REPORT_ORDER)


def templates():
    for doc_prefix, title_prefix, middle in JOURNALS:
        for word, field, desc in GROUPS:
            yield f"{doc_prefix}{word}.rtm", layout(title_prefix + word, middle, field, desc)


if __name__ == "__main__":
    write_family("journal", templates(), sys.argv[1:])
