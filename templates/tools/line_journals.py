#!/usr/bin/env python3
"""The default templates of the journals that list document lines (templates/journal/).

Four reports share one layout kind: a heading with the company name, the
title and the captions the dialog sets (labels or variables by handler), the
column heads, an optional group with its header and sub-totals, one line per
row, the grand totals and a footer with the print date, the user label and
the page number. Each table below names the report, its pipeline and the
component names its dialog sets (docs/templates.md).
"""

import sys

from report_parts import GREY, GROUP_ORDER, NAVY, SMALL
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, sysvar, variable, write_family

HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
PORTRAIT = 7.76
LANDSCAPE = 11.19
QTY = "#,0;-#,0"
COST = "#,0.00;-#,0.00"
DATE = "dd/mm/yyyy"

# Each journal: file, report, pipeline, title, width, the captions (kind "label"
# or "variable", name, handler or None, caption), the group (field, code and
# description fields, footer caption) or None, the columns (key, head, field,
# left, width, format or None, summed), the criteria memo or None, and whether
# the dialog has a preview handler (maximised at page width).
JOURNALS = [
    {
        "file": "Stock Return by Supplier.rtm", "report": "ppReport1", "pipeline": "ppDBPipeline1",
        "title": "Stock Return by Supplier", "width": PORTRAIT, "user": "ppLblUser",
        "captions": [("label", "ppLabelStore", None, "Store"), ("label", "ppLabelDate", None, "Date"),
                     ("label", "ppLabel3", None, ""), ("label", "ppLabel4", None, "Sort")],
        "group": {"field": "S_SUPPLIER", "desc": "SupplierDesc", "footer": "SupplierDesc", "count": True},
        "columns": [("Plu", "Sku Code", "S_PLUCODE", 0.35, 1.0, None, False),
                    ("Desc", "DESCRIPTION", "Desc", 1.4, 1.9, None, False),
                    ("ODesc", "OTHER DESC", "OtherDesc", 3.35, 1.4, None, False),
                    ("Rack", "RACK", "Color", 4.8, 0.55, None, False),
                    ("Size", "SIZE", "Size", 5.4, 0.5, None, False),
                    ("Qty", "QUANTITY", "S_QTY", 5.95, 0.75, QTY, True),
                    ("Cost", "TOTAL COST", "S_COSTTOTAL", 6.75, 1.0, COST, True)],
        "criteria": None,
    },
    {
        "file": "Stock Adjustment Journal by Reason2.rtm", "report": "ppRAdjustSL", "pipeline": "ppDBAdjustML",
        "title": "Stock Adjustment Journal by Reason", "width": PORTRAIT, "user": "ppLblUser",
        "captions": [("variable", "ppStoreMemo", "ppStoreMemoCalc", None),
                     ("variable", "ppSortMemo", "ppSortMemoCalc", None),
                     ("variable", "ppDocMemo", "ppDocMemoCalc", None),
                     ("variable", "ppStatusMemo", "ppStatusMemoCalc", None)],
        "group": None,
        "columns": [("Store", "STORE", "S_STORE", 0, 0.45, None, False),
                    ("Ref", "REF.NO.", "S_REFNO", 0.5, 0.85, None, False),
                    ("Date", "DATE", "S_DATE", 1.4, 0.75, DATE, False),
                    ("Plu", "PLUCODE", "M_PLUCODE", 2.2, 1.0, None, False),
                    ("Desc", "DESCRIPTION", "M_DESC", 3.25, 2.0, None, False),
                    ("Reason", "REASON", "S_REASON", 5.3, 1.5, None, False),
                    ("Qty", "QUANTITY", "S_QTY", 6.85, 0.9, QTY, True)],
        "criteria": "ppMemo1", "preview": True,
    },
    {
        "file": "WRPOS Stock Transfer Journal - Matching.rtm", "report": "ppReport1", "pipeline": "ppDBPipeline1",
        "title": "WRPOS Stock Transfer Journal - Matching", "width": LANDSCAPE, "user": "ppLblUser",
        "captions": [("variable", "ppStore", "ppStoreCalc", None), ("variable", "ppDate", "ppDateCalc", None)],
        "group": {"field": "S_STORE_FROM", "desc": "STOREDESC", "footer": None, "count": False},
        "columns": [("Ref", "REFERENCE", "S_REFNO", 0.35, 0.9, None, False),
                    ("Date", "DATE", "S_DATE", 1.3, 0.8, DATE, False),
                    ("To", "STORE TO", "S_STORE_TO", 2.15, 0.65, None, False),
                    ("ToDesc", "", "STORE_TODESC", 2.85, 1.75, None, False),
                    ("Upload", "UPLOAD", "S_SHIP2", 4.65, 2.0, None, False),
                    ("Recv", "RECEIVING", "RECV_REFNO", 6.7, 1.0, None, False),
                    ("RecvDate", "DATE", "RECV_DATE", 7.75, 0.8, DATE, False),
                    ("Status", "STATUS", "MATCHING_STATUS", 8.6, 0.8, None, False)],
        "criteria": None,
    },
    {
        "file": "Stock Receiving Report by Group.rtm", "report": "ppRReceiveSL", "pipeline": "ppDBPipeline1",
        "title": "Stock Receiving Report by Group", "width": PORTRAIT, "user": "ppLblUser",
        "captions": [("variable", "ppVStoreFrom", "ppVStoreFromCalc", "STORE :"),
                     ("variable", "ppVPeriod", "ppVPeriodCalc", "DATE :"),
                     ("variable", "ppMemoGroupby", "ppMemoGroupbyCalc", None),
                     ("variable", "ppMemoStatus", "ppMemoStatusCalc", "STATUS :")],
        "group": {"field": "S_SUBGROUP", "desc": "SubGroupDesc", "footer": "SUB TOTAL", "count": False},
        "columns": [("Plu", "SKU CODE", "S_PLUCODE", 0, 1.1, None, False),
                    ("Desc", "DESCRIPTION", "S_DESC", 1.15, 2.3, None, False),
                    ("Attr", "ATTR", "S_COLOR", 3.5, 0.6, None, False),
                    ("Size", "SIZE", "S_SIZE", 4.15, 0.5, None, False),
                    ("Qty", "QUANTITY", "S_QTY", 4.7, 0.8, QTY, True),
                    ("Cost", "TOTAL PURCHASE", "S_COSTTOTAL", 5.55, 1.1, COST, True),
                    ("Pcn", "%", "Percentage", 6.7, 0.6, "0.00", False)],
        "criteria": None,
    },
]


