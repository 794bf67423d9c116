#!/usr/bin/env python3
"""The default templates of the stock balance report dialogs (templates/analysis/).

One table names the eight dialogs: their grouping word and field, the base
names of their documents and the names of their reports, pipelines, labels,
memos and header variables (the names the dialogs set; docs/stock-balance.md).
Three layouts serve them: the plain balance (A4 portrait), the balance with
price (A4 landscape) and the stock-take listing (A4 portrait); the serial
number documents add the serial memo under each line.
"""

import sys

from report_parts import GROUP_ORDER, NAVY, SMALL, page_footer, subtotal_caption
from rtm_writer import Obj, band, calc, dbtext, label, memo, report, rule, variable, write_family

QTY = "#,0.000;-#,0.000"  # the pictures of the settings replace these at print time
COST = "#,0.00;-#,0.00"
HEAD = {"fontSize": 8, "bold": True}
CAPTION = {"fontSize": 9, "bold": True, "fontColor": NAVY}
PORTRAIT = 7.76
LANDSCAPE = 11.19


def standard(x, word, field, desc, stock_take=True, pv10="ppVariable10Calc", pv12="ppVariable12Calc",
             pv7="ppVariable7Calc"):
    """A dialog of the standard names (B, C, G, D, S, DS)."""
    return {
        "word": word, "field": field, "desc": desc,
        "plain": {"report": f"ppRStkBal{x}", "pipeline": f"ppDBStkBal{x}", "heading": "ppLblName",
                  "user": "ppLblUser", "criteria": "ppMemo1", "sn": "ppMemoSN", "band": "ppDetailBand2BeforePrint",
                  "vars": [("STORE :", "ppVStoreFrom", "ppVStoreFromCalc"), ("PERIOD :", "ppVPeriod", "ppVPeriodCalc"),
                           ("BALANCE :", "ppVariable1", "ppVariable1Calc"), ("SORT BY :", "ppVariable2", "ppVariable2Calc"),
                           ("VALUE :", "ppVariable10", "ppVariable10Calc")]},
        "price": {"report": f"ppRStkBal{x}P", "pipeline": f"ppDBStkBal{x}P", "heading": "ppLabel22",
                  "user": "ppLblUserP", "criteria": "ppMemo2", "sn": "ppMemoSN1", "band": "ppDetailBand1BeforePrint",
                  "vars": [("STORE :", "ppVariable3", "ppVStoreFromCalc"), ("PERIOD :", "ppVariable4", "ppVPeriodCalc"),
                           ("BALANCE :", "ppVariable5", "ppVariable1Calc"), ("SORT BY :", "ppVariable6", "ppVariable2Calc"),
                           ("VALUE :", "ppVariable12", pv12 if pv12 else pv10),
                           ("PRICE LEVEL :", "ppVariable7", pv7)]},
        "take": {"report": f"ppRStkBal{x}T", "pipeline": f"ppDBStkBal{x}T"} if stock_take else None,
    }


def shelf():
    def names(p):
        return [("STORE :", f"ppVariableSTORE{p}"), ("PERIOD :", f"ppVariablePERIOD{p}"),
                ("BALANCE :", f"ppVariableBAL{p}"), ("SORT BY :", f"ppVariableSORT{p}"),
                ("VALUE :", f"ppVariableVALUE{p}")]
    plain_vars = [(c, v, v + "Calc") for c, v in names("")]
    price_vars = [(c, v, v + "Calc") for c, v in names("P")] + [("PRICE LEVEL :", "ppVariablePRICEP", "ppVariablePRICEPCalc")]
    return {
        "word": "Shelf", "field": "M_Shelf", "desc": "ShelfDesc",
        "plain": {"report": "ppRStkBalD", "pipeline": "ppDBStkBalD", "heading": "ppLblName", "user": "ppLblUser",
                  "criteria": "ppMemo", "sn": "ppMemoSN", "band": "ppDetailBand2BeforePrint", "vars": plain_vars},
        "price": {"report": "ppRStkBalDP", "pipeline": "ppDBStkBalDP", "heading": "ppLblNameP", "user": "ppLblUserP",
                  "criteria": "ppMemoP", "sn": "ppMemoSNP", "band": "ppDetailBand1BeforePrint", "vars": price_vars},
        "take": None,
    }


