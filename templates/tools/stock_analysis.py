#!/usr/bin/env python3
"""The default templates of the sales versus stock report (templates/analysis/).

"Sales versus stock Report.rtm": portrait; per item the code, description
with attribute and size, sales amount, stock at unit cost, turnover, margin
and profit, in groups of the sub-group code (M_GROUPBY) with its
description; the group's turnover and margin in ppTurnOver and
ppProfitMargin, the report's in ppVariable3 and ppVariable5.
"""

import sys

from report_parts import GREY, GROUP_ORDER, NAVY, SMALL, company_heading, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, sysvar, variable, write_family

AMT = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.5
RIGHT = {"fontSize": 8, "alignment": "right", "format": AMT}
TOTAL = {"fontSize": 8, "bold": True, "alignment": "right", "format": AMT}

# key, head, field, left, width, summed (None: a figure of the group/report variables)
SALES_STK_COLUMNS = [
    ("Plu", "SKU CODE", "M_PLUCODE", 0, 1.0, False),
    ("Desc", "DESCRIPTION", "M_DESC", 1.05, 1.9, False),
    ("Attr", "ATTR", "M_COLOR", 2.95, 0.45, False),
    ("Size", "SIZE", "M_SIZE", 3.42, 0.45, False),
    ("Sales", "SALES AMT", "S_SALES_AMT", 3.9, 0.8, True),
    ("Stock", "STOCK AMT", "S_TTLUNITCOST", 4.75, 0.8, True),
    ("Turn", "TURN OVER", "TurnOverUnitCost", 5.6, 0.6, None),
    ("Margin", "MARGIN", "ProfitMargin", 6.25, 0.55, None),
    ("Profit", "PROFIT AMT", "S_TTLPROFIT", 6.8, 0.7, True),
]


