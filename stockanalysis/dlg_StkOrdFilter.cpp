// The reorder and alert filter: its definition, Extract and the handheld export.

#include "stockanalysis/dlg_StkOrdFilter.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/StkOrdReport.h"
#include "stockanalysis/dlg_PdaPalmExport.h"
#include "stockanalysis/dm_StkOrdFilter.h"

#include <QComboBox>
#include <QPushButton>

namespace stockanalysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Turns the user's filter choices into the reorder or alert query and passes its rows on to print
// or handheld export. The definition built here configures the shared filter base, which calls
// back into presenceCheck and extractChoices. The choices returned with the statement are read
// again by ExportClick, so an export follows the last Extract and not later changes in the combos.
AnalysisFilterDefinition stkOrdDefinition(TdmStkOrdFilter &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkOrdFilter");
    d.caption = QStringLiteral("Stock Reorder Filter");
    d.titles = {QLatin1String(ReorderTitle), QLatin1String(AlertTitle)};
    d.lists = {m.tblStore, m.tblRegion,     m.qryStore,    m.tblBrand,  m.tblCategory,
               m.tblGroup, m.tblDepartment, m.tblSupplier, m.qqryStock, QStringLiteral("CoStkOrdFilterApp")};
    d.alwaysTerms = QLatin1String(StkOrdAlwaysTerms);
    return d;
}

}  // namespace

TdlgStkOrdFilter::TdlgStkOrdFilter(const QString &title, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkOrdFilter>(), createStkOrdReport, stkOrdDefinition, title, parent)
{
    BitBtn5 = addExtraButton(QStringLiteral("BitBtn5"), QStringLiteral("Export To..."), [this] { ExportClick(); });
}

StkOrdMode TdlgStkOrdFilter::mode() const
{
    // Reorder is the answer whenever the title lookup leaves m untouched.
    StkOrdMode m = StkOrdMode::Reorder;
    stkOrdModeOfTitle(windowTitle(), &m);
    return m;
}

PresenceCheck TdlgStkOrdFilter::presenceCheck(const ExtractChoices &choices)
{
    return {module().qryCheckStk, stkOrdCheckSql(choices.store)};
}

ExtractionOf<StkOrdChoices> TdlgStkOrdFilter::extractChoices(const ExtractChoices &choices)
{
    // Both queries are reset, whichever grouping follows, so a filter left from an earlier
    // extraction cannot hide rows of the new one.
    for (data::Dataset *q : {module().qryIJStock, module().qryIJStockSupp}) {
        q->close();
        q->setFiltered(false);
        q->setFilter(QString());
    }
    StkOrdChoices c;
    c.mode = mode();
    // Clamps before the cast: an index of -1, a combo without a selection, becomes 0, and 7 would
    // become 4.
    c.grouping = StkOrdGrouping(qBound(0, groupingIndex(), 4));
    c.sort = sortIndex();
    c.store = choices.store;
    c.restrictionTerm = restrictionSqlTerm(QStringLiteral("MasSupp.M_Supplier"));
    const QString sql = stkOrdSql(c);
    if (c.grouping == StkOrdGrouping::Supplier)
        session::showSqlMessage(sql);
    return {{module().reportQuery(c.grouping), sql}, c};
}

QString TdlgStkOrdFilter::openErrorText(const QString &error, const QString &sql) const { return error + u'\r' + sql; }

// The criteria are applied first so that the file holds the narrowed rows. SUPP marks rows per
// item and supplier, for which the export dialog leaves out its row count message.
void TdlgStkOrdFilter::ExportClick()
{
    ApplyFilterCriteria();
    TdlgPdaPalmExport dialog;
    const bool supplier = extractedChoices().grouping == StkOrdGrouping::Supplier;
    dialog.ShowForStore(session::appSettings().DefaultStore, supplier ? QStringLiteral("SUPP") : QStringLiteral("0"),
                        extracted());
}

}  // namespace stockanalysis
