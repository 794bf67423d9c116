"""The two layouts of a document journal, built from a family's table.

Without item details: A4 landscape, one line per document (the table's
header columns), totals of the amount columns. With item details: A4
portrait, a block per document (the table's document block), its lines in a
sub-report (the table's line columns) and its totals. Each has a plain and an
outstanding form; the outstanding form's report and pipelines carry "Out".
Component names are those the journal dialogs set (docs/templates.md); a
family's `renames` gives components the names its dialogs require. A field
written "@balance" is a variable of the family's balance handlers, and a
family with a `serial_base` has a third layout: the one with item details
and each line's serial numbers (ppMemoSN) under it.
"""

from report_parts import NAVY, SMALL, company_heading, criteria_memo, page_footer
from rtm_writer import band, calc, dbtext, label, memo, report, rule, subreport, variable

AMOUNT = "#,0.00;-#,0.00"  # replaced by the amount picture of the settings at print time
QUANTITY = "#,0.000;-#,0.000"  # replaced by the quantity picture
DATE = "dd/mm/yyyy"

HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "underline": True, "fontColor": NAVY}

HEADER_WIDTH = 11.19  # A4 landscape within its margins
LINES_WIDTH = 7.5     # A4 portrait within its margins


def names(family, outstanding, kind):
    """Report and pipeline names: ppR<Out><Name><ML|SL>, ppDB<Out><Name>ML / SL."""
    out = "Out" if outstanding else ""
    return {
        "report": f"ppR{out}{family.name}{kind}",
        "headers": f"ppDB{out}{family.name}ML",
        "lines": f"ppDB{out}{family.name}SL",
    }


def figure(make, name, field, family, form, sums, left, top, width, height, **props):
    """A data field, or for "@balance" the variable of the balance handler
    (the document's, or with `sums` the grand balance) of the form
    (details, outstanding)."""
    if field == "@balance":
        handlers = family.grand_balance if sums else family.balance
        return variable(name.replace("ppDBCalc", "ppVSum").replace("ppDBText", "ppV"), handlers[form],
                        left, top, width, height, **props)
    return make(name, field, left, top, width, height, **props)


def renamed(obj, renames):
    """The layout with the components named as the family's dialogs require."""
    obj.name = renames.get(obj.name, obj.name)
    for child in obj.children:
        renamed(child, renames)
    return obj


def data_props(kind):
    if kind == "amount":
        return {**SMALL, "alignment": "right", "format": AMOUNT}
    if kind == "quantity":
        return {**SMALL, "alignment": "right", "format": QUANTITY}
    if kind == "date":
        return {**SMALL, "format": DATE}
    return dict(SMALL)


def heading(title, width, sort_left):
    """Company heading, title, and the store and sort captions."""
    return [
        *company_heading(title, width),
        label("ppLblStore", "STORE :", 0, 0.58, 0.6, 0.18, **CAPTION),
        variable("ppVStoreFrom", "ppVStoreFromCalc", 0.62, 0.58, sort_left - 0.7, 0.18, **CAPTION),
        label("ppLblSort", "SORT BY :", sort_left, 0.58, 0.75, 0.18, **CAPTION),
        variable("ppVPeriod", "ppVPeriodCalc", sort_left + 0.77, 0.58, width - sort_left - 0.77, 0.18, **CAPTION),
        rule("ppLineHeader", 0, 0.8, width),
    ]


def title_of(family, details, outstanding):
    return ("Outstanding " if outstanding else "") + family.titles[details]


# --- without item details ------------------------------------------------------

def journal_without_details(family, outstanding):
    n = names(family, outstanding, "ML")
    columns = family.header_columns
    heads = []
    for key, head, _, left, width, kind in columns:
        for row, text in enumerate(head or ()):
            align = {"alignment": "right"} if kind == "amount" else {}
            heads.append(label(f"ppLblHead{key}" + ("2" if row else ""), text, left, 0.84 + row * 0.15, width, 0.15,
                               **HEAD, **align))
    header = band("header", 1.2, heading(title_of(family, False, outstanding), HEADER_WIDTH, family.header_sort_left)
                  + heads + [rule("ppLineHeads", 0, 1.17, HEADER_WIDTH)])
    detail = band("detail", 0.18, [figure(dbtext, f"ppDBText{key}", field, family, (False, outstanding), False,
                                          left, 0.01, width, 0.16, **data_props(kind))
                                   for key, _, field, left, width, kind in columns])
    amounts = [c for c in columns if c[5] == "amount"]
    # "TOTAL :" stands in the column before the first amount.
    before = columns[columns.index(amounts[0]) - 1]
    sums = [figure(calc, f"ppDBCalc{key}", field, family, (False, outstanding), True, left, 0.06, width, 0.17,
                   **data_props(kind), bold=True)
            for key, _, field, left, width, kind in amounts]
    first_amount = amounts[0][3]
    summary = band("summary", 0.6, [
        label("ppLblTotal", "TOTAL :", before[3], 0.06, before[4], 0.17, **HEAD, alignment="right"),
        *sums,
        rule("ppLineTotal", first_amount, 0.27, HEADER_WIDTH - first_amount, height=0.05, style="double"),
        criteria_memo(0.38, HEADER_WIDTH),
    ], stretch=True)
    return report(n["report"], n["headers"], [header, detail, summary, page_footer(HEADER_WIDTH)], landscape=True,
                  margins={"marginTop": 0.5})


