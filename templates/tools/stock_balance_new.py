#!/usr/bin/env python3
"""The default templates of "Stock Balance Report (New)" and of the attribute
& size balance by store (templates/analysis/).

The (New) report has one document per grouping, all over the report
ppRStkBalB and the pipeline ppDBStkBalB; the attribute & size balance by store
prints per store the balance and value of each attribute or size. The names
are the ones the dialogs set (docs/stock-balance.md).
"""

import sys

from report_parts import GROUP_ORDER, SMALL, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, variable, write_family
from stock_balance import CAPTION, HEAD, PORTRAIT, heading, number

NEW_GROUPINGS = [
    ("Brand", "M_BRAND", "BrandDesc"),
    ("Category", "M_CATEGORY", "CategoryDesc"),
    ("Group", "M_GROUP", "GroupDesc"),
    ("Department", "M_DEPARTMENT", "DepartmentDesc"),
    ("Supplier", "M_DEFAULT_SUPPLIER", "SupplierDesc"),
]
NEW_VARS = [("STORE :", "ppVStoreFrom", "ppVStoreFromCalc"), ("PERIOD :", "ppVPeriod", "ppVPeriodCalc"),
            ("SORT BY :", "ppVariable2", "ppVariable2Calc"), ("BALANCE :", "ppVariable1", "ppVariable1Calc"),
            ("VALUE :", "ppVariable10", "ppVariable10Calc")]
# key, head, field, left, width, kind (None: text; "qty", "cost"), summed, visible
NEW_COLUMNS = [
    ("Plu", "PRODUCT CODE", "S_PLUCODE", 0, 1.0, None, False, True),
    ("Desc", "DESCRIPTION", "M_DESC", 1.05, 2.3, None, False, True),
    ("Attr", "ATTR", "M_COLOR", 3.0, 0.4, None, False, False),
    ("Size", "SIZE", "M_SIZE", 3.0, 0.4, None, False, False),
    ("Cost", "COST", "PrintCost", 3.4, 0.7, "cost", False, True),
    ("CmIn", "CM IN", "S_COMMIT_IN", 4.15, 0.65, "qty", True, True),
    ("CmOut", "CM OUT", "S_COMMIT_OUT", 4.85, 0.65, "qty", True, True),
    ("Qty", "QTY", "S_BALANCE", 5.55, 0.7, "qty", True, True),
    ("Uom", "UOM", "M_STOCKPACK", 6.3, 0.4, None, False, True),
    ("Value", "QTY VALUE", "TotalCostCalc", 6.75, 1.0, "cost", True, True),
]


def new_layout(word, field, desc):
    name, pipeline = "ppRStkBalB", "ppDBStkBalB"
    names = {"report": name, "heading": "ppLblName"}
    width = PORTRAIT
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD,
                   **({"alignment": "right"} if k else {}), **({} if shown else {"visible": False}))
             for key, head, _, left, w, k, _, shown in NEW_COLUMNS]
    fields = [dbtext(f"ppDBText{key}", f, left, 0.01, w, 0.16, **(number(k) if k else SMALL),
                     **({} if shown else {"visible": False}))
              for key, _, f, left, w, k, _, shown in NEW_COLUMNS]
    summed = [c for c in NEW_COLUMNS if c[6]]

    def sums(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{key}", f, left, 0.06, w, 0.17, **number(k), bold=True, **extra)
                for key, _, f, left, w, k, _, _ in summed]

    total_left = summed[0][3] - 1.1
    group_header = band("header", 0.42, [
        dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, **HEAD),
        dbtext("ppDBTextGroupDesc", desc, 1.05, 0.02, 3.5, 0.17, **HEAD),
        *heads,
        rule("ppLineGroupHeads", 0, 0.39, width),
    ])
    group_footer = band("footer", 0.3, [
        *subtotal_caption(total_left, 1.0, field, **HEAD),
        *sums("ppDBCalcGroup", True)])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [group_header, group_footer],
                order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", total_left, 0.06, 1.0, 0.17, **HEAD, alignment="right"),
        *sums("ppDBCalc", False),
        rule("ppLineTotal", summed[0][3], 0.27, width - summed[0][3], height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, width, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    header_height = 0.58 + ((len(NEW_VARS) + 1) // 2) * 0.18 + 0.06
    header = band("header", header_height,
                  heading(names, f"Stock Balance Report (New) By {word}", width, NEW_VARS)
                  + [rule("ppLineHeader", 0, header_height - 0.04, width)])
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, page_footer(width)])


