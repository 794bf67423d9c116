#!/usr/bin/env python3
"""The default template of the sales person sales by schema report (templates/misc/).

"Sp Sales Schema.rtm": portrait; per sales person the code, name, schema,
commission percentage, net sales and commission, in groups of S_SP_GROUP
with S_SP_GROUPNAME; "Group Total" and "Grand Total" sums of sales and
commission; fixed formats ("#0.00 %", "#0.00"), not the settings' pictures;
the store, period and sort captions in variables and the filter criteria
in ppMemo1.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, column_fields, column_heads, column_sums, company_heading, page_footer
from rtm_writer import Obj, band, dbtext, label, memo, report, rule, variable, write_family

AMOUNT = "#0.00"
PERCENT = "#0.00 %"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.5

# key, head, field, left, width, format, summed
COLUMNS = [
    ("Code", "SP CODE", "S_SP_CODE", 0, 0.9, None, False),
    ("Name", "SALES PERSON", "S_SP_NAME", 0.95, 2.6, None, False),
    ("Schema", "SCHEMA", "S_SCHEMA", 3.6, 0.8, None, False),
    ("Pct", "COMMISSION %", "S_COMMISSION_PCT", 4.45, 0.95, PERCENT, False),
    ("Sales", "TOTAL SALES", "S_TOTAL_SALES", 5.45, 1.0, AMOUNT, True),
    ("Comm", "COMMISSION", "S_COMMISSION", 6.5, 1.0, AMOUNT, True),
]


def schema_report():
    name, pipeline = "ppRSpSaleSchema", "ppDBSpSaleSchema"
    header = band("header", 1.0, [
        *company_heading("Sales Person Sales Report by Schema", WIDTH),
        variable("ppMemoStore", "ppMemoStoreCalc", 0, 0.56, 3.6, 0.17, **CAPTION),
        variable("ppDateRange", "ppDateRangeCalc", WIDTH / 2, 0.56, 3.6, 0.17, **CAPTION),
        variable("ppMemoSort", "ppMemoSortCalc", 0, 0.76, 3.6, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "S_SP_GROUP"}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", "S_SP_GROUP", 0, 0.02, 0.9, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", "S_SP_GROUPNAME", 0.95, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *column_heads(COLUMNS, HEAD),
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            label("ppLblGroupTotal", "Group Total", 3.6, 0.06, 1.8, 0.17, fontSize=8, bold=True, alignment="right"),
            *column_sums(COLUMNS, "ppDBCalcGroup", True)]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblGrandTotal", "Grand Total", 3.6, 0.06, 1.8, 0.17, fontSize=8, bold=True, alignment="right"),
        *column_sums(COLUMNS, "ppDBCalc", False),
        rule("ppLineTotal", 5.45, 0.27, WIDTH - 5.45, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = page_footer(WIDTH)
    return report(name, pipeline, [header, group, band("detail", 0.18, column_fields(COLUMNS)), summary, footer])


def templates():
    yield "Sp Sales Schema.rtm", schema_report()


if __name__ == "__main__":
    write_family("misc", templates(), sys.argv[1:])
