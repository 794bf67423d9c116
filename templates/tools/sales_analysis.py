#!/usr/bin/env python3
"""The default templates of the sales and delivery analyses (templates/journal/).

One table per report: its short name (report ppR<short>, pipeline
ppDB<short>), title, group break and columns. The AR analyses, the
wholesales analysis and the free-of-charge deliveries share the report and pipeline names
ppRDeliveryPLUB / ppDBDeliveryPLUB; the delivery report by customer prints
each customer's lines in a sub-report and, by class, a grand-total row
(docs/sales-analysis.md).
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, company_heading, page_footer
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, subreport, variable, write_family

QTY = "#,0.000;-#,0.000"  # the pictures of the settings replace these at print time
AMT = "#,0.00;-#,0.00"
DATE = "dd/mm/yyyy"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 10.5
AR_MEMOS = [("ppMemoStore", 0, 0.6), ("ppMemoDate", 3.6, 0.6), ("ppMemoGroup", 7.2, 0.6),
            ("ppMemoSort", 0, 0.8), ("ppMemoSort2", 3.6, 0.8)]


def props(kind):
    if kind in ("qty", "amt"):
        return {"fontSize": 8, "alignment": "right", "format": QTY if kind == "qty" else AMT}
    if kind == "date":
        return {**SMALL, "format": DATE}
    return dict(SMALL)


def placed(cols):
    """(key, head, field, left, width, kind, summed) with the lefts laid out in order."""
    out, left = [], 0.0
    for key, head, field, width, kind, summed in cols:
        out.append((key, head, field, round(left, 2), width, kind, summed))
        left += width + 0.05
    return out


def heads(cols, top):
    return [label(f"ppLblHead{key}", head, left, top, w, 0.16, **HEAD, **({"alignment": "right"} if k in ("qty", "amt") else {}))
            for key, head, _, left, w, k, _ in cols]


def fields(cols, top=0.01, pipeline=None):
    extra = {"pipeline": pipeline} if pipeline else {}
    return [dbtext(f"ppDBText{key}", f, left, top, w, 0.16, **props(k), **extra) for key, _, f, left, w, k, _ in cols]


def sums(cols, prefix, top, reset=None):
    extra = {"resetGroup": reset} if reset else {}
    return [calc(f"{prefix}{key}", f, left, top, w, 0.17, **props(k), bold=True, **extra)
            for key, _, f, left, w, k, s in cols if s]


def total_label(name, caption, cols, top):
    first = next(c for c in cols if c[6])
    return label(name, caption, max(first[3] - 1.3, 0), top, 1.25, 0.17, fontSize=8, bold=True, alignment="right")


def heading(name, title, extra):
    return [
        *company_heading(title, WIDTH, name=name + "Title"),
        *extra,
    ]


def criteria(top):
    return memo("ppMemo1", 0, top, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True)


# --- the AR analyses and the free-of-charge deliveries --------------------------------

def ar_layout(title, cols, group=None, sub_label="SUB TOTAL : "):
    """group: (field, [(key, field, width)]) printed in the group header."""
    name, pipeline = "ppRDeliveryPLUB", "ppDBDeliveryPLUB"
    cols = placed(cols)
    memos = [variable(n, n + "Calc", left, top, 3.5, 0.17, **CAPTION) for n, left, top in AR_MEMOS]
    bands = []
    if group:
        field, shown = group
        header = band("header", 1.02, heading(name, title, memos) + [rule("ppLineHeader", 0, 0.99, WIDTH)])
        left, texts = 0.0, []
        for key, f, w in shown:
            texts.append(dbtext(f"ppDBTextGroup{key}", f, left, 0.02, w, 0.17, fontSize=8, bold=True))
            left += w + 0.05
        group_header = band("header", 0.42, texts + heads(cols, 0.22) + [rule("ppLineGroupHeads", 0, 0.39, WIDTH)])
        group_footer = band("footer", 0.3, [total_label("ppLblSubTotal", sub_label, cols, 0.06),
                                            *sums(cols, "ppDBCalcGroup", 0.06, "ppGroup1")])
        bands += [header, Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [group_header, group_footer],
                              order=GROUP_ORDER)]
    else:
        bands.append(band("header", 1.24, heading(name, title, memos) + heads(cols, 1.02) +
                          [rule("ppLineHeader", 0, 1.21, WIDTH)]))
    bands.append(band("detail", 0.18, fields(cols)))
    bands.append(band("summary", 0.62, [
        total_label("ppLblTotal", "GRAND TOTAL : ", cols, 0.06),
        *sums(cols, "ppDBCalc", 0.06),
        rule("ppLineTotal", 0, 0.27, WIDTH, height=0.05, style="double"),
        criteria(0.38),
    ], stretch=True))
    bands.append(page_footer(WIDTH))
    return report(name, pipeline, bands, landscape=True)


ITEM = [("Plu", "SKU CODE", "S_PLUCODE", 1.1, None, False), ("Desc", "DESCRIPTION", "M_DESC", 2.6, None, False),
        ("Attr", "ATTR", "M_COLOR", 0.7, None, False), ("Size", "SIZE", "M_SIZE", 0.7, None, False)]
QTY_TOTAL = [("Qty", "QTY", "S_QTY", 0.9, "qty", True), ("Total", "SALES", "S_TOTAL", 1.0, "amt", True)]
PROFIT = [("Cost", "COST", "S_COSTTOTAL", 1.0, "amt", True), ("Profit", "PROFIT", "S_PROFIT", 1.0, "amt", True),
          ("Pct", "PROFIT %", "S_PROFIT_PCT", 0.8, "amt", False)]
GROUP = [("Code", "M_GROUPBY", 1.0), ("Name", "M_GROUPBY_NAME", 3.5)]
GROUP_COLS = [("Group", "CODE", "M_GROUPBY", 1.0, None, False), ("Name", "DESCRIPTION", "M_GROUPBY_NAME", 3.5, None, False)]
PLU_ROWS = [("Cust", "CUSTOMER", "S_CUSTOMER", 0.9, None, False), ("CustName", "NAME", "S_CUSTOMER_NAME", 2.2, None, False),
            ("Date", "DO DATE", "S_DATE", 0.8, "date", False), ("SoDate", "SO DATE", "S_SO_DATE", 0.8, "date", False),
            ("SoNo", "SO NO.", "S_REFNO_CALL", 0.9, None, False), ("Store", "STORE", "S_STORE", 0.5, None, False),
            ("RefNo", "REFERENCE#", "S_REFNO", 0.9, None, False)] + QTY_TOTAL
FOC = [("RefNo", "REFERENCE", "S_REFNO", 0.9, None, False), ("Date", "DATE", "S_DATE", 0.8, "date", False),
       ("Store", "STORE", "S_STORE", 0.5, None, False), ("Cust", "CUSTOMER", "S_CUSTOMER", 0.9, None, False),
       ("Plu", "SKU CODE", "S_PLUCODE", 1.1, None, False), ("Desc", "DESCRIPTION", "M_DESC", 2.3, None, False),
       ("Attr", "ATTR", "M_COLOR", 0.6, None, False), ("Size", "SIZE", "M_SIZE", 0.6, None, False),
       ("Qty", "QTY", "S_QTY", 0.9, "qty", True), ("Total", "TOTAL", "S_TOTAL", 1.0, "amt", False)]

WS_AMOUNTS = [("Cc", "CC AMT", "M_CC_AMT", 1.0, "amt", True), ("Ca", "CA AMT", "M_CA_AMT", 1.0, "amt", True),
              ("Cn", "CN AMT", "M_CN_AMT", 1.0, "amt", True), ("Dn", "DN AMT", "M_DN_AMT", 1.0, "amt", True),
              ("Total", "TOTAL", "M_PRICETOTAL", 1.0, "amt", True)]
WS_ITEM = [("Plu", "PLU CODE", "M_PLUCODE", 1.1, None, False), ("Desc", "DESCRIPTION", "M_PLU_DESC", 2.6, None, False),
           ("Attr", "ATTR", "M_COLOR", 0.7, None, False), ("Size", "SIZE", "M_SIZE", 0.7, None, False)]

AR_TEMPLATES = [
    ("AR Consolidate Sales Analysis Report-PLU", "AR CONSOLIDATE SALES ANALYSIS REPORT BY SKU", ITEM + QTY_TOTAL, ("M_GROUPBY", GROUP)),
    ("AR Consolidate Sales Analysis Report", "AR CONSOLIDATE SALES ANALYSIS REPORT", GROUP_COLS + QTY_TOTAL, None),
    ("AR Sales Analysis Report-PLU", "AR SALES ANALYSIS REPORT BY SKU", PLU_ROWS,
     ("S_PLULINKID", [("Plu", "S_PLUCODE", 1.2), ("Desc", "M_DESC", 3.5)])),
    ("AR Sales Analysis Summary Report-PLU", "AR SALES ANALYSIS SUMMARY REPORT BY SKU", ITEM + QTY_TOTAL + PROFIT,
     ("M_GROUPBY", GROUP)),
    ("AR Sales Analysis Summary Report", "AR SALES ANALYSIS SUMMARY REPORT", GROUP_COLS + QTY_TOTAL + PROFIT, None),
    ("Delivery By Foc PLU", "SALES/DELIVERY REPORT BY FOC SKU", FOC, ("M_GROUPBY", GROUP)),
    ("Wholesales Analysis Summary Report-PLU", "WHOLESALES ANALYSIS SUMMARY REPORT BY SKU", WS_ITEM + WS_AMOUNTS,
     ("M_GROUPBY", GROUP)),
    ("Wholesales Analysis Summary Report", "WHOLESALES ANALYSIS SUMMARY REPORT", GROUP_COLS + WS_AMOUNTS, None),
]


# --- the delivery report by customer ----------------------------------------------------

def customer_layout(letter, word, code, desc, last):
    short = f"DeliveryCust{letter}"
    name, pipeline, lines = f"ppR{short}", f"ppDB{short}", f"ppDBSLedger{letter}"
    cols = placed([
        ("Date", "DATE", "S_DATE", 0.75, "date", False), ("Qty", "QTY", "S_QTY", 0.7, "qty", True),
        ("Store", "STORE", "S_STORE", 0.45, None, False), ("RefNo", "REF NO.", "S_REFNO", 0.8, None, False),
        ("Plu", "SKU CODE", "S_PLUCODE", 1.0, None, False), ("Price", "PRICE", "S_PRICE", 0.75, "amt", False),
        ("Total", "TOTAL", "S_TOTAL", 0.85, "amt", True), ("Cost", "COST", "S_COSTTOTAL", 0.85, "amt", True),
        ("Profit", "PROFIT", "Profit", 0.8, "amt", True), last,
        ("Disc", "DISCOUNT", "S_DISCOUNT", 0.75, "amt", True), ("Net", "NET PRICE", "NetPrice", 0.75, "amt", False)])
    header = band("header", 1.0, heading(name, f"SALES/DELIVERY REPORT BY CUSTOMER - {word.upper()}", [
        label("ppVStoreFromCap", "STORE :", 0, 0.6, 0.8, 0.17, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 0.82, 0.6, 3.5, 0.17, **CAPTION),
        label("ppVariable1Cap", "DATE :", 4.5, 0.6, 0.6, 0.17, **CAPTION),
        variable("ppVariable1", "ppVariable1Calc", 5.1, 0.6, 0.9, 0.17, **CAPTION),
        label("ppVariable2Cap", "TO", 6.05, 0.6, 0.3, 0.17, **CAPTION),
        variable("ppVariable2", "ppVariable2Calc", 6.4, 0.6, 0.9, 0.17, **CAPTION),
        label("ppVSortCap", "SORT BY :", 7.5, 0.6, 0.9, 0.17, **CAPTION),
        variable("ppVSort", "ppVSortCalc", 8.4, 0.6, 2.0, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ]))
    group_header = band("header", 0.42, [
        label("ppLblGroup", word.upper() + " :", 0, 0.02, 0.8, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextGroupCode", code, 0.85, 0.02, 1.0, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextGroupDesc", desc, 1.9, 0.02, 3.5, 0.17, fontSize=8, bold=True),
        *heads(cols, 0.22),
        rule("ppLineGroupHeads", 0, 0.39, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": code}, [group_header, band("footer", 0.05, [])],
                order=GROUP_ORDER)
    margin = next(c for c in cols if c[0] == "Last")
    customer_lines = subreport("ppSubReport1", lines, 0, 0.2, WIDTH, 0.4, [
        band("detail", 0.18, fields(cols)),
        band("summary", 0.3, [
            label("ppLblCustTotal", "TOTAL :", 0, 0.06, 0.75, 0.17, fontSize=8, bold=True),
            *sums(cols, "ppDBCalcCust", 0.06),
            label("ppLblMargin", "MARGIN % :", margin[3] - 0.9, 0.06 + 0.17, 0.85, 0.17, fontSize=8, bold=True,
                  alignment="right"),
            variable("ppVariable3", "ppVariable3Calc", margin[3], 0.06 + 0.17, margin[4], 0.17, fontSize=8,
                     bold=True, alignment="right"),
        ]),
    ])
    detail = band("detail", 0.62, [
        label("ppLblCustomer", "Customer :", 0, 0.01, 0.8, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextCustCode", "M_Code", 0.85, 0.01, 1.3, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextCustDesc", "M_Desc", 2.2, 0.01, 4.0, 0.17, fontSize=8, bold=True),
        customer_lines,
    ], stretch=True)
    summary_parts = []
    if letter == "C":
        summary_parts = [label("ppLblGrandTotal", "GRANDTOTAL :", 0, 0.06, 1.0, 0.17, fontSize=8, bold=True)]
        for key, _, f, left, w, k, s in cols:
            if f in ("S_QTY", "S_DISCOUNT", "S_TOTAL", "S_COSTTOTAL", "Profit", "S_Sales_Rebate"):
                summary_parts.append(dbtext(f"ppDBTextGrand{key}", f, left, 0.06, w, 0.17, **props(k), bold=True,
                                            pipeline="ppDBPipelineT"))
        summary_parts.append(rule("ppLineTotal", 0, 0.27, WIDTH, height=0.05, style="double"))
    summary = band("summary", 0.62, summary_parts + [criteria(0.38)], stretch=True)
    return report(name, pipeline, [header, group, detail, summary, page_footer(WIDTH)], landscape=True)


def templates():
    for base, title, cols, group in AR_TEMPLATES:
        yield f"{base}.rtm", ar_layout(title, cols, group)
    yield "Delivery By Customer - Class.rtm", customer_layout(
        "C", "Class", "M_Class", "ClassDesc", ("Last", "REBATE", "S_Sales_Rebate", 0.75, "amt", True))
    yield "Delivery By Customer - Type.rtm", customer_layout(
        "T", "Type", "M_Type", "TypeDesc", ("Last", "MARGIN %", "ProfitMgn", 0.75, "amt", False))


if __name__ == "__main__":
    write_family("journal", templates(), sys.argv[1:])
