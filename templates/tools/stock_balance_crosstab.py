#!/usr/bin/env python3
"""The default templates of the crosstab balance report dialogs (templates/analysis/).

One table names the eleven dialogs (five multi-store: a column per store;
six attribute & size: a column per size), their document base names and the
names of their reports, pipelines, labels, memos and header variables (the
names the dialogs set; docs/stock-balance.md). Every report is A4 landscape:
the heading and the filter's captions, an empty detail band, and in the
summary the crosstab over the report's pipeline with the criteria memo below.
"""

import sys

from report_parts import GREY, NAVY, SMALL
from rtm_writer import BAND_ORDER, COMPONENT_ORDER, Obj, band, label, memo, report, rule, sysvar, variable, write_family

QTY = "#,0;-#,0"
MONEY = "#,0.00;-#,0.00"
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19
CROSSTAB_ORDER = COMPONENT_ORDER + ["rowGrandTotal", "columnGrandTotal"]
DIMENSION_ORDER = ["caption", "format", "subtotal"]


def dim(kind, field, caption="", fmt="", subtotal=False):
    props = {}
    if caption:
        props["caption"] = caption
    if fmt:
        props["format"] = fmt
    if subtotal:
        props["subtotal"] = True
    return Obj(kind, field, props, order=DIMENSION_ORDER)


def crosstab(pipeline, rows, columns, values, row_total=True, column_total=True):
    props = {"width": WIDTH, "height": 0.5, "fontSize": 8, "pipeline": pipeline}
    if not row_total:
        props["rowGrandTotal"] = False
    if not column_total:
        props["columnGrandTotal"] = False
    children = [dim("row", *r) for r in rows] + [dim("column", *c) for c in columns] + \
        [dim("value", *v) for v in values]
    return Obj("crosstab", "ppCrossTab1", props, children, order=CROSSTAB_ORDER)


# --- the crosstabs -------------------------------------------------------------

QTY_VALUE = ("TotalBal", "Qty", QTY)
PRICE_VALUE = ("TotalPriceVal", "Total Price", MONEY)
COST_VALUE = ("TotalBalVal", "Qty Value", MONEY)


def store_crosstab(kind, x, pipeline):
    """Multi-store: one column per store, the item rows under their grouping code."""
    store = [("S_Store", "Store", "", True)]
    head = [("Link", "Link", "", True), ("M_PluLinkID", "", ".")]
    if kind == "pc" and x in ("B", "G", "D"):
        rows = [("Link", "Link", "", True), ("M_PluCode", "Plu Code"), ("M_Desc", "Description"),
                ("M_Color", "Attribute"), ("M_Size", "Size"), ("M_UnitCost", "Unit Cost", MONEY),
                ("M_Price", "Unit Price", MONEY), ("LpDate", "LpDate", "dd/mm/yyyy"), ("LpQty", "LpQty", "", True)]
        return crosstab(pipeline, rows, store, [QTY_VALUE], column_total=x != "B")
    item = head + [("M_PluCode", "M_PluCode" if (kind == "pc" and x == "C") else "Plu Code"),
                   ("M_Desc", "Description"), ("M_Color", "Attribute")]
    if kind == "plain":
        return crosstab(pipeline, item + [("M_Size", "Size", "", True)], store, [QTY_VALUE])
    if kind == "price":
        return crosstab(pipeline, item + [("M_Size", "Size"), ("M_Price", "Unit Price", MONEY, True)], store,
                        [QTY_VALUE, PRICE_VALUE])
    if kind == "cost":
        return crosstab(pipeline, item + [("M_Size", "Size"), ("M_UnitCost", "Unit Cost", MONEY, True)], store,
                        [QTY_VALUE, COST_VALUE])
    return crosstab(pipeline, item + [("M_Size", "Size"), ("M_UnitCost", "Unit Cost", MONEY),
                                      ("M_Price", "Unit Price", MONEY, True)], store,
                    [QTY_VALUE, COST_VALUE, PRICE_VALUE])


def size_crosstab(kind, pipeline):
    """Attribute & size: one column per size, a row per item and attribute."""
    rows = [("Link", "Link", "", True), ("M_PluCode", "Plu Code"), ("M_Desc", "Description")]
    if kind in ("cost", "pc"):
        rows.append(("M_UnitCost", "Unit Cost", MONEY))
    if kind in ("price", "pc"):
        rows.append(("M_Price", "Unit Price", MONEY))
    rows.append(("M_Color", "Attribute"))
    values = [QTY_VALUE] + ([COST_VALUE] if kind in ("cost", "pc") else []) + \
        ([PRICE_VALUE] if kind in ("price", "pc") else [])
    return crosstab(pipeline, rows, [("M_Size", "Size")], values)


# --- the table -----------------------------------------------------------------

