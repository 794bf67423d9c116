// The journals' catalogue entries.

#include "journals/JournalCatalogue.h"

#include "session/ReportCatalogue.h"
#include "framework/bysku/dlg_PluFilter.h"
#include "journals/adjust/dlg_AdjustFilter.h"
#include "journals/adjust/dlg_AdjustFilterStkTake.h"
#include "journals/adjustreason/dlg_AdjustFilter2.h"
#include "journals/billing/dlg_InternalBillingAccuracyFilter.h"
#include "journals/billing/dlg_InternalBillingFilter.h"
#include "journals/bysku/PluJournals.h"
#include "journals/delivery/dlg_DeliveryFilter.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/erp/dlg_ErpPortalFilters.h"
#include "journals/pending/dlg_LockDocFilter.h"
#include "journals/produce/dlg_ProduceFilter.h"
#include "journals/purchase/dlg_PurchaseFilter.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "journals/receive/dlg_ReceiveFilter.h"
#include "journals/receivegroup/dlg_ReceiveGroupFilter.h"
#include "journals/return/dlg_ReturnFilter.h"
#include "journals/returnsupp/dlg_ReturnSuppFilter.h"
#include "journals/salesorder/dlg_SalesOrderFilter.h"
#include "journals/supplierreturn/dlg_SupplierReturnFilter.h"
#include "journals/take/dlg_TakeFilter.h"
#include "journals/transfer/dlg_TransferFilter.h"
#include "journals/transfermatch/dlg_WrposTransferFilter.h"
#include "platform/core/Messages.h"

#include <memory>

namespace journals {

namespace {

// A filter created without an owner, shown through ShowFilter with the
// entry's mode, and freed when it closes.
template <typename Filter>
session::CatalogueOpener showFilterEntry()
{
    // Nothing is built at registration: each opening makes a new filter. The unique_ptr destroys
    // it as soon as ShowFilter returns, so ShowFilter has to block until the dialog is finished
    // with; a call that merely put the window up would lose it at once.
    return [](const session::CatalogueContext &context) {
        auto filter = std::make_unique<Filter>();
        filter->ShowFilter(context.mode);
    };
}

// A journal's filter from its definition: a journal with outstanding modes
// or a mode in its caption is shown with the entry's mode, the others as
// they are.
session::CatalogueOpener journalEntry(JournalDefinition (*definition)())
{
    // Just the function pointer is captured. The definition is built again at each opening, so
    // whatever the function reads while building it is read then and not at start-up.
    return [definition](const session::CatalogueContext &context) {
        auto filter = std::make_unique<TdlgJournalFilter>(definition());
        // Both flags default to false, and a definition that sets neither goes to Modal::exec,
        // where context.mode is dropped. A journal whose entries differ by mode must set one of
        // them, or those entries would all open the same way.
        if (filter->definition().hasOutstanding || filter->definition().modeInCaption)
            filter->ShowFilter(context.mode);
        else
            platform::Modal::exec(filter.get());
    };
}

}  // namespace

// Pairs each title with an opener or a dialog factory. The dialogs and journal definitions are
// made when an entry is opened; the list from pluJournals is the exception, as it is walked here.
void RegisterCatalogueEntries()
{
    session::registerCatalogueEntry(QStringLiteral("Quotation Journal"), showFilterEntry<TdlgQuotationFilter>());
    // Same opener as the plain quotation entry: the two can differ only through the context.mode
    // handed to ShowFilter.
    session::registerCatalogueEntry(QStringLiteral("Outstanding Quotation Journal"),
                                showFilterEntry<TdlgQuotationFilter>());
    session::registerCatalogueEntry(QStringLiteral("Sales Order Journal"), journalEntry(salesOrderJournal));
    session::registerCatalogueEntry(QStringLiteral("Outstanding Sales Order Journal"), journalEntry(salesOrderJournal));
    session::registerCatalogueEntry(QStringLiteral("Delivery Order Journal"), journalEntry(deliveryJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Receive Journal"), journalEntry(receiveJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Return Journal"), journalEntry(returnJournal));
    session::registerCatalogueEntry(QStringLiteral("Purchase Order Journal"), journalEntry(purchaseJournal));
    session::registerCatalogueEntry(QStringLiteral("Outstanding Purchase Order Journal"), journalEntry(purchaseJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal"), journalEntry(adjustJournal));
    // The stock take variant has a definition of its own, unlike the outstanding entries, which
    // reuse the plain journal's definition and rely on the mode.
    session::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal - Stock Take"),
                                journalEntry(adjustStockTakeJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Production Journal"), journalEntry(produceJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Transfer Journal"), journalEntry(transferJournal));
    session::registerCatalogueEntry(QStringLiteral("Stock Take Journal"), journalEntry(takeJournal));
    // Hold and Lock share one definition, so only the mode in the context can tell them apart.
    session::registerCatalogueEntry(QStringLiteral("Hold Journal"), journalEntry(pendingJournal));
    session::registerCatalogueEntry(QStringLiteral("Lock Journal"), journalEntry(pendingJournal));
    // Each opener keeps its own copy of j because it runs after the loop has ended; a reference to
    // the loop variable could dangle by then. The title comes from the journal itself, and the
    // context is ignored.
    for (const framework::bysku::PluJournal &j : bysku::pluJournals())
        session::registerCatalogueEntry(j.title, [j](const session::CatalogueContext &) { framework::bysku::showPluFilter(j); });
    session::registerCatalogueEntry(QStringLiteral("Stock Receive Journal/ERP Portal"), journalEntry(receiveJournalErp));
    session::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal/ERP Portal"), journalEntry(adjustJournalErp));
    session::registerCatalogueEntry(QStringLiteral("Supplier Return Journal"), journalEntry(supplierReturnJournal));
    session::registerCatalogueEntry(QStringLiteral("Internal Billing/Invoicing Journal"),
                                journalEntry(internalBillingJournal));
    // This filter is a class of its own, not a JournalDefinition, and takes no mode, so it can use
    // neither helper above and is run directly.
    session::registerCatalogueEntry(QStringLiteral("Internal Billing Accuracy Report"), [](const session::CatalogueContext &) {
        auto filter = std::make_unique<TdlgInternalBillingAccuracyFilter>();
        platform::Modal::exec(filter.get());
    });
    // These factories return a bare new dialog and keep no pointer to it, so whoever calls one has
    // to take ownership.
    session::registerModalEntry(QStringLiteral("Stock Adjustment Journal By Reason"), [] { return new TdlgAdjustFilter2; });
    session::registerModalEntry(QStringLiteral("Stock Receive Journal By Grouping"), [] { return new TdlgReceiveGroupFilter; });
    session::registerModalEntry(QStringLiteral("Stock Return Journal By Supplier"), [] { return new TdlgReturnSuppFilter; });
    session::registerModalEntry(QStringLiteral("WRPOS Stock Transfer Journal - Matching"),
                            [] { return new TdlgWrposTransferFilter; });
}

}  // namespace journals