def as_layout():
    name, pipeline = "ppRStkBalAS", "ppDBStkBalAS"
    width = PORTRAIT
    qty, cost = {**SMALL, "alignment": "right", "format": "#,0;-#,0"}, \
        {**SMALL, "alignment": "right", "format": "#,0.00;-#,0.00"}
    memos = [("MemoPeriodText", 0, 0.58), ("MemoStatusText", width / 2, 0.58),
             ("MemoGroupText", 0, 0.76), ("MemoStoreText", width / 2, 0.76)]
    header = band("header", 1.3, [
        label("LblName", "Company Name", 0, 0, width, 0.22, fontSize=12, bold=True, fontColor="#000080",
              alignment="center"),
        label("ppLblTitle", "Attribute & Size Balance Report", 0, 0.25, width, 0.26, fontSize=14, bold=True,
              fontColor="#000080", alignment="center"),
        *[variable(v, v + "Calc", left, top, width / 2 - 0.1, 0.17, **CAPTION) for v, left, top in memos],
        rule("ppLineHeader", 0, 1.0, width),
        label("ppLabel1", "DESCRIPTION", 0.3, 1.06, 3.0, 0.16, **HEAD),
        label("ppLblHeadBalance", "BALANCE", 4.2, 1.06, 1.2, 0.16, **HEAD, alignment="right"),
        label("ppLblHeadValue", "TOTAL VALUE", 5.6, 1.06, 1.6, 0.16, **HEAD, alignment="right"),
        rule("ppLineHeads", 0, 1.26, width),
    ])
    group_header = band("header", 0.24, [
        dbtext("ppDBTextStore", "S_Store", 0, 0.03, 0.8, 0.17, **HEAD),
        dbtext("ppDBTextStoreName", "S_StoreName", 0.85, 0.03, 3.3, 0.17, **HEAD),
    ])
    group_footer = band("footer", 0.3, [
        rule("ppLineStoreSum", 4.2, 0.02, 3.0),
        calc("ppDBCalcStoreBalance", "S_balance", 4.2, 0.06, 1.2, 0.17, **qty, bold=True, resetGroup="ppGroup1"),
        calc("ppDBCalcStoreValue", "M_Cost_Total", 5.6, 0.06, 1.6, 0.17, **cost, bold=True, resetGroup="ppGroup1"),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "S_Store"}, [group_header, group_footer],
                order=GROUP_ORDER)
    detail = band("detail", 0.18, [
        dbtext("ppDBTextASCode", "M_AS_Code", 0.3, 0.01, 3.0, 0.16, **SMALL),
        dbtext("ppDBTextBalance", "S_balance", 4.2, 0.01, 1.2, 0.16, **qty),
        dbtext("ppDBTextValue", "M_Cost_Total", 5.6, 0.01, 1.6, 0.16, **cost),
    ])
    summary = band("summary", 0.6, [
        rule("ppLineTotalTop", 4.2, 0.02, 3.0, height=0.05, style="double"),
        memo("ppMemoSummary", 0, 0.1, 3.5, 0.2, fontSize=9),
        calc("ppDBCalcBalance", "S_balance", 4.2, 0.12, 1.2, 0.17, **qty, bold=True),
        calc("ppDBCalcValue", "M_Cost_Total", 5.6, 0.12, 1.6, 0.17, **cost, bold=True),
        rule("ppLineTotal", 4.2, 0.34, 3.0, height=0.05, style="double"),
    ])
    return report(name, pipeline, [header, group, detail, summary, page_footer(width)])


def templates():
    for word, field, desc in NEW_GROUPINGS:
        yield f"(N) Stock Balance By {word}.rtm", new_layout(word, field, desc)
    yield "Stock Balance AS.rtm", as_layout()


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
