// "Stock Purchase Latest Information": the items with last-purchase records
// in the stores, each with its records and the store's balance.

#include "session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/detail/StkDetailParts.h"

#include <QComboBox>

namespace stockanalysis::detail {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

void addPurcQueries(TdmStkDetail &m)
{
    session::DataModule &dm = m.module();
    data::Dataset *stock = dm.dataset("tblStock", QString());
    data::Dataset *records = dm.dataset("tblStkSupp", m.stkDb);
    session::DataModule::addLookups(stock, {{"BrandDesc", "M_BRAND", m.tblBrand, "M_CODE", "M_DESC"},
                                        {"CatDesc", "M_CATEGORY", m.tblCategory, "M_CODE", "M_DESC"},
                                        {"DeptDesc", "M_DEPARTMENT", m.tblDepartment, "M_CODE", "M_DESC"},
                                        {"GroupDesc", "M_GROUP", m.tblGroup, "M_CODE", "M_DESC"}});
    session::DataModule::addLookups(records, {{"SuppDesc", "S_SUPPLIER", m.tblSupplier, "M_CODE", "M_DESC"}});
}

PurcChoices purcChoices(const TdlgAnalysisFilter &f, const StoreChoice &store, const DetailControls &w)
{
    PurcChoices c;
    c.grouping = detailGrouping(f);
    c.sort = f.sortIndex();
    c.recordSort = w.first->currentIndex();
    c.store = store;
    if (const session::UserRestriction &user = session::userRestriction(); user.supplierLogin())
        c.supplierLogin = user.userCode;
    else
        c.linkTerm = user.LinkMasCondition;
    return c;
}

Extraction extractPurc(TdlgAnalysisFilter &f, TdmStkDetail &m, const ExtractChoices &choices, const DetailControls &w)
{
    data::Dataset *stock = datasetOf(m, "tblStock");
    data::Dataset *records = datasetOf(m, "tblStkSupp");
    records->close();
    resetQueries({stock});
    const PurcChoices c = purcChoices(f, choices.store, w);
    records->setMasterSource(stock);
    records->setSql(purcRecordSql(c));
    // The items are those with records under the same terms, so for an
    // unrestricted user one statement reads every item's records.
    records->setDetailCoversMaster(c.supplierLogin.isEmpty() && c.linkTerm.isEmpty());
    // That statement runs beside the items' and the user's next steps.
    records->readDetailsAhead({QStringLiteral("M_PluLinkID")});
    return {stock, purcItemSql(c)};
}

QDialog *createPurcReport(TdlgAnalysisFilter &f, TdmStkDetail &m)
{
    data::Dataset *records = datasetOf(m, "tblStkSupp");
    // The dialog shows while the read started by Extract goes on.
    records->openAhead();
    const ReportInputs in = f.inputs();
    AnalysisReportData data;
    data.dataset = f.extracted();
    data.morePipelines = {{QStringLiteral("ppDBSPurc") + groupingLetter(f.groupingIndex()), records}};
    data.pictures.insert(QStringLiteral("S_LPCOST"), framework::Picture::Cos);
    data.pictures.insert(QStringLiteral("S_QTY"), framework::Picture::Qty);
    data.pictures.insert(QStringLiteral("Balance"), framework::Picture::Qty);
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVPeriodCalc"), [in] { return in.captions.sort; }}};
    return createDetailReport(f, purcFamily(), data);
}

std::unique_ptr<TdmStkDetail> purcModule()
{
    auto m = std::make_unique<TdmStkDetail>(QStringLiteral("dmStkPurcFilter"), QStringLiteral("CoStkPurcFilter"));
    addPurcQueries(*m);
    return m;
}

AnalysisFilterDefinition purcDefinition(TdmStkDetail &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkPurcFilter");
    d.caption = QStringLiteral("Stock Purchase Latest Information");
    d.lists = m.lists();
    d.groupings = {QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"), QStringLiteral("Group By Group"),
                   QStringLiteral("Group By Department")};
    d.alwaysTerms = QStringLiteral("(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    return d;
}

}  // namespace

TdlgStkPurcFilter::TdlgStkPurcFilter(const QString &title, QWidget *parent)
    : ModuleFilter(purcModule(), [](TdmStkDetail &m) { return purcDefinition(m); }, title, parent)
{
    m_controls.first = addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Supplier Information Sort By"),
                                      "ComboBox3", purcRecordSorts());
    ranges()->setRangeVisible(SupplierRange, false);
}

PresenceCheck TdlgStkPurcFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, purcCheckSql(purcChoices(*this, choices.store, m_controls))};
}

Extraction TdlgStkPurcFilter::extract(const ExtractChoices &choices)
{
    return extractPurc(*this, module(), choices, m_controls);
}

QDialog *TdlgStkPurcFilter::createReport() { return createPurcReport(*this, module()); }

}  // namespace stockanalysis::detail
