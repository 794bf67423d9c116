#!/usr/bin/env python3
"""The default templates of the stock movement report dialogs (templates/analysis/).

Six dialogs (by brand, category, group, department, supplier and default
supplier), each with three views: "<stem> - Quantity.rtm" prints the
thirteen quantities, "<stem> - Amount.rtm" their values and "<stem>.rtm"
both (a quantity line and a value line per item). The detail texts and sums
keep the component names the dialogs set (docs/stock-analysis.md); the
first five print the period's promotion totals under the report.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, company_heading, page_footer
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, subreport, variable, write_family

QTY = "#,0.000;-#,0.000"
AMT = "#,0.00;-#,0.00"
SMALL = {"fontSize": 7}
HEAD = {"fontSize": 6, "bold": True, "alignment": "right"}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19

# field, head, detail qty/value, sub total qty/value, total qty/value
FIGURES = [
    ("TotalOpen", "OPENING", "ppDBText32", "ppDBText33", "ppDBCalc41", "ppDBCalc42", "ppDBCalc47", "ppDBCalc48"),
    ("TotalDelivery", "DELIVERY", "ppDBText30", "ppDBText31", "ppDBCalc39", "ppDBCalc40", "ppDBCalc45", "ppDBCalc46"),
    ("TotalReceive", "RECEIVE", "ppDBText28", "ppDBText29", "ppDBCalc37", "ppDBCalc38", "ppDBCalc43", "ppDBCalc44"),
    ("TotalAdjust", "ADJUST", "ppDBText26", "ppDBText27", "ppDBCalc17", "ppDBCalc18", "ppDBCalc35", "ppDBCalc36"),
    ("TotalReturn", "RETURN", "ppDBText24", "ppDBText25", "ppDBCalc15", "ppDBCalc16", "ppDBCalc33", "ppDBCalc34"),
    ("TotalTrfIn", "TRF IN", "ppDBText22", "ppDBText23", "ppDBCalc14", "ppDBCalc13", "ppDBCalc31", "ppDBCalc32"),
    ("TotalTrfOut", "TRF OUT", "ppDBText20", "ppDBText21", "ppDBCalc11", "ppDBCalc12", "ppDBCalc29", "ppDBCalc30"),
    ("TotalSales", "SALES", "ppDBText18", "ppDBText19", "ppDBCalc9", "ppDBCalc10", "ppDBCalc27", "ppDBCalc28"),
    ("TotalHMSales", "PKG SALES", "ppDBText14", "ppDBText17", "ppDBCalc7", "ppDBCalc8", "ppDBCalc25", "ppDBCalc26"),
    ("TotalProIn", "PROD IN", "ppDBText5", "ppDBText10", "ppDBCalc5", "ppDBCalc6", "ppDBCalc23", "ppDBCalc24"),
    ("TotalProOut", "PROD OUT", "ppDBText12", "ppDBText13", "ppDBCalc3", "ppDBCalc4", "ppDBCalc21", "ppDBCalc22"),
    ("TotalLost", "LOST", "ppDBText8", "ppDBText11", "ppDBCalc1", "ppDBCalc2", "ppDBCalc19", "ppDBCalc20"),
    ("TotalBal", "BALANCE", "ppDBText6", "ppDBText9", "ppDBCTotalBal", "ppDBCTotalBalVal", "ppDBCTotalBalA",
     "ppDBCTotalBalValA"),
]

DIALOGS = [  # short name, document stem, template stem, group field, group text, title word, promotions
    ("StkMoveB", "Stock Movement By Brand", "M_BRAND", "BrandDesc", "Brand", True),
    ("StkMoveC", "Stock Movement By Category", "M_Category", "CatDesc", "Category", True),
    ("StkMoveG", "Stock Movement By Group", "M_Group", "GroupDesc", "Group", True),
    ("StkMoveD", "Stock Movement By Department", "M_Department", "DeptDesc", "Department", True),
    ("StkMoveS", "Stock Movement By Supplier", "M_Supplier", "SuppDesc", "Supplier", True),
    ("StkMoveB", "Stock Movement By DSupplier", "M_Default_Supplier", "SupplierName", "Default Supplier", False),
]

CODE_W, DESC_W = 0.8, 1.3
COL_W = (WIDTH - CODE_W - DESC_W) / 15
LEFT0 = CODE_W + DESC_W


def col_left(i):
    return LEFT0 + i * COL_W


def numbers(view, kind, top):
    """The thirteen figures of one line: kind "detail", "sub" or "total"."""
    out = []
    for i, (field, _, dq, dv, sq, sv, tq, tv) in enumerate(FIGURES):
        names = {"detail": (dq, dv), "sub": (sq, sv), "total": (tq, tv)}[kind]
        lines = []
        if view in ("qty", "both"):
            lines.append((names[0], field, QTY, top))
        if view in ("amt", "both"):
            lines.append((names[1], field + "Val", AMT, top + (0.15 if view == "both" else 0)))
        for name, f, fmt, t in lines:
            props = {"fontSize": 6, "alignment": "right", "format": fmt}
            if kind == "detail":
                out.append(dbtext(name, f, col_left(i), t, COL_W - 0.02, 0.14, **props))
            else:
                extra = {"resetGroup": "ppGroup1"} if kind == "sub" else {}
                out.append(calc(name, f, col_left(i), t, COL_W - 0.02, 0.14, bold=True, **props, **extra))
    return out


def price(kind, top):
    props = {"fontSize": 6, "alignment": "right", "format": AMT}
    if kind == "detail":
        return [dbtext("ppDBText16", "UnitPrice", col_left(13), top, COL_W - 0.02, 0.14, **props),
                dbtext("ppDBText34", "TotalPrice", col_left(14), top, COL_W - 0.02, 0.14, **props)]
    name = "ppDBCalc49" if kind == "sub" else "ppDBCalc50"
    extra = {"resetGroup": "ppGroup1"} if kind == "sub" else {}
    return [calc(name, "TotalPrice", col_left(14), top, COL_W - 0.02, 0.14, bold=True, **props, **extra)]


def layout(short, stem, field, text, word, promotions, view):
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    both = view == "both"
    line_h = 0.32 if both else 0.17
    supplier = field == "M_Supplier"
    desc_field = "StkDesc" if supplier else "M_DESC"
    heads = [label(f"ppLblHead{i}", head, col_left(i), 0.22, COL_W - 0.02, 0.14, **HEAD)
             for i, (_, head, *_) in enumerate(FIGURES)]
    heads += [label("ppLabel38", "UNIT", col_left(13), 0.14, COL_W - 0.02, 0.1, **HEAD),
              label("ppLabel39", "PRICE", col_left(13), 0.24, COL_W - 0.02, 0.1, **HEAD),
              label("ppLabel40", "TOTAL", col_left(14), 0.14, COL_W - 0.02, 0.1, **HEAD),
              label("ppLabel41", "PRICE", col_left(14), 0.24, COL_W - 0.02, 0.1, **HEAD),
              label("ppLblHeadCode", "PLU CODE", 0, 0.22, CODE_W, 0.14, fontSize=6, bold=True),
              label("ppLblHeadDesc", "DESCRIPTION", CODE_W, 0.22, DESC_W, 0.14, fontSize=6, bold=True)]
    header = band("header", 1.05, [
        *company_heading(f"Stock Movement Report By {word}", WIDTH, name=name + "Title"),
        label("ppLblStoreCap", "STORE :", 0, 0.58, 0.9, 0.17, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 0.92, 0.58, 3.0, 0.17, **CAPTION),
        label("ppLblPeriodCap", "PERIOD :", 4.0, 0.58, 0.9, 0.17, **CAPTION),
        variable("ppVPeriod", "ppVPeriodCalc", 4.92, 0.58, 2.0, 0.17, **CAPTION),
        label("ppLblSortCap", "SORT BY :", 7.4, 0.58, 0.9, 0.17, **CAPTION),
        variable("ppVariable2", "ppVariable2Calc", 8.32, 0.58, 2.8, 0.17, **CAPTION),
        label("ppLblViewCap", "VIEW :", 0, 0.78, 0.9, 0.17, **CAPTION),
        variable("ppVariable1", "ppVariable1Calc", 0.92, 0.78, 3.0, 0.17, **CAPTION),
        label("ppLabel42", "PRICE LEVEL :", 4.0, 0.78, 1.1, 0.17, **CAPTION),
        variable("ppVariable3", "ppVariable3Calc", 5.12, 0.78, 3.0, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 1.0, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", text, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads,
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", line_h + 0.08, [
            label("ppLblSubTotal", "SUB TOTAL :", 0.5, 0.04, 1.5, 0.15, fontSize=7, bold=True, alignment="right"),
            *numbers(view, "sub", 0.04), *price("sub", 0.04)]),
    ], order=GROUP_ORDER)
    detail = band("detail", line_h, [
        dbtext("ppDBTextCode", "M_PLUCODE", 0, 0.01, CODE_W - 0.02, 0.14, **SMALL),
        dbtext("ppDBTextDesc", desc_field, CODE_W, 0.01, DESC_W - 0.02, 0.14, **SMALL),
        *numbers(view, "detail", 0.01), *price("detail", 0.01)])
    summary_parts = [
        label("ppLblTotal", "TOTAL :", 0.5, 0.04, 1.5, 0.15, fontSize=7, bold=True, alignment="right"),
        *numbers(view, "total", 0.04), *price("total", 0.04),
        memo("ppMemo1", 0, line_h + 0.12, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ]
    if promotions:
        summary_parts.append(subreport("ppSubSalesDisc", "ppDBSalesDisc", 0, line_h + 0.36, 4.0, 0.17, [
            band("title", 0.2, [label("ppLblPromotion", "PROMOTION TOTALS", 0, 0.02, 2.0, 0.15, fontSize=7,
                                      bold=True)]),
            band("detail", 0.16, [
                dbtext("ppDBTextDiscStore", "SDTL_STORE", 0, 0, 0.8, 0.14, **SMALL),
                dbtext("ppDBTextDiscType", "SDTL_DISCTYPE", 0.85, 0, 0.6, 0.14, **SMALL),
                dbtext("ppDBTextDiscTotal", "SDTL_PROMOTION_TOTAL", 1.5, 0, 1.2, 0.14, fontSize=7,
                       alignment="right", format=AMT),
            ]),
        ]))
    summary = band("summary", line_h + 0.6, summary_parts, stretch=True)
    footer = page_footer(WIDTH, SMALL)
    return report(name, pipeline, [header, group, detail, summary, footer], landscape=True)


def templates():
    for short, stem, field, text, word, promotions in DIALOGS:
        yield f"{stem} - Quantity.rtm", layout(short, stem, field, text, word, promotions, "qty")
        yield f"{stem} - Amount.rtm", layout(short, stem, field, text, word, promotions, "amt")
        yield f"{stem}.rtm", layout(short, stem, field, text, word, promotions, "both")


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
