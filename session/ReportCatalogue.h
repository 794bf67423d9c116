#pragma once

// The report catalogue as data: the fixed tree of groups and folders, the
// entries of each folder in their order with their access codes and listing
// conditions, and the registry that maps an entry's title to the window that
// opens it. Each report family registers its own entries; the catalogue
// window only looks titles up here.

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QDialog;

namespace session {

struct CurrentUser;

// A listing condition beyond the access code.
enum class EntryCondition {
    None,              // the access code alone decides
    NoLink,            // only when UserLinkType is 0
    NoSupplierLogin,   // not for a supplier login
    AlwaysListed,      // no access code, listed for everybody
};

// How the catalogue shows an entry's window.
enum class EntryShow {
    Modal,             // shown modally
    ShowFilter,        // the dialog's ShowFilter(mode)
    PleaseWaitModal,   // the "Please Wait..." box first, then modal
    LogBook,           // TdlgLogBook::Execute(kind, title)
};

struct CatalogueEntry {
    const char *folder;
    const char *title;
    const char *code;       // "" for AlwaysListed
    EntryCondition condition;
    EntryShow show;
    const char *mode;       // ShowFilter mode or log-book kind, else ""
};

struct CatalogueGroup {
    const char *name;
    QStringList folders;
};

// The tree in its order: 4 groups, 14 folders.
const QList<CatalogueGroup> &CatalogueTree();
// Every entry, folder by folder, in listing order.
std::span<const CatalogueEntry> CatalogueEntries();
// The entry with exactly this title, or nullptr.
const CatalogueEntry *FindCatalogueEntry(const QString &title);

// The header text of a folder ("Stock Journal | Stock AR Journal"); empty for
// a text that is no folder.
QString FolderHeader(const QString &folder);

// The titles a folder lists for the user, in order. `hasAccess` is the rights
// lookup of the user's group. A text that is no folder gives an empty list.
QStringList VisibleEntries(const QString &folder, const CurrentUser &user,
                           const std::function<bool(const QString &code)> &hasAccess);

// --- Opening entries ---------------------------------------------------

// What a registered opener receives.
struct CatalogueContext {
    QString title;  // the entry's title (also SelectedReportTitle)
    QString mode;   // the ShowFilter mode or log-book kind of the entry, else ""
};

// Opens the entry's window and returns when it has closed. Errors propagate
// to the catalogue, which shows them.
using CatalogueOpener = std::function<void(const CatalogueContext &)>;

// Registers the window of a title; a later registration replaces an earlier
// one. A title that is not in CatalogueEntries() is refused (returns false)
// and kept in unlistedRegisteredTitles(): its window would never show.
bool registerCatalogueEntry(const QString &title, CatalogueOpener open);
// The titles refused so far for not being in the catalogue, in order; the
// program names them at start-up.
const QStringList &unlistedRegisteredTitles();
// Convenience: a dialog created by `create` (no owner) and shown modally
// through platform::Modal; the catalogue never deletes it afterwards unless it
// did not delete itself on close (WA_DeleteOnClose unset).
bool registerModalEntry(const QString &title, std::function<QDialog *()> create);
void unregisterCatalogueEntry(const QString &title);

// The opener of a title, or an empty function when none is registered.
CatalogueOpener catalogueOpener(const QString &title);

// The title of the entry whose window is open from the catalogue; empty
// otherwise. Windows that serve several entries read it to choose their mode.
const QString &SelectedReportTitle();
void setSelectedReportTitle(const QString &title);

// The catalogue shows the "Please Wait..." box through this hook before the
// slow listings; the listings' family installs the box (nothing is shown without).
void setPleaseWaitBox(std::function<void(const QString &text)> show);
void showPleaseWaitBox(const QString &text);

}  // namespace session
