#!/usr/bin/env python3
"""The default templates of the stock error and stock master listings (templates/misc/).

"Inactive Stock", "Stock Expire" and "Stock Package" are the default
layouts of the master listings' report dialogs (pipeline ppDBStock; the
package components print through a subreport over ppDBStockHM).
"Stock On Offer" lists the offer prices (pipeline ppDBStock over the price
rows, landscape): level, quantities, price, mix and match (ppVariable2),
offer dates and times with check marks of their activation, offer price,
discount, offer cost and profit.
"Cost Over Price" and "Negative Cost" are the fixed templates of the two
cost exception windows: one row per item and store, costs through the cost
picture and the unit price through the amount picture (the window sets both
before each print).
"""

import sys

from report_parts import SMALL
from rtm_writer import Obj, band, dbtext, label, memo, report, rule, subreport, sysvar, variable, write_family

NARROW = 7.5  # A4 portrait within its margins
HEAD = {"fontSize": 7, "bold": True}
COST = "#,0.00;-#,0.00"  # replaced by the settings' pictures at print time


def listing(name, pipeline, title, cols):
    """cols: (component, head, field, width, numeric)"""
    heads, texts, left = [], [], 0.0
    for i, (component, head, field, width, numeric) in enumerate(cols, start=1):
        right = {"alignment": "right"} if numeric else {}
        heads.append(label(f"ppLblCol{i}", head, round(left, 3), 0.55, width - 0.05, 0.18, **HEAD, **right))
        fmt = {"format": COST} if numeric else {}
        texts.append(dbtext(component, field, round(left, 3), 0, width - 0.05, 0.17, **SMALL, **right, **fmt))
        left += width
    header = band("header", 0.8, [
        label("ppLabel18", "Company", 0, 0, NARROW, 0.22, fontSize=12, bold=True),
        label("ppLblTitle", title, 0, 0.25, NARROW, 0.22, fontSize=11, bold=True),
        *heads,
        rule("ppLineHeader", 0, 0.76, NARROW),
    ])
    detail = band("detail", 0.18, texts)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, NARROW),
        sysvar("ppSysDateTime", "printDateTime", 0, 0.05, 2.5, 0.18, **SMALL),
        sysvar("ppSysPage", None, NARROW - 2, 0.05, 2, 0.18, **SMALL, alignment="right"),
    ])
    return report(name, pipeline, [header, detail, footer])


COST_OVER = [
    ("txtPluCode", "SKU CODE", "M_PLUCODE", 1.0, False),
    ("txtDesc", "DESCRIPTION", "M_DESC", 2.2, False),
    ("txtColor", "ATTR", "M_COLOR", 0.6, False),
    ("txtSize", "SIZE", "M_SIZE", 0.5, False),
    ("txtOrderCost", "ORDER COST", "M_ORDERCOST", 0.7, True),
    ("txtUnitCost", "UNIT COST", "M_UNITCOST", 0.7, True),
    ("txtAvgCost", "AVG. COST", "S_AVGCOST", 0.7, True),
    ("txtPrice", "UNIT PRICE", "M_PRICE", 0.7, True),
    ("txtStore", "STORE", "S_STORE", 0.4, False),
]
NEGATIVE = [c for c in COST_OVER if c[0] != "txtPrice"]
NEGATIVE[1] = ("txtDesc", "DESCRIPTION", "M_DESC", 2.9, False)

DATE = "dd/mm/yyyy"
QTY = "#,0.000;-#,0.000"


def columns(prefix, cols, top):
    """cols: (key, head, field, left, width, format)"""
    heads = [label(f"ppLbl{prefix}{key}", head, left, top, w - 0.05, 0.17, **HEAD,
                   **({"alignment": "right"} if fmt == QTY else {})) for key, head, _, left, w, fmt in cols]
    texts = [dbtext(f"ppDBText{prefix}{key}", field, left, 0.01, w - 0.05, 0.17, **SMALL,
                    **({"format": fmt} if fmt else {}), **({"alignment": "right"} if fmt == QTY else {}))
             for key, _, field, left, w, fmt in cols]
    return heads, texts


