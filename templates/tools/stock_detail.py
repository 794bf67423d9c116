#!/usr/bin/env python3
"""The default templates of the stock detail report dialogs (templates/analysis/).

One table per report: the stock ledger (items with their lines in a
subreport), the area status (one row per item with subtotals and totals),
the latest purchase (items with their last-purchase records in a
subreport), the latest supplier stock and the daily stock receive (store,
then sub-group). Every dialog's short name gives its report, pipeline and
preview handler names (docs/stock-analysis.md).
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, subreport, variable, write_family

QTY = "#,0.000;-#,0.000"  # the pictures of the settings replace these at print time
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDE = 11.19   # A4 landscape within its margins
NARROW = 7.5   # A4 portrait within its margins

GROUPINGS = [("B", "Brand", "M_BRAND", "BrandDesc"), ("C", "Category", "M_CATEGORY", "CatDesc"),
             ("G", "Group", "M_GROUP", "GroupDesc"), ("D", "Department", "M_DEPARTMENT", "DeptDesc"),
             ("S", "Supplier", "M_SUPPLIER", "SuppDesc")]


def number(kind, **extra):
    return {"fontSize": 8, "alignment": "right", "format": QTY if kind == "qty" else COST, **extra}


def props(kind):
    if kind == "date":
        return {**SMALL, "format": "dd/mm/yyyy"}
    return number(kind) if kind in ("qty", "cost") else SMALL


def heads(prefix, cols, top=0.02):
    """cols: key, head, field, left, width, kind"""
    return [label(f"{prefix}{key}", head, left, top, w, 0.16, **HEAD,
                  **({"alignment": "right"} if kind in ("qty", "cost") else {}))
            for key, head, _, left, w, kind in cols]


def fields(prefix, cols, top=0.01):
    return [variable(f"{prefix}{key}", field[1:], left, top, w, 0.16, **props(kind)) if field.startswith("@")
            else dbtext(f"{prefix}{key}", field, left, top, w, 0.16, **props(kind))
            for key, _, field, left, w, kind in cols]


def heading(name, title, width, captions):
    """captions: (caption, variable, handler, left, top)"""
    parts = [
        label("ppLblName", "Company Name", 0, 0, width, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label(name + "Title", title, 0, 0.25, width, 0.26, fontSize=14, bold=True, fontColor=NAVY,
              alignment="center"),
    ]
    for caption, var, handler, left, top in captions:
        if caption:
            parts.append(label(var + "Cap", caption, left, top, 1.2, 0.17, **CAPTION))
        parts.append(variable(var, handler, left + (1.22 if caption else 0), top, 3.2, 0.17, **CAPTION))
    bottom = max(top for *_, top in captions) + 0.22
    parts.append(rule("ppLineHeader", 0, bottom, width))
    return band("header", bottom + 0.04, parts)


def criteria_summary(width, parts=(), top=0.06):
    return band("summary", top + 0.3, [*parts, memo("ppMemo1", 0, top, width, 0.2, fontName="Courier New",
                                                    fontSize=9, stretch=True)], stretch=True)


def group(name, pipeline, field, bands, keep=False):
    p = {"pipeline": pipeline, "field": field}
    if keep:
        p["keepTogether"] = True
    return Obj("group", name, p, bands, order=GROUP_ORDER)


def group_heading(field, desc, width, extra=()):
    return band("header", 0.42, [
        dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextGroupDesc", desc, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
        *extra,
        rule("ppLineGroupHeads", 0, 0.39, width),
    ])


# --- stock ledger -------------------------------------------------------------

LEDGER_LINES = [("Date", "DATE", "S_DATE", 0.3, 0.8, "date"), ("Store", "STORE", "S_STORE", 1.15, 0.5, None),
                ("RefNo", "REF.NO.", "MRefNo", 1.7, 0.9, None), ("Doc", "DOCUMENT", "@ppVDocCalc", 2.65, 1.3, None),
                ("Qty", "QUANTITY", "S_QTY", 4.0, 0.9, "qty"), ("Supp", "SUPPLIER", "MSupplier", 5.0, 0.8, None),
                ("Cust", "CUSTOMER", "MCustomer", 5.85, 1.3, None), ("To", "TO STORE", "S_STORE_TO", 7.2, 0.7, None)]


def ledger(letter, word, field, desc):
    short = f"StkLedger{letter}"
    name, pipeline, lines = f"ppR{short}", f"ppDB{short}", f"ppDBSLedger{letter}"
    supplier = letter == "S"
    item = [("Plu", None, "M_PLUCODE", 0, 1.2), ("Desc", None, "StkDesc" if supplier else "M_DESC", 1.25, 3.0),
            ("Attr", None, "StkAttr" if supplier else "M_COLOR", 4.3, 0.8),
            ("Size", None, "StkSize" if supplier else "M_SIZE", 5.15, 0.8)]
    line_fields = fields("ppDBTextLine", LEDGER_LINES)
    for f in line_fields:  # the quantity keeps the name its dialog formats
        if f.name == "ppDBTextLineQty":
            f.name = "ppDBText14"
        if f.name == "ppDBTextLineDoc":
            f.name = "ppVDoc"
    detail = band("detail", 0.62, [
        *[dbtext(f"ppDBTextItem{key}", f, left, 0.02, w, 0.17, fontSize=8, bold=True)
          for key, _, f, left, w in item],
        subreport("ppSubReport1", lines, 0, 0.22, WIDE, 0.38, [
            band("title", 0.2, heads("ppLblLine", LEDGER_LINES) + [rule("ppLineLineHeads", 0.3, 0.18, 7.6)]),
            band("detail", 0.17, line_fields),
        ]),
    ], stretch=True)
    header = heading(name, f"Stock Ledger Report By {word}", WIDE, [
        ("STORE :", "ppVStoreFrom", "ppVStoreFromCalc", 0, 0.6),
        ("DATE :", "ppVariable1", "ppVariable1Calc", 0, 0.8),
        ("TO", "ppVariable2", "ppVariable2Calc", 2.6, 0.8),
        ("SORT BY :", "ppVPeriod", "ppVPeriodCalc", WIDE / 2, 0.6),
        ("LEDGER SORT :", "ppVLedgerSort", "ppVLedgerSortCalc", WIDE / 2, 0.8),
        ("STATUS :", "ppVStatus", "ppVStatusCalc", WIDE / 2, 1.0),
    ])
    heads_band = group_heading(field, desc, WIDE, [
        label("ppLblHeadPlu", "PLU CODE", 0, 0.22, 1.2, 0.16, **HEAD),
        label("ppLblHeadDesc", "DESCRIPTION", 1.25, 0.22, 3.0, 0.16, **HEAD)])
    grp = group("ppGroup1", pipeline, field, [heads_band, band("footer", 0.1, [])])
    return report(name, pipeline, [header, grp, detail, criteria_summary(WIDE), page_footer(WIDE)], landscape=True)


# --- stock area status --------------------------------------------------------

TRAC_COLUMNS = [("Plu", "PLU CODE", "M_PLUCODE", 0, 1.0, None), ("Desc", "DESCRIPTION", "M_DESC", 1.05, 2.0, None),
                ("Attr", "ATTR", "M_COLOR", 3.1, 0.5, None), ("Size", "SIZE", "M_SIZE", 3.65, 0.5, None),
                ("Bal", "BALANCE", "S_Balance", 4.2, 0.8, "qty"), ("Uom", "UOM", "M_STOCKPACK", 5.05, 0.45, None),
                ("CmIn", "CM.IN", "S_Commit_In", 5.55, 0.75, "qty"),
                ("CmOut", "CM.OUT", "S_Commit_Out", 6.35, 0.75, "qty"),
                ("Avg", "AVG.COST", "S_AvgCost", 7.15, 0.8, "cost"), ("Lp", "L.P.COST", "S_LPCost", 8.0, 0.8, "cost"),
                ("LpDate", "L.P.DATE", "S_LPDate", 8.85, 1.0, "date"), ("LsDate", "L.S.DATE", "S_LSDate", 9.9, 1.0, "date")]


def trac(letter, word, field, desc):
    short = f"StkTrac{letter}"
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    cols = TRAC_COLUMNS
    texts = fields("ppDBTextCol", cols)
    renames = {"ppDBTextColBal": "ppDBText5", "ppDBTextColCmIn": "ppDBText8", "ppDBTextColCmOut": "ppDBText9",
               "ppDBTextColLp": "ppDBText11", "ppDBTextColAvg": "ppDBText13"}
    for t in texts:
        t.name = renames.get(t.name, t.name)

    def sums(names, sources, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(n, src, left, 0.06, w, 0.17, **number("qty", bold=True), **extra)
                for n, src, (_, _, _, left, w, _) in zip(names, sources, (cols[4], cols[6], cols[7]))]

    header = heading(name, f"Stock Area Status Report By {word}", WIDE, [
        ("STORE :", "ppVStoreFrom", "ppVStoreFromCalc", 0, 0.6),
        ("SORT BY :", "ppVariable2", "ppVariable2Calc", WIDE / 2, 0.6),
        ("BALANCE :", "ppVariable1", "ppVariable1Calc", WIDE / 2, 0.8),
    ])
    grp_footer = band("footer", 0.3, [
        *subtotal_caption(3.1, 1.0, field),
        *sums(["ppDBCalc1", "ppDBCalc3", "ppDBCalc4"], ["S_Balance", "S_Commit_In", "S_Commit_Out"], True)])
    grp = group("ppGroup1", pipeline, field, [group_heading(field, desc, WIDE, heads("ppLblHead", cols, 0.22)),
                                              grp_footer])
    # The report totals count an item once, however many suppliers list it.
    summary = criteria_summary(WIDE, [
        label("ppLblTotal", "TOTAL :", 3.1, 0.06, 1.0, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums(["ppDBCalc2", "ppDBCalc5", "ppDBCalc6"], ["BalOnce", "CmInOnce", "CmOutOnce"], False),
        rule("ppLineTotal", 4.2, 0.27, 2.9, height=0.05, style="double")], top=0.38)
    return report(name, pipeline, [header, grp, band("detail", 0.18, texts), summary, page_footer(WIDE)], landscape=True)


# --- latest purchase -------------------------------------------------------------

PURC_RECORDS = [("Supp", "SUPPLIER", "S_SUPPLIER", 0.3, 0.7, None), ("SuppDesc", "", "SuppDesc", 1.05, 2.2, None),
                ("LpDate", "L.P.DATE", "S_LPDATE", 3.3, 0.9, "date"), ("LpCost", "L.P.COST", "S_LPCOST", 4.25, 0.9, "cost"),
                ("Store", "STORE", "S_STORE", 5.2, 0.6, None), ("RefNo", "REF. NO.", "S_REFNO", 5.85, 1.0, None),
                ("Qty", "L.RCV.QTY", "S_QTY", 6.9, 0.9, "qty"), ("Bal", "BALANCE", "Balance", 7.85, 0.9, "qty")]


def purc(letter, word, field, desc):
    short = f"StkPurc{letter}"
    name, pipeline, records = f"ppR{short}", f"ppDB{short}", f"ppDBSPurc{letter}"
    item = [("Plu", "M_PLUCODE", 0, 1.2), ("Desc", "M_DESC", 1.25, 3.0), ("Attr", "M_COLOR", 4.3, 0.8),
            ("Size", "M_SIZE", 5.15, 0.8)]
    detail = band("detail", 0.62, [
        *[dbtext(f"ppDBTextItem{key}", f, left, 0.02, w, 0.17, fontSize=8, bold=True) for key, f, left, w in item],
        subreport("ppSubReport1", records, 0, 0.22, WIDE, 0.38, [
            band("title", 0.2, heads("ppLblRec", [c for c in PURC_RECORDS if c[1]])
                 + [rule("ppLineRecHeads", 0.3, 0.18, 8.5)]),
            band("detail", 0.17, fields("ppDBTextRec", PURC_RECORDS)),
        ]),
    ], stretch=True)
    header = heading(name, f"Stock Purchase Latest Information By {word}", WIDE, [
        ("STORE :", "ppVStoreFrom", "ppVStoreFromCalc", 0, 0.6),
        ("SORT BY :", "ppVPeriod", "ppVPeriodCalc", WIDE / 2, 0.6),
    ])
    heads_band = group_heading(field, desc, WIDE, [
        label("ppLblHeadPlu", "PLU CODE", 0, 0.22, 1.2, 0.16, **HEAD),
        label("ppLblHeadDesc", "DESCRIPTION", 1.25, 0.22, 3.0, 0.16, **HEAD)])
    grp = group("ppGroup1", pipeline, field, [heads_band, band("footer", 0.1, [])])
    return report(name, pipeline, [header, grp, detail, criteria_summary(WIDE), page_footer(WIDE)], landscape=True)


# --- latest supplier stock ------------------------------------------------------

SUPP_COLUMNS = [("Plu", "PLU CODE", "S_PLUCODE", 0, 1.0, None), ("Desc", "DESCRIPTION", "StockDesc", 1.05, 2.0, None),
                ("Attr", "", "StockAttr", 3.1, 0.5, None), ("Size", "", "StockSize", 3.65, 0.5, None),
                ("Unit", "UNIT COST", "StockUnitCost", 4.2, 0.8, "cost"),
                ("Order", "ORDER COST", "StockOrderCost", 5.05, 0.8, "cost"),
                ("LpDate", "L.P.DATE", "S_LPDATE", 5.9, 0.9, "date"), ("LpCost", "L.P.COST", "S_LPCOST", 6.85, 0.8, "cost"),
                ("Store", "STORE", "S_STORE", 7.7, 0.5, None), ("RefNo", "REF.NO.", "S_REFNO", 8.25, 1.0, None),
                ("Bal", "BALANCE", "S_BALANCE", 9.3, 0.9, "qty")]


def supp_history():
    name, pipeline = "ppRSuppHis", "ppDBSuppHis"
    header = heading(name, "Latest Supplier Stock Report", WIDE, [("SORT BY :", "ppVariable2", "ppVariable2Calc", 0, 0.6)])
    grp = group("ppGroup1", pipeline, "S_SUPPLIER", [
        group_heading("S_SUPPLIER", "SuppDesc", WIDE, heads("ppLblHead", [c for c in SUPP_COLUMNS if c[1]], 0.22)),
        band("footer", 0.1, [])])
    return report(name, pipeline, [header, grp, band("detail", 0.18, fields("ppDBTextCol", SUPP_COLUMNS)),
                                   criteria_summary(WIDE), page_footer(WIDE)], landscape=True)


# --- daily stock receive --------------------------------------------------------

RECEIVE_COLUMNS = [("Plu", "PLU CODE", "S_PLUCODE", 0.7, 1.1, None), ("Desc", "DESCRIPTION ", "M_Desc", 1.85, 3.1, None),
                   ("Qty", "QTY RECV", "S_TOTAL_QTY", 5.0, 1.1, "qty"), ("Bal", "BALANCE", "S_BALANCE", 6.2, 1.1, "qty")]


def receive(letter, word):
    short = f"StkReceive{letter}"
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    qty, bal = RECEIVE_COLUMNS[2], RECEIVE_COLUMNS[3]

    # Both totals sum the rows printed above them, so a store's total is the sum of its sub-group totals.
    def sums(prefix, reset):
        extra = {"resetGroup": reset} if reset else {}
        return [calc(f"{prefix}Qty", "S_TOTAL_QTY", qty[3], 0.04, qty[4], 0.17, **number("qty", bold=True), **extra),
                calc(f"{prefix}Bal", "S_BALANCE", bal[3], 0.04, bal[4], 0.17, **number("qty", bold=True), **extra)]

    header = heading(name, f"Daily Stock Receive Report By {word}", NARROW, [
        (None, "VarDate", "VarDateCalc", 0, 0.6), (None, "VarStore", "VarStoreCalc", 0, 0.8),
        (None, "VarSubGroupby", "VarSubGroupbyCalc", NARROW / 2, 0.6), (None, "VarSort", "VarSortCalc", NARROW / 2, 0.8)])
    header.children[-1:-1] = [label("ppLblHeadGroup", "GROUP", 0, 1.04, 0.6, 0.16, **HEAD),
                              *heads("ppLblHead", RECEIVE_COLUMNS, 1.04)]
    header.props["height"] = 1.26
    header.children[-1].props["top"] = 1.22
    store = group("ppGroup1", pipeline, "S_GROUPBY", [
        band("header", 0.24, [label("ppLblStore", "STORE : ", 0, 0.04, 0.7, 0.17, fontSize=8, bold=True),
                              dbtext("ppDBTextStore", "S_GROUPBY", 0.7, 0.04, 0.6, 0.17, fontSize=8, bold=True),
                              dbtext("ppDBTextStoreName", "S_GROUPNAME", 1.35, 0.04, 3.0, 0.17, fontSize=8, bold=True)]),
        band("footer", 0.3, [label("ppLblGrandTotal", "GRAND TOTAL : ", 3.0, 0.04, 1.9, 0.17, fontSize=8, bold=True,
                                   alignment="right"), *sums("ppDBCalcStore", "ppGroup1")])])
    sub = group("ppGroup2", pipeline, "S_SUBGROUPBY", [
        band("header", 0.22, [label("ppLblSubGroup", f"{word.upper()} : ", 0.15, 0.03, 1.2, 0.17, fontSize=8, bold=True),
                              dbtext("ppDBTextSub", "S_SUBGROUPBY", 1.35, 0.03, 0.8, 0.17, fontSize=8, bold=True),
                              dbtext("ppDBTextSubName", "S_SUBGROUPNAME", 2.2, 0.03, 3.0, 0.17, fontSize=8, bold=True)]),
        band("footer", 0.26, [label("ppLblSubTotal", f"{word.upper()} TOTAL : ", 3.0, 0.04, 1.9, 0.17, fontSize=8,
                                    bold=True, alignment="right"), *sums("ppDBCalcSub", "ppGroup2")])],
                keep=True)
    return report(name, pipeline, [header, store, sub, band("detail", 0.18, fields("ppDBTextCol", RECEIVE_COLUMNS)),
                                   criteria_summary(NARROW), page_footer(NARROW)])


def templates():
    for letter, word, field, desc in GROUPINGS:
        yield f"Stock Ledger By {word}.rtm", ledger(letter, word, field, desc)
        yield f"Stock Area Status By {word}.rtm", trac(letter, word, field, desc)
        if letter != "S":
            yield f"Stock Purchase Latest Information By {word}.rtm", purc(letter, word, field, desc)
        yield f"Daily Stock Receive By {word}.rtm", receive(letter, word)
    yield "Latest Supplier Stock.rtm", supp_history()


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
