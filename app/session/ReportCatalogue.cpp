/*
 * Holds the fixed list of reports and enquiries, decides which of them a user sees in a folder,
 * and keeps the openers that show their windows. The folder text is the only tie between the tree
 * and the entries, so both tables must spell it alike. An opener is first registered under an
 * entry's title; catalogueOpener then hands out a wrapped call that also queues a memory release.
 * The openers, the selected title and the please-wait callback are shared by the whole program
 * without locking, so calls should stay on one thread.
 */
#include "app/session/ReportCatalogue.h"

#include "app/session/CurrentUser.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>

namespace app {

namespace {

using C = EntryCondition;
using S = EntryShow;

// The fixed catalogue: folder, title, access code, condition, window class,
// how it is shown, mode. Folders appear in tree order, entries in listing order.
constexpr CatalogueEntry kEntries[] = {
    {"Stock AR Journal", "Quotation Journal", "QUOJOU", C::None, "TdlgQuotationFilter", S::ShowFilter, "NORM"},
    {"Stock AR Journal", "Sales Order Journal", "SALJOU", C::None, "TdlgSalesOrderFilter", S::ShowFilter, "NORM"},
    {"Stock AR Journal", "Delivery Order Journal", "DELJOU", C::None, "TdlgDeliveryFilter", S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By SKU", "DLVPLU", C::None, "TdlgDeliveryPluNFilter", S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By SKU Consignment", "DLVPLU", C::None, "TdlgDeliveryPLUCFilter", S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By Foc SKU", "DLVFOC", C::None, "TdlgDeliveryFocFilter", S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By Customer", "DLVCUS", C::NoLink, "TdlgDeliveryCustFilter", S::Modal, ""},
    {"Stock AR Journal", "AR Consolidate Sales Analysis", "DLVCON", C::None, "TdlgARSalesConsoleFilter", S::Modal, ""},
    {"Stock AR Journal", "AR Sales Analysis By SKU", "DLVANA", C::None, "TdlgARSalesPLUFilter", S::Modal, ""},
    {"Stock AR Journal", "AR Sales Analysis Summary By SKU", "DLVANS", C::None, "TdlgARSalesSumPLUFilter", S::Modal, ""},
    {"Stock AR Journal", "Whole Sales Analysis By SKU", "DLVWHO", C::None, "TdlgWholeSalesPLUFilter", S::Modal, ""},
    {"Stock AR Journal", "Sales Person Sales Report by Schema", "SPSSCH", C::None, "TdlgSpSaleSchemaFilter", S::Modal, ""},
    {"Stock AP Journal", "Purchase Order Journal", "PURJOU", C::None, "TdlgPurchaseFilter", S::ShowFilter, "NORM"},
    {"Stock AP Journal", "Stock Receive Journal", "RECJOU", C::None, "TdlgReceiveFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal By Sku", "RECJOU", C::None, "TdlgReceivePluFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal By Grouping", "RECJOU", C::None, "TdlgReceiveGroupFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal/ERP Portal", "RECJOU", C::None, "TdlgReceiveFilterERP", S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal", "ADJJOU", C::NoSupplierLogin, "TdlgAdjustFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal By Sku", "ADJJOU", C::NoSupplierLogin, "TdlgAdjustPluFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal By Reason", "ADJJOU", C::NoSupplierLogin, "TdlgAdjustFilter2", S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal/ERP Portal", "ADJJOU", C::NoSupplierLogin, "TdlgAdjustFilterERP", S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal - Stock Take", "ASTJOU", C::NoSupplierLogin, "TdlgAdjustFilterStkTake", S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal", "RETJOU", C::None, "TdlgReturnFilter", S::Modal, ""},
    {"Stock AP Journal", "Supplier Return Journal", "RETJOU", C::None, "TdlgSupplierReturnFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal By Sku", "RETJOU", C::None, "TdlgReturnPluFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal By Supplier", "RETJOU", C::None, "TdlgReturnSuppFilter", S::Modal, ""},
    {"Stock AP Journal", "Internal Billing/Invoicing Journal", "INVJOU", C::NoSupplierLogin, "TdlgInternalBillingFilter", S::Modal, ""},
    {"Stock AP Journal", "Internal Billing Accuracy Report", "INVJOU", C::NoSupplierLogin, "TdlgInternalBillingAccuracyFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Transfer Journal", "TRFJOU", C::NoSupplierLogin, "TdlgTransferFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Transfer Journal By Sku", "TRFJOU", C::NoSupplierLogin, "TdlgTransferPLUFilter", S::Modal, ""},
    {"Stock AP Journal", "WRPOS Stock Transfer Journal - Matching", "TRFMAT", C::NoSupplierLogin, "TdlgWrposTransferFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Production Journal", "PROJOU", C::NoSupplierLogin, "TdlgProduceFilter", S::Modal, ""},
    {"Stock AP Journal", "Stock Take Journal", "TAKJOU", C::NoSupplierLogin, "TdlgTakeFilter", S::Modal, ""},
    {"Outstanding Journal", "Outstanding Quotation Journal", "OSQJOU", C::None, "TdlgQuotationFilter", S::ShowFilter, "OUT"},
    {"Outstanding Journal", "Outstanding Sales Order Journal", "OSSJOU", C::None, "TdlgSalesOrderFilter", S::ShowFilter, "OUT"},
    {"Outstanding Journal", "Outstanding Purchase Order Journal", "OSPJOU", C::None, "TdlgPurchaseFilter", S::ShowFilter, "OUT"},
    {"All Pending Journal", "Hold Journal", "HOLJOU", C::None, "TdlgLockDocFilter", S::ShowFilter, "HOLD"},
    {"All Pending Journal", "Lock Journal", "LOCJOU", C::None, "TdlgLockDocFilter", S::ShowFilter, "LOCK"},
    {"Stock Analysis", "Stock Balance Report", "BALANA", C::None, "TdlgStkBalFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report (New)", "BALANN", C::None, "TdlgStkBalFilterN", S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report-MONTHLY", "BALMTH", C::None, "TdlgStkBal_MTHFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Multi Store", "MBAANA", C::None, "TdlgStkBalFilterStore", S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Multi Store (Total)", "MBAANA", C::None, "TdlgStkBalFilterStoreTotal", S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Attribute & Size", "ABAANA", C::None, "TdlgStkBalFilterAS", S::Modal, ""},
    {"Stock Analysis", "Attribute & Size Balance Report", "ABAANA", C::None, "TdlgStkBal2FilterAS", S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report", "ORDANA", C::None, "TdlgStkOrdFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report by YTD Sales", "ORDANA", C::None, "TdlgStkOrdDTYFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report (Store)", "ORDANA", C::None, "TdlgStkOrdStoreFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Alert Report", "ALEANA", C::None, "TdlgStkOrdFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Movement Report", "MOVANA", C::None, "TdlgStkMoveFilter", S::Modal, ""},
    {"Stock Analysis", "Stock Fast & Slow Moving Report", "FSMOVE", C::None, "TdlgStkFSMoveFilterN", S::Modal, ""},
    {"Stock Analysis", "Sales Versus Stock Report", "", C::AlwaysListed, "TdlgSalesStkFilter", S::Modal, ""},
    {"Stock Detail", "Stock Ledger Report", "LEDANA", C::None, "TdlgStkLedgerFilter", S::Modal, ""},
    {"Stock Detail", "Stock Purchase Latest Information", "PURANA", C::None, "TdlgStkPurcFilter", S::Modal, ""},
    {"Stock Detail", "Stock Area Status Report", "AREANA", C::None, "TdlgStkTracFilter", S::Modal, ""},
    {"Stock Detail", "Latest Supplier Stock Report", "SUPANA", C::None, "TdlgSuppHistory", S::Modal, ""},
    {"Stock Detail", "Daily Sales And Stock Balance Report By Group By Category By Department", "SALBAL", C::None, "TdlgDailySalesFilter", S::Modal, ""},
    {"Stock Detail", "Daily Sales Receive Report", "STKREC", C::None, "TdlgStkReceiveFilter", S::Modal, ""},
    {"Stock Take", "Stock Take Listing", "TAKANA", C::None, "TdlgStkBalFilter", S::Modal, ""},
    {"Stock Take", "Stock Take Variance Report", "VARANA", C::None, "TdlgStkTakeFilter", S::Modal, ""},
    {"Stock Take", "Serial Number Write Off Report", "WRIOFF", C::None, "TdlgWriteOffFilter", S::Modal, ""},
    {"View All Store", "Stock Area Tracing/Status Enquiry", "ARESCR", C::None, "TfrmStockAreaEnq", S::Modal, ""},
    {"View All Store", "Stock Area Performance Enquiry", "PERSCR", C::None, "TfrmStockPerfEnq", S::Modal, ""},
    {"View All Store", "Stock Area Turn Over Enquiry", "TURSCR", C::None, "TfrmStockTurnEnq", S::Modal, ""},
    {"View All Store", "Stock Area Sales Enquiry", "SALSCR", C::None, "TfrmStockSaleEnq", S::Modal, ""},
    {"View by Store", "Stock Movement Enquiry", "MOVSCR", C::None, "TfrmStockMoveEnq", S::Modal, ""},
    {"View by Store", "Stock Card Information Enquiry", "CARSCR", C::None, "TfrmStockCardEnq", S::Modal, ""},
    {"View by Store", "Stock Receive History Enquiry", "RECSCR", C::None, "TfrmStockPurcEnq", S::Modal, ""},
    {"View by Store", "Serial Number Enquiry", "MSNSCR", C::None, "TfrmStockSNEnq", S::Modal, ""},
    {"View by Supplier", "Supplier Purchase History Enquiry", "PURSCR", C::None, "TfrmSuppPurcEnq", S::Modal, ""},
    {"View by Supplier", "Supplier Return History Enquiry", "PURSCR", C::None, "TfrmSuppReturnEnq", S::Modal, ""},
    {"Stock Listing", "Inactive Stock Listing", "INAMIS", C::None, "TdlgInActiveFilter", S::Modal, ""},
    {"Stock Listing", "Stock Expire Listing", "EXPMIS", C::None, "TdlgExpireFilter", S::Modal, ""},
    {"Stock Listing", "Stock On Offer Listing", "OFFMIS", C::NoLink, "TdlgOfferFilter", S::Modal, ""},
    {"Stock Listing", "Stock Package Listing", "PKGMIS", C::None, "TdlgPackageFilter", S::Modal, ""},
    {"Stock Error Listing", "Double Entry Of Sku Code / Barcode / ALU Listing", "DBLPLU", C::None, "TdlgCheckDouble", S::PleaseWaitModal, ""},
    {"Stock Error Listing", "Cost Over Price Listing", "COSTOV", C::None, "TdlgCostOverPrice", S::PleaseWaitModal, ""},
    {"Stock Error Listing", "Negative Cost Listing", "COSTNG", C::None, "TdlgNegativeCost", S::PleaseWaitModal, ""},
    {"User Log Book", "BackEnd Log Book", "PWLOGB", C::None, "TdlgLogBook", S::LogBook, "POS"},
    {"User Log Book", "Stock Inventory Log Book", "SWLOGB", C::None, "TdlgLogBook", S::LogBook, "STOCK"},
    {"User Log Book", "Stock Zozuviri Log Book", "RWLOGB", C::None, "TdlgLogBook", S::LogBook, "REPORT"},
    {"Sales Forecast Report", "Brand Sales Forecast Report", "BRASFC", C::None, "TdlgBrandSalesForecastFilter", S::Modal, ""},
    {"Sales Forecast Report", "Category Sales Forecast Report", "CATSFC", C::None, "TdlgCategorySalesForecastFilter", S::Modal, ""},
    {"Sales Forecast Report", "Group Sales Forecast Report", "GRPSFC", C::None, "TdlgGroupSalesForecastFilter", S::Modal, ""},
    {"Sales Forecast Report", "Department Sales Forecast Report", "DEPSFC", C::None, "TdlgDepartmentSalesForecastFilter", S::Modal, ""},
    {"Sales Forecast Report", "Supplier Sales Forecast Report", "SUPSFC", C::None, "TdlgSupplierSalesForecastFilter", S::Modal, ""},
    {"Sales Forecast Report", "Stock Balance Forecast Report", "STKSFC", C::None, "TdlgStockBalFcFilter", S::Modal, ""},
};

// The key is the title because access codes are not unique: RECJOU alone belongs to four stock
// receive entries. The map is created at first use, so registration does not depend on the order
// in which source files initialise their globals.
QHash<QString, CatalogueOpener> &registry()
{
    static QHash<QString, CatalogueOpener> openers;
    return openers;
}

}  // namespace

// Groups and folders are kept in the order given here. When a folder is added or renamed, change
// the entries of the table above with it: an entry whose folder is not in the tree gets no header,
// and a folder without matching entries lists nothing. "Stock Analysis" is both a group and a
// folder inside it, so the text alone does not tell which of the two is meant.
const QList<CatalogueGroup> &CatalogueTree()
{
    static const QList<CatalogueGroup> tree = {
        {"Stock Journal", {"Stock AR Journal", "Stock AP Journal", "Outstanding Journal", "All Pending Journal"}},
        {"Stock Analysis", {"Stock Analysis", "Stock Detail", "Stock Take"}},
        {"Screen Enquiry", {"View All Store", "View by Store", "View by Supplier"}},
        {"Miscellaneous", {"Stock Listing", "Stock Error Listing", "User Log Book", "Sales Forecast Report"}},
    };
    return tree;
}

// A view of the constant table, not a copy; it stays valid for the whole run.
std::span<const CatalogueEntry> CatalogueEntries() { return kEntries; }

// The match is exact, including case and spaces, and gives nullptr when there is none. Titles must
// stay unique across all folders, because neither this search nor the opener map looks at the
// folder: of two equal titles only the first would be found. The pointer leads into the constant
// table and must not be deleted.
const CatalogueEntry *FindCatalogueEntry(const QString &title)
{
    for (const CatalogueEntry &entry : kEntries)
        if (title == QLatin1String(entry.title))
            return &entry;
    return nullptr;
}

// Puts the group before the folder: "Stock Detail" gives "Stock Analysis | Stock Detail". Text
// that is no folder, such as the group name "Miscellaneous", gives an empty string.
QString FolderHeader(const QString &folder)
{
    for (const CatalogueGroup &group : CatalogueTree())
        if (group.folders.contains(folder))
            return QLatin1String(group.name) + QStringLiteral(" | ") + folder;
    return {};
}

// Lists the titles of one folder in table order. An entry is shown when its condition holds and
// hasAccess accepts its code, so entries sharing a code and a condition appear or vanish together.
// An unknown folder gives an empty list. hasAccess must be callable, since it is used without a
// test.
QStringList VisibleEntries(const QString &folder, const CurrentUser &user,
                           const std::function<bool(const QString &code)> &hasAccess)
{
    QStringList titles;
    for (const CatalogueEntry &entry : kEntries) {
        // Other folders are skipped before any right is checked, so hasAccess runs only for
        // entries of the folder asked for.
        if (folder != QLatin1String(entry.folder))
            continue;
        // Hidden is the starting point: a condition added later without a case of its own keeps
        // its entries off the list.
        bool listed = false;
        switch (entry.condition) {
        // Such an entry has an empty access code, so hasAccess is not asked about it. "Sales
        // Versus Stock Report" is listed this way for every user.
        case C::AlwaysListed: listed = true; break;
        case C::None: listed = hasAccess(QLatin1String(entry.code)); break;
        // The link type is tested first and overrules the right: with UserLinkType 1, "Stock On
        // Offer Listing" stays hidden even if hasAccess accepts OFFMIS.
        case C::NoLink: listed = user.UserLinkType == 0 && hasAccess(QLatin1String(entry.code)); break;
        // A supplier login loses these entries whatever its rights say. In "Stock AP Journal" it
        // cannot see "Stock Take Journal", while "Stock Return Journal" still depends on RETJOU
        // alone.
        case C::NoSupplierLogin: listed = !user.isSupplierLogin() && hasAccess(QLatin1String(entry.code)); break;
        }
        if (listed)
            titles << QLatin1String(entry.title);
    }
    return titles;
}

// Registering a title again replaces its opener without notice, and the result is still true.
// False means that the title is not in the catalogue, so a misspelt one shows up here, or that the
// function is empty; the map is then unchanged.
bool registerCatalogueEntry(const QString &title, CatalogueOpener open)
{
    if (!FindCatalogueEntry(title) || !open)
        return false;
    registry().insert(title, std::move(open));
    return true;
}

// Wraps a function that makes a dialog into an opener. The function runs at each opening, not at
// registration, so every opening asks it for a dialog. It does not receive the context, so an
// entry whose window depends on the context has to use registerCatalogueEntry with an opener of
// its own.
bool registerModalEntry(const QString &title, std::function<QDialog *()> create)
{
    // This test is needed here because the lambda below is itself never empty, so
    // registerCatalogueEntry could not notice the missing function.
    if (!create)
        return false;
    return registerCatalogueEntry(title, [create = std::move(create)](const CatalogueContext &) {
        // The guarded pointer turns null if the dialog is destroyed while it is being shown; a
        // plain pointer would dangle in the test after exec.
        QPointer<QDialog> dialog = create();
        // A function that returns null simply opens nothing.
        if (!dialog)
            return;
        platform::Modal::exec(dialog);
        // A window that frees itself on close is gone by now (or queued);
        // any other is freed here so that nothing is left behind.
        if (dialog && !dialog->testAttribute(Qt::WA_DeleteOnClose))
            delete dialog;
    });
}

// Openers already handed out hold their own copy and go on working; only later requests for the
// title come back empty. Removing an unknown title does nothing.
void unregisterCatalogueEntry(const QString &title) { registry().remove(title); }

// Gives an empty function when nothing is registered for the title, so the caller must test the
// result before calling it.
CatalogueOpener catalogueOpener(const QString &title)
{
    // value() returns an empty opener for a missing title without adding one to the map, as the []
    // operator would.
    CatalogueOpener open = registry().value(title);
    if (!open)
        return {};
    // The opener is captured by value, so registering or removing the title while its window is
    // open does not disturb the running call.
    return [open](const CatalogueContext &context) {
        // The release is queued only after the opener returns; an exception thrown from it passes
        // to the caller and skips the release. For a modal entry, returning means that the dialog
        // has been closed.
        open(context);
        // Queued behind the closed windows' own deletion.
        QMetaObject::invokeMethod(qApp, [] { platform::releaseFreedMemory(); }, Qt::QueuedConnection);
    };
}

namespace {
// Empty until a title is set. It is not checked against the catalogue, so it can hold text that
// FindCatalogueEntry does not know.
QString g_selectedTitle;
std::function<void(const QString &)> g_pleaseWait;
}  // namespace

// The reference follows the shared value; take a copy if the title must outlast the next
// selection.
const QString &SelectedReportTitle() { return g_selectedTitle; }
void setSelectedReportTitle(const QString &title) { g_selectedTitle = title; }

// Only one callback is held, and a new one replaces it. An empty function switches the box off,
// which is needed before anything the callback refers to is destroyed.
void setPleaseWaitBox(std::function<void(const QString &text)> show) { g_pleaseWait = std::move(show); }
void showPleaseWaitBox(const QString &text)
{
    // Without a callback the request is dropped, so reports can call this even when no window
    // shows the box.
    if (g_pleaseWait)
        g_pleaseWait(text);
}

}  // namespace app