def master(name, title, captions, cols, components=None):
    """captions: (caption, variable); components: (heads, band) of the package subreport"""
    heads, texts = columns("", cols, 1.3)
    parts = [label("ppLblName", "Company", 0, 0, NARROW, 0.22, fontSize=12, bold=True),
             label("ppLblTitle", title, 0, 0.25, NARROW, 0.22, fontSize=11, bold=True)]
    for i, (caption, var) in enumerate(captions):
        parts.append(label(var + "Cap", caption, 0, 0.55 + 0.2 * i, 1.8, 0.17, **HEAD))
        parts.append(variable(var, var + "Calc", 1.85, 0.55 + 0.2 * i, 3.0, 0.17, **SMALL))
    parts.append(memo("ppMemo1", 4.9, 0.55, NARROW - 4.9, 0.7, **SMALL))
    header = band("header", 1.55, parts + heads + [rule("ppLineHeader", 0, 1.5, NARROW)])
    if components:
        detail = band("detail", 0.62, texts + [subreport("ppSubReport1", "ppDBStockHM", 0.3, 0.22, NARROW - 0.3, 0.38, [
            band("title", 0.2, components[0]), band("detail", 0.17, components[1])])], stretch=True)
    else:
        detail = band("detail", 0.19, texts)
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, NARROW),
        sysvar("ppSysDateTime", "printDateTime", 0, 0.05, 2.5, 0.18, **SMALL),
        label("ppLblUser", "User", NARROW / 2 - 1.5, 0.05, 3, 0.18, **SMALL, alignment="center"),
        sysvar("ppSysPage", None, NARROW - 2, 0.05, 2, 0.18, **SMALL, alignment="right"),
    ])
    return report(name, "ppDBStock", [header, detail, footer])


ITEM = [("Code", "SKU CODE", "M_PLUCODE", 0, 1.3, None), ("Desc", "DESCRIPTION", "M_DESC", 1.3, 3.0, None)]
INACTIVE = ITEM + [("Create", "CREATED", "M_CREATE", 4.4, 1.0, DATE), ("Update", "UPDATED", "M_UPDATE", 5.4, 1.0, DATE)]
EXPIRE = ITEM + [("Create", "CREATED", "M_CREATE", 4.4, 1.0, DATE), ("Expire", "EXPIRY DATE", "M_EXPIRE", 5.4, 1.0, DATE)]
COMPONENTS = [("HMCode", "COMPONENT", "M_HMPLUCODE", 0, 1.3, None), ("HMDesc", "DESCRIPTION", "Description", 1.3, 2.6, None),
              ("HMAttr", "ATTR", "Attribute", 3.9, 0.7, None), ("HMSize", "SIZE", "Size", 4.6, 0.6, None),
              ("HMQty", "QTY", "M_QTY", 5.2, 0.8, QTY), ("HMPack", "PACK", "StockPack", 6.0, 0.9, None)]
PACKAGE_COMPONENTS = columns("", COMPONENTS, 0.01)

WIDE = 10.0  # A4 landscape within its margins
TIME = "hh:nn"
AMT = "#,0.00;-#,0.00"  # the pictures replace these at print time
# key, head, field, left, width, format, right-aligned
OFFER = [("Code", "SKU CODE", "M_PLUCODE", 0, 0.95, None, False),
         ("Desc", "DESCRIPTION", "StockDesc", 0.95, 1.75, None, False),
         ("Level", "LEVEL", "M_LEVEL", 2.7, 0.45, None, False),
         ("Qty", "QTY", "M_QTY", 3.15, 0.4, QTY, True), ("OfQty", "OF", "M_OFQTY", 3.55, 0.4, QTY, True),
         ("Price", "PRICE", "M_PRICE", 3.95, 0.6, AMT, True),
         ("DateFrom", "DATE FROM", "M_DATEFROM", 5.95, 0.7, DATE, False),
         ("DateTo", "DATE TO", "M_DATETO", 6.65, 0.7, DATE, False),
         ("TimeFrom", "FROM", "M_TIMEFROM", 7.55, 0.4, TIME, False),
         ("TimeTo", "TO", "M_TIMETO", 7.95, 0.4, TIME, False),
         ("DiscPrice", "OFFER", "M_DISCPRICE", 8.5, 0.5, AMT, True),
         ("DiscPerc", "DISC %", "M_DISCPERC", 9.0, 0.45, AMT, True),
         ("DiscAmt", "DISC AMT", "M_DISCAMT", 9.45, 0.55, AMT, True)]
