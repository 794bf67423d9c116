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

from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, sysvar, variable, write_family

NAVY = "#000080"
GREY = "#808080"
AMOUNT = "#0.00"
PERCENT = "#0.00 %"
SMALL = {"fontSize": 8}
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.5
GROUP_ORDER = ["pipeline", "field", "keepTogether", "newPage"]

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
    heads = [label(f"ppLblHead{k}", h, left, 0.22, w, 0.16, **HEAD, **({"alignment": "right"} if f else {}))
             for k, h, _, left, w, f, _ in COLUMNS]
    fields = [dbtext(f"ppDBText{k}", fld, left, 0.01, w, 0.16,
                     **({"fontSize": 8, "alignment": "right", "format": f} if f else SMALL))
              for k, _, fld, left, w, f, _ in COLUMNS]

    def sums(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{k}", fld, left, 0.06, w, 0.17, fontSize=8, bold=True, alignment="right", format=f,
                     **extra)
                for k, _, fld, left, w, f, summed in COLUMNS if summed]

    header = band("header", 1.0, [
        label("ppLblName", "Company Name", 0, 0, WIDTH, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label("ppLblTitle", "Sales Person Sales Report by Schema", 0, 0.25, WIDTH, 0.26, fontSize=14, bold=True,
              fontColor=NAVY, alignment="center"),
        variable("ppMemoStore", "ppMemoStoreCalc", 0, 0.56, 3.6, 0.17, **CAPTION),
        variable("ppDateRange", "ppDateRangeCalc", WIDTH / 2, 0.56, 3.6, 0.17, **CAPTION),
        variable("ppMemoSort", "ppMemoSortCalc", 0, 0.76, 3.6, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 0.96, WIDTH),
    ])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "S_SP_GROUP"}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", "S_SP_GROUP", 0, 0.02, 0.9, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", "S_SP_GROUPNAME", 0.95, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads,
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            label("ppLblGroupTotal", "Group Total", 3.6, 0.06, 1.8, 0.17, fontSize=8, bold=True, alignment="right"),
            *sums("ppDBCalcGroup", True)]),
    ], order=GROUP_ORDER)
    summary = band("summary", 0.62, [
        label("ppLblGrandTotal", "Grand Total", 3.6, 0.06, 1.8, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums("ppDBCalc", False),
        rule("ppLineTotal", 5.45, 0.27, WIDTH - 5.45, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label("ppLblUser", "User", WIDTH / 2 - 2, 0.06, 4, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 2, 0.06, 2, 0.17, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, footer])


def templates():
    yield "Sp Sales Schema.rtm", schema_report()


if __name__ == "__main__":
    write_family("misc", templates(), sys.argv[1:])