DIALOGS = {
    "B": standard("B", "Brand", "M_Brand", "BrandDesc"),
    "C": standard("C", "Category", "M_Category", "CategoryDesc"),
    "G": standard("G", "Group", "M_Group", "GroupDesc"),
    "D": standard("D", "Department", "M_Department", "DepartmentDesc"),
    "S": standard("S", "Supplier", "M_Supplier", "SupplierDesc"),
    "Shelf": shelf(),
    "DS": standard("DS", "Default Supplier", "M_Default_Supplier", "SupplierDesc", stock_take=False,
                   pv12=None, pv7="ppVariable12Calc"),
}


def heading(names, title, width, variables):
    out = [
        label(names["heading"], "Company Name", 0, 0, width, 0.22, fontSize=12, bold=True, fontColor=NAVY,
              alignment="center"),
        label(names["report"] + "Title", title, 0, 0.25, width, 0.26, fontSize=14, bold=True, fontColor=NAVY,
              alignment="center"),
    ]
    column = width / 2
    for i, (caption, name, handler) in enumerate(variables):
        left = (i % 2) * column
        top = 0.58 + (i // 2) * 0.18
        out.append(label(name + "Cap", caption, left, top, 1.0, 0.17, **CAPTION))
        out.append(variable(name, handler, left + 1.02, top, column - 1.1, 0.17, **CAPTION))
    return out


def group(dialog, pipeline, heads, footer_components):
    header = band("header", 0.42, [
        dbtext("ppDBTextGroupCode", dialog["field"], 0, 0.02, 1.0, 0.17, **HEAD),
        dbtext("ppDBTextGroupDesc", dialog["desc"], 1.05, 0.02, 3.5, 0.17, **HEAD),
        *heads,
        rule("ppLineGroupHeads", 0, 0.39, heads[-1].props["left"] + heads[-1].props["width"]),
    ])
    children = [header]
    if footer_components:
        children.append(band("footer", 0.3, footer_components))
    return Obj("group", "ppGroup1", {"pipeline": pipeline, "field": dialog["field"]}, children, order=GROUP_ORDER)


def number(kind):
    return {**SMALL, "alignment": "right", "format": QTY if kind == "qty" else COST}


# key, head, field, left, width, kind (None: text; "qty", "cost"), summed, visible
BALANCE_COLUMNS = [
    ("Plu", "PLU CODE", "M_PluCode", 0, 1.0, None, False, True),
    ("Desc", "DESCRIPTION", "M_Desc", 1.05, 2.3, None, False, True),
    ("Attr", "ATTR", "M_Color", 3.0, 0.4, None, False, False),
    ("Size", "SIZE", "M_Size", 3.0, 0.4, None, False, False),
    ("Cost", "COST", "PerCost", 3.4, 0.7, "cost", False, True),
    ("CmIn", "CM IN", "TotalCmIn", 4.15, 0.65, "qty", True, True),
    ("CmOut", "CM OUT", "TotalCmOut", 4.85, 0.65, "qty", True, True),
    ("Qty", "QTY", "TotalBal", 5.55, 0.7, "qty", True, True),
    ("Uom", "UOM", "M_StockPack", 6.3, 0.4, None, False, True),
    ("Value", "QTY VALUE", "TotalBalVal", 6.75, 1.0, "cost", True, True),
]
PRICE_COLUMNS = BALANCE_COLUMNS + [
    ("Price", "UNIT PRICE", "M_Price", 7.85, 0.9, "amt", False, True),
    ("PriceVal", "TOTAL PRICE", "TotalPriceVal", 8.8, 1.1, "amt", True, True),
]


def balance_layout(dialog, kind, serials):
    names = dialog[kind]
    price = kind == "price"
    width = LANDSCAPE if price else PORTRAIT
    columns = PRICE_COLUMNS if price else BALANCE_COLUMNS
    title = f"Stock Balance Report By {dialog['word']}" + (" With Price" if price else "") + \
        (" With Serial Number" if serials else "")
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD,
                   **({"alignment": "right"} if k else {}), **({} if shown else {"visible": False}))
             for key, head, _, left, w, k, _, shown in columns]
    fields = [dbtext(f"ppDBText{key}", field, left, 0.01, w, 0.16, **(number(k) if k else SMALL),
                     **({} if shown else {"visible": False}))
              for key, _, field, left, w, k, _, shown in columns]
    summed = [c for c in columns if c[6]]

    def sums(prefix, reset):
        extra = {"resetGroup": "ppGroup1"} if reset else {}
        return [calc(f"{prefix}{key}", field, left, 0.06, w, 0.17, **number(k), bold=True, **extra)
                for key, _, field, left, w, k, _, _ in summed]

    detail_extra = {}
    if serials:
        fields.append(memo(names["sn"], 1.05, 0.19, width - 1.05, 0.15, fontName="Courier New", fontSize=8))
        detail_extra = {"stretch": True, "beforePrint": names["band"]}
    total_left = summed[0][3] - 1.1
    group_footer = [*subtotal_caption(total_left, 1.0, dialog["field"], **HEAD),
                    *sums("ppDBCalcGroup", True)]
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", total_left, 0.06, 1.0, 0.17, **HEAD, alignment="right"),
        *sums("ppDBCalc", False),
        rule("ppLineTotal", summed[0][3], 0.27, width - summed[0][3], height=0.05, style="double"),
        memo(names["criteria"], 0, 0.38, width, 0.2, fontName="Courier New", fontSize=9, stretch=True),
    ], stretch=True)
    header_height = 0.58 + ((len(names["vars"]) + 1) // 2) * 0.18 + 0.06
    header = band("header", header_height, heading(names, title, width, names["vars"])
                  + [rule("ppLineHeader", 0, header_height - 0.04, width)])
    return report(names["report"], names["pipeline"], [
        header, group(dialog, names["pipeline"], heads, group_footer),
        band("detail", 0.36 if serials else 0.18, fields, **detail_extra), summary,
        page_footer(width, user=names["user"])], landscape=price)


def stock_take_layout(dialog, report_name, pipeline, variables):
    names = {"report": report_name, "heading": "ppLabel42"}
    columns = [("Plu", "PLU CODE", "M_PluCode", 0, 1.2, True), ("Desc", "DESCRIPTION", "M_Desc", 1.25, 3.0, True),
               ("Attr", "ATTR", "M_Color", 4.3, 0.5, False), ("Size", "SIZE", "M_Size", 4.3, 0.5, False)]
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD, **({} if shown else {"visible": False}))
             for key, head, _, left, w, shown in columns]
    heads += [label("ppLabel49", "PREV QTY", 4.85, 0.22, 0.9, 0.16, **HEAD, alignment="right"),
              label("ppLblHeadPhy", "PHY QTY", 5.85, 0.22, 0.9, 0.16, **HEAD, alignment="right"),
              label("ppLblHeadUom", "UOM", 6.85, 0.22, 0.6, 0.16, **HEAD)]
    fields = [dbtext(f"ppDBText{key}", field, left, 0.01, w, 0.16, **SMALL, **({} if shown else {"visible": False}))
              for key, _, field, left, w, shown in columns]
    fields += [dbtext("ppDBText30", "TotalBalPrev", 4.85, 0.01, 0.9, 0.16, **number("qty")),
               rule("ppLinePhy", 5.95, 0.16, 0.8),
               dbtext("ppDBTextUom", "M_StockPack", 6.85, 0.01, 0.6, 0.16, **SMALL)]
    title = f"Stock Take Listing By {dialog['word']}"
    header = band("header", 1.0, heading(names, title, PORTRAIT, variables) + [rule("ppLineHeader", 0, 0.96, PORTRAIT)])
    summary = band("summary", 0.3, [memo("ppMemo3", 0, 0.06, PORTRAIT, 0.2, fontName="Courier New", fontSize=9,
                                         stretch=True)], stretch=True)
    return report(report_name, pipeline, [header, group(dialog, pipeline, heads, []), band("detail", 0.18, fields),
                                          summary, page_footer(PORTRAIT, user="ppLblUserT")])


