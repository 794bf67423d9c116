#!/usr/bin/env python3
"""The default template of the monthly stock balance statement (templates/analysis/).

One page per store: the statement in the store group's header, its lines
from the table below (the same lines, fields and columns as the program's
statement table), and the signature lines in the group footer.
"""

import sys

from report_parts import GREY, GROUP_ORDER, company_heading
from rtm_writer import BAND_ORDER, Obj, band, dbtext, label, report, rule, sysvar, write_family

MONEY = "#,0.00;-#,0.00"
WIDTH = 8.0
LETTER = {"paperWidth": 8.5, "paperHeight": 11}

# caption, field, column ("item", "side", "total", None: a heading)
LINES = [
    ("STOCK BRING FORWARD", "S_OPENBAL_COST", "total"),
    ("ADD: STOCK IN", None, None),
    ("PURCHASE", "S_RECEIVE_COST", "item"),
    ("TRANSFER IN NOTE", "S_TRANSFER_IN_AMT", "item"),
    ("INTER-BRANCH STOCK TRANSFER IN", "S_BILLING_IN_COST", "item"),
    ("STOCK ADJUSTMENT", "S_ADJUST_COST", "item"),
    ("PRICE INCREASED", "S_PRICE_INCREASED", "side"),
    ("TOTAL STOCK IN", "COSTTOTAL_IN", "total"),
    ("LESS: STOCK OUT", None, None),
    ("INTER-BRANCH STOCK TRANSFER OUT", "S_BILLING_OUT_COST", "item"),
    ("TRANSFER OUT NOTE", "S_TRANSFER_OUT_COST", "item"),
    ("DELIVERY", "S_DELIVERY_COST", "item"),
    ("RETURN TO SUPPLIER", "S_RETURN_COST", "item"),
    ("PRICE DECREASED", "S_PRICE_DECREASED", "side"),
    ("BROKEN STOCK", "S_BROKEN_STOCK", "item"),
    ("SHOP-OWN USED", "S_OWNUSE_AMT", "item"),
    ("VOUCHER", "S_VOUCHER", "side"),
    ("SALES DISC", "S_SALE_DISC", "side"),
    ("NET SALES - COST", "S_SALE_COST", "item"),
    ("TOTAL STOCK OUT", "COSTTOTAL_OUT", "total"),
    ("STOCK BALANCE C/FORWARD", "BalCOST", "total"),
]
COLUMN_LEFT = {"side": 3.4, "item": 4.7, "total": 6.4}
LINE_HEIGHT = 0.24
TOP = 0.5


def statement():
    parts = [
        label("ppLblCompanyCap", "NAME OF COMPANY:", 0, 0.05, 1.6, 0.2, bold=True),
        dbtext("ppDBTextStore", "S_STORE", 1.7, 0.05, 0.6, 0.2, bold=True),
        dbtext("ppDBTextStoreDesc", "StoreDesc", 2.35, 0.05, 3.5, 0.2, bold=True),
        label("ppLblAmountHead", "AMOUNT (RM)", COLUMN_LEFT["total"], 0.3, 1.6, 0.18, bold=True, alignment="right"),
    ]
    for i, (caption, field, column) in enumerate(LINES):
        top = TOP + i * LINE_HEIGHT
        key = field or caption.split(":")[0].replace(" ", "")
        heading = field is None
        strong = {"bold": True} if heading or column == "total" else {}
        parts.append(label(f"ppLbl{key}", caption, 0.2 if not heading else 0, top, 3.1, 0.18, fontSize=9, **strong))
        if field:
            parts.append(dbtext(f"ppDBText{key}", field, COLUMN_LEFT[column], top, 1.6, 0.18, fontSize=9,
                                alignment="right", format=MONEY, **({"bold": True} if column == "total" else {})))
    bottom = TOP + len(LINES) * LINE_HEIGHT
    parts.append(rule("ppLineStatement", COLUMN_LEFT["total"], bottom - 0.3, 1.6))
    return band("header", bottom + 0.1, parts)


def signatures():
    parts = []
    for i, caption in enumerate(["PREPARE BY:", "NAME:", "DATE:"]):
        top = 0.3 + i * 0.35
        parts.append(label(f"ppLblSign{i + 1}", caption, 0, top, 1.2, 0.18, fontSize=9, bold=True))
        parts.append(rule(f"ppLineSign{i + 1}", 1.3, top + 0.18, 2.5))
    return band("footer", 1.3, parts)


def layout():
    name, pipeline = "ppReport1", "ppDBPipeline1"
    header = band("header", 1.05, [
        *company_heading("Stock Balance Report-MONTHLY", WIDTH, top=0.27),
        label("ppLblBalanceAt", "Balance As At :", 0, 0.65, 1.3, 0.2, bold=True),
        label("ppLabelMonth", "MONTH", 1.35, 0.65, 1.3, 0.2, bold=True),
        label("ppLabelYear", "YEAR", 2.7, 0.65, 0.8, 0.2, bold=True),
        rule("ppLineHeader", 0, 1.0, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "S_STORE", "newPage": True},
                [statement(), signatures()], order=GROUP_ORDER)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, fontSize=8),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, fontSize=8),
        label("ppLblUser", "User", WIDTH / 2 - 2, 0.06, 4, 0.17, fontSize=8, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 2, 0.06, 2, 0.17, fontSize=8, alignment="right"),
    ])
    return report(name, pipeline, [header, group, Obj("band", "detail", {}, [], order=BAND_ORDER), footer], margins=LETTER)


def templates():
    yield "Stock Balance Report-MONTHLY.rtm", layout()


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