def store_dialog(x, word):
    b, c = x == "B", x == "C"
    balance_plain = "ppVariable8Calc" if c else "ppVariable1Calc"
    balance = "ppVariable18Calc" if c else "ppVariable1Calc"
    value = "ppVariable16Calc" if b else "ppVariable20Calc"
    r, p = f"ppRStkBal{x}", f"ppDBStkBal{x}"
    return {
        "base": f"Stock Balance Multi Store By {word}",
        "title": f"Stock Balance Report - Multi Store By {word}",
        "reports": {
            "plain": (r + "StoreLinear", p + "StoreLinear", "ppLabel9", "ppLblUserL", "ppMemo2", balance_plain),
            "price": (r + "PStoreLinear", p + "PStoreLinear", "ppLabel17", "ppLblUserPL", "ppMemo4", balance),
            "cost": (r + "CStoreLinear", "ppDBStkBalCCStoreLinear" if x == "D" else p + "CStoreLinear", "ppLabel23",
                     "ppLabel27", "ppMemo5", balance),
            "pc": (r + "CPStoreLinear", p + "CPStoreLinear", "ppLabel30" if b else "ppLabel29",
                   "ppLabel35" if b else "ppLabel34", "ppMemo6", balance),
        },
        "value": value,
        "crosstab": lambda kind, pipeline: store_crosstab(kind, x, pipeline),
    }


def size_dialog(x, word, title):
    r, p = f"ppRStkBal{x}", f"ppDBStkBal{x}"
    names = {"plain": "ASLinear", "price": "PASLinear", "cost": "CASLinear", "pc": "CPASLinear"}
    return {
        "base": f"Stock Balance AS By {word}",
        "title": f"Stock Balance Report - Attribute & Size By {title}",
        "reports": {k: (r + n, p + n, "LblName", "LblUser", "ppMemo1", "ppVariable1Calc") for k, n in names.items()},
        "value": "ppVariable16Calc",
        "crosstab": size_crosstab,
    }


DIALOGS = [store_dialog(x, w) for x, w in
           [("B", "Brand"), ("C", "Category"), ("G", "Group"), ("D", "Department"), ("S", "Supplier")]] + \
          [size_dialog(x, w, t) for x, w, t in
           [("B", "Brand", "Brand"), ("C", "Category", "Category"), ("G", "Group", "Group"),
            ("D", "Department", "Department"), ("S", "Supplier", "Supplier"), ("A", "AS", "Attribute & Size")]]

SUFFIXES = {"plain": " - Linear", "price": " With Price - Linear", "cost": " With Cost - Linear",
            "pc": " With Price & Cost - Linear"}


def layout(dialog, kind):
    name, pipeline, heading, user, criteria, balance = dialog["reports"][kind]
    variables = [("STORE :", "VStoreFrom", "ppVStoreFromCalc"), ("PERIOD :", "VPeriod", "ppVPeriodCalc"),
                 ("BALANCE :", "VStoreFrom1", balance)]
    if kind in ("price", "pc"):
        variables.append(("PRICE LEVEL :", "Variable6", "ppVariable6Calc"))
    if kind in ("cost", "pc"):
        variables.append(("VALUE :", "Variable21" if kind == "pc" else "Variable6", dialog["value"]))
    header = [
        label(heading, "Company Name", 0, 0, WIDTH, 0.22, fontSize=12, bold=True, fontColor=NAVY, alignment="center"),
        label("ppLabelTitle", dialog["title"], 0, 0.25, WIDTH, 0.26, fontSize=14, bold=True, fontColor=NAVY,
              alignment="center"),
    ]
    column = WIDTH / 2
    for i, (caption, var, handler) in enumerate(variables):
        left = (i % 2) * column
        top = 0.58 + (i // 2) * 0.18
        header.append(label(var + "Cap", caption, left, top, 1.1, 0.17, **CAPTION))
        header.append(variable(var, handler, left + 1.12, top, column - 1.2, 0.17, **CAPTION))
    height = 0.58 + ((len(variables) + 1) // 2) * 0.18 + 0.06
    header.append(rule("ppLineHeader", 0, height - 0.04, WIDTH))
    summary = band("summary", 0.85, [
        dialog["crosstab"](kind, pipeline),
        memo(criteria, 0, 0.6, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDateTime", 0, 0.06, 1.6, 0.17, **SMALL),
        label(user, "User", WIDTH / 2 - 2, 0.06, 4, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 2, 0.06, 2, 0.17, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [band("header", height, header), Obj("band", "detail", {}, [], order=BAND_ORDER), summary, footer],
                  landscape=True)


def templates():
    for dialog in DIALOGS:
        for kind, suffix in SUFFIXES.items():
            yield dialog["base"] + suffix + ".rtm", layout(dialog, kind)


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
