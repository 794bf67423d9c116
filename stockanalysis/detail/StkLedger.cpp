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

const char *const LedgerSorts[] = {"Date", "Store", "Document"};

void addLedgerQueries(TdmStkDetail &m)
{
    session::DataModule &dm = m.module();
    data::Dataset *stock = dm.dataset("tblStock", QString());
    data::Dataset *stockSupp = dm.dataset("tblStockSupp", QString());
    data::Dataset *search = dm.dataset("tblStkSearch", m.appDb,
                                       {"Select M_PluLinkID, M_Barcode, M_Alu, M_Desc, M_ODesc, M_Color, M_Size, "
                                        "M_StockPack From Mas_Stock Order By M_PluLinkID"});
    search->setOpenOnDemand(true);
    data::Dataset *headers = dm.dataset("tblMLedger", m.stkDb);
    data::Dataset *lines = dm.dataset("tblSLedger", m.stkDb);
    session::DataModule::addLookups(stock, {{"BrandDesc", "M_BRAND", m.tblBrand, "M_CODE", "M_DESC"},
                                        {"CatDesc", "M_CATEGORY", m.tblCategory, "M_CODE", "M_DESC"},
                                        {"DeptDesc", "M_DEPARTMENT", m.tblDepartment, "M_CODE", "M_DESC"},
                                        {"GroupDesc", "M_GROUP", m.tblGroup, "M_CODE", "M_DESC"}});
    session::DataModule::addLookups(stockSupp, {{"StkDesc", "M_PLULINKID", search, "M_PLULINKID", "M_DESC"},
                                            {"StkODesc", "M_PLULINKID", search, "M_PLULINKID", "M_ODESC"},
                                            {"StkAttr", "M_PLULINKID", search, "M_PLULINKID", "M_COLOR"},
                                            {"StkSize", "M_PLULINKID", search, "M_PLULINKID", "M_SIZE"},
                                            {"StkPack", "M_PLULINKID", search, "M_PLULINKID", "M_STOCKPACK"},
                                            {"StkBar", "M_PLULINKID", search, "M_PLULINKID", "M_BARCODE"},
                                            {"StkAlu", "M_PLULINKID", search, "M_PLULINKID", "M_ALU"},
                                            {"SuppDesc", "M_SUPPLIER", m.tblSupplier, "M_CODE", "M_DESC"}});
    session::DataModule::addLookups(lines, {{"MRefNo", "S_ID", headers, "S_ID", "S_REFNO"},
                                        {"MSupplier", "S_ID", headers, "S_ID", "S_SUPPLIER"},
                                        {"MCustomer", "S_ID", headers, "S_ID", "S_CUSTOMER"}});
    search->open();
}

LedgerChoices ledgerChoices(const TdlgAnalysisFilter &f, const StoreChoice &store, const DetailControls &w)
{
    LedgerChoices c;
    c.grouping = detailGrouping(f);
    c.sort = f.sortIndex();
    c.lineSort = w.first->currentIndex();
    c.status = w.second->currentIndex();
    c.from = dateOf(w.from);
    c.to = dateOf(w.to);
    c.store = store;
    c.restrictionTerm = TdlgAnalysisFilter::restrictionSqlTerm(QStringLiteral("Mas.M_Supplier"));
    return c;
}