def sales_stk():
    name, pipeline = "ppRStkAlertC", "ppDBStkAlertC"
    cols = SALES_STK_COLUMNS
    heads = [label(f"ppLblHead{k}", h, left, 0.22, w, 0.16, **HEAD, **({} if s is False else {"alignment": "right"}))
             for k, h, _, left, w, s in cols]
    fields = [dbtext(f"ppDBText{k}", f, left, 0.01, w, 0.16, **(SMALL if s is False else RIGHT))
              for k, _, f, left, w, s in cols]

    def totals(prefix, reset, turn, margin):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        out = [calc(f"{prefix}{k}", f, left, 0.06, w, 0.17, **TOTAL, **extra) for k, _, f, left, w, s in cols if s]
        for var, key in ((turn, "Turn"), (margin, "Margin")):
            _, _, _, left, w, _ = next(c for c in cols if c[0] == key)
            out.append(variable(var, var + "Calc", left, 0.06, w, 0.17, fontSize=8, bold=True, alignment="right"))
        return out

    header = band("header", 1.0, [
        *company_heading("Sales Versus Stock Report", WIDTH),
        label("ppLabel29", "STORE:", 0, 0.56, 0.9, 0.17, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 0.92, 0.56, 2.8, 0.17, **CAPTION),
        label("ppLblMonth", "Month  :", WIDTH / 2, 0.56, 0.9, 0.17, **CAPTION),
        variable("ppVariable1", "ppVariable1Calc", WIDTH / 2 + 0.92, 0.56, 2.8, 0.17, **CAPTION),
        label("ppLblGroupBy", "GROUP BY :", 0, 0.76, 0.9, 0.17, **CAPTION),
        variable("ppVariable2", "ppVariable2Calc", 0.92, 0.76, 2.8, 0.17, **CAPTION),
        variable("ppVPeriodDates", "ppVPeriodDatesCalc", WIDTH / 2 + 0.92, 0.76, 2.8, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "M_GROUPBY"}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", "M_GROUPBY", 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", "M_GroupByDesc", 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads,
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            *subtotal_caption(2.7, 1.1, "M_GROUPBY"),
            *totals("ppDBCalcGroup", True, "ppTurnOver", "ppProfitMargin")]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", 2.7, 0.06, 1.1, 0.17, fontSize=8, bold=True, alignment="right"),
        *totals("ppDBCalc", False, "ppVariable3", "ppVariable5"),
        rule("ppLineTotal", 3.9, 0.27, WIDTH - 3.9, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label("ppLblUser", "User", WIDTH / 2 - 1.5, 0.06, 3, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 2, 0.06, 2, 0.17, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, footer])


# key, head, field, left, width, summed
FS_WIDTH = 10.0
FS_COLUMNS = [
    ("Plu", "SKU CODE", "M_PLUCODE", 0, 1.0, False),
    ("Desc", "DESCRIPTION", "M_DESC", 1.05, 2.1, False),
    ("DelQty", "DELI QTY", "TOTALDELIVERY", 3.2, 0.6, True),
    ("DelAmt", "DELI AMT", "TOTALDELIVERYAMT", 3.8, 0.7, True),
    ("SaleQty", "SALE QTY", "TOTALSALE", 4.5, 0.6, True),
    ("SaleAmt", "SALE AMT", "TOTALSALEAMT", 5.1, 0.7, True),
    ("PkgQty", "PKG QTY", "TOTALPKGSALE", 5.8, 0.6, True),
    ("PkgAmt", "PKG AMT", "TOTALPKGSALEAMT", 6.4, 0.7, True),
    ("TtlQty", "TOTAL QTY", "TOTALDELISALEPKGSALE", 7.1, 0.65, True),
    ("TtlAmt", "TOTAL AMT", "TOTALDELISALEPKGSALEAMT", 7.75, 0.75, True),
    ("Bal", "BALANCE", "TOTALBAL", 8.5, 0.65, True),
    ("BalVal", "BAL VALUE", "TOTALBALVAL", 9.15, 0.85, True),
]
FS_GROUPS = [("Brand", "M_BRAND", "BrandDesc"), ("Category", "M_CATEGORY", "CategoryDesc"),
             ("Department", "M_DEPARTMENT", "DepartmentDesc"), ("Group", "M_GROUP", "GroupDesc"),
             ("Supplier", "M_DEFAULT_SUPPLIER", "SupplierDesc")]


def fs_moving(word, column, desc):
    name, pipeline = "ppRStkFSMoveD", "ppDBStkFSMoveD"
    cols = FS_COLUMNS
    heads = [label(f"ppLblHead{k}", h, left, 0.22, w - 0.03, 0.16, **HEAD, **({"alignment": "right"} if s else {}))
             for k, h, _, left, w, s in cols]
    fields = [dbtext(f"ppDBText{k}", f, left, 0.01, w - 0.03, 0.16, **(RIGHT if s else SMALL))
              for k, _, f, left, w, s in cols]

    def totals(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{k}", f, left, 0.06, w - 0.03, 0.17, **TOTAL, **extra)
                for k, _, f, left, w, s in cols if s]

    def caption(i, text, var, left):
        top = 0.56 + 0.2 * (i % 3)
        return [label(var + "Cap", text, left, top, 1.3, 0.17, **CAPTION),
                variable(var, var + "Calc", left + 1.35, top, 3.2, 0.17, **CAPTION)]

    header = band("header", 1.2, [
        *company_heading(f"Stock FS Moving By {word}", FS_WIDTH, name="ppLabel4"),
        *caption(0, "STORE :", "ppVStoreFrom", 0),
        *caption(1, "PERIOD :", "ppVPeriod", 0),
        *caption(2, "SORT BY :", "ppVariable2", 0),
        *caption(0, "SELECT VALUE :", "ppVariable1", FS_WIDTH / 2),
        *caption(1, "COMPARE STATUS :", "ppVariable8", FS_WIDTH / 2),
        variable("ppVariable10", "ppVariable10Calc", FS_WIDTH / 2, 0.96, 1.0, 0.17, visible=False, **SMALL),
        rule("ppLineHeader", 0, 1.16, FS_WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": column}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", column, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", desc, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads,
            rule("ppLineGroupHeads", 0, 0.39, FS_WIDTH),
        ]),
        band("footer", 0.3, [
            *subtotal_caption(1.9, 1.2, column),
            *totals("ppDBCalcGroup", True)]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", 1.9, 0.06, 1.2, 0.17, fontSize=8, bold=True, alignment="right"),
        *totals("ppDBCalc", False),
        rule("ppLineTotal", 3.2, 0.27, FS_WIDTH - 3.2, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, FS_WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, FS_WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label("ppLblUser", "User", FS_WIDTH / 2 - 1.5, 0.06, 3, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, FS_WIDTH - 2, 0.06, 2, 0.17, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, footer], landscape=True)


def templates():
    yield "Sales versus stock Report.rtm", sales_stk()
    for word, column, desc in FS_GROUPS:
        yield f"Stock FS Moving By {word}.rtm", fs_moving(word, column, desc)


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
