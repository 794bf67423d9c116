#!/usr/bin/env python3
"""The default templates of the five sales forecast reports (templates/misc/).

"<Word> Sales Forecast.rtm" for Brand, Category, Group, Department and
Supplier: per code its descriptions, the month's sales amount, the forecast
and the "* low *" remark; the store, sort and period captions in variables
and the filter criteria in ppMemo1.
"""

import sys

from report_parts import GREY, NAVY, SMALL, company_heading
from rtm_writer import band, dbtext, label, memo, report, rule, sysvar, variable, write_family

AMOUNT = "#0.00"
HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 7.76
WORDS = ["Brand", "Category", "Group", "Department", "Supplier"]

# key, head, field, left, width, format
COLUMNS = [
    ("Code", "CODE", "SDTL_STK_{}", 0, 0.8, None),
    ("Desc", "DESCRIPTION", "SDTL_DESC", 0.85, 2.2, None),
    ("Desc2", "DESCRIPTION 2", "SDTL_DESC2", 3.1, 1.6, None),
    ("Sales", "SALES AMT", "SDTL_PRICE_TOTAL", 4.75, 1.0, AMOUNT),
    ("Forecast", "FORECAST", "M_FORECAST", 5.8, 1.0, AMOUNT),
    ("Remark", "REMARK", "M_REMARK", 6.9, 0.8, None),
]


def forecast(word):
    short = f"{word}SalesForecast"
    name, pipeline = f"ppR{short}", f"ppDB{short}"
    right = {"alignment": "right"}
    heads = [label(f"ppLblHead{k}", h, left, 1.05, w, 0.17, **HEAD, **(right if f else {}))
             for k, h, _, left, w, f in COLUMNS]
    fields = [dbtext(f"ppDBText{k}", fld.format(word.upper()), left, 0.01, w, 0.16,
                     **({**SMALL, **right, "format": f} if f else SMALL))
              for k, _, fld, left, w, f in COLUMNS]
    header = band("header", 1.3, [
        *company_heading(f"{word} Sales Forecast Report", WIDTH),
        variable("MemoStore", "MemoStoreCalc", 0, 0.58, 3.8, 0.17, **CAPTION),
        variable("DateRange", "DateRangeCalc", WIDTH / 2, 0.58, 3.8, 0.17, **CAPTION),
        variable("MemoSort", "MemoSortCalc", 0, 0.78, 3.8, 0.17, **CAPTION),
        *heads,
        rule("ppLineHeader", 0, 1.26, WIDTH),
    ])
    summary = band("summary", 0.4, [
        rule("ppLineTotal", 0, 0.04, WIDTH),
        memo("ppMemo1", 0, 0.12, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDTH, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label("ppLblUser", "User", WIDTH / 2 - 1.5, 0.06, 3, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, WIDTH - 1.5, 0.06, 1.5, 0.17, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [header, band("detail", 0.18, fields), summary, footer])


def templates():
    for word in WORDS:
        yield f"{word} Sales Forecast.rtm", forecast(word)


if __name__ == "__main__":
    write_family("misc", templates(), sys.argv[1:])
