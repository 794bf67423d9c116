#!/usr/bin/env python3
"""The default templates of the per-store reorder report and of the reorder by
year-to-date sales (templates/analysis/).

"Stock Reorder Store" groups by store and then by the chosen grouping;
"Stock Reorder YTD - <grouping>" groups by the grouping of its document
(docs/stock-analysis.md). Both print the filter's captions through the
variables ppMemoStore, ppMemoStatus, ppMemoGroupby and ppMemoSort.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, variable, write_family

QTY = "#,0.000;-#,0.000"
AMT = "#,0.00;-#,0.00"
HEAD = {"fontSize": 7, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
WIDTH = 11.19

STORE_COLUMNS = [  # key, head, field, left, width, format, summed
    ("Plu", "PLU CODE", "M_PluCode", 0, 1.0, None, False),
    ("Desc", "DESCRIPTION", "M_Desc", 1.05, 1.9, None, False),
    ("Attr", "ATTR", "M_Color", 3.0, 0.45, None, False),
    ("Size", "SIZE", "M_Size", 3.5, 0.45, None, False),
    ("Bal", "BALANCE", "S_Balance", 4.0, 0.7, QTY, False),
    ("Uom", "UOM", "M_StockPack", 4.75, 0.4, None, False),
    ("BalAmt", "BALANCE AMT", "S_Balance_amt", 5.2, 0.8, AMT, False),
    ("CmIn", "COMMIT IN", "S_commit_in", 6.05, 0.7, QTY, False),
    ("CmOut", "COMMIT OUT", "s_commit_out", 6.8, 0.7, QTY, False),
    ("Norm", "NORMAL ORDER", "M_NormLevl", 7.53, 0.84, QTY, False),
    ("Level", "REORDER QTY", "M_OrdQty", 8.4, 0.8, QTY, False),
    ("Sugg", "SUGGEST ORDER", "S_Suggest", 9.25, 0.9, QTY, True),
    ("SuggAmt", "SUGGEST AMT", "S_Suggest_amt", 10.2, 0.99, AMT, True),
]

YTD_COLUMNS = [
    ("Plu", "PLU CODE", "M_PluCode", 0, 1.1, None, False),
    ("Desc", "DESCRIPTION", "M_Desc", 1.15, 2.6, None, False),
    ("YQty", "YTD SALES QTY", "S_YSale_Qty", 3.8, 0.95, QTY, True),
    ("YAmt", "YTD SALES AMT", "S_YSale_Amt", 4.8, 1.0, AMT, True),
    ("DQty", "DAILY SALES", "S_DSale_Qty", 5.85, 0.85, QTY, True),
    ("WQty", "WEEKLY SALES", "S_WSale_Qty", 6.75, 0.85, QTY, True),
    ("Reord", "REORDER LEVEL", "S_ReOrdLvl", 7.65, 1.1, QTY, True),
    ("Min", "MIN LEVEL", "S_ReMinLvl", 8.8, 1.1, QTY, True),
    ("Max", "MAX LEVEL", "S_ReMaxLvl", 9.95, 1.24, QTY, True),
]

YTD_GROUPINGS = [("Brand", "M_Brand", "M_Brand_Text"), ("Category", "M_Category", "M_Category_Text"),
                 ("Group", "M_Group", "M_Group_Text"), ("Department", "M_Department", "M_Department_Text"),
                 ("Supplier", "M_Default_Supplier", "M_Supplier_Text")]


def text_props(fmt):
    return {"fontSize": 8, "alignment": "right", "format": fmt} if fmt else SMALL


def heads(columns, top):
    return [label(f"ppLblHead{key}", head, left, top, w, 0.16, **HEAD, **({"alignment": "right"} if f else {}))
            for key, head, _, left, w, f, _ in columns]


def sums(columns, prefix, reset=None):
    extra = {"resetGroup": reset} if reset else {}
    return [calc(f"{prefix}{key}", field, left, 0.06, w, 0.17, fontSize=8, bold=True, alignment="right", format=f,
                 **extra)
            for key, _, field, left, w, f, summed in columns if summed]


def heading(name, title):
    return band("header", 1.05, [
        label("ppLblName", "Company Name", 0, 0, WIDTH, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label(name + "Title", title, 0, 0.25, WIDTH, 0.26, fontSize=14, bold=True, fontColor=NAVY,
              alignment="center"),
        variable("ppMemoStore", "ppMemoStoreCalc", 0, 0.58, WIDTH / 2, 0.17, **CAPTION),
        variable("ppMemoStatus", "ppMemoStatusCalc", WIDTH / 2, 0.58, WIDTH / 2, 0.17, **CAPTION),
        variable("ppMemoGroupby", "ppMemoGroupbyCalc", 0, 0.78, WIDTH / 2, 0.17, **CAPTION),
        variable("ppMemoSort", "ppMemoSortCalc", WIDTH / 2, 0.78, WIDTH / 2, 0.17, **CAPTION),
        rule("ppLineHeader", 0, 1.0, WIDTH),
    ])


def closing(columns, total_left):
    first = min(c[3] for c in columns if c[6])
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", total_left, 0.06, 1.0, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums(columns, "ppDBCalc"),
        rule("ppLineTotal", first, 0.27, WIDTH - first, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, WIDTH, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    footer = page_footer(WIDTH)
    return summary, footer


def detail(columns):
    return band("detail", 0.18, [dbtext(f"ppDBText{key}", field, left, 0.01, w, 0.16, **text_props(f))
                                 for key, _, field, left, w, f, _ in columns])


def store_layout():
    name, pipeline = "ppRStkOrdR", "ppDBStkOrdR"
    store_group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "S_Store"}, [
        band("header", 0.25, [
            label("ppLblStore", "STORE :", 0, 0.04, 0.7, 0.17, fontSize=9, bold=True),
            dbtext("ppDBTextStore", "S_Store", 0.72, 0.04, 0.6, 0.17, fontSize=9, bold=True),
            dbtext("ppDBTextStoreText", "S_Store_Text", 1.35, 0.04, 4.0, 0.17, fontSize=9, bold=True),
        ]),
        band("footer", 0.3, [
            label("ppLblSubTotal", "STORE TOTAL :", 8.0, 0.06, 1.2, 0.17, fontSize=8, bold=True, alignment="right"),
            *sums(STORE_COLUMNS, "ppDBCalcStore", "ppGroup1")]),
    ], order=GROUP_ORDER)
    code_group = Obj("group", "ppGroup2", {"pipeline": pipeline, "field": "M_Groupby"}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", "M_Groupby", 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", "M_Groupby_Text", 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads(STORE_COLUMNS, 0.22),
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.05, []),
    ], order=GROUP_ORDER)
    summary, footer = closing(STORE_COLUMNS, 8.0)
    return report(name, pipeline, [heading(name, "Stock Reorder Report (Store)"), store_group, code_group,
                                   detail(STORE_COLUMNS), summary, footer], landscape=True)


def ytd_layout(word, field, text):
    name, pipeline = "ppRStkOrdB", "ppDBStkOrdB"
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": field}, [
        band("header", 0.42, [
            dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", text, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
            *heads(YTD_COLUMNS, 0.22),
            rule("ppLineGroupHeads", 0, 0.39, WIDTH),
        ]),
        band("footer", 0.3, [
            *subtotal_caption(2.6, 1.1, field),
            *sums(YTD_COLUMNS, "ppDBCalcGroup", "ppGroup1")]),
    ], order=GROUP_ORDER)
    summary, footer = closing(YTD_COLUMNS, 2.6)
    title = f"Stock Reorder Report By YTD Sales - {word}"
    return report(name, pipeline, [heading(name, title), group, detail(YTD_COLUMNS), summary, footer],
                  landscape=True)


def templates():
    yield "Stock Reorder Store.rtm", store_layout()
    for word, field, text in YTD_GROUPINGS:
        yield f"Stock Reorder YTD - {word}.rtm", ytd_layout(word, field, text)


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
