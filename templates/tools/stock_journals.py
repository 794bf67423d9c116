#!/usr/bin/env python3
"""The stock document journals' default templates (templates/journal/): the
adjustment, stock-take adjustment, production, transfer, stock take and
pending journals.

These journals print no money totals: without item details one line per
document, with item details a block per document and its lines (the
production, transfer and stock take journals with a quantity sub-total),
and with serial numbers ppMemoSN under each line. The adjustment layouts
place quantity and unit, and average cost and the cost adjusted to, on the
same spots; the dialogs show one pair by the document's sub-document.
Run it to rewrite the fifteen files; --check compares instead.
"""

import sys

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from journal_layouts import AMOUNT, HEAD, HEADER_WIDTH, LINES_WIDTH, data_props, heading  # noqa: E402
from report_parts import page_footer  # noqa: E402
from report_parts import SMALL, criteria_memo  # noqa: E402
from rtm_writer import band, calc, dbtext, label, memo, report, rule, subreport, variable, write_family  # noqa: E402

COST = AMOUNT  # replaced by the cost picture of the settings at print time
DOCUMENT_HEADS = [
    ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
    ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
    ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.75, "date"),
    ("Store", ("STORE",), "S_STORE_FROM", 1.9, 0.6, "text"),
]


def props(kind):
    if kind == "cost":
        return {**SMALL, "alignment": "right", "format": COST}
    return data_props(kind)


def field(name, source, left, top, width, height, kind):
    """A data field, a field of another pipeline ("<pipeline>.<field>"), or a
    variable where the source is "@<handler>"."""
    if source.startswith("@"):
        return variable(name, source[1:], left, top, width, height, **props(kind))
    if "." in source:
        pipeline, source = source.split(".")
        return dbtext(name, source, left, top, width, height, **props(kind), pipeline=pipeline)
    return dbtext(name, source, left, top, width, height, **props(kind))


def headers_layout(report_name, pipeline, title, columns, mode_line=False):
    """A4 landscape, one line per document, the criteria at the end."""
    heads = []
    for key, head, _, left, width, kind in columns:
        for row, text in enumerate(head or ()):
            heads.append(label(f"ppLblHead{key}" + ("2" if row else ""), text, left, 0.84 + row * 0.15, width, 0.15,
                               **HEAD))
    top = heading(title, HEADER_WIDTH, 7.0)
    if mode_line:
        # Under the title: the journal's mode, in navy bold 14 point.
        top.insert(2, variable("ppVMode", "ppVariable3Calc", 0, 0.52, HEADER_WIDTH, 0.26, fontSize=14, bold=True,
                               fontColor="#000080", alignment="center"))
        for c in top[3:]:
            c.props["top"] = c.props.get("top", 0) + 0.24
        for h in heads:
            h.props["top"] += 0.24
    height = 1.44 if mode_line else 1.2
    header = band("header", height, top + heads + [rule("ppLineHeads", 0, height - 0.03, HEADER_WIDTH)])
    detail = band("detail", 0.18, [field(f"ppDBText{key}", source, left, 0.01, width, 0.16, kind)
                                   for key, _, source, left, width, kind in columns])
    summary = band("summary", 0.4, [rule("ppLineSummary", 0, 0.02, HEADER_WIDTH), criteria_memo(0.1, HEADER_WIDTH)],
                   stretch=True)
    return report(report_name, pipeline, [header, detail, summary, page_footer(HEADER_WIDTH)], landscape=True,
                  margins={"marginTop": 0.5})


def document_block(rows):
    """Caption and field columns of one document: (cap left, cap width, data left, data width, rows)."""
    out = []
    for cap_left, cap_width, data_left, data_width, items in rows:
        for row, (caption, key, source) in enumerate(items):
            top = 0.06 + row * 0.17
            out.append(label(f"ppLblCap{key}", caption, cap_left, top, cap_width, 0.16, **HEAD))
            out.append(dbtext(f"ppDBTextDoc{key}", source, data_left, top, data_width, 0.16,
                              **data_props("date" if source == "S_DATE" else "text")))
    return out


