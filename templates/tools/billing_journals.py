#!/usr/bin/env python3
"""The internal billing journal's and the billing accuracy report's default
templates (templates/journal/): their tables.

The billing journal prints like the delivery order journal with the billed
store in place of the customer. The accuracy report lists per billing
document and date the delivered and invoiced amounts and the accuracy in
percent, under its period and billed-store range. Run it to rewrite the
three files; --check compares instead.
"""

import sys
from types import SimpleNamespace

sys.dont_write_bytecode = True  # no cache beside the committed scripts

from delivery_journal import DELIVERY  # noqa: E402
from journal_layouts import CAPTION, HEAD, LINES_WIDTH, journal_templates  # noqa: E402
from report_parts import SMALL, company_heading, criteria_memo, page_footer  # noqa: E402
from rtm_writer import band, dbtext, label, report, rule, variable, write_family  # noqa: E402

BILLING = SimpleNamespace(**vars(DELIVERY))
BILLING.name = "Billing"
BILLING.file_bases = {False: "Internal Billing Journal Without SKU Details",
                      True: "Internal Billing Journal With SKU Details"}
BILLING.titles = {False: "Internal Billing Journal Without SKU Details",
                  True: "Internal Billing Journal With SKU Details"}
BILLING.serial_base = None
BILLING.header_columns = [("Customer", ("BILL TO",), "StoreToDesc", *c[3:]) if c[0] == "Customer" else c
                          for c in DELIVERY.header_columns]
BILLING.document_block = [
    (left, cap_width, data_left, data_width,
     [("BILL TO :", "Customer", "StoreToDesc") if key == "Customer" else (caption, key, field)
      for caption, key, field in rows])
    for left, cap_width, data_left, data_width, rows in DELIVERY.document_block
]

AMOUNT = {**SMALL, "alignment": "right", "format": "#,0.00;-#,0.00"}
ACCURACY_COLUMNS = [
    ("Date", "DOC.DATE", "S_DATE", 0, 0.85, {**SMALL, "format": "dd-MMM-yyyy"}),
    ("RefNo", "REFNO", "S_REFNO", 0.9, 0.9, SMALL),
    ("InvoiceNo", "INVOICE NO", "S_INVOICENO", 1.85, 1.2, SMALL),
    ("Store", "STORE", "S_STORE", 3.1, 0.5, SMALL),
    ("StoreTo", "STORE TO", "S_STORE_TO", 3.65, 0.65, SMALL),
    ("DeliveryAmt", "DELIVERY AMT", "S_DELIVERY_AMT", 4.35, 1.0, AMOUNT),
    ("InvoiceAmt", "INVOICE AMT", "S_INVOICE_AMT", 5.4, 1.0, AMOUNT),
    ("Accuracy", "ACCURACY %", "Accuracy", 6.45, 1.05, AMOUNT),
]


def accuracy_report():
    heads = [label(f"ppLblHead{key}", head, left, 0.84, width, 0.16, **HEAD,
                   **({"alignment": "right"} if props.get("alignment") else {}))
             for key, head, _, left, width, props in ACCURACY_COLUMNS]
    header = band("header", 1.06, [
        *company_heading("Internal Billing Accuracy Report", LINES_WIDTH),
        label("ppLblDate", "DATE :", 0, 0.58, 0.55, 0.18, **CAPTION),
        variable("ppVPeriod", "ppVPeriodCalc", 0.57, 0.58, 2.6, 0.18, **CAPTION),
        label("ppLblStoreTo", "STORE TO :", 3.9, 0.58, 0.85, 0.18, **CAPTION),
        variable("ppVStoreTo", "ppVStoreToCalc", 4.77, 0.58, 2.7, 0.18, **CAPTION),
        rule("ppLineHeader", 0, 0.8, LINES_WIDTH),
        *heads,
        rule("ppLineHeads", 0, 1.02, LINES_WIDTH),
    ])
    detail = band("detail", 0.18, [dbtext(f"ppDBText{key}", field, left, 0.01, width, 0.16, **props)
                                   for key, _, field, left, width, props in ACCURACY_COLUMNS])
    summary = band("summary", 0.4, [rule("ppLineTotal", 0, 0.04, LINES_WIDTH), criteria_memo(0.12, LINES_WIDTH)],
                   stretch=True)
    return report("ppRBillingML", "ppDBBillingML", [header, detail, summary, page_footer(LINES_WIDTH)],
                  margins={"marginLeft": 0.5})


if __name__ == "__main__":
    write_family("journal", [*journal_templates(BILLING, []),
                             ("Internal Billing Accuracy Report.rtm", accuracy_report())])