OFFER_COST = [("Cost", "OFFER COST", "QtyOfQtyCost", 8.55, 0.7, AMT, True),
              ("Profit", "OFFER PROFIT", "Offer Profit", 9.25, 0.75, AMT, True)]


def offer_listing():
    def texts(cols, top):
        heads = [label(f"ppLbl{k}", h, left, 1.3, w - 0.04, 0.17, **HEAD, **({"alignment": "right"} if r else {}))
                 for k, h, _, left, w, _, r in cols]
        fields = [dbtext(f"ppDBText{k}", f, left, top, w - 0.04, 0.17, **SMALL, **({"format": fmt} if fmt else {}),
                         **({"alignment": "right"} if r else {})) for k, _, f, left, w, fmt, r in cols]
        return heads, fields

    heads, fields = texts(OFFER, 0.01)
    _, cost_fields = texts(OFFER_COST, 0.2)
    marks = [Obj("checkbox", "ppDBCheckDate", {"left": 7.35, "top": 0.01, "width": 0.15, "height": 0.15,
                                               "field": "M_DATEACTIVE"}),
             Obj("checkbox", "ppDBCheckTime", {"left": 8.35, "top": 0.01, "width": 0.15, "height": 0.15,
                                               "field": "M_TIMEACTIVE"})]
    header = band("header", 1.55, [
        label("ppLblName", "Company", 0, 0, WIDE, 0.22, fontSize=12, bold=True),
        label("ppLblTitle", "Stock On Offer Listing", 0, 0.25, WIDE, 0.22, fontSize=11, bold=True),
        label("ppVSortCap", "SORT BY :", 0, 0.55, 1.3, 0.17, **HEAD),
        variable("ppVSort", "ppVSortCalc", 1.35, 0.55, 3.0, 0.17, **SMALL),
        label("ppVariable1Cap", "PRICE LEVEL :", 0, 0.75, 1.3, 0.17, **HEAD),
        variable("ppVariable1", "ppVariable1Calc", 1.35, 0.75, 3.0, 0.17, **SMALL),
        memo("ppMemo1", 5.5, 0.3, WIDE - 5.5, 0.78, fontSize=7),
        *heads,
        label("ppLblMix", "MIX & MATCH", 4.6, 1.3, 1.3, 0.17, **HEAD),
        label("ppLblCostHead", "OFFER COST / PROFIT", 8.55, 1.1, 1.45, 0.17, **HEAD, alignment="right"),
        rule("ppLineHeader", 0, 1.5, WIDE),
    ])
    detail = band("detail", 0.4, fields + marks + cost_fields + [
        variable("ppVariable2", "ppVariable2Calc", 4.6, 0.01, 1.3, 0.17, **SMALL)])
    footer = band("footer", 0.3, [
        rule("ppLineFooter", 0, 0, WIDE),
        sysvar("ppSysDateTime", "printDateTime", 0, 0.05, 2.5, 0.18, **SMALL),
        label("ppLblUser", "User", WIDE / 2 - 1.5, 0.05, 3, 0.18, **SMALL, alignment="center"),
        sysvar("ppSysPage", None, WIDE - 2, 0.05, 2, 0.18, **SMALL, alignment="right"),
    ])
    return report("ppRStock", "ppDBStock", [header, detail, footer], landscape=True)


TEMPLATES = [
    ("Inactive Stock.rtm", master("ppRStock", "Inactive Stock Listing", [("SORT BY :", "ppVSort")], INACTIVE)),
    ("Stock Expire.rtm", master("ppRStock", "Stock Expire Listing",
                                [("SORT BY :", "ppVSort"), ("EXPIRY DATE BEFORE :", "ppVariable1"),
                                 ("INCLUDE EXPIRED :", "ppVariable2")], EXPIRE)),
    ("Stock Package.rtm", master("ppRStock", "Stock Package Listing",
                                 [("SORT BY :", "ppVSort"), ("PACKAGE TYPE :", "ppVariable1")], ITEM,
                                 PACKAGE_COMPONENTS)),
    ("Stock On Offer.rtm", offer_listing()),
    ("Cost Over Price.rtm", listing("ppRCostOver", "ppDBCostOver", "Cost Over Price Listing", COST_OVER)),
    ("Negative Cost.rtm", listing("ppRNegCost", "ppDBNegCost", "Negative Cost Listing", NEGATIVE)),
]

if __name__ == "__main__":
    write_family("misc", TEMPLATES, sys.argv[1:])
