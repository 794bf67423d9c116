#!/usr/bin/env python3
"""The default template of the daily sales and stock balance report
(templates/analysis/).

"Daily Sales And Stock Balance Report.rtm": per store, group, category and
department, the items sold with quantity, selling price, discount, net sales
and the store's balance; the department footer names the group, category and
department with subtotals of quantity, discount and net sales; grand totals;
the price level and date range labels and the filter criteria in ppMemo1.
"""

import sys

from report_parts import GREY, GROUP_ORDER, NAVY, SMALL, company_heading
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, sysvar, write_family

AMOUNT = "#,0.00;-#,0.00"
HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.76
NAME, PIPELINE = "ppRSales", "ppDBSales"

# key, head, field, left, width, summed
COLUMNS = [
    ("Plu", "SKU CODE", "SDTL_PLUNO", 0, 1.1, False),
    ("Desc", "DESCRIPTION", "PluCodeDesc", 1.15, 2.2, False),
    ("Qty", "QTY", "SDTL_QTY", 3.4, 0.7, True),
    ("Price", "PRICE", "SDTL_SELLPRICE", 4.15, 0.8, False),
    ("Disc", "DISCOUNT", "SDTL_DISCAMT", 5.0, 0.8, True),
    ("Net", "NET SALES", "SDTL_NETPRICE", 5.85, 0.95, True),
    ("Bal", "BALANCE", "S_BALANCE", 6.85, 0.91, False),
]
RIGHT = {"alignment": "right", "format": AMOUNT}


def sums(prefix, reset=None):
    extra = {"resetGroup": reset} if reset else {}
    return [calc(f"{prefix}{k}", fld, left, 0.04, w, 0.17, fontSize=8, bold=True, **RIGHT, **extra)
            for k, _, fld, left, w, summed in COLUMNS if summed]


def group(number, field, header, footer):
    return Obj("group", f"ppGroup{number}", {"pipeline": PIPELINE, "field": field},
               [band("header", header[0], header[1]), band("footer", footer[0], footer[1])], order=GROUP_ORDER)


def layout():
    heads = [label(f"ppLblHead{k}", h, left, 0.98, w, 0.17, **HEAD, **({"alignment": "right"} if left > 3 else {}))
             for k, h, _, left, w, _ in COLUMNS]
    fields = [dbtext(f"ppDBText{k}", fld, left, 0.01, w, 0.16, **SMALL, **(RIGHT if left > 3 else {}))
              for k, _, fld, left, w, _ in COLUMNS]
    header = band("header", 1.2, [
        *company_heading("Daily Sales And Stock Balance Report", WIDTH),
        label("ppLbDateRange", "Date Range :", 0, 0.56, 3.8, 0.17, **CAPTION),
        label("ppLbPriceLevel", "Price Level :", WIDTH / 2, 0.56, 3.8, 0.17, **CAPTION),
        *heads,
        rule("ppLineHeader", 0, 1.17, WIDTH),
    ])
    store = group(1, "SDTL_STORE", (0.25, [
        label("ppLblStore", "STORE :", 0, 0.04, 0.7, 0.17, fontSize=9, bold=True),
        dbtext("ppDBTextStore", "SDTL_STORE", 0.72, 0.04, 0.6, 0.17, fontSize=9, bold=True),
        dbtext("ppDBTextStoreDesc", "StoreDesc", 1.35, 0.04, 4.0, 0.17, fontSize=9, bold=True),
    ]), (0.05, []))
    code_group = group(2, "SDTL_STK_GROUP", (0.05, []), (0.05, []))
    category = group(3, "SDTL_STK_CATEGORY", (0.05, []), (0.05, []))
    department = group(4, "SDTL_STK_DEPARTMENT", (0.05, []), (0.62, [
        label("ppLblGroup", "Group :", 0, 0.04, 0.9, 0.17, **HEAD),
        dbtext("ppDBTextGroup", "SDTL_STK_GROUP", 0.95, 0.04, 0.6, 0.17, **HEAD),
        dbtext("ppDBTextGroupDesc", "GroupDesc", 1.6, 0.04, 1.8, 0.17, **SMALL),
        label("ppLblCategory", "Category :", 0, 0.22, 0.9, 0.17, **HEAD),
        dbtext("ppDBTextCategory", "SDTL_STK_CATEGORY", 0.95, 0.22, 0.6, 0.17, **HEAD),
        dbtext("ppDBTextCategoryDesc", "CategoryDesc", 1.6, 0.22, 1.8, 0.17, **SMALL),
        label("ppLblDept", "Department :", 0, 0.4, 0.9, 0.17, **HEAD),
        dbtext("ppDBTextDept", "SDTL_STK_DEPARTMENT", 0.95, 0.4, 0.6, 0.17, **HEAD),
        dbtext("ppDBTextDeptDesc", "DeptDesc", 1.6, 0.4, 1.8, 0.17, **SMALL),
        rule("ppLineDept", 3.4, 0.01, WIDTH - 3.4),
        *sums("ppDBCalcDept", "ppGroup4"),
    ]))
    summary = band("summary", 0.62, [
        label("ppLblGrandTotal", "Grand Total", 1.15, 0.06, 2.2, 0.17, **HEAD),
        *sums("ppDBCalcTotal"),
        rule("ppLineTotal", 3.4, 0.27, WIDTH - 3.4, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label("ppLblUser", "User", WIDTH / 2 - 1.5, 0.06, 3, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 1.5, 0.06, 1.5, 0.17, **SMALL, alignment="right"),
    ])
    return report(NAME, PIPELINE, [header, store, code_group, category, department, band("detail", 0.18, fields),
                                   summary, footer])


def templates():
    yield "Daily Sales And Stock Balance Report.rtm", layout()


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
