#!/usr/bin/env python3
"""The default template of the stock balance forecast (templates/misc/).

"Stock Balance Forecast.rtm": landscape; per item the code, description,
attribute, size, sales, multiple, balance, suggested order and its cost, in
groups of M_groupBy with M_groupBy_Text; "Group Total" and "Grand Total"
sums; the store, period, grouping and sort captions in variables and the
filter criteria in ppMemo1.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, column_fields, column_heads, column_sums, company_heading, page_footer
from rtm_writer import Obj, band, dbtext, label, memo, report, rule, variable, write_family

QTY = "#,0.000;-#,0.000"
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19

# key, head, field, left, width, format, summed
COLUMNS = [
    ("Plu", "SKU CODE", "M_PluCode", 0, 1.2, None, False),
    ("Desc", "DESCRIPTION", "M_Desc", 1.25, 2.8, None, False),
    ("Attr", "ATTRIBUTE", "M_Color", 4.1, 0.8, None, False),
    ("Size", "SIZE", "M_Size", 4.95, 0.6, None, False),
    ("Sales", "SALES", "S_Sales", 5.6, 1.0, QTY, True),
    ("Key", "MULTIPLE", "S_Key_Value", 6.65, 0.8, COST, False),
    ("Bal", "BALANCE", "S_Balance", 7.5, 1.0, QTY, True),
    ("Ord", "SUGGEST ORD", "S_Suggest_Ord", 8.55, 1.1, QTY, True),
    ("Cost", "SUGGEST COST", "S_Suggest_Unit_Cost", 9.7, 1.49, COST, True),
]


def forecast():
    name, pipeline = "ppRStockBalFc", "ppDBStockBalFc"
    header = band("header", 1.0, [
        *company_heading("Stock Balance Forecast Report", WIDTH),
        variable("ppMemoStore", "ppMemoStoreCalc", 0, 0.56, 4.5, 0.17, **CAPTION),
        variable("ppMemoDate", "ppMemoDateCalc", WIDTH / 2, 0.56, 4.5, 0.17, **CAPTION),
        variable("ppGroupby", "ppGroupbyCalc", 0, 0.76, 4.5, 0.17, **CAPTION),
        variable("ppMemoSort", "ppMemoSortCalc", WIDTH / 2, 0.76, 4.5, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "M_groupBy"}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", "M_groupBy", 0, 0.02, 1.2, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", "M_groupBy_Text", 1.25, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *column_heads(COLUMNS, HEAD),
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            label("ppLblGroupTotal", "Group Total", 4.1, 0.06, 1.4, 0.17, fontSize=8, bold=True, alignment="right"),
            *column_sums(COLUMNS, "ppDBCalcGroup", True)]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblGrandTotal", "Grand Total", 4.1, 0.06, 1.4, 0.17, fontSize=8, bold=True, alignment="right"),
        *column_sums(COLUMNS, "ppDBCalc", False),
        rule("ppLineTotal", 5.6, 0.27, WIDTH - 5.6, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = page_footer(WIDTH)
    return report(name, pipeline, [header, group, band("detail", 0.18, column_fields(COLUMNS)), summary, footer], landscape=True)


def templates():
    yield "Stock Balance Forecast.rtm", forecast()


if __name__ == "__main__":
    write_family("misc", templates(), sys.argv[1:])
