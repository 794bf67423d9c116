// "Stock Ledger Report": the items with lines in the range and stores, each
// with its lines (a detail read by key) and their headers' reference,
// supplier and customer.

#include "session/CurrentUser.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/detail/StkDetailParts.h"
#include "platform/core/DateFormat.h"

#include <QComboBox>

namespace stockanalysis::detail {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// The order is that of LedgerChoices::lineSort, which is also what ledgerLineOrder takes: 0 is
// Date, 1 is Store, 2 is Document. The same words fill the "Ledger Sort By" combo and are printed
// on the report, so a reordering here must be matched in the statement's order.
const char *const LedgerSorts[] = {"Date", "Store", "Document"};

// The report reads only the extracted choices: the controls may say otherwise by now.
QDialog *createLedgerReport(TdmStkLedger &m, const LedgerChoices &c, const ReportInputs &in)
{
    // The module owns this dataset and the handlers below keep the bare pointer, so the module has
    // to outlive the report.
    data::Dataset *lines = m.tblSLedger;
    // The dialog shows while the read started by Extract goes on.
    lines->openAhead();
    AnalysisReportData data;
    // The grouping comes from the extracted choices, so this is the same item dataset that
    // extractChoices made the master of the lines. Taking the combo's present grouping could pair
    // the lines with the other item dataset.
    data.dataset = m.items(c.grouping);
    data.morePipelines = {{QStringLiteral("ppDBSLedger") + groupingLetter(c.grouping), lines}};
    data.pictures.insert(QStringLiteral("S_QTY"), framework::Picture::Qty);
    const QString from = c.from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString to = c.to.toString(QStringLiteral("dd/MM/yyyy"));
    // The index is clamped because a combo with no selection gives -1: -1 prints "Date", and
    // anything above 2 prints "Document".
    const QString lineSort = QLatin1String(LedgerSorts[qBound(0, c.lineSort, 2)]);
    // QStringList::value gives an empty string for an index outside the list, so a status of -1
    // prints nothing instead of failing.
    const QString status = ledgerStatusItems().value(c.status);
    // The texts are captured by value because the handlers can run after this function has
    // returned. The document handler differs: it reads S_DOCUMENT when called, so it names the
    // document of whichever line is current at that moment.
    data.calcHandlers = {
        {QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
        {QStringLiteral("ppVPeriodCalc"), captionOf(in, &ReportCaptions::sort)},
        {QStringLiteral("ppVLedgerSortCalc"), [lineSort] { return lineSort; }},
        {QStringLiteral("ppVStatusCalc"), [status] { return status; }},
        {QStringLiteral("ppVariable1Calc"), [from] { return from; }},
        {QStringLiteral("ppVariable2Calc"), [to] { return to; }},
        {QStringLiteral("ppVDocCalc"),
         [lines] { return ledgerDocumentName(lines->fieldByName(QStringLiteral("S_DOCUMENT")).asString()); }}};
    return createDetailReport(c.grouping, ledgerFamily(), in, data);
}

AnalysisFilterDefinition ledgerDefinition(TdmStkLedger &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkLedgerFilter");
    d.caption = QStringLiteral("Stock Ledger Filter");
    d.lists = m.lists();
    d.alwaysTerms = QStringLiteral("(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    d.progressStep = QStringLiteral("Reading the stock ledger");
    return d;
}

}  // namespace

// Only the datasets and their lookups are set up here. The item, header and line statements depend
// on the filter's choices and are given by extractChoices on each extraction.
TdmStkLedger::TdmStkLedger() : TdmStkDetail(QStringLiteral("dmStkLedgerFilter"), QStringLiteral("CoStkLedgerFilter"))
{
    session::DataModule &dm = module();
    tblStock = dm.dataset("tblStock", QString());
    tblStockSupp = dm.dataset("tblStockSupp", QString());
    // The item texts for the supplier grouping, found by M_PluLinkID. The lookups of tblStockSupp
    // below are its only users in this constructor.
    data::Dataset *search = dm.dataset("tblStkSearch", appDb,
                                       {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                        "M_StockPack From Mas_Stock Order By M_PluLinkID"});
    // Set before the open() at the end of the constructor, so the flag is already in force when
    // that call is made.
    search->setOpenOnDemand(true);
    tblMLedger = dm.dataset("tblMLedger", stkDb);
    tblSLedger = dm.dataset("tblSLedger", stkDb);
    addGroupDescriptions(tblStock);
    // Each entry gives the new field, the key field in this dataset, the list to search, the key
    // there and the column returned. SuppDesc, for instance, takes M_SUPPLIER, finds it as M_CODE
    // in tblSupplier and shows M_DESC.
    session::DataModule::addLookups(tblStockSupp, {{"StkDesc", "M_PLULINKID", search, "M_PLULINKID", "M_DESC"},
                                                   {"StkODesc", "M_PLULINKID", search, "M_PLULINKID", "M_ODESC"},
                                                   {"StkAttr", "M_PLULINKID", search, "M_PLULINKID", "M_COLOR"},
                                                   {"StkSize", "M_PLULINKID", search, "M_PLULINKID", "M_SIZE"},
                                                   {"StkPack", "M_PLULINKID", search, "M_PLULINKID", "M_STOCKPACK"},
                                                   {"StkBar", "M_PLULINKID", search, "M_PLULINKID", "M_BARCODE"},
                                                   {"StkAlu", "M_PLULINKID", search, "M_PLULINKID", "M_ALU"},
                                                   {"SuppDesc", "M_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    // A line gets its reference, supplier and customer from the header with the same S_ID. The
    // header dataset must therefore hold the same range and stores as the lines.
    session::DataModule::addLookups(tblSLedger, {{"MRefNo", "S_ID", tblMLedger, "S_ID", "S_REFNO"},
                                                 {"MSupplier", "S_ID", tblMLedger, "S_ID", "S_SUPPLIER"},
                                                 {"MCustomer", "S_ID", tblMLedger, "S_ID", "S_CUSTOMER"}});
    search->open();
}

// Both the extraction and the report choose the item dataset through this method, which keeps
// master and detail paired.
data::Dataset *TdmStkLedger::items(DetailGrouping grouping) const
{
    return grouping == DetailGrouping::Supplier ? tblStockSupp : tblStock;
}

TdlgStkLedgerFilter::TdlgStkLedgerFilter(const QString &title, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkLedger>(), createLedgerReport, ledgerDefinition, title, parent)
{
    QStringList sorts;
    for (const char *s : LedgerSorts)
        sorts << QLatin1String(s);
    lineSort = addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Ledger Sort By"), "ComboBox3", sorts);
    status =
        addChoiceCombo(choicesBox(), "Panel4", QStringLiteral("Document Status"), "ComboBox4", ledgerStatusItems());
    // The default range runs from the first of the current month to today; on the first of a month
    // it is that single day.
    const QDate today = platform::today();
    dates = addDateRange(choicesBox(), "GroupBox4", QStringLiteral("Date From"), "DateTimePicker1", "DateTimePicker2",
                         QDate(today.year(), today.month(), 1), today);
}

// Takes a copy of the controls for one extraction. The store is passed in by the caller and not
// read from a control here.
LedgerChoices TdlgStkLedgerFilter::choices(const StoreChoice &store) const
{
    LedgerChoices c;
    c.grouping = detailGrouping(*this);
    c.sort = sortIndex();
    c.lineSort = lineSort->currentIndex();
    c.status = status->currentIndex();
    c.from = dateOf(dates.from);
    c.to = dateOf(dates.to);
    c.store = store;
    // An empty term means no restriction, and extractChoices relies on that to decide whether the
    // lines cover exactly the listed items.
    c.restrictionTerm = restrictionSqlTerm(QStringLiteral("Mas.M_Supplier"));
    return c;
}

// Only the stores are tested. Dates, status and grouping play no part, so the check can pass for a
// range that then yields no items.
PresenceCheck TdlgStkLedgerFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, ledgerCheckSql(choices.store)};
}

ExtractionOf<LedgerChoices> TdlgStkLedgerFilter::extractChoices(const ExtractChoices &extract)
{
    TdmStkLedger &m = module();
    // The lines and headers of the previous extraction are closed first, before their master and
    // statements are replaced.
    m.tblSLedger->close();
    m.tblMLedger->close();
    // Both item queries are reset whatever the grouping, since the previous extraction may have
    // used the other one.
    resetQueries({m.tblStock, m.tblStockSupp});
    const LedgerChoices c = choices(extract.store);
    data::Dataset *items = m.items(c.grouping);
    // The headers are opened before the line read is started, so the lookups by S_ID have their
    // rows when lines arrive.
    m.tblMLedger->setSql(ledgerHeaderSql(c));
    m.tblMLedger->open();
    m.tblSLedger->setMasterSource(items);
    // The items are those with lines under the same conditions: unless a
    // restriction narrows them, every line read belongs to a listed item.
    m.tblSLedger->setDetailCoversMaster(c.restrictionTerm.isEmpty());
    m.tblSLedger->setSql(ledgerLineSql(c));
    // That statement runs beside the items' and the user's next steps.
    m.tblSLedger->readDetailsAhead({QStringLiteral("M_PluLinkID")});
    // The item statement is handed back, not opened here. The choices go with it so that the
    // report is built from the values the statements used.
    return {{items, ledgerItemSql(c)}, c};
}

}  // namespace stockanalysis::detail
