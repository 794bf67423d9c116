#!/usr/bin/env python3
"""Writes the default templates of the quotation journal into templates/journal/.

One description serves the whole family: the journal without item details
(A4 landscape, one line per document) and the journal with item details
(A4 portrait, a block per document with its lines in a sub-report), each in
the plain form and in the outstanding form that the four outstanding modes
share. Run it from anywhere; it rewrites the ten files and lists them.

The files are written in the engine's own canonical form (properties in the
order and with the defaults of docs/report-templates.md), so that a template
saved back by the designer differs only where the user changed it.
"""

from pathlib import Path

OUT_DIR = Path(__file__).resolve().parent.parent / "journal"

NAVY = "#000080"
GREY = "#808080"
AMOUNT = "#,0.00;-#,0.00"  # replaced by the amount picture of the settings at print time
QUANTITY = "#,0.000;-#,0.000"  # replaced by the quantity picture
DATE = "dd/mm/yyyy"

# --- the template writer ---------------------------------------------------

# Property order of a component, as the engine writes it.
COMPONENT_ORDER = [
    "left", "top", "width", "height", "visible", "fontName", "fontSize", "bold", "italic", "underline",
    "strikeOut", "fontColor", "alignment", "wordWrap", "transparent", "background", "format", "pipeline",
    "field", "caption", "function", "resetGroup", "lookAhead", "onCalc", "calcOn", "calcGroup", "resetOn",
    "show", "stretch", "line", "position", "style", "weight", "color",
]
REPORT_ORDER = [
    "paperWidth", "paperHeight", "orientation", "marginLeft", "marginRight", "marginTop", "marginBottom",
    "onPreviewFormCreate", "pipeline",
]
BAND_ORDER = ["height", "stretch", "visible", "beforePrint"]
QUOTED = {"caption", "format", "fontName", "line"}


class Obj:
    def __init__(self, kind, name, props=None, children=None, order=COMPONENT_ORDER):
        self.kind, self.name = kind, name
        self.props = dict(props or {})
        self.children = list(children or [])
        self.order = order

    def lines(self, depth=0):
        pad = "  " * depth
        out = [f"{pad}{self.kind} {self.name}"]
        for key in sorted(self.props, key=self.order.index):
            out.append(f"{pad}  {key} = {value_text(key, self.props[key])}")
        for child in self.children:
            out += child.lines(depth + 1)
        return out


def value_text(key, value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        text = f"{value:.3f}".rstrip("0").rstrip(".")
        return text if text != "-0" else "0"
    if key in QUOTED:
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    return value


def geometry(left, top, width, height):
    props = {"width": width, "height": height}
    if left:
        props["left"] = left
    if top:
        props["top"] = top
    return props


def label(name, caption, left, top, width, height, **extra):
    return Obj("label", name, {**geometry(left, top, width, height), "caption": caption, **extra})


def dbtext(name, field, left, top, width, height, **extra):
    return Obj("dbtext", name, {**geometry(left, top, width, height), "field": field, **extra})


def calc(name, field, left, top, width, height, **extra):
    return Obj("calc", name, {**geometry(left, top, width, height), "field": field, **extra})


def band(kind, height, components, **extra):
    return Obj("band", kind, {"height": height, **extra}, components, order=BAND_ORDER)


def rule(name, left, top, width, **extra):
    return Obj("line", name, {**geometry(left, top, width, 0.02), **extra})


# --- shared parts ----------------------------------------------------------

SMALL = {"fontSize": 8}
HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "underline": True, "fontColor": NAVY}


