// The four configurations of the all-store enquiry screen and the texts built from them.

#include "enquiry/allstore/AllStoreScreen.h"

#include "platform/core/CsvText.h"

namespace enquiry {

namespace {

// The four period tabs; the last one's caption differs by screen.
QList<PeriodTab> periodTabs(const QString &lastYearCaption)
{
    // Month To-Date and Year To-Date read the same table; the flag after the table name tells them
    // apart by making periodField choose the year columns. Last year has its own table and sets
    // the flag too. The last two texts are the file name suffix and the message of the export.
    return {
        {QStringLiteral("Month To-Date"), QStringLiteral("tblMovement"), QStringLiteral("Stk_Movement"), false,
         QStringLiteral("-MTD.csv"), QStringLiteral("Month To-Date ExcelOut done.")},
        {QStringLiteral("Prior Month"), QStringLiteral("tblMovementLMth"), QStringLiteral("Stk_Movement_LMth"), false,
         QStringLiteral("-LM.csv"), QStringLiteral("Last month ExcelOut done.")},
        {QStringLiteral("Year To-Date"), QStringLiteral("tblMovementYTD"), QStringLiteral("Stk_Movement"), true,
         QStringLiteral("-YTD.csv"), QStringLiteral("Year To-Date ExcelOut done.")},
        {lastYearCaption, QStringLiteral("tblMovementLYr"), QStringLiteral("Stk_Movement_LYr"), true,
         QStringLiteral("-LY.csv"), QStringLiteral("Last year ExcelOut done.")},
    };
}

// The screens copy these lists when they are first built. A screen function must therefore not be
// called while another source file's globals are still being initialised, as the lists might not
// exist yet.
const QStringList itemColumns = {"M_DESC",     "M_ODESC",     "M_STOCKPACK", "M_COLOR", "M_BARCODE",
                                 "M_SIZE",     "M_ALU",       "M_UNITCOST",  "M_ORDERCOST", "M_TYPE"};
const QStringList searchColumns = {"M_BARCODE", "M_ALU", "M_DESC", "M_COLOR", "M_SIZE"};

// Fills the settings that the four screens share. Extra columns go after the common ones. The
// transit flag must agree with the screen's transit list: the two screens that pass true fill that
// list, the other two leave it empty.
EnquiryScreen frame(const char *name, const char *caption, bool transit, const QStringList &extraColumns = {})
{
    EnquiryScreen s;
    s.name = QLatin1String(name);
    s.caption = QLatin1String(caption);
    s.storeChoice = false;
    s.transitPanel = transit;
    s.codeTables = true;
    s.itemColumns = itemColumns + extraColumns;
    s.searchColumns = searchColumns;
    return s;
}

// The turnover screen picks its entries out of this list by field name, so renaming or removing a
// field here would leave an empty header entry there.
QList<HeaderField> itemHeader()
{
    return {{"Sku Code", "M_PLUCODE", {}},
            {"Description", "M_DESC", {}},
            {"Other Description", "M_ODESC", {}},
            {"UOM", "M_STOCKPACK", {}},
            {"Attribute", "M_COLOR", {}, "Label17"},
            {"Barcode", "M_BARCODE", {}},
            {"Size", "M_SIZE", {}, "Label18"},
            {"ALU", "M_ALU", {}},
            {"Unit Cost", "M_UNITCOST", {}},
            {"Order Cost", "M_ORDERCOST", {}}};
}

// Each entry names two fields, the code and its description, such as M_BRAND with BrandDesc.
QList<HeaderField> codeHeader()
{
    return {{"Brand", "M_BRAND", "BrandDesc"},
            {"Category", "M_CATEGORY", "CategoryDesc"},
            {"Group", "M_GROUP", "GroupDesc"},
            {"Department", "M_DEPARTMENT", "DepartmentDesc"}};
}

// Both orders hold the same four fields and start with the warehouse balance. True puts the two
// transits before the estimated balance, false puts them after it.
QList<HeaderField> transitPanel(bool warehouseFirst)
{
    if (warehouseFirst)
        return {{"Wh.Balance", "TotalBalWHS", {}},
                {"Transit In", "TotalTransitIn", {}},
                {"Transit Out", "TotalTransitOut", {}},
                {"Est.Balance", "TotalBalEST", {}}};
    return {{"Wh.Balance", "TotalBalWHS", {}},
            {"Est.Balance", "TotalBalEST", {}},
            {"Transit In", "TotalTransitIn", {}},
            {"Transit Out", "TotalTransitOut", {}}};
}

QStringList fieldsOf(const QList<GridColumn> &grid)
{
    QStringList fields;
    for (const GridColumn &c : grid)
        fields << c.field;
    return fields;
}

}  // namespace

const AllStoreScreen &stockAreaScreen()
{
    // The lambda runs once, at the first call, and C++ guards that step even when several threads
    // arrive together. Later calls return the same object, so the reference stays good until the
    // program ends.
    static const AllStoreScreen screen = [] {
        AllStoreScreen s;
        s.frame = frame("StockAreaEnq", "Stock Area Tracing / Status Enquiry", true,
                        {"M_ORDQTY", "M_NORMLEVEL", "M_MINLEVEL", "M_MAXLEVEL"});
        s.kind = AllStoreKind::Tracing;
        // The only period of this screen. It is no year period and the screen names no movement
        // columns, so periodSql selects just the two key columns and the fixed ones. exportMessage
        // puts the SKU code in place of %1.
        s.periods = {{{}, QStringLiteral("tblMovement"), QStringLiteral("Stk_Movement"), false,
                      QStringLiteral("-Trac.csv"), QStringLiteral("%1-Trac ExcelOut done.")}};
        s.fixedColumns = {"S_AVGCOST",  "S_BALANCE", "S_COMMIT_IN",  "S_COMMIT_OUT", "S_LPCOST",
                          "S_LPDATE",   "S_LSDATE",  "S_TRANSIT_IN", "S_TRANSIT_OUT"};
        // periodSql does not select these names; they are figures derived from the selected
        // columns, so a new one also needs its calculation.
        s.calculatedFields = {"SuggOrd", "SuggOrdVal"};
        // columnTitle looks titles up here by field name and returns them as written, leading
        // blanks included, so a changed title changes the export header as well.
        s.grid = {{"S_STORE", "Store", 9, {}},
                  {"StoreDesc", "Description", 36, {}},
                  {"S_BALANCE", "      Balance", 12, "QTY"},
                  {"S_COMMIT_IN", "    Commit In", 12, "QTY"},
                  {"S_COMMIT_OUT", "  Commit Out", 12, "QTY"},
                  {"S_TRANSIT_IN", "Transit In", 10, "QTY"},
                  {"S_TRANSIT_OUT", "Transit Out", 10, "QTY"},
                  {"S_AVGCOST", "     Avg.Cost", 12, "COS"},
                  {"S_LPCOST", "     L.P.Cost", 12, "COS"},
                  {"S_LPDATE", "L.P.Date", 10, "DATE"},
                  {"S_LSDATE", "L.S.Date", 10, "DATE"},
                  {"SuggOrd", " Sugg.Order", 12, "QTY"},
                  {"SuggOrdVal", "     Estimate", 12, "COS"}};
        // Kept apart from the grid because the two transit columns are shown but not exported.
        s.exportColumns = {"S_STORE",  "StoreDesc", "S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "S_AVGCOST",
                           "S_LPCOST", "S_LPDATE",  "S_LSDATE",  "SuggOrd",     "SuggOrdVal"};
        s.latestCostTitle = QStringLiteral(" Latest Cost");
        s.header = itemHeader();
        s.header << HeaderField{"Reord Level", "M_ORDQTY", {}} << HeaderField{"Norm Order", "M_NORMLEVEL", {}}
                 << HeaderField{"Min Level", "M_MINLEVEL", {}} << HeaderField{"Max Level", "M_MAXLEVEL", {}};
        s.header << codeHeader();
        s.header << HeaderField{"Balance", "TotalBal", {}} << HeaderField{"Commit In", "TotalCmIn", {}}
                 << HeaderField{"Commit Out", "TotalCmOut", {}};
        s.transit = transitPanel(false);
        s.measurement = true;
        return s;
    }();
    return screen;
}

const AllStoreScreen &stockPerfScreen()
{
    static const AllStoreScreen screen = [] {
        AllStoreScreen s;
        s.frame = frame("StockPerfEnq", "Stock Area Performance Enquiry", false);
        s.kind = AllStoreKind::Performance;
        s.periods = periodTabs(QStringLiteral("Prior Year"));
        // On the year tabs each of these is read through its year twin, S_SALE as S_YSALE for
        // example, so a column added here must exist in both forms in the tables of the tabs.
        s.movementColumns = {"S_OPENBAL", "S_DELIVERY", "S_RECEIVE", "S_ADJUST", "S_RETURN", "S_TRFIN",  "S_TRFOUT",
                             "S_SALE",    "S_HMSALE",   "S_PROIN",   "S_PROOUT", "S_INBOUND", "S_OUTBOUND"};
        // Read under the same name on every tab. S_BALANCE_PREV and S_STKTAKE are selected
        // although neither is a grid column.
        s.fixedColumns = {"S_BALANCE", "S_BALANCE_PREV", "S_STKTAKE", "S_AVGCOST"};
        s.calculatedFields = {"StockLost", "BalVal"};
        s.grid = {{"S_STORE", "Store", 8, {}},
                  {"StoreDesc", "Description", 30, {}},
                  {"S_OPENBAL", "      Opening", 12, "QTY"},
                  {"S_DELIVERY", "       Deliver", 12, "QTY"},
                  {"S_RECEIVE", "      Receive", 12, "QTY"},
                  {"S_ADJUST", "         Adjust", 12, "QTY"},
                  {"S_RETURN", "        Return", 12, "QTY"},
                  {"S_TRFIN", "          Trf.In", 12, "QTY"},
                  {"S_TRFOUT", "       Trf.Out", 12, "QTY"},
                  {"S_SALE", "  Direct Sale", 12, "QTY"},
                  {"S_HMSALE", "     Pkg.Sale", 12, "QTY"},
                  {"S_PROIN", "       Prod.In", 12, "QTY"},
                  {"S_PROOUT", "     Prod.Out", 12, "QTY"},
                  {"StockLost", "           Lost", 12, "QTY"},
                  {"S_INBOUND", "Billing Inbound", 10, {}},
                  {"S_OUTBOUND", "Billing Outbound", 10, {}},
                  {"S_BALANCE", "       Closing", 12, "QTY"},
                  {"S_AVGCOST", "     Avg.Cost", 12, "COS"},
                  {"BalVal", "         Value", 12, "COS"}};
        // Must come after the grid is filled, since the list is taken from it; a column added to
        // the grid is then exported too, in the same place.
        s.exportColumns = fieldsOf(s.grid);
        s.latestCostTitle = QStringLiteral(" Latest Cost");
        s.header = itemHeader();
        s.header << HeaderField{"Stock Type", "TypeName", {}};
        s.header << codeHeader();
        s.header << HeaderField{"Total Quantity", "TotalBal", {}} << HeaderField{"Total Value", "TotalBalVal", {}};
        return s;
    }();
    return screen;
}

const AllStoreScreen &stockSaleScreen()
{
    static const AllStoreScreen screen = [] {
        AllStoreScreen s;
        s.frame = frame("StockSaleEnq", "Stock Area Sales Enquiry", false);
        s.kind = AllStoreKind::Sales;
        s.periods = periodTabs(QStringLiteral("Prior Year"));
        s.movementColumns = {"S_SALE", "S_SALE_COST", "S_SALE_AMT", "S_HMSALE"};
        s.fixedColumns = {"S_BALANCE", "S_AVGCOST", "S_LSDATE"};
        s.calculatedFields = {"BalVal", "Profit", "ProfitPerc", "MarginPerc"};
        s.grid = {{"S_STORE", "Store", 8, {}},
                  {"StoreDesc", "Description", 30, {}},
                  {"S_AVGCOST", "     Avg.Cost", 12, "COS"},
                  {"S_BALANCE", "      Balance", 12, "QTY"},
                  {"BalVal", "         Value", 12, "COS"},
                  {"S_SALE", "    Sales Qty", 12, "QTY"},
                  {"S_SALE_COST", "  Sales Cost", 12, "COS"},
                  {"S_SALE_AMT", "   Sales Amt", 12, "AMT"},
                  {"S_HMSALE", "      Pkg.Qty", 12, "QTY"},
                  {"Profit", "       G.Profit", 12, "COS"},
                  {"ProfitPerc", "   G.Profit %", 12, "RAT"},
                  {"MarginPerc", " G.Margin %", 12, "RAT"},
                  {"S_LSDATE", "L.S.Date", 10, "DATE"}};
        // G.Profit is written twice, after "Pkg.Qty" and before "G.Margin %".
        s.exportColumns = {"S_STORE",  "StoreDesc", "S_AVGCOST",  "S_BALANCE", "BalVal",     "S_SALE",   "S_SALE_COST",
                           "S_SALE_AMT", "S_HMSALE", "Profit",    "ProfitPerc", "Profit",    "MarginPerc", "S_LSDATE"};
        s.latestCostTitle = QStringLiteral(" Latest Cost");
        // Copies the performance screen's header, building that screen first if need be, so a
        // change there shows here as well. The performance screen must not in turn take anything
        // from this one: entering a static's initialisation again while it runs is undefined
        // behaviour.
        s.header = stockPerfScreen().header;
        return s;
    }();
    return screen;
}

const AllStoreScreen &stockTurnScreen()
{
    static const AllStoreScreen screen = [] {
        AllStoreScreen s;
        s.frame = frame("StockTurnEnq", "Stock Area Turn Over Enquiry", true,
                        {"M_REMARK", "M_CONTAINERDESC", "M_STOCKNO", "M_ORDERDATE"});
        // Set after frame(), whose result would otherwise overwrite it; the other three screens
        // keep the default caption.
        s.frame.dbPhotoCaption = QStringLiteral(" > GDB Photo");
        s.kind = AllStoreKind::Turnover;
        s.periods = periodTabs(QStringLiteral("Last Year"));
        // One column for each member of PeriodMovement. None of them is a grid column, but the in,
        // out and sale totals are made from them, so dropping one would falsify those totals.
        s.movementColumns = {"S_DELIVERY", "S_RECEIVE", "S_ADJUST", "S_RETURN", "S_TRFIN",    "S_TRFOUT",
                             "S_SALE",     "S_HMSALE",  "S_PROIN",  "S_PROOUT", "S_OUTBOUND", "S_INBOUND"};
        s.fixedColumns = {"S_BALANCE", "S_AVGCOST", "S_LPDATE", "S_LSDATE", "S_TRANSIT_IN", "S_TRANSIT_OUT"};
        s.calculatedFields = {"TotalIn", "TotalSale", "TotalSaleRate", "TotalOut", "TotalRate", "BalVal"};
        s.grid = {{"S_STORE", "Store", 8, {}},
                  {"StoreDesc", "Description", 30, {}},
                  {"TotalIn", "     Total In", 11, "QTY"},
                  {"TotalSale", "Total Sale", 10, "#0"},
                  {"TotalSaleRate", "Sales Turn%", 10, "#0.00"},
                  {"S_BALANCE", "    Balance", 11, "QTY"},
                  {"TotalOut", "   Total Out", 11, "QTY"},
                  {"TotalRate", " Turn (%)", 9, "RAT"},
                  {"S_AVGCOST", "   Avg.Cost", 11, "COS"},
                  {"BalVal", "        Value", 11, "COS"},
                  {"S_LPDATE", "L.P.Date", 10, "DATE"},
                  {"S_LSDATE", "L.S.Date", 10, "DATE"}};
        s.exportColumns = fieldsOf(s.grid);
        s.latestCostTitle = QStringLiteral("Latest Cost");
        const QList<HeaderField> item = itemHeader();
        // Returns a copy of the whole entry, so the label names of Attribute and Size come along.
        // An unknown field gives an empty entry and no error.
        const auto byField = [&](const char *field) {
            for (const HeaderField &h : item)
                if (h.field == QLatin1String(field))
                    return h;
            return HeaderField{};
        };
        // The same ten fields as in itemHeader, in this screen's own order.
        for (const char *f : {"M_PLUCODE", "M_STOCKPACK", "M_COLOR", "M_SIZE", "M_ALU", "M_BARCODE", "M_ODESC",
                              "M_DESC", "M_UNITCOST", "M_ORDERCOST"})
            s.header << byField(f);
        s.header << codeHeader();
        s.header << HeaderField{"Item Remark", "M_REMARK", {}} << HeaderField{"Container Desc", "M_CONTAINERDESC", {}}
                 << HeaderField{"Stock No#", "M_STOCKNO", {}} << HeaderField{"Order Date", "M_ORDERDATE", {}}
                 << HeaderField{"Stock Type", "TypeName", {}} << HeaderField{"Total Quantity", "TotalBal", {}}
                 << HeaderField{"Total  Value", "TotalBalVal", {}};
        s.transit = transitPanel(true);
        // Of the four screens only this one turns on footers and store exclusion. The keys that
        // turnoverFooter returns are field names of the grid above, so a field renamed in one
        // place must be renamed in the other.
        s.footers = true;
        s.exclusion = true;
        return s;
    }();
    return screen;
}

QString yearTwin(const QString &field)
{
    // S_SALE becomes S_YSALE: the first two characters are replaced and the rest is kept. The
    // prefix matches in either case, and a name without it, such as M_DESC, is returned unchanged.
    return field.startsWith(QLatin1String("S_"), Qt::CaseInsensitive) ? QStringLiteral("S_Y") + field.mid(2) : field;
}

QString periodField(const AllStoreScreen &screen, const PeriodTab &period, const QString &field)
{
    // Both conditions must hold. On a year tab S_BALANCE keeps its name because it is a fixed
    // column, and on a month tab even S_SALE does.
    return period.year && screen.movementColumns.contains(field, Qt::CaseInsensitive) ? yearTwin(field) : field;
}

QStringList periodSql(const AllStoreScreen &screen, const PeriodTab &period)
{
    // The item link and the store always lead. For the sales screen's Year To-Date tab, S_YSALE,
    // S_YSALE_COST, S_YSALE_AMT and S_YHMSALE follow, then S_BALANCE, S_AVGCOST and S_LSDATE.
    QStringList columns{QStringLiteral("S_PLULINKID"), QStringLiteral("S_STORE")};
    for (const QString &c : screen.movementColumns)
        columns << periodField(screen, period, c);
    columns << screen.fixedColumns;
    // One statement in four lines. The table name goes in as plain text from the fixed period
    // lists, while the item is left as the parameter :M_PluLinkID, which needs a value before the
    // query runs.
    return {QStringLiteral("Select ") + columns.join(QStringLiteral(", ")), QStringLiteral("From ") + period.table,
            QStringLiteral("where S_PluLinkID=:M_PluLinkID"), QStringLiteral("Order By S_PluLinkID, S_Store")};
}

QString columnTitle(const AllStoreScreen &screen, const QString &field, bool latestCost)
{
    // Only the title changes; the field stays S_AVGCOST, so the caller has to see to it that the
    // values match the title.
    if (latestCost && field == QLatin1String("S_AVGCOST"))
        return screen.latestCostTitle;
    for (const GridColumn &c : screen.grid)
        if (c.field == field)
            return c.title;
    // A field that is no grid column is titled with its own name, so the header still gets one
    // title per exported column.
    return field;
}

QString exportHeader(const AllStoreScreen &screen, bool latestCost)
{
    // These two titles stand over the SKU code and description that exportRows puts at the start
    // of each line. Every title ends with a comma, as every value does, so header and rows have
    // the same number of columns.
    QString line = QStringLiteral("Sku Code, Sku Description,");
    for (const QString &field : screen.exportColumns)
        line += platform::csvField(columnTitle(screen, field, latestCost)) + QLatin1Char(',');
    return line;
}

// SKU A100 on the Year To-Date tab gives "A100-YTD.csv", a bare name without a folder.
QString exportFileName(const PeriodTab &period, const QString &skuCode) { return skuCode + period.suffix; }

QString exportMessage(const PeriodTab &period, const QString &skuCode)
{
    // Only the tracing message has a place for the code. QString::arg logs a warning when the text
    // has no marker, hence the test.
    return period.message.contains(QLatin1String("%1")) ? period.message.arg(skuCode) : period.message;
}

}  // namespace enquiry
