#!/usr/bin/env python3
"""The default templates of "Serial Number Write Off Report" (templates/analysis/).

One document per grouping ("Write Off Report By Brand" ... "By
Department"): the grouping code and name, under it each item (code and
description) and under the item its written-off serial numbers with the
remark and the date. Pipeline ppDBStkWriteOff.
"""

import sys

from report_parts import SMALL, page_footer
from rtm_writer import band, dbtext, label, report
from rtm_writer import write_family
from stock_detail import NARROW, HEAD, group, heading

GROUPINGS = [("Brand", "M_BRAND", "BrandName"), ("Category", "M_CATEGORY", "CategoryName"),
             ("Group", "M_GROUP", "GroupName"), ("Department", "M_DEPARTMENT", "DeptName")]
PIPELINE = "ppDBStkWriteOff"
SERIALS = [("Sn", "SERIAL NO.", "S_SN", 0.4, 2.4), ("Remark", "REMARK", "S_REMARK_1", 2.85, 3.3),
           ("Date", "DATE", "S_MODIFY_DATE", 6.2, 1.2)]


def write_off(word, field, name_field):
    name = "ppRStkWriteOff"
    header = heading(name, f"Serial Number Write Off Report By {word}", NARROW, [
        ("STORE :", "ppVStoreFrom", "ppVStoreFromCalc", 0, 0.6),
        ("SORT BY :", "ppVariable2", "ppVariable2Calc", NARROW / 2, 0.6),
    ])
    by_code = group("ppGroup1", PIPELINE, field, [
        band("header", 0.24, [
            dbtext("ppDBTextGroupCode", field, 0, 0.02, 1.0, 0.17, fontSize=8, bold=True),
            dbtext("ppDBTextGroupDesc", name_field, 1.05, 0.02, 3.5, 0.17, fontSize=8, bold=True),
        ]),
        band("footer", 0.1, []),
    ])
    by_item = group("ppGroup2", PIPELINE, "M_PLUCODE", [
        band("header", 0.42, [
            dbtext("ppDBTextPlu", "M_PLUCODE", 0.2, 0.02, 1.3, 0.17, **SMALL),
            dbtext("ppDBTextDesc", "M_DESC", 1.55, 0.02, 3.5, 0.17, **SMALL),
            *[label(f"ppLblHead{key}", head, left, 0.22, width, 0.16, **HEAD) for key, head, _, left, width in SERIALS],
        ]),
        band("footer", 0.06, []),
    ])
    detail = band("detail", 0.18, [
        dbtext(f"ppDBText{key}", f, left, 0.01, width, 0.16, **SMALL, **({"format": "dd/mm/yyyy"} if key == "Date" else {}))
        for key, _, f, left, width in SERIALS])
    return report(name, PIPELINE, [header, by_code, by_item, detail, page_footer(NARROW)])


def templates():
    return [(f"Write Off Report By {word}.rtm", write_off(word, field, name_field))
            for word, field, name_field in GROUPINGS]


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
