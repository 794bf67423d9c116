#!/usr/bin/env python3
"""The default templates of the stock reorder and alert report dialogs (templates/analysis/).

One table names the ten dialogs (two modes by five groupings): their short
names, from which the report, pipeline and preview handler names follow,
the field the report groups on with its description, and the level the
detail prints. One landscape layout serves them all (docs/stock-analysis.md).
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, variable, write_family

QTY = "#,0.000;-#,0.000"  # the pictures of the settings replace these at print time
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19

GROUPINGS = [("B", "Brand", "M_BRAND", "BrandDesc"), ("C", "Category", "M_CATEGORY", "CatDesc"),
             ("G", "Group", "M_GROUP", "GroupDesc"), ("D", "Department", "M_DEPARTMENT", "DeptDesc"),
             ("S", "Supplier", "M_SUPPLIER", "SuppDesc")]
MODES = [("StkOrd", "Stock Reorder", "REORDER LEVEL", "TotalOrdQty"),
         ("StkAlert", "Stock Alert", "MIN LEVEL", "TotalMinLevel")]


def columns(level_head, level_field):
    """key, head, field, left, width, kind (None: text; "qty", "cost"), summed"""
    return [
        ("Plu", "PLU CODE", "M_PluCode", 0, 1.0, None, False),
        ("Desc", "DESCRIPTION", "M_Desc", 1.05, 1.85, None, False),
        ("Attr", "ATTR", "M_Color", 2.95, 0.45, None, False),
        ("Size", "SIZE", "M_Size", 3.45, 0.45, None, False),
        ("Bal", "BALANCE QTY", "TotalBal", 3.95, 0.75, "qty", False),
        ("Uom", "UOM", "M_StockPack", 4.75, 0.45, None, False),
        ("BalVal", "BALANCE VALUE", "TotalBalVal", 5.25, 0.85, "cost", False),
        ("Level", level_head, level_field, 6.15, 0.85, "qty", False),
        ("Norm", "NORMAL ORDER", "M_NormLevel", 7.05, 0.85, "qty", False),
        ("CmIn", "COMMIT IN", "TotalCmIn", 7.95, 0.7, "qty", False),
        ("CmOut", "COMMIT OUT", "TotalCmOut", 8.7, 0.7, "qty", False),
        ("Sugg", "SUGGEST ORDER", "SuggOrd", 9.43, 0.88, "qty", True),
        ("SuggVal", "ESTIMATE VALUE", "SuggOrdVal", 10.33, 0.86, "cost", True),
    ]


def number(kind, **extra):
    return {"fontSize": 8, "alignment": "right", "format": QTY if kind == "qty" else COST, **extra}


def layout(short, title, field, desc, level_head, level_field):
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    cols = columns(level_head, level_field)
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD, **({"alignment": "right"} if k else {}))
             for key, head, _, left, w, k, _ in cols]
    fields = [dbtext(f"ppDBText{key}", f, left, 0.01, w, 0.16, **(number(k) if k else SMALL))
              for key, _, f, left, w, k, _ in cols]
    summed = [c for c in cols if c[6]]

    def sums(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{key}", f, left, 0.06, w, 0.17, **number(k, bold=True), **extra)
                for key, _, f, left, w, k, _ in summed]

    total_left = summed[0][3] - 1.1
    header = band("header", 1.0, [
        label("ppLblName", "Company Name", 0, 0, WIDTH, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label(name + "Title", title, 0, 0.25, WIDTH, 0.26, fontSize=14, bold=True, fontColor=NAVY,
              alignment="center"),
        label("ppVStoreFromCap", "STORE :", 0, 0.6, 1.0, 0.17, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 1.02, 0.6, 4.5, 0.17, **CAPTION),
        label("ppVariable2Cap", "SORT BY :", WIDTH / 2, 0.6, 1.0, 0.17, **CAPTION),
        variable("ppVariable2", "ppVariable2Calc", WIDTH / 2 + 1.02, 0.6, 4.5, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group_header = band("header", 0.42, [
        dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextGroupDesc", desc, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
        *heads,
        rule("ppLineGroupHeads", 0, 0.39, WIDTH),
    ])
    group_footer = band("footer", 0.3, [
        *subtotal_caption(total_left, 1.0, field),
        *sums("ppDBCalcGroup", True)])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [group_header, group_footer],
                order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", total_left, 0.06, 1.0, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums("ppDBCalc", False),
        rule("ppLineTotal", summed[0][3], 0.27, WIDTH - summed[0][3], height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = page_footer(WIDTH)
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, footer], landscape=True)


def templates():
    for prefix, words, level_head, level_field in MODES:
        for letter, word, field, desc in GROUPINGS:
            doc = f"{words} By {word}"
            title = f"{words} Report By {word}"
            yield f"{doc}.rtm", layout(prefix + letter, title, field, desc, level_head, level_field)


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