Extraction extractLedger(TdlgAnalysisFilter &f, TdmStkDetail &m, const ExtractChoices &choices, const DetailControls &w)
{
    data::Dataset *stock = datasetOf(m, "tblStock");
    data::Dataset *stockSupp = datasetOf(m, "tblStockSupp");
    data::Dataset *headers = datasetOf(m, "tblMLedger");
    data::Dataset *lines = datasetOf(m, "tblSLedger");
    lines->close();
    headers->close();
    resetQueries({stock, stockSupp});
    const LedgerChoices c = ledgerChoices(f, choices.store, w);
    data::Dataset *master = c.grouping == DetailGrouping::Supplier ? stockSupp : stock;
    headers->setSql(ledgerHeaderSql(c));
    headers->open();
    lines->setMasterSource(master);
    // The items are those with lines under the same conditions: unless a
    // restriction narrows them, every line read belongs to a listed item.
    lines->setDetailCoversMaster(c.restrictionTerm.isEmpty());
    lines->setSql(ledgerLineSql(c));
    // That statement runs beside the items' and the user's next steps.
    lines->readDetailsAhead({QStringLiteral("M_PluLinkID")});
    return {master, ledgerItemSql(c)};
}

QDialog *createLedgerReport(TdlgAnalysisFilter &f, TdmStkDetail &m, const DetailControls &w)
{
    data::Dataset *lines = datasetOf(m, "tblSLedger");
    // The dialog shows while the read started by Extract goes on.
    lines->openAhead();
    const ReportInputs in = f.inputs();
    const QString letter = groupingLetter(f.groupingIndex());
    AnalysisReportData data;
    data.dataset = f.extracted();
    data.morePipelines = {{QStringLiteral("ppDBSLedger") + letter, lines}};
    data.pictures.insert(QStringLiteral("S_QTY"), framework::Picture::Qty);
    const QString from = dateOf(w.from).toString(QStringLiteral("dd/MM/yyyy"));
    const QString to = dateOf(w.to).toString(QStringLiteral("dd/MM/yyyy"));
    const QString lineSort = w.first->currentText();
    const QString status = w.second->currentText();
    data.calcHandlers = {
        {QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
        {QStringLiteral("ppVPeriodCalc"), [in] { return in.captions.sort; }},
        {QStringLiteral("ppVLedgerSortCalc"), [lineSort] { return lineSort; }},
        {QStringLiteral("ppVStatusCalc"), [status] { return status; }},
        {QStringLiteral("ppVariable1Calc"), [from] { return from; }},
        {QStringLiteral("ppVariable2Calc"), [to] { return to; }},
        {QStringLiteral("ppVDocCalc"),
         [lines] { return ledgerDocumentName(lines->fieldByName(QStringLiteral("S_DOCUMENT")).asString()); }}};
    return createDetailReport(f, ledgerFamily(), data);
}

std::unique_ptr<TdmStkDetail> ledgerModule()
{
    auto m = std::make_unique<TdmStkDetail>(QStringLiteral("dmStkLedgerFilter"), QStringLiteral("CoStkLedgerFilter"));
    addLedgerQueries(*m);
    return m;
}

AnalysisFilterDefinition ledgerDefinition(TdmStkDetail &m)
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

TdlgStkLedgerFilter::TdlgStkLedgerFilter(const QString &title, QWidget *parent)
    : ModuleFilter(ledgerModule(), [](TdmStkDetail &m) { return ledgerDefinition(m); }, title, parent)
{
    QStringList sorts;
    for (const char *s : LedgerSorts)
        sorts << QLatin1String(s);
    m_controls.first = addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Ledger Sort By"), "ComboBox3", sorts);
    m_controls.second =
        addChoiceCombo(choicesBox(), "Panel4", QStringLiteral("Document Status"), "ComboBox4", ledgerStatusItems());
    const QDate today = platform::today();
    addDateRange(choicesBox(), "GroupBox4", QStringLiteral("Date From"), "DateTimePicker1", "DateTimePicker2",
                 QDate(today.year(), today.month(), 1), today, m_controls);
}

PresenceCheck TdlgStkLedgerFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, ledgerCheckSql(choices.store)};
}

Extraction TdlgStkLedgerFilter::extract(const ExtractChoices &choices)
{
    return extractLedger(*this, module(), choices, m_controls);
}

QDialog *TdlgStkLedgerFilter::createReport() { return createLedgerReport(*this, module(), m_controls); }

}  // namespace stockanalysis::detail