def heading(title, width, sort_left):
    """Company heading, title, and the store and sort captions."""
    return [
        label("ppLblName", "Company Name", 0, 0, width, 0.22,
              fontSize=12, bold=True, fontColor=NAVY, alignment="center"),
        label("ppLblTitle", title, 0, 0.25, width, 0.26,
              fontSize=14, bold=True, fontColor=NAVY, alignment="center"),
        label("ppLblStore", "STORE :", 0, 0.58, 0.6, 0.18, **CAPTION),
        Obj("variable", "ppVStoreFrom",
            {**geometry(0.62, 0.58, sort_left - 0.7, 0.18), **CAPTION, "onCalc": "ppVStoreFromCalc"}),
        label("ppLblSort", "SORT BY :", sort_left, 0.58, 0.75, 0.18, **CAPTION),
        Obj("variable", "ppVPeriod",
            {**geometry(sort_left + 0.77, 0.58, width - sort_left - 0.77, 0.18), **CAPTION,
             "onCalc": "ppVPeriodCalc"}),
        rule("ppLineHeader", 0, 0.8, width),
    ]


def footer(width):
    """Print date and time, the user label and page n of m below a grey rule."""
    return band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, width, color=GREY),
        Obj("sysvar", "ppSysPrintDate", {**geometry(0, 0.06, 0.8, 0.17), **SMALL, "show": "printDate"}),
        Obj("sysvar", "ppSysPrintTime", {**geometry(0.85, 0.06, 0.8, 0.17), **SMALL, "show": "printTime"}),
        label("ppLblUser", "User", width / 2 - 2, 0.06, 4, 0.17, **SMALL, alignment="center"),
        Obj("sysvar", "ppSysPageNo", {**geometry(width - 2, 0.06, 2, 0.17), **SMALL, "alignment": "right"}),
    ])


def criteria_memo(top, width):
    return Obj("memo", "ppMemo1", {**geometry(0, top, width, 0.2),
                                   "fontName": "Courier New", "fontSize": 9, "stretch": True})


def report(name, pipeline, landscape, margins, bands):
    props = {"onPreviewFormCreate": name + "PreviewFormCreate", "pipeline": pipeline}
    if landscape:
        props["orientation"] = "landscape"
    props.update(margins)
    return Obj("report", name, props, bands, order=REPORT_ORDER)


# --- journal without item details (A4 landscape) --------------------------

ML_WIDTH = 11.19

# key, head lines, field, left, width, kind ("text", "date", "amount")
ML_COLUMNS = [
    ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 1.0, "text"),
    ("Status", None, "S_STATUS", 1.0, 0.15, "text"),
    ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.2, 0.75, "date"),
    ("ValidDate", ("VALID", "DATE"), "S_VALIDDATE", 2.0, 0.75, "date"),
    ("Store", ("STORE",), "S_STORE_FROM", 2.8, 0.6, "text"),
    ("User", ("PREPARE", "BY"), "S_USER", 3.45, 0.7, "text"),
    ("SalesPerson", ("SALES", "PERSON"), "S_SALESPERSON", 4.2, 0.75, "text"),
    ("Customer", ("CUSTOMER",), "CustDesc", 5.0, 2.2, "text"),
    ("Discount", ("ITEM", "DISCOUNT"), "S_DISCOUNT", 7.25, 0.95, "amount"),
    ("Total", ("SUB TOTAL",), "S_TOTAL", 8.25, 0.95, "amount"),
    ("TotalDisc", ("SUB TOTAL", "DISCOUNT"), "S_TOTALDISC", 9.25, 0.95, "amount"),
    ("NetTotal", ("GRAND", "TOTAL"), "S_NETTOTAL", 10.25, 0.94, "amount"),
]


def data_props(kind):
    if kind == "amount":
        return {**SMALL, "alignment": "right", "format": AMOUNT}
    if kind == "date":
        return {**SMALL, "format": DATE}
    return dict(SMALL)


