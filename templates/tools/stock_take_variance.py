#!/usr/bin/env python3
"""The default templates of the stock take variance report dialogs (templates/analysis/).

Five dialogs (by brand, category, group, department and supplier), file =
document name + ".rtm". Per item the previous (book), physical and variance
quantities and values and the variance percentage; the group and report
sums; the group's and the report's percentage in ppVariable1 and ppVariable2.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, company_heading, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, variable, write_family

QTY = "#,0.000;-#,0.000"
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19

GROUPINGS = [("B", "Brand", "M_BRAND", "BrandDesc"), ("C", "Category", "M_CATEGORY", "CatDesc"),
             ("G", "Group", "M_GROUP", "GroupDesc"), ("D", "Department", "M_DEPARTMENT", "DeptDesc"),
             ("S", "Supplier", "M_SUPPLIER", "SuppDesc")]


def columns(supplier):
    desc, attr, size = ("StkDesc", "StkAttr", "StkSize") if supplier else ("M_Desc", "M_Color", "M_Size")
    return [  # key, head, field, left, width, format, summed
        ("Plu", "PLU CODE", "M_PluCode", 0, 1.0, None, False),
        ("Desc", "DESCRIPTION", desc, 1.05, 2.2, None, False),
        ("Attr", "ATTR", attr, 3.3, 0.5, None, False),
        ("Size", "SIZE", size, 3.85, 0.5, None, False),
        ("PrevQty", "PREV. QTY", "TotalPrevBal", 4.4, 0.9, QTY, True),
        ("PrevVal", "PREV. VALUE", "TotalPrevBalVal", 5.35, 0.95, COST, True),
        ("PhysQty", "PHYS. QTY", "TotalBal", 6.35, 0.9, QTY, True),
        ("PhysVal", "PHYS. VALUE", "TotalBalVal", 7.3, 0.95, COST, True),
        ("VarQty", "VAR. QTY", "TotalLost", 8.3, 0.9, QTY, True),
        ("VarVal", "VAR. VALUE", "TotalLostVal", 9.25, 0.95, COST, True),
        ("Var", "%", "TotalVariance", 10.25, 0.94, "#,0.00;-#,0.00", False),
    ]


def layout(short, word, field, desc):
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    cols = columns(field == "M_SUPPLIER")
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD, **({"alignment": "right"} if f else {}))
             for key, head, _, left, w, f, _ in cols]
    fields = [dbtext(f"ppDBText{key}", fld, left, 0.01, w, 0.16,
                     **({"fontSize": 8, "alignment": "right", "format": f} if f else SMALL))
              for key, _, fld, left, w, f, _ in cols]

    def sums(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{key}", fld, left, 0.06, w, 0.17, fontSize=8, bold=True, alignment="right", format=f,
                     **extra)
                for key, _, fld, left, w, f, summed in cols if summed]

    header = band("header", 1.0, [
        *company_heading(f"Stock Take Variance Report By {word}", WIDTH, name=name + "Title"),
        label("ppVStoreFromCap", "STORE :", 0, 0.56, 0.9, 0.17, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 0.92, 0.56, 4.5, 0.17, **CAPTION),
        label("ppVPeriodCap", "PERIOD :", WIDTH / 2, 0.56, 0.9, 0.17, **CAPTION),
        variable("ppVPeriod", "ppVPeriodCalc", WIDTH / 2 + 0.92, 0.56, 4.5, 0.17, **CAPTION),
        label("ppVariable4Cap", "SORT BY :", 0, 0.76, 0.9, 0.17, **CAPTION),
        variable("ppVariable4", "ppVariable4Calc", 0.92, 0.76, 4.5, 0.17, **CAPTION),
        label("ppVariable3Cap", "STATUS :", WIDTH / 2, 0.76, 0.9, 0.17, **CAPTION),
        variable("ppVariable3", "ppVariable3Calc", WIDTH / 2 + 0.92, 0.76, 4.5, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", desc, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads,
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            *subtotal_caption(3.2, 1.1, field),
            *sums("ppDBCalcGroup", True),
            variable("ppVariable1", "ppVariable1Calc", 10.25, 0.06, 0.94, 0.17, fontSize=8, bold=True,
                     alignment="right")]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", 3.2, 0.06, 1.1, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums("ppDBCalc", False),
        variable("ppVariable2", "ppVariable2Calc", 10.25, 0.06, 0.94, 0.17, fontSize=8, bold=True, alignment="right"),
        rule("ppLineTotal", 4.4, 0.27, WIDTH - 4.4, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = page_footer(WIDTH)
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, footer], landscape=True)


def templates():
    for letter, word, field, desc in GROUPINGS:
        yield f"Stock Take Variance By {word}.rtm", layout("StkTake" + letter, word, field, desc)


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
