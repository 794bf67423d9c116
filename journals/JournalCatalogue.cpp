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
app::CatalogueOpener showFilterEntry()
{
    return [](const app::CatalogueContext &context) {
        auto filter = std::make_unique<Filter>();
        filter->ShowFilter(context.mode);
    };
}

// A journal's filter from its definition: a journal with outstanding modes
// or a mode in its caption is shown with the entry's mode, the others as
// they are.
app::CatalogueOpener journalEntry(JournalDefinition (*definition)())
{
    return [definition](const app::CatalogueContext &context) {
        auto filter = std::make_unique<TdlgJournalFilter>(definition());
        if (filter->definition().hasOutstanding || filter->definition().modeInCaption)
            filter->ShowFilter(context.mode);
        else
            platform::Modal::exec(filter.get());
    };
}

}  // namespace

void RegisterCatalogueEntries()
{
    app::registerCatalogueEntry(QStringLiteral("Quotation Journal"), showFilterEntry<TdlgQuotationFilter>());
    app::registerCatalogueEntry(QStringLiteral("Outstanding Quotation Journal"),
                                showFilterEntry<TdlgQuotationFilter>());
    app::registerCatalogueEntry(QStringLiteral("Sales Order Journal"), journalEntry(salesOrderJournal));
    app::registerCatalogueEntry(QStringLiteral("Outstanding Sales Order Journal"), journalEntry(salesOrderJournal));
    app::registerCatalogueEntry(QStringLiteral("Delivery Order Journal"), journalEntry(deliveryJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Receive Journal"), journalEntry(receiveJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Return Journal"), journalEntry(returnJournal));
    app::registerCatalogueEntry(QStringLiteral("Purchase Order Journal"), journalEntry(purchaseJournal));
    app::registerCatalogueEntry(QStringLiteral("Outstanding Purchase Order Journal"), journalEntry(purchaseJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal"), journalEntry(adjustJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal - Stock Take"),
                                journalEntry(adjustStockTakeJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Production Journal"), journalEntry(produceJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Transfer Journal"), journalEntry(transferJournal));
    app::registerCatalogueEntry(QStringLiteral("Stock Take Journal"), journalEntry(takeJournal));
    app::registerCatalogueEntry(QStringLiteral("Hold Journal"), journalEntry(pendingJournal));
    app::registerCatalogueEntry(QStringLiteral("Lock Journal"), journalEntry(pendingJournal));
    for (const framework::bysku::PluJournal &j : bysku::pluJournals())
        app::registerCatalogueEntry(j.title, [j](const app::CatalogueContext &) { framework::bysku::showPluFilter(j); });
    app::registerCatalogueEntry(QStringLiteral("Stock Receive Journal/ERP Portal"), journalEntry(receiveJournalErp));
    app::registerCatalogueEntry(QStringLiteral("Stock Adjustment Journal/ERP Portal"), journalEntry(adjustJournalErp));
    app::registerCatalogueEntry(QStringLiteral("Supplier Return Journal"), journalEntry(supplierReturnJournal));
    app::registerCatalogueEntry(QStringLiteral("Internal Billing/Invoicing Journal"),
                                journalEntry(internalBillingJournal));
    app::registerCatalogueEntry(QStringLiteral("Internal Billing Accuracy Report"), [](const app::CatalogueContext &) {
        auto filter = std::make_unique<TdlgInternalBillingAccuracyFilter>();
        platform::Modal::exec(filter.get());
    });
    app::registerModalEntry(QStringLiteral("Stock Adjustment Journal By Reason"), [] { return new TdlgAdjustFilter2; });
    app::registerModalEntry(QStringLiteral("Stock Receive Journal By Grouping"), [] { return new TdlgReceiveGroupFilter; });
    app::registerModalEntry(QStringLiteral("Stock Return Journal By Supplier"), [] { return new TdlgReturnSuppFilter; });
    app::registerModalEntry(QStringLiteral("WRPOS Stock Transfer Journal - Matching"),
                            [] { return new TdlgWrposTransferFilter; });
}

}  // namespace journals
