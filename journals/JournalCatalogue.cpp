// The journals' catalogue entries.

#include "journals/JournalCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "journals/quotation/dlg_QuotationFilter.h"

#include <memory>

namespace journals {

namespace {

// A filter created without an owner, shown through ShowFilter with the
// entry's mode, and freed when it closes.
template <typename Filter>
app::CatalogueOpener showFilterEntry()
{
    return [](const app::CatalogueContext &context) {
        auto filter = std::make_unique<Filter>();
        filter->ShowFilter(context.mode);
    };
}

}  // namespace

void RegisterCatalogueEntries()
{
    app::registerCatalogueEntry(QStringLiteral("Quotation Journal"), showFilterEntry<TdlgQuotationFilter>());
    app::registerCatalogueEntry(QStringLiteral("Outstanding Quotation Journal"),
                                showFilterEntry<TdlgQuotationFilter>());
}

}  // namespace journals