def lines_layout(report_name, name, title, block, columns, subtotal=False, serials=False, band_events=None):
    """A4 portrait: a block per document, its lines in a sub-report (columns:
    label name, head lines, field name, source, left, width, kind, hidden),
    optionally the sum of S_QTY after them, and "EOF" at the end."""
    events = band_events or {}
    heads, fields = [], []
    for head_name, head, field_name, source, left, width, kind, hidden in columns:
        align = {"alignment": "right"} if kind in ("quantity", "cost") else {}
        hide = {"visible": False} if hidden else {}
        for row, text in enumerate(head):
            heads.append(label(head_name + ("b" if row else ""), text, left, 0.02 + row * 0.15, width, 0.15,
                               **HEAD, **align, **hide))
        made = field(field_name, source, left, 0, width, 0.16, kind)
        if hidden:
            made.props["visible"] = False  # the hidden attribute and size, head and field
        fields.append(made)
    head_rows = max(len(c[1]) for c in columns)
    title_band = band("title", 0.07 + head_rows * 0.15,
                      heads + [rule("ppLineLineHeads", 0, 0.04 + head_rows * 0.15, LINES_WIDTH)],
                      **({"beforePrint": events["title"]} if "title" in events else {}))
    line_extra = {"beforePrint": events["line"]} if "line" in events else {}
    if serials:
        after_code = columns[1][4]
        line_band = band("detail", 0.17, fields + [memo("ppMemoSN", after_code, 0.17, LINES_WIDTH - after_code, 0.15,
                                                        fontSize=8, stretch=True)], stretch=True, **line_extra)
    else:
        line_band = band("detail", 0.17, fields, **line_extra)
    sub_bands = [title_band, line_band]
    if subtotal:
        qty = next(c for c in columns if c[3] == "S_QTY")
        sub_bands.append(band("summary", 0.24, [
            rule("ppLineSubTotal", qty[4], 0.02, qty[5]),
            label("ppLblSubTotal", "SUB TOTAL :", qty[4] - 1.2, 0.05, 1.15, 0.16, **HEAD, alignment="right"),
            calc("ppDBCalc1", "S_QTY", qty[4], 0.05, qty[5], 0.16, **props("quantity"), bold=True),
        ]))
    block_rows = max(len(b[4]) for b in block)
    sub_top = 0.12 + block_rows * 0.17
    lines = subreport("ppSubReport1", f"ppDB{name}SL", 0, sub_top, LINES_WIDTH, 0.4, sub_bands)
    detail = band("detail", sub_top + 0.5, [*document_block(block), lines], stretch=True,
                  **({"beforePrint": events["document"]} if "document" in events else {}))
    summary = band("summary", 0.45, [
        rule("ppLineSummary", 0, 0.02, LINES_WIDTH),
        label("ppLblEOF", "EOF", 0, 0.06, LINES_WIDTH, 0.16, **HEAD, alignment="center"),
        criteria_memo(0.25, LINES_WIDTH),
    ], stretch=True)
    header = band("header", 0.85, heading(title, LINES_WIDTH, 3.9))
    return report(report_name, f"ppDB{name}ML", [header, detail, summary, page_footer(LINES_WIDTH)],
                  margins={"marginLeft": 0.5})