def journal_without_details(outstanding):
    name = "ppROutQuotationML" if outstanding else "ppRQuotationML"
    title = ("Outstanding " if outstanding else "") + "Quotation Journal Without PLU Details"
    heads = []
    for key, head, _, left, width, kind in ML_COLUMNS:
        for row, text in enumerate(head or ()):
            align = {"alignment": "right"} if kind == "amount" else {}
            heads.append(label(f"ppLblHead{key}" + ("2" if row else ""), text, left, 0.84 + row * 0.15, width, 0.15,
                               **HEAD, **align))
    header = band("header", 1.2, heading(title, ML_WIDTH, 7.0) + heads + [rule("ppLineHeads", 0, 1.17, ML_WIDTH)])
    detail = band("detail", 0.18, [dbtext(f"ppDBText{key}", field, left, 0.01, width, 0.16, **data_props(kind))
                                   for key, _, field, left, width, kind in ML_COLUMNS])
    sums = [calc(f"ppDBCalc{key}", field, left, 0.06, width, 0.17, **data_props(kind), bold=True)
            for key, _, field, left, width, kind in ML_COLUMNS if kind == "amount"]
    summary = band("summary", 0.6, [
        label("ppLblTotal", "TOTAL :", 5.0, 0.06, 2.2, 0.17, **HEAD, alignment="right"),
        *sums,
        rule("ppLineTotal", 7.25, 0.27, ML_WIDTH - 7.25, height=0.05, style="double"),
        criteria_memo(0.38, ML_WIDTH),
    ], stretch=True)
    pipeline = "ppDBOutQuotationML" if outstanding else "ppDBQuotationML"
    return report(name, pipeline, True, {"marginTop": 0.5}, [header, detail, summary, footer(ML_WIDTH)])


# --- journal with item details (A4 portrait) -------------------------------

SL_WIDTH = 7.5

# key, head, field, left, width, kind; the outstanding form shows "QTY" and
# the outstanding quantity in a narrower description's room.
def line_columns(outstanding):
    if outstanding:
        desc, attr, size, qty = 1.55, 2.75, 3.25, ("QTY", 3.75, 0.55)
        extra = [("DueQty", "OUT.STD", "S_DUEQTY", 4.35, 0.55, "quantity")]
        uom = (4.95, 0.4)
    else:
        desc, attr, size, qty = 2.0, 3.2, 3.7, ("QUANTITY", 4.2, 0.6)
        extra = []
        uom = (4.85, 0.45)
    return [
        ("PluCode", "PLU CODE", "S_PLUCODE", 0, 1.1, "text"),
        ("Description", "DESCRIPTION", "Description", 1.15, desc, "text"),
        ("Attribute", "ATTR", "Attribute", attr, 0.45, "text"),
        ("Size", "SIZE", "Size", size, 0.45, "text"),
        ("Qty", qty[0], "S_QTY", qty[1], qty[2], "quantity"),
        *extra,
        ("StockPack", "UOM", "StockPack", uom[0], uom[1], "text"),
        ("LinePrice", "PRICE", "S_PRICE", 5.35 if not outstanding else 5.4, 0.7 if not outstanding else 0.65,
         "amount"),
        ("LineDiscount", "DISCOUNT", "S_DISCOUNT", 6.1, 0.65, "amount"),
        ("LineTotal", "TOTAL", "S_TOTAL", 6.8, 0.7, "amount"),
    ]


HIDDEN_HEADS = {"Attribute", "Size"}
DISC_COL = (6.1, 0.65)
TOTAL_COL = (6.8, 0.7)
TOTALS = [  # caption, then (key, field, column) of each figure on its line
    ("SUB TOTAL :", [("Discount", "S_DISCOUNT", DISC_COL), ("Total", "S_TOTAL", TOTAL_COL)]),
    ("SUB TOTAL DISCOUNT :", [("TotalDisc", "S_TOTALDISC", TOTAL_COL)]),
    ("GRAND TOTAL :", [("NetTotal", "S_NETTOTAL", TOTAL_COL)]),
]
TOTAL_LABELS = ["ppLblSubTotal", "ppLblSubTotalDisc", "ppLblGrandTotal"]


def line_props(kind):
    if kind == "quantity":
        return {**SMALL, "alignment": "right", "format": QUANTITY}
    return data_props(kind)


