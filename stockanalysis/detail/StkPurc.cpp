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

// The report reads only the extracted choices: the controls may say otherwise by now.
QDialog *createPurcReport(TdmStkPurc &m, const PurcChoices &c, const ReportInputs &in)
{
    // The dialog shows while the read started by Extract goes on.
    m.tblStkSupp->openAhead();
    AnalysisReportData data;
    data.dataset = m.tblStock;
    data.morePipelines = {{QStringLiteral("ppDBSPurc") + groupingLetter(c.grouping), m.tblStkSupp}};
    data.pictures.insert(QStringLiteral("S_LPCOST"), framework::Picture::Cos);
    data.pictures.insert(QStringLiteral("S_QTY"), framework::Picture::Qty);
    data.pictures.insert(QStringLiteral("Balance"), framework::Picture::Qty);
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVPeriodCalc"), captionOf(in, &ReportCaptions::sort)}};
    return createDetailReport(c.grouping, purcFamily(), in, data);
}

AnalysisFilterDefinition purcDefinition(TdmStkPurc &m)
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

TdmStkPurc::TdmStkPurc() : TdmStkDetail(QStringLiteral("dmStkPurcFilter"), QStringLiteral("CoStkPurcFilter"))
{
    session::DataModule &dm = module();
    tblStock = dm.dataset("tblStock", QString());
    tblStkSupp = dm.dataset("tblStkSupp", stkDb);
    addGroupDescriptions(tblStock);
    session::DataModule::addLookups(tblStkSupp, {{"SuppDesc", "S_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
}

TdlgStkPurcFilter::TdlgStkPurcFilter(const QString &title, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkPurc>(), createPurcReport, purcDefinition, title, parent)
{
    recordSort = addChoiceCombo(choicesBox(), "Panel3", QStringLiteral("Supplier Information Sort By"), "ComboBox3",
                                purcRecordSorts());
    ranges()->setRangeVisible(SupplierRange, false);
}

PurcChoices TdlgStkPurcFilter::choices(const StoreChoice &store) const
{
    PurcChoices c;
    c.grouping = detailGrouping(*this);
    c.sort = sortIndex();
    c.recordSort = recordSort->currentIndex();
    c.store = store;
    if (const session::UserRestriction &user = session::userRestriction(); user.supplierLogin())
        c.supplierLogin = user.userCode;
    else
        c.linkTerm = user.LinkMasCondition;
    return c;
}

PresenceCheck TdlgStkPurcFilter::presenceCheck(const ExtractChoices &extract)
{
    return {module().qryCheckStk, purcCheckSql(choices(extract.store))};
}

ExtractionOf<PurcChoices> TdlgStkPurcFilter::extractChoices(const ExtractChoices &extract)
{
    TdmStkPurc &m = module();
    m.tblStkSupp->close();
    resetQueries({m.tblStock});
    const PurcChoices c = choices(extract.store);
    m.tblStkSupp->setMasterSource(m.tblStock);
    m.tblStkSupp->setSql(purcRecordSql(c));
    // The items are those with records under the same terms, so for an
    // unrestricted user one statement reads every item's records.
    m.tblStkSupp->setDetailCoversMaster(c.supplierLogin.isEmpty() && c.linkTerm.isEmpty());
    // That statement runs beside the items' and the user's next steps.
    m.tblStkSupp->readDetailsAhead({QStringLiteral("M_PluLinkID")});
    return {{m.tblStock, purcItemSql(c)}, c};
}

}  // namespace stockanalysis::detail