TAKE_VARS = [("STORE :", "ppVariable8", "ppVStoreFromCalc"), ("SORT BY :", "ppVariable11", "ppVariable2Calc"),
             ("STATUS :", "ppVariable9", "ppVariable9Calc")]


def store_total_layout():
    """The all-store total: items by the chosen classification (M_SUBGROUP), balances summed over the stores."""
    name, pipeline = "ppRStkBalStoreTotal", "ppDBStkBalStoreTotal"
    names = {"report": name, "heading": "ppLblName"}
    variables = [("STORE :", "ppVStoreFrom", "ppVStoreFromCalc"), ("PERIOD :", "ppVPeriod", "ppVPeriodCalc"),
                 ("BALANCE :", "ppVariable1", "ppVariable1Calc")]
    columns = [("Plu", "PLU CODE", "M_PLUCODE", 0, 1.0, None), ("Barcode", "BARCODE", "M_BARCODE", 1.05, 1.2, None),
               ("Desc", "DESCRIPTION", "M_DESC", 2.3, 2.3, None), ("Attr", "ATTR", "M_COLOR", 4.65, 0.5, None),
               ("Size", "SIZE", "M_SIZE", 5.2, 0.5, None), ("Cost", "UNIT COST", "M_UNITCOST", 5.75, 0.75, "cost"),
               ("Balance", "BALANCE", "S_BALANCE", 6.55, 1.2, "qty")]
    heads = [label(f"ppLblHead{key}", head, left, 0.22, w, 0.16, **HEAD, **({"alignment": "right"} if k else {}))
             for key, head, _, left, w, k in columns]
    fields = [dbtext(f"ppDBText{key}", field, left, 0.01, w, 0.16, **(number(k) if k else SMALL))
              for key, _, field, left, w, k in columns]
    group_header = band("header", 0.42, [dbtext("ppDBTextGroupCode", "M_SUBGROUP", 0, 0.02, 1.5, 0.17, **HEAD), *heads,
                                         rule("ppLineGroupHeads", 0, 0.39, PORTRAIT)])
    group_footer = band("footer", 0.3, [
        *subtotal_caption(5.45, 1.0, "M_SUBGROUP", **HEAD),
        calc("ppDBCalcGroupBalance", "S_BALANCE", 6.55, 0.06, 1.2, 0.17, **number("qty"), bold=True, resetGroup="ppGroup1")])
    summary = band("summary", 0.62, [
        label("ppLblTotal", "TOTAL :", 5.45, 0.06, 1.0, 0.17, **HEAD, alignment="right"),
        calc("ppDBCalcBalance", "S_BALANCE", 6.55, 0.06, 1.2, 0.17, **number("qty"), bold=True),
        rule("ppLineTotal", 6.55, 0.27, 1.2, height=0.05, style="double"),
        memo("ppMemo1", 0, 0.38, PORTRAIT, 0.2, fontName="Courier New", fontSize=9, stretch=True)], stretch=True)
    header = band("header", 1.0, heading(names, "Stock Balance - All Store (Total)", PORTRAIT, variables)
                  + [rule("ppLineHeader", 0, 0.96, PORTRAIT)])
    group = Obj("group", "ppGroup1", {"pipeline": pipeline, "field": "M_SUBGROUP"}, [group_header, group_footer],
                order=GROUP_ORDER)
    return report(name, pipeline, [header, group, band("detail", 0.18, fields), summary, page_footer(PORTRAIT)])


def templates():
    for key, d in DIALOGS.items():
        word = "DSupplier" if key == "DS" else d["word"]
        base = f"Stock Balance By {word}"
        yield f"{base}.rtm", balance_layout(d, "plain", False)
        yield f"{base} With Price.rtm", balance_layout(d, "price", False)
        if key != "DS":
            yield f"{base} SN.rtm", balance_layout(d, "plain", True)
            yield f"{base} With Price SN.rtm", balance_layout(d, "price", True)
        if d["take"]:
            yield f"Stock Take Listing By {word}.rtm", stock_take_layout(d, d["take"]["report"], d["take"]["pipeline"],
                                                                         TAKE_VARS)
    yield "Stock Take Listing By Shelf.rtm", stock_take_layout(DIALOGS["Shelf"], "ppRStkBalH", "ppDBStkBalH", TAKE_VARS)
    yield "Stock Balance - All Store (Total).rtm", store_total_layout()


if __name__ == "__main__":
    write_family("analysis", templates(), sys.argv[1:])
