// The stock analysis family's catalogue entries, in one place.

#include "stockanalysis/StockAnalysisCatalogue.h"

#include "session/ReportCatalogue.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/dlg_Message.h"
#include "platform/core/Messages.h"
#include "stockanalysis/StkOrdSql.h"
#include "stockanalysis/analysis/ForecastSql.h"
#include "stockanalysis/analysis/SalesStkSql.h"
#include "stockanalysis/analysis/StkFSMoveSql.h"
#include "stockanalysis/analysis/dlg_SalesStkFilter.h"
#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"
#include "stockanalysis/analysis/dlg_StockBalFcFilter.h"
#include "stockanalysis/detail/StkDetail.h"
#include "stockanalysis/detail/StkDetailSql.h"
#include "stockanalysis/detail/dlg_SuppHistory.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/dlg_StkOrdFilter.h"
#include "stockanalysis/listings/dlg_CostException.h"
#include "stockanalysis/listings/dlg_MasterListing.h"
#include "stockanalysis/listings/dlg_OfferFilter.h"
#include "stockanalysis/listings/dlg_WriteOffFilter.h"
#include "stockanalysis/movement/MoveSql.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"
#include "stockanalysis/stocktake/StkTakeSql.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

#include <memory>

namespace stockanalysis {

namespace {

// A filter shown modally and freed (with its connections) when it closes.
template <typename Filter>
session::CatalogueOpener modalFilter()
{
    // The context is ignored, so this opener suits filters that need no title and can be
    // constructed without arguments. It captures nothing; the filter type is fixed by the template
    // argument.
    return [](const session::CatalogueContext &) {
        // The filter is created inside the opener, so registering an entry builds no dialog and
        // each opening starts with a fresh one. It can live on the stack because the modal call
        // returns only after the dialog has closed.
        Filter filter;
        platform::Modal::exec(&filter);
    };
}

}  // namespace

// Connects each catalogue title to the code that opens its dialog. Entries are registered in two
// ways: an opener that creates and runs the filter itself, or a factory that just returns a new
// dialog.
void RegisterCatalogueEntries()
{
    using namespace listings;
    // Passes the wait box on as a callable that takes the text, so session code can show it
    // without naming the framework function.
    session::setPleaseWaitBox([](const QString &text) { framework::ShowWaitBox(text); });
    // The factory makes a new dialog on each call and keeps no pointer to it, so ownership passes
    // to whoever calls it.
    session::registerModalEntry(QLatin1String(CheckDoubleTitle), [] { return new TdlgCheckDouble; });

    // The reorder and alert filters take the entry's title as their mode.
    const session::CatalogueOpener reorder = [](const session::CatalogueContext &context) {
        // One opener serves two entries, and the title is the only thing that tells them apart.
        TdlgStkOrdFilter filter(context.title);
        platform::Modal::exec(&filter);
    };
    // The same constants are compared exactly in stkOrdModeOfTitle, so registering a differently
    // worded title would leave the mode unrecognised there.
    session::registerCatalogueEntry(QLatin1String(ReorderTitle), reorder);
    session::registerCatalogueEntry(QLatin1String(AlertTitle), reorder);
    session::registerCatalogueEntry(QLatin1String(ReorderStoreTitle), modalFilter<TdlgStkOrdStoreFilter>());
    session::registerCatalogueEntry(QLatin1String(ReorderYtdTitle), modalFilter<TdlgStkOrdDTYFilter>());
    session::registerCatalogueEntry(QLatin1String(MovementTitle), modalFilter<TdlgStkMoveFilter>());
    session::registerCatalogueEntry(QLatin1String(StockTakeTitle), modalFilter<TdlgStkTakeFilter>());

    const session::CatalogueOpener detailFilter = [](const session::CatalogueContext &context) {
        // The title selects which detail filter is made. The unique_ptr keeps it alive through the
        // modal call and frees it afterwards, also when an exception is thrown.
        const std::unique_ptr<framework::analysis::TdlgAnalysisFilter> filter = detail::createDetailFilter(context.title);
        // A null result means there is no filter to show, and the entry then opens nothing.
        if (filter)
            platform::Modal::exec(filter.get());
    };
    // These four titles share one opener, so a further detail report needs its title here and a
    // matching case in createDetailFilter.
    for (const char *title : {detail::LedgerTitle, detail::TracTitle, detail::PurcTitle, detail::ReceiveTitle})
        session::registerCatalogueEntry(QLatin1String(title), detailFilter);
    session::registerCatalogueEntry(QLatin1String(detail::SuppHistoryTitle), modalFilter<detail::TdlgSuppHistory>());

    // From here several titles share a dialog class and differ in the enum value given to the
    // constructor. The value is fixed in the lambda, so the title serves only as the catalogue key
    // and does not choose the listing.
    session::registerModalEntry(QStringLiteral("Cost Over Price Listing"),
                            [] { return new TdlgCostException(CostListing::OverPrice); });
    session::registerModalEntry(QStringLiteral("Negative Cost Listing"),
                            [] { return new TdlgCostException(CostListing::Negative); });
    // The three master listings follow the same pattern: Inactive, Expire and Package are variants
    // of one filter class, so a change to that class affects all three entries.
    session::registerModalEntry(QStringLiteral("Inactive Stock Listing"),
                            [] { return new TdlgMasterListingFilter(MasterListing::Inactive); });
    session::registerModalEntry(QStringLiteral("Stock Expire Listing"),
                            [] { return new TdlgMasterListingFilter(MasterListing::Expire); });
    session::registerModalEntry(QStringLiteral("Stock Package Listing"),
                            [] { return new TdlgMasterListingFilter(MasterListing::Package); });
    session::registerModalEntry(QStringLiteral("Stock On Offer Listing"), [] { return new TdlgOfferFilter; });
    session::registerModalEntry(QStringLiteral("Serial Number Write Off Report"), [] { return new TdlgWriteOffFilter; });

    // These titles are shared constants instead of literals, so the catalogue key and other users
    // of the constant cannot drift apart.
    session::registerModalEntry(QLatin1String(analysis::SalesStkTitle), [] { return new analysis::TdlgSalesStkFilter; });
    session::registerModalEntry(QLatin1String(analysis::StkFSMoveTitle), [] { return new analysis::TdlgStkFSMoveFilterN; });
    session::registerModalEntry(QLatin1String(analysis::ForecastTitle), [] { return new analysis::TdlgStockBalFcFilter; });
}

}  // namespace stockanalysis