def document_block():
    """The three columns of captions and header fields of one document."""
    cols = [
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("STORE :", "Store", "S_STORE_FROM"),
                             ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.75, [("DOCUMENT DATE :", "Date", "S_DATE"), ("VALID DATE :", "ValidDate", "S_VALIDDATE")]),
        (4.4, 1.05, 5.5, 2.0, [("CUSTOMER :", "Customer", "CustDesc"), ("SALES PERSON :", "SalesPerson", "SPDesc"),
                                 ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ]
    out = []
    for cap_left, cap_width, data_left, data_width, rows in cols:
        for row, (caption, key, field) in enumerate(rows):
            top = 0.06 + row * 0.17
            out.append(label(f"ppLblCap{key}", caption, cap_left, top, cap_width, 0.16, **HEAD))
            kind = "date" if field in ("S_DATE", "S_VALIDDATE") else "text"
            out.append(dbtext(f"ppDBText{key}", field, data_left, top, data_width, 0.16, **data_props(kind)))
    return out


def totals(prefix, top):
    """The three total lines: a document's header amounts, or the report's sums."""
    out = []
    for row, (caption, figures) in enumerate(TOTALS):
        y = top + row * 0.17
        out.append(label(TOTAL_LABELS[row] + ("Sum" if prefix == "ppDBCalc" else ""), caption, 3.9, y, 2.15, 0.16,
                         **HEAD, alignment="right"))
        for key, field, (left, width) in figures:
            make = calc if prefix == "ppDBCalc" else dbtext
            out.append(make(f"{prefix}{key}", field, left, y, width, 0.16, **data_props("amount"), bold=True))
    return out


def journal_with_details(outstanding):
    name = "ppROutQuotationSL" if outstanding else "ppRQuotationSL"
    header_pipeline = "ppDBOutQuotationML" if outstanding else "ppDBQuotationML"
    line_pipeline = "ppDBOutQuotationSL" if outstanding else "ppDBQuotationSL"
    title = ("Outstanding " if outstanding else "") + "Quotation Journal With PLU  Details"
    columns = line_columns(outstanding)

    heads = [label(f"ppLblHead{key}", head, left, 0.02, width, 0.16, **HEAD,
                   **({"alignment": "right"} if kind in ("amount", "quantity") else {}),
                   **({"visible": False} if key in HIDDEN_HEADS else {}))
             for key, head, _, left, width, kind in columns]
    lines = Obj("subreport", "ppSubReport1", {**geometry(0, 0.76, SL_WIDTH, 0.4), "pipeline": line_pipeline}, [
        band("title", 0.22, heads + [rule("ppLineLineHeads", 0, 0.19, SL_WIDTH)]),
        band("detail", 0.17, [dbtext(f"ppDBText{key}", field, left, 0, width, 0.16, **line_props(kind))
                              for key, _, field, left, width, kind in columns]),
    ])
    detail = band("detail", 1.9, [
        *document_block(),
        lines,
        rule("ppLineDocTotals", 3.9, 1.2, SL_WIDTH - 3.9),
        *totals("ppDBText", 1.24),
    ], stretch=True)
    summary = band("summary", 1.0, [
        rule("ppLineSummary", 0, 0.02, SL_WIDTH),
        *totals("ppDBCalc", 0.06),
        rule("ppLineTotal", 3.9, 0.6, SL_WIDTH - 3.9, height=0.05, style="double"),
        criteria_memo(0.72, SL_WIDTH),
    ], stretch=True)
    header = band("header", 0.85, heading(title, SL_WIDTH, 3.9))
    return report(name, header_pipeline, False, {"marginLeft": 0.5}, [header, detail, summary, footer(SL_WIDTH)])


# --- the files --------------------------------------------------------------

OUTSTANDING_PREFIXES = ["OS ", "Un-Retrieve OS ", "Partial OS ", "Cancelled OS "]


def templates():
    for kind, build in (("Without", journal_without_details), ("With", journal_with_details)):
        base = f"Quotation Journal {kind} PLU Details.rtm"
        yield base, build(False)
        for prefix in OUTSTANDING_PREFIXES:
            yield prefix + base, build(True)


def main():
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    for file_name, layout in templates():
        text = "\n".join(["report-template 1", *layout.lines(), "end report-template"]) + "\n"
        (OUT_DIR / file_name).write_text(text, encoding="utf-8")
        print(OUT_DIR / file_name)


if __name__ == "__main__":
    main()