# --- with item details ---------------------------------------------------------

def document_block(family):
    """The columns of captions and header fields of one document."""
    out = []
    for cap_left, cap_width, data_left, data_width, rows in family.document_block:
        for row, (caption, key, field) in enumerate(rows):
            top = 0.06 + row * 0.17
            out.append(label(f"ppLblCap{key}", caption, cap_left, top, cap_width, 0.16, **HEAD))
            kind = "date" if field in family.date_fields else "text"
            out.append(dbtext(f"ppDBText{key}", field, data_left, top, data_width, 0.16, **data_props(kind)))
    return out


def totals(family, prefix, top, outstanding=False):
    """The total lines: a document's header amounts, or the report's sums."""
    out = []
    left = family.totals_left
    for row, (label_name, caption, figures) in enumerate(family.totals):
        y = top + row * 0.17
        out.append(label(label_name + ("Sum" if prefix == "ppDBCalc" else ""), caption, left, y, 2.15, 0.16,
                         **HEAD, alignment="right"))
        for key, field, (fig_left, width) in figures:
            make = calc if prefix == "ppDBCalc" else dbtext
            out.append(figure(make, f"{prefix}{key}", field, family, (True, outstanding), prefix == "ppDBCalc",
                              fig_left, y, width, 0.16, **data_props("amount"), bold=True))
    return out


def journal_with_details(family, outstanding, serials=False):
    n = names(family, outstanding, "SL")
    columns = family.line_columns[outstanding]
    heads = [label(f"ppLblHead{key}", head, left, 0.02, width, 0.16, **HEAD,
                   **({"alignment": "right"} if kind in ("amount", "quantity") else {}),
                   **({"visible": False} if key in family.hidden_line_heads else {}))
             for key, head, _, left, width, kind in columns]
    line_fields = [dbtext(f"ppDBText{key}", field, left, 0, width, 0.16, **data_props(kind))
                   for key, _, field, left, width, kind in columns]
    if serials:
        # The serials under the line, from the column after the item code.
        after_code = columns[1][3]
        line_band = band("detail", 0.17, line_fields + [
            memo("ppMemoSN", after_code, 0.17, LINES_WIDTH - after_code, 0.15, fontSize=8,  # Arial: the default font
                 stretch=True)], stretch=True, beforePrint="ppDetailBand2BeforePrint")
    else:
        line_band = band("detail", 0.17, line_fields)
    lines = subreport("ppSubReport1", n["lines"], 0, 0.76, LINES_WIDTH, 0.4, [
        band("title", 0.22, heads + [rule("ppLineLineHeads", 0, 0.19, LINES_WIDTH)]),
        line_band,
    ])
    left = family.totals_left
    detail = band("detail", 1.39 + len(family.totals) * 0.17, [
        *document_block(family),
        lines,
        rule("ppLineDocTotals", left, 1.2, LINES_WIDTH - left),
        *totals(family, "ppDBText", 1.24, outstanding),
    ], stretch=True)
    after = 0.06 + len(family.totals) * 0.17
    summary = band("summary", after + 0.43, [
        rule("ppLineSummary", 0, 0.02, LINES_WIDTH),
        *totals(family, "ppDBCalc", 0.06, outstanding),
        rule("ppLineTotal", left, after + 0.03, LINES_WIDTH - left, height=0.05, style="double"),
        criteria_memo(after + 0.15, LINES_WIDTH),
    ], stretch=True)
    title = family.serial_base if serials else title_of(family, True, outstanding)
    header = band("header", 0.85, heading(title, LINES_WIDTH, left))
    return report(n["report"], n["headers"], [header, detail, summary, page_footer(LINES_WIDTH)],
                  margins={"marginLeft": 0.5})


def journal_templates(family, outstanding_modes):
    """(file name, layout) of every template of the family: each kind in its
    plain form and, under each outstanding mode's name prefix, its
    outstanding form (the modes share one layout)."""
    renames = getattr(family, "renames", {})
    for details, build in ((False, journal_without_details), (True, journal_with_details)):
        base = family.file_bases[details] + ".rtm"
        yield base, renamed(build(family, False), renames)
        for mode in outstanding_modes:
            yield mode["namePrefix"] + base, renamed(build(family, True), renames)
    if getattr(family, "serial_base", None):
        yield family.serial_base + ".rtm", renamed(journal_with_details(family, False, serials=True), renames)
