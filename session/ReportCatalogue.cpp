// The report catalogue as data: its tree, entries, rights and opener registry.

#include "session/ReportCatalogue.h"

#include "session/CurrentUser.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>

namespace session {

namespace {

using C = EntryCondition;
using S = EntryShow;

// The fixed catalogue: folder, title, access code, condition,
// how it is shown, mode. Folders appear in tree order, entries in listing order.
constexpr CatalogueEntry kEntries[] = {
    {"Stock AR Journal", "Quotation Journal", "QUOJOU", C::None, S::ShowFilter, "NORM"},
    {"Stock AR Journal", "Sales Order Journal", "SALJOU", C::None, S::ShowFilter, "NORM"},
    {"Stock AR Journal", "Delivery Order Journal", "DELJOU", C::None, S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By SKU", "DLVPLU", C::None, S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By SKU Consignment", "DLVPLU", C::None, S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By Foc SKU", "DLVFOC", C::None, S::Modal, ""},
    {"Stock AR Journal", "Sales/Delivery Report By Customer", "DLVCUS", C::NoLink, S::Modal, ""},
    {"Stock AR Journal", "AR Consolidate Sales Analysis", "DLVCON", C::None, S::Modal, ""},
    {"Stock AR Journal", "AR Sales Analysis By SKU", "DLVANA", C::None, S::Modal, ""},
    {"Stock AR Journal", "AR Sales Analysis Summary By SKU", "DLVANS", C::None, S::Modal, ""},
    {"Stock AR Journal", "Whole Sales Analysis By SKU", "DLVWHO", C::None, S::Modal, ""},
    {"Stock AR Journal", "Sales Person Sales Report by Schema", "SPSSCH", C::None, S::Modal, ""},
    {"Stock AP Journal", "Purchase Order Journal", "PURJOU", C::None, S::ShowFilter, "NORM"},
    {"Stock AP Journal", "Stock Receive Journal", "RECJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal By Sku", "RECJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal By Grouping", "RECJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Receive Journal/ERP Portal", "RECJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal", "ADJJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal By Sku", "ADJJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal By Reason", "ADJJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal/ERP Portal", "ADJJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Adjustment Journal - Stock Take", "ASTJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal", "RETJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Supplier Return Journal", "RETJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal By Sku", "RETJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Stock Return Journal By Supplier", "RETJOU", C::None, S::Modal, ""},
    {"Stock AP Journal", "Internal Billing/Invoicing Journal", "INVJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Internal Billing Accuracy Report", "INVJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Transfer Journal", "TRFJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Transfer Journal By Sku", "TRFJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "WRPOS Stock Transfer Journal - Matching", "TRFMAT", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Production Journal", "PROJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Stock AP Journal", "Stock Take Journal", "TAKJOU", C::NoSupplierLogin, S::Modal, ""},
    {"Outstanding Journal", "Outstanding Quotation Journal", "OSQJOU", C::None, S::ShowFilter, "OUT"},
    {"Outstanding Journal", "Outstanding Sales Order Journal", "OSSJOU", C::None, S::ShowFilter, "OUT"},
    {"Outstanding Journal", "Outstanding Purchase Order Journal", "OSPJOU", C::None, S::ShowFilter, "OUT"},
    {"All Pending Journal", "Hold Journal", "HOLJOU", C::None, S::ShowFilter, "HOLD"},
    {"All Pending Journal", "Lock Journal", "LOCJOU", C::None, S::ShowFilter, "LOCK"},
    {"Stock Analysis", "Stock Balance Report", "BALANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report (New)", "BALANN", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report-MONTHLY", "BALMTH", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Multi Store", "MBAANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Multi Store (Total)", "MBAANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Balance Report - Attribute & Size", "ABAANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Attribute & Size Balance Report", "ABAANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report", "ORDANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report by YTD Sales", "ORDANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Reorder Report (Store)", "ORDANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Alert Report", "ALEANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Movement Report", "MOVANA", C::None, S::Modal, ""},
    {"Stock Analysis", "Stock Fast & Slow Moving Report", "FSMOVE", C::None, S::Modal, ""},
    {"Stock Analysis", "Sales Versus Stock Report", "", C::AlwaysListed, S::Modal, ""},
    {"Stock Detail", "Stock Ledger Report", "LEDANA", C::None, S::Modal, ""},
    {"Stock Detail", "Stock Purchase Latest Information", "PURANA", C::None, S::Modal, ""},
    {"Stock Detail", "Stock Area Status Report", "AREANA", C::None, S::Modal, ""},
    {"Stock Detail", "Latest Supplier Stock Report", "SUPANA", C::None, S::Modal, ""},
    {"Stock Detail", "Daily Sales And Stock Balance Report By Group By Category By Department", "SALBAL", C::None, S::Modal, ""},
    {"Stock Detail", "Daily Sales Receive Report", "STKREC", C::None, S::Modal, ""},
    {"Stock Take", "Stock Take Listing", "TAKANA", C::None, S::Modal, ""},
    {"Stock Take", "Stock Take Variance Report", "VARANA", C::None, S::Modal, ""},
    {"Stock Take", "Serial Number Write Off Report", "WRIOFF", C::None, S::Modal, ""},
    {"View All Store", "Stock Area Tracing/Status Enquiry", "ARESCR", C::None, S::Modal, ""},
    {"View All Store", "Stock Area Performance Enquiry", "PERSCR", C::None, S::Modal, ""},
    {"View All Store", "Stock Area Turn Over Enquiry", "TURSCR", C::None, S::Modal, ""},
    {"View All Store", "Stock Area Sales Enquiry", "SALSCR", C::None, S::Modal, ""},
    {"View by Store", "Stock Movement Enquiry", "MOVSCR", C::None, S::Modal, ""},
    {"View by Store", "Stock Card Information Enquiry", "CARSCR", C::None, S::Modal, ""},
    {"View by Store", "Stock Receive History Enquiry", "RECSCR", C::None, S::Modal, ""},
    {"View by Store", "Serial Number Enquiry", "MSNSCR", C::None, S::Modal, ""},
    {"View by Supplier", "Supplier Purchase History Enquiry", "PURSCR", C::None, S::Modal, ""},
    {"View by Supplier", "Supplier Return History Enquiry", "PURSCR", C::None, S::Modal, ""},
    {"Stock Listing", "Inactive Stock Listing", "INAMIS", C::None, S::Modal, ""},
    {"Stock Listing", "Stock Expire Listing", "EXPMIS", C::None, S::Modal, ""},
    {"Stock Listing", "Stock On Offer Listing", "OFFMIS", C::NoLink, S::Modal, ""},
    {"Stock Listing", "Stock Package Listing", "PKGMIS", C::None, S::Modal, ""},
    {"Stock Error Listing", "Double Entry Of Sku Code / Barcode / ALU Listing", "DBLPLU", C::None, S::PleaseWaitModal, ""},
    {"Stock Error Listing", "Cost Over Price Listing", "COSTOV", C::None, S::PleaseWaitModal, ""},
    {"Stock Error Listing", "Negative Cost Listing", "COSTNG", C::None, S::PleaseWaitModal, ""},
    {"User Log Book", "BackEnd Log Book", "PWLOGB", C::None, S::LogBook, "POS"},
    {"User Log Book", "Stock Inventory Log Book", "SWLOGB", C::None, S::LogBook, "STOCK"},
    {"User Log Book", "Stock Zozuviri Log Book", "RWLOGB", C::None, S::LogBook, "REPORT"},
    {"Sales Forecast Report", "Brand Sales Forecast Report", "BRASFC", C::None, S::Modal, ""},
    {"Sales Forecast Report", "Category Sales Forecast Report", "CATSFC", C::None, S::Modal, ""},
    {"Sales Forecast Report", "Group Sales Forecast Report", "GRPSFC", C::None, S::Modal, ""},
    {"Sales Forecast Report", "Department Sales Forecast Report", "DEPSFC", C::None, S::Modal, ""},
    {"Sales Forecast Report", "Supplier Sales Forecast Report", "SUPSFC", C::None, S::Modal, ""},
    {"Sales Forecast Report", "Stock Balance Forecast Report", "STKSFC", C::None, S::Modal, ""},
};

// The map is a local static, built at the first call, so a registration that runs before main
// would still find it ready. Registering, unregistering and looking up all go through this one
// reference. No lock guards it, so those calls belong on one thread.
QHash<QString, CatalogueOpener> &registry()
{
    static QHash<QString, CatalogueOpener> openers;
    return openers;
}

// Built at first use like the registry, for the same reason. Refused titles are appended without a
// check for repeats, so registering one unknown title twice leaves it here twice.
QStringList &unlistedTitles()
{
    static QStringList titles;
    return titles;
}

}  // namespace

// Folder names are the link between this tree and kEntries, matched as exact text. A folder
// renamed here has to be renamed in each of its entries too; otherwise it stays in the tree but
// lists nothing, and its entries can no longer be reached through it.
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

// The span looks into a constant array that lasts as long as the program, so callers may keep it,
// or pointers to its entries, without copying.
std::span<const CatalogueEntry> CatalogueEntries() { return kEntries; }

// Titles are the key of the catalogue, compared with case and spacing intact, and the first match
// wins. They must therefore stay unique across folders. Access codes cannot take that part because
// they repeat: RECJOU alone stands on four entries.
const CatalogueEntry *FindCatalogueEntry(const QString &title)
{
    for (const CatalogueEntry &entry : kEntries)
        if (title == QLatin1String(entry.title))
            return &entry;
    return nullptr;
}

// The group is found by searching the folder lists, not the group names. "Stock Detail" gives
// "Stock Analysis | Stock Detail", while "Screen Enquiry", a group but no folder, gives an empty
// text. "Stock Analysis" is both, and as a folder it gives "Stock Analysis | Stock Analysis".
QString FolderHeader(const QString &folder)
{
    for (const CatalogueGroup &group : CatalogueTree())
        if (group.folders.contains(folder))
            return QLatin1String(group.name) + QStringLiteral(" | ") + folder;
    return {};
}

// One pass over the whole table keeps the listing order without sorting. `hasAccess` must hold a
// function: an empty one raises std::bad_function_call at the first entry that needs a rights
// lookup. For a supplier login whose group holds every code, "Stock AP Journal" shrinks from 21
// titles to 9, because 12 of its entries carry NoSupplierLogin.
QStringList VisibleEntries(const QString &folder, const CurrentUser &user,
                           const std::function<bool(const QString &code)> &hasAccess)
{
    QStringList titles;
    for (const CatalogueEntry &entry : kEntries) {
        if (folder != QLatin1String(entry.folder))
            continue;
        // Starting from false means that a condition added to the enum but not to the switch hides
        // its entries instead of showing them to everybody.
        bool listed = false;
        switch (entry.condition) {
        // The rights lookup is skipped on purpose here: the entry's code is empty, so there is
        // nothing to look up in the rights table.
        case C::AlwaysListed: listed = true; break;
        case C::None: listed = hasAccess(QLatin1String(entry.code)); break;
        // The user's own property is tested first, so a failing user costs no rights lookup. With
        // UserLinkType 1, "Stock On Offer Listing" stays hidden even when the group holds OFFMIS.
        case C::NoLink: listed = user.UserLinkType == 0 && hasAccess(QLatin1String(entry.code)); break;
        case C::NoSupplierLogin: listed = !user.isSupplierLogin() && hasAccess(QLatin1String(entry.code)); break;
        }
        if (listed)
            titles << QLatin1String(entry.title);
    }
    return titles;
}

// The title is checked before the opener, so the two refusals differ. An unknown title is recorded
// even when `open` is empty; a known title with an empty opener returns false, is not recorded,
// and leaves an earlier registration in place.
bool registerCatalogueEntry(const QString &title, CatalogueOpener open)
{
    if (!FindCatalogueEntry(title)) {
        unlistedTitles() << title;
        return false;
    }
    if (!open)
        return false;
    // QHash::insert overwrites the value of an existing key, which is what lets a later
    // registration win.
    registry().insert(title, std::move(open));
    return true;
}

const QStringList &unlistedRegisteredTitles() { return unlistedTitles(); }

// An empty `create` is turned away before the title is looked at, so this refusal never reaches
// unlistedRegisteredTitles(). The check has to be here: once wrapped in the lambda below, an empty
// `create` would look like a valid opener and fail only when the entry is opened.
bool registerModalEntry(const QString &title, std::function<QDialog *()> create)
{
    if (!create)
        return false;
    // `create` is kept in the registered function and called again at each opening, not once at
    // registration. The context is ignored, so a dialog that serves several titles has to read
    // SelectedReportTitle() instead.
    return registerCatalogueEntry(title, [create = std::move(create)](const CatalogueContext &) {
        // The QPointer turns null when the dialog is destroyed. After the modal run it shows
        // whether the window still exists, where a plain pointer would be left dangling and the
        // attribute test below would read freed memory.
        QPointer<QDialog> dialog = create();
        // A factory may return nullptr to open nothing; the entry then ends quietly.
        if (!dialog)
            return;
        platform::Modal::exec(dialog);
        // A window that frees itself on close is gone by now (or queued);
        // any other is freed here so that nothing is left behind.
        if (dialog && !dialog->testAttribute(Qt::WA_DeleteOnClose))
            delete dialog;
    });
}

// Removing a title that is not registered does nothing. An opener already handed out by
// catalogueOpener holds its own copy and goes on working.
void unregisterCatalogueEntry(const QString &title) { registry().remove(title); }

// Wraps the registered opener so that each opening ends with a release of freed memory, whichever
// family supplied the window.
CatalogueOpener catalogueOpener(const QString &title)
{
    // value() returns a copy, or an empty function for an unknown title. The wrapper keeps that
    // copy, so replacing or removing the registration while the window is open does not pull the
    // running function away.
    CatalogueOpener open = registry().value(title);
    // Emptiness must be tested before wrapping: the lambda below is never empty, so callers could
    // no longer tell that a title has no window.
    if (!open)
        return {};
    // The release is only posted here and runs once control is back in the event loop, so a
    // QApplication must exist. An exception from `open` passes straight to the caller and nothing
    // is posted.
    return [open](const CatalogueContext &context) {
        open(context);
        // Queued behind the closed windows' own deletion.
        QMetaObject::invokeMethod(qApp, [] { platform::releaseFreedMemory(); }, Qt::QueuedConnection);
    };
}

namespace {
// One title for the whole program, empty until it is first set. Registered openers do not receive
// it through this variable but through their context; it serves windows that cannot see the
// context.
QString g_selectedTitle;
std::function<void(const QString &)> g_pleaseWait;
}  // namespace

// The reference follows the variable, so a window that needs its title after another entry has
// been selected must take a copy.
const QString &SelectedReportTitle() { return g_selectedTitle; }
// catalogueOpener does not touch this title. It has to be set before the opener runs, or a window
// that chooses its mode by it sees the previous one, and set to an empty text afterwards.
void setSelectedReportTitle(const QString &title) { g_selectedTitle = title; }

// A later call replaces the box, and an empty function takes it away again.
void setPleaseWaitBox(std::function<void(const QString &text)> show) { g_pleaseWait = std::move(show); }
void showPleaseWaitBox(const QString &text)
{
    // Calling an empty std::function would raise std::bad_function_call; the test is what makes
    // the box optional.
    if (g_pleaseWait)
        g_pleaseWait(text);
}

}  // namespace session