def block(middle):
    """Reference, store, status; date and the journal's own rows; preparer and remark."""
    return [
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("STORE :", "Store", "S_STORE_FROM"),
                             ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.8, [("DOCUMENT DATE :", "Date", "S_DATE"), *middle]),
        (4.4, 1.05, 5.5, 2.0, [("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ]


def item(code_head="PLU CODE"):
    """Item code, description and the hidden attribute and size."""
    return [
        ("ppLabelCode", (code_head,), "ppDBTextCode", "S_PLUCODE", 0, 1.1, "text", False),
        ("ppLabelDesc", ("DESCRIPTION",), "ppDBTextDesc", "Description", 1.15, 2.0, "text", False),
        ("ppLabelAttr", ("ATTR",), "ppDBTextAttr", "Attribute", 3.2, 0.45, "text", True),
        ("ppLabelSize", ("SIZE",), "ppDBTextSize", "Size", 3.7, 0.45, "text", True),
    ]


QUANTITY_UNIT = [
    ("ppLabelQty", ("QUANTITY",), "ppDBText16", "S_QTY", 4.2, 0.7, "quantity", False),
    ("ppLabelUom", ("UOM",), "ppDBText21", "StockPack", 5.0, 0.6, "text", False),
]


def plain_journal(name, title, ml_columns, middle=(), serial_title=None):
    """Without item details, with them and with serial numbers; a quantity sub-total."""
    columns = DOCUMENT_HEADS + ml_columns
    out = [(f"{title} Without PLU Details.rtm",
            headers_layout(f"ppR{name}ML", f"ppDB{name}ML", f"{title} Without PLU Details", columns))]
    lines = item() + QUANTITY_UNIT
    out.append((f"{title} With PLU Details.rtm",
                lines_layout(f"ppR{name}SL", name, f"{title} With PLU  Details", block(list(middle)), lines,
                             subtotal=True)))
    if serial_title:
        out.append((f"{title} With Serial Number.rtm",
                    lines_layout(f"ppR{name}SL", name, serial_title, block(list(middle)), lines, subtotal=True,
                                 serials=True, band_events={"line": "ppDetailBand2BeforePrint"})))
    return out


USER_REMARK = [
    ("User", ("PREPARE", "BY"), "S_USER", 2.55, 0.7, "text"),
    ("Remark", ("REMARK",), "S_REMARK", 3.3, 5.0, "text"),
]


def adjustment_templates():
    title = "Stock Adjustment Journal"
    ml = DOCUMENT_HEADS + [
        ("User", ("PREPARE", "BY"), "S_USER", 2.55, 0.7, "text"),
        ("SubDoc", ("SUB", "DOCUMENT"), "S_SUB_DOCUMENT", 3.3, 0.7, "text"),
        ("Remark", ("REMARK",), "S_REMARK", 4.05, 5.0, "text"),
        # The document's line count from its sums (ppDBPipeline1).
        ("Items", ("NO. OF", "ITEMS"), "ppDBPipeline1.COUNT", 9.1, 0.6, "text"),
    ]
    middle = [("SUB DOCUMENT :", "SubDoc", "S_SUB_DOCUMENT")]
    # Quantity and unit, or average cost and the cost adjusted to, on the same spots.
    switched = [
        ("ppLabel30", ("QUANTITY",), "ppDBText16", "S_QTY", 5.3, 0.75, "quantity", False),
        ("ppLabel6", ("AVG COST",), "ppDBText2", "S_AVGCOST", 5.3, 0.75, "cost", False),
        ("ppLabel31", ("UOM",), "ppDBText21", "StockPack", 6.15, 0.75, "text", False),
        ("ppLabel7", ("ADJ TO",), "ppDBText5", "S_COST", 6.15, 0.75, "cost", False),
    ]
    reason = [("ppLabelReason", ("REASON",), "ppDBTextReason", "S_REASON", 4.2, 1.05, "text", False)]
    detail_items = [c for c in item("SKU CODE") if c[0] not in ("ppLabelAttr", "ppLabelSize")]
    hidden = [("ppLabelAttr", ("ATTR",), "ppDBTextAttr", "Attribute", 3.2, 0.45, "text", True),
              ("ppLabelSize", ("SIZE",), "ppDBTextSize", "Size", 3.7, 0.45, "text", True)]
    detail_items[1] = ("ppLabelDesc", ("DESCRIPTION",), "ppDBTextDesc", "Description", 1.15, 3.0, "text", False)
    lines = detail_items + reason + hidden + switched
    serial_lines = [("ppLabelCode", ("PLU CODE",), *lines[0][2:])] + lines[1:]
    return [
        (f"{title} Without PLU Details.rtm",
         headers_layout("ppRAdjustML", "ppDBAdjustML", f"{title} Without PLU Details", ml)),
        (f"{title} With PLU Details.rtm",
         lines_layout("ppRAdjustSL", "Adjust", f"{title} With Sku  Details", block(middle), lines,
                      band_events={"title": "ppTitleBand1BeforePrint", "line": "ppDetailBand2BeforePrint"})),
        (f"{title} With Serial Number.rtm",
         lines_layout("ppRAdjustSL", "Adjust", f"{title} With Serial Number", block(middle), serial_lines,
                      serials=True,
                      band_events={"document": "ppDetailBand1BeforePrint", "line": "ppDetailBand2BeforePrint"})),
    ]


def stock_take_adjustment_templates():
    title = "Stock Adjustment Journal - Stock Take"
    base = "Stock Adjustment Journal Stock Take"
    ml = DOCUMENT_HEADS + [
        ("User", ("PREPARE", "BY"), "S_USER", 2.55, 0.7, "text"),
        ("SubDoc", ("SUB", "DOCUMENT"), "S_SUB_DOCUMENT", 3.3, 0.7, "text"),
        ("Remark", ("REMARK",), "S_REMARK", 4.05, 5.0, "text"),
    ]
    middle = [("SUB DOCUMENT :", "SubDoc", "S_SUB_DOCUMENT")]
    figures = [
        ("ppLabelPrev", ("PREVIOUS", "QTY"), "ppDBText2", "S_SENTQTY", 3.2, 0.8, "quantity", False),
        ("ppLabelTake", ("STK TAKE", "QTY"), "ppDBText16", "S_FOC", 4.05, 0.8, "quantity", False),
        ("ppLabelVar", ("VARIANCE", "QTY"), "ppDBTextVarQty", "S_QTY", 4.9, 0.8, "quantity", False),
        ("ppLabelPcn", ("VARIANCE", "%"), "ppDBTextVarPcn", "VariancePcn", 5.75, 0.8, "cost", False),
        ("ppLabelCost", ("VARIANCE", "Cost"), "ppDBText5", "VarianceCost", 6.6, 0.9, "cost", False),
    ]
    codes = item()
    codes[1] = ("ppLabelDesc", ("DESCRIPTION",), "ppDBTextDesc", "Description", 1.15, 2.0, "text", False)
    # The hidden attribute and size share the description's room.
    codes[2] = (*codes[2][:4], 2.2, 0.45, "text", True)
    codes[3] = (*codes[3][:4], 2.7, 0.45, "text", True)
    lines = codes + figures
    return [
        (f"{base} Without PLU Details.rtm",
         headers_layout("ppRAdjustML", "ppDBAdjustML", f"{title} Without PLU Details", ml)),
        (f"{base} With PLU Details.rtm",
         lines_layout("ppRAdjustSL", "Adjust", f"{title} With PLU  Details", block(middle), lines)),
        (f"{base} With Serial Number.rtm",
         lines_layout("ppRAdjustSL", "Adjust", f"{title} With Serial Number", block(middle), lines, serials=True,
                      band_events={"line": "ppDetailBand2BeforePrint"})),
    ]


def pending_template():
    columns = [
        ("Store", ("STORE",), "S_STORE_FROM", 0, 0.6, "text"),
        ("Kind", ("DOCUMENT",), "@ppVariable1Calc", 0.65, 1.3, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 2.0, 0.75, "date"),
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 2.8, 0.95, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 3.8, 0.7, "text"),
        ("SalesPerson", ("REQUEST", "BY"), "S_SALESPERSON", 4.55, 0.7, "text"),
        ("StatusName", ("STATUS",), "@ppVariable2Calc", 5.3, 0.7, "text"),
        ("Remark", ("REMARK",), "S_REMARK", 6.05, 5.1, "text"),
    ]
    return [("Pending Journal.rtm",
             headers_layout("ppRPendingML", "ppDBPendingML", "Pending Document", columns, mode_line=True))]


def templates():
    yield from adjustment_templates()
    yield from stock_take_adjustment_templates()
    yield from plain_journal("Produce", "Stock Production Journal", USER_REMARK)
    transfer_ml = [
        ("StoreTo", ("TRANSFER", "TO"), "S_STORE_TO", 2.55, 0.7, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 3.3, 0.7, "text"),
        ("Remark", ("REMARK",), "S_REMARK", 4.05, 5.0, "text"),
    ]
    yield from plain_journal("Transfer", "Stock Transfer Journal", transfer_ml,
                             middle=[("TRANSFER TO :", "StoreTo", "S_STORE_TO")],
                             serial_title="Stock Transfer Journal With Serial Number")
    # The stock take's serial layout keeps the title of its item layout.
    yield from plain_journal("Take", "Stock Take Journal", USER_REMARK,
                             serial_title="Stock Take Journal With PLU  Details")
    yield from pending_template()


if __name__ == "__main__":
    write_family("journal", templates())
