"""The parts most default templates share: the company heading, the page
footer, the filter-criteria memo and a table of columns (heads, fields and
their sums), with the colours and fonts they use.
"""

from rtm_writer import band, calc, dbtext, label, memo, rule, sysvar

NAVY = "#000080"
GREY = "#808080"
SMALL = {"fontSize": 8}
GROUP_ORDER = ["pipeline", "field", "keepTogether", "newPage"]


def company_heading(title, width, name="ppLblTitle", top=0.25):
    """"Company Name" and the report's title, centred over `width`."""
    return [
        label("ppLblName", "Company Name", 0, 0, width, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label(name, title, 0, top, width, 0.26, fontSize=14, bold=True, fontColor=NAVY, alignment="center"),
    ]


def page_footer(width, small=SMALL, user="ppLblUser"):
    """Print date and time, the user label and page n of m below a grey rule."""
    return band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, width, color=GREY),
        sysvar("ppSysPrintDate", "printDate", 0, 0.06, 0.8, 0.17, **small),
        sysvar("ppSysPrintTime", "printTime", 0.85, 0.06, 0.8, 0.17, **small),
        label(user, "User", width / 2 - 2, 0.06, 4, 0.17, **small, alignment="center"),
        sysvar("ppSysPageNo", None, width - 2, 0.06, 2, 0.17, **small, alignment="right"),
    ])


def criteria_memo(top, width):
    """The filter criteria (ppMemo1), growing with its lines."""
    return memo("ppMemo1", 0, top, width, 0.2, fontName="Courier New", fontSize=9, stretch=True)


def subtotal_caption(left, width, field, text="SUBTOTAL :", top=0.06, code_width=1.0, **style):
    """A group footer's caption that names its group: the word, right-aligned
    as before, then the group's code (`field`) ending where the word ended,
    so the totals keep their places; where the word has no room to move left,
    the code goes just left of it."""
    style = {"fontSize": 8, "bold": True, **style}
    if left >= code_width:
        return [label("ppLblSubTotal", text, left - code_width, top, width, 0.17, **style, alignment="right"),
                dbtext("ppDBTextSubTotalCode", field, left + width - code_width + 0.05, top, code_width - 0.05, 0.17,
                       **style)]
    return [dbtext("ppDBTextSubTotalCode", field, 0, top, left, 0.17, **style),
            label("ppLblSubTotal", text, left, top, width, 0.17, **style, alignment="right")]


# A column table is a list of (key, head, field, left, width, format, summed):
# a formatted column is right-aligned, and a summed one has a calculation in
# the group footer (reset per ppGroup1) and in the summary.

def column_heads(columns, style):
    return [label(f"ppLblHead{k}", h, left, 0.22, w, 0.16, **style, **({"alignment": "right"} if f else {}))
            for k, h, _, left, w, f, _ in columns]


def column_fields(columns):
    return [dbtext(f"ppDBText{k}", fld, left, 0.01, w, 0.16,
                   **({"fontSize": 8, "alignment": "right", "format": f} if f else SMALL))
            for k, _, fld, left, w, f, _ in columns]


def column_sums(columns, prefix, reset):
    extra = {"resetGroup": "ppGroup1"} if reset else {}
    return [calc(f"{prefix}{k}", fld, left, 0.06, w, 0.17, fontSize=8, bold=True, alignment="right", format=f,
                 **extra)
            for k, _, fld, left, w, f, summed in columns if summed]
