#!/usr/bin/env python3
"""The default templates of the consignment deliveries by SKU (templates/journal/).

One landscape layout per Group By choice: the items of each grouping code
with quantity, discount, sales, the cost the consignment rate gives, profit,
profit % (on cost) and margin (on sales); SUB TOTAL per code and GRAND TOTAL
with the profit percentages of the sums (ppSubGP, ppSubMP, ppGP, ppMP).
"""

import sys

from report_parts import GROUP_ORDER, page_footer
from rtm_writer import Obj, band, calc, dbtext, label, report, rule, variable, write_family
from sales_analysis import CAPTION, WIDTH, criteria, heading, heads, placed, props

NAME, PIPELINE = "ppRDeliveryPLUConsign", "ppDBDeliveryPLUConsign"

# Group By word (document and template), the grouping title
GROUPS = ["Brand", "Category", "Group", "Department", "Supplier"]

MEMOS = [("ppStoreMemo", 0, 0.6), ("ppDateMemo", 3.6, 0.6), ("ppStatusMemo", 7.2, 0.6),
         ("ppSortMemo2", 0, 0.8), ("ppSortMemo", 3.6, 0.8)]

# key, head, field, width, kind, summed
COLS = placed([
    ("Plu", "SKU CODE", "S_PLUCODE", 1.1, None, False), ("Desc", "DESCRIPTION", "M_DESC", 2.2, None, False),
    ("Attr", "ATTR", "M_COLOR", 0.6, None, False), ("Size", "SIZE", "M_SIZE", 0.6, None, False),
    ("Qty", "QTY", "S_QTY", 0.8, "qty", True), ("Disc", "DISCOUNT", "S_PRICEDISC", 0.8, "amt", True),
    ("Sales", "SALES", "S_PRICETOTAL", 0.9, "amt", True), ("Cost", "COST", "M_TOTALCOST", 0.9, "amt", True),
    ("Profit", "PROFIT", "M_PROFITTOTAL", 0.9, "amt", True), ("Pct", "PROFIT %", "M_PROFITPCT", 0.6, "amt", False),
    ("Margin", "MARGIN %", "M_PROFITMARGIN", 0.6, "amt", False),
])
PCT, MARGIN = COLS[-2], COLS[-1]


def sums(prefix, top, reset=None):
    extra = {"resetGroup": reset} if reset else {}
    return [calc(f"{prefix}{key}", f, left, top, w, 0.17, **props(k), bold=True, **extra)
            for key, _, f, left, w, k, s in COLS if s]


def ratios(gp, mp, top):
    return [variable(gp, gp + "Calc", PCT[3], top, PCT[4], 0.17, **props("amt"), bold=True),
            variable(mp, mp + "Calc", MARGIN[3], top, MARGIN[4], 0.17, **props("amt"), bold=True)]


def layout(word):
    memos = [variable(n, n + "Calc", left, top, 3.5, 0.17, **CAPTION) for n, left, top in MEMOS]
    title = "SALES/DELIVERY REPORT BY SKU CONSIGNMENT - " + word.upper()
    header = band("header", 1.02, heading(NAME, title, memos) + [rule("ppLineHeader", 0, 0.99, WIDTH)])
    group_header = band("header", 0.42, [
        dbtext("ppDBTextGroupCode", "M_GROUPBY", 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
        dbtext("ppDBTextGroupName", "M_GROUPBY_NAME", 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
        *heads(COLS, 0.22), rule("ppLineGroupHeads", 0, 0.39, WIDTH)])
    qty = next(c for c in COLS if c[0] == "Qty")
    group_footer = band("footer", 0.3, [
        label("ppLblSubTotal", "SUB TOTAL :", qty[3] - 1.3, 0.06, 1.25, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums("ppDBCalcGroup", 0.06, "ppGroup1"), *ratios("ppSubGP", "ppSubMP", 0.06)])
    group = Obj("group", "ppGroup1", {"pipeline": PIPELINE, "field": "M_GROUPBY"}, [group_header, group_footer],
                order=GROUP_ORDER)
    detail = band("detail", 0.18, [dbtext(f"ppDBText{key}", f, left, 0.01, w, 0.16, **props(k))
                                    for key, _, f, left, w, k, _ in COLS])
    summary = band("summary", 0.62, [
        label("ppLblTotal", "GRAND TOTAL :", qty[3] - 1.3, 0.06, 1.25, 0.17, fontSize=8, bold=True, alignment="right"),
        *sums("ppDBCalc", 0.06), *ratios("ppGP", "ppMP", 0.06),
        rule("ppLineTotal", 0, 0.27, WIDTH, height=0.05, style="double"),
        criteria(0.38)], stretch=True)
    return report(NAME, PIPELINE, [header, group, detail, summary, page_footer(WIDTH)], landscape=True)


def templates():
    for word in GROUPS:
        yield f"Delivery By PLUC - {word}.rtm", layout(word)


if __name__ == "__main__":
    write_family("journal", templates(), sys.argv[1:])