def text_label(name, caption, *args, **extra):
    """A label; an empty caption is left out, as the engine writes it."""
    made = label(name, caption, *args, **extra)
    if not caption:
        del made.props["caption"]
    return made


def number(fmt):
    return {**SMALL, "alignment": "right", "format": fmt} if fmt else dict(SMALL)


def heading(j):
    width = j["width"]
    out = [label("ppLblName", "Company Name", 0, 0, width, 0.22, fontSize=12, bold=True, fontColor=NAVY,
                 alignment="center"),
           label("ppLblTitle", j["title"], 0, 0.25, width, 0.26, fontSize=14, bold=True, fontColor=NAVY,
                 alignment="center")]
    column = width / 2
    for i, (kind, name, handler, caption) in enumerate(j["captions"]):
        left = (i % 2) * column
        top = 0.58 + (i // 2) * 0.18
        if kind == "label":
            out.append(text_label(name, caption, left, top, column - 0.1, 0.17, **CAPTION))
            continue
        if caption:
            out.append(label(name + "Cap", caption, left, top, 0.8, 0.17, **CAPTION))
            left += 0.82
        out.append(variable(name, handler, left, top, column - 0.9, 0.17, **CAPTION))
    return out


def heads(j, top):
    return [text_label(f"ppLblHead{key}", head, left, top, w, 0.16, **HEAD, **({"alignment": "right"} if fmt else {}))
            for key, head, _, left, w, fmt, _ in j["columns"]]


def sums(j, prefix, reset):
    extra = {"resetGroup": "ppGroup1"} if reset else {}
    return [calc(f"{prefix}{key}", field, left, 0.06, w, 0.17, **number(fmt), bold=True, **extra)
            for key, _, field, left, w, fmt, summed in j["columns"] if summed]


def layout(j):
    width, pipeline, group = j["width"], j["pipeline"], j["group"]
    rows = (len(j["captions"]) + 1) // 2
    header_height = 0.58 + rows * 0.18 + (0.04 if group else 0.26)
    header_parts = heading(j)
    if not group:
        header_parts += heads(j, header_height - 0.22)
    header = band("header", header_height, header_parts + [rule("ppLineHeader", 0, header_height - 0.03, width)])
    fields = [dbtext(f"ppDBText{key}", field, left, 0.01, w, 0.16, **number(fmt))
              for key, _, field, left, w, fmt, _ in j["columns"]]
    summed = [c for c in j["columns"] if c[6]]
    bands = [header]
    if group:
        if group["count"]:
            fields.insert(0, calc("ppDBCalcCount", j["columns"][0][2], 0, 0.01, 0.3, 0.16, **SMALL, function="count",
                                  resetGroup="ppGroup1"))
        group_header = band("header", 0.42, [
            dbtext("ppDBTextGroupCode", group["field"], 0, 0.02, 1.0, 0.17, **HEAD),
            dbtext("ppDBTextGroupDesc", group["desc"], 1.05, 0.02, 3.5, 0.17, **HEAD),
            *heads(j, 0.22), rule("ppLineGroupHeads", 0, 0.39, width)])
        children = [group_header]
        if summed:
            footer_label = group["footer"]
            caption = dbtext("ppDBTextGroupFooter", footer_label, summed[0][3] - 2.6, 0.06, 2.5, 0.17, **HEAD,
                             alignment="right") if footer_label != "SUB TOTAL" else \
                label("ppLblSubTotal", "SUB TOTAL", summed[0][3] - 2.6, 0.06, 1.4, 0.17, **HEAD, alignment="right")
            footer_parts = [caption]
            if footer_label == "SUB TOTAL":
                footer_parts.append(dbtext("ppDBTextSubTotalCode", group["field"], summed[0][3] - 1.15, 0.06, 1.1,
                                           0.17, **HEAD))
            children.append(band("footer", 0.3, footer_parts + sums(j, "ppDBCalcGroup", True)))
        bands.append(Obj("group", "ppGroup1", {"pipeline": pipeline, "field": group["field"], "keepTogether": True},
                         children, order=GROUP_ORDER))
    bands.append(band("detail", 0.18, fields))
    summary_parts = []
    if summed:
        left = summed[0][3]
        summary_parts += [label("ppLblTotal", "GRAND TOTAL", left - 1.5, 0.06, 1.4, 0.17, **HEAD, alignment="right"),
                          *sums(j, "ppDBCalc", False),
                          rule("ppLineTotal", left, 0.27, summed[-1][3] + summed[-1][4] - left, height=0.05,
                               style="double")]
    if j["criteria"]:
        summary_parts.append(memo(j["criteria"], 0, 0.38, width, 0.2, fontName="Courier New", fontSize=9,
                                  stretch=True))
    bands.append(band("summary", 0.62 if j["criteria"] else 0.36, summary_parts, stretch=True))
    bands.append(band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, width, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **SMALL),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **SMALL),
        label(j["user"], "User", width / 2 - 2, 0.06, 4, 0.17, **SMALL, alignment="center"),
        sysvar("ppSysPageNo", None, width - 2, 0.06, 2, 0.17, **SMALL, alignment="right")]))
    layout = report(j["report"], pipeline, bands, landscape=width == LANDSCAPE)
    if not j.get("preview"):
        del layout.props["onPreviewFormCreate"]  # the engine's own preview size and zoom
    return layout


def templates():
    for j in JOURNALS:
        yield j["file"], layout(j)


if __name__ == "__main__":
    write_family("journal", templates(), sys.argv[1:])
