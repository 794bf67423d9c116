#!/usr/bin/env python3
"""The delivery order journal's default templates (templates/journal/): its table.

Without and with item details and with the lines' serial numbers; no
outstanding form. The figures carry the names the delivery dialogs set
(ppDBText5-8, ppDBCalc1-4, ppDBText16-19). Run it to rewrite the three
files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from journal_layouts import journal_templates  # noqa: E402
from rtm_writer import write_family  # noqa: E402

# The names the document journals' dialogs set, by the layouts' own names.
FIGURE_NAMES = {
    "ppDBTextDiscount": "ppDBText5", "ppDBTextTotal": "ppDBText6", "ppDBTextTotalDisc": "ppDBText7",
    "ppDBTextNetTotal": "ppDBText8", "ppDBCalcNetTotal": "ppDBCalc1", "ppDBCalcTotalDisc": "ppDBCalc2",
    "ppDBCalcTotal": "ppDBCalc3", "ppDBCalcDiscount": "ppDBCalc4", "ppDBTextQty": "ppDBText16",
    "ppDBTextLinePrice": "ppDBText17", "ppDBTextLineDiscount": "ppDBText18", "ppDBTextLineTotal": "ppDBText19",
}


# The line discount column holds its longest head ("DEPRECIATE") and the
# document's discount total under it.
LINE_DISCOUNT = (6.0, 0.75)


def line_columns(price_head, price, discount_head, discount, total):
    return [
        ("PluCode", "PLU CODE", "S_PLUCODE", 0, 1.1, "text"),
        ("Description", "DESCRIPTION", "Description", 1.15, 1.9, "text"),
        ("Attribute", "ATTR", "Attribute", 3.1, 0.45, "text"),
        ("Size", "SIZE", "Size", 3.6, 0.45, "text"),
        ("Qty", "QUANTITY", "S_QTY", 4.1, 0.6, "quantity"),
        ("StockPack", "UOM", "StockPack", 4.75, 0.45, "text"),
        ("LinePrice", price_head, price, 5.25, 0.7, "amount"),
        ("LineDiscount", discount_head, discount, *LINE_DISCOUNT, "amount"),
        ("LineTotal", "TOTAL", total, 6.8, 0.7, "amount"),
    ]


def totals(discount, total, total_disc, net, sub_total_disc_caption, discount_column=LINE_DISCOUNT):
    """`discount_column`: (left, width) of the line discount column the sum stands under."""
    return [
        ("ppLblSubTotal", "SUB TOTAL :", [("Discount", discount, discount_column), ("Total", total, (6.8, 0.7))]),
        ("ppLblSubTotalDisc", sub_total_disc_caption, [("TotalDisc", total_disc, (6.8, 0.7))]),
        ("ppLblGrandTotal", "GRAND TOTAL :", [("NetTotal", net, (6.8, 0.7))]),
    ]


DELIVERY = SimpleNamespace(
    name="Delivery",
    file_bases={False: "Delivery Order Journal Without PLU Details", True: "Delivery Order Journal With PLU Details"},
    titles={False: "Delivery Order Journal Without PLU Details", True: "Delivery Order Journal With PLU Details"},
    serial_base="Delivery Order Journal With Serial Number",
    header_sort_left=7.0,
    header_columns=[
        ("RefNo", ("REFERENCE", "NO."), "S_REFNO", 0, 0.95, "text"),
        ("Status", None, "S_STATUS", 0.95, 0.15, "text"),
        ("Date", ("DOCUMENT", "DATE"), "S_DATE", 1.12, 0.72, "date"),
        ("Store", ("STORE",), "S_STORE_FROM", 1.86, 0.55, "text"),
        ("User", ("PREPARE", "BY"), "S_USER", 2.43, 0.65, "text"),
        ("SalesPerson", ("SALES", "PERSON"), "S_SALESPERSON", 3.1, 0.65, "text"),
        ("Customer", ("CUSTOMER",), "CustDesc", 3.77, 2.0, "text"),
        ("SubDoc", ("SUB", "DOC"), "S_SUB_DOCUMENT", 5.79, 0.4, "text"),
        ("Terms", ("CREDIT", "TERMS"), "S_TERMS", 6.21, 0.8, "text"),
        ("Discount", ("ITEM", "DISCOUNT"), "S_DISCOUNT", 7.25, 0.95, "amount"),
        ("Total", ("SUB TOTAL",), "S_TOTAL", 8.25, 0.95, "amount"),
        ("TotalDisc", ("SUB TOTAL", "DISCOUNT"), "S_TOTALDISC", 9.25, 0.95, "amount"),
        ("NetTotal", ("GRAND", "TOTAL"), "S_NETTOTAL", 10.25, 0.94, "amount"),
    ],
    document_block=[
        (0, 1.1, 1.12, 1.1, [("REFERENCE NO. :", "RefNo", "S_REFNO"), ("DOCUMENT DATE :", "Date", "S_DATE"),
                             ("STORE :", "Store", "S_STORE_FROM"), ("STATUS :", "Status", "S_STATUS")]),
        (2.3, 1.2, 3.55, 0.8, [("CREDIT TERMS :", "Terms", "S_TERMS"), ("SUB DOCUMENT :", "SubDoc", "S_SUB_DOCUMENT")]),
        (4.4, 1.05, 5.5, 2.0, [("CUSTOMER :", "Customer", "CustDesc"), ("SALES PERSON :", "SalesPerson", "SPDesc"),
                                 ("PREPARE BY :", "User", "UserDesc"), ("REMARK :", "Remark", "S_REMARK")]),
    ],
    date_fields={"S_DATE"},
    line_columns={False: line_columns("PRICE", "S_PRICE", "DISCOUNT", "S_DISCOUNT", "S_TOTAL")},
    hidden_line_heads={"Attribute", "Size"},
    totals_left=3.9,
    totals=totals("S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL", "SUB TOTAL DISCOUNT :"),
    renames=FIGURE_NAMES,
)

if __name__ == "__main__":
    write_family("journal", journal_templates(DELIVERY, []))
