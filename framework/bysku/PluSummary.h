#pragma once

// The reports by SKU through a work table (the journals by SKU, the
// deliveries by SKU): the per-report definition, the layout of their work
// table (PluSummaryTable), the extraction's SQL and the range filter as plain
// functions, and the copy of the summed lines into the work table.

#include "session/CurrentUser.h"
#include "framework/filter/StoreScope.h"
#include "platform/data/worktable/WorkTable.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace data {
class Dataset;
}

namespace framework::bysku {

// The range a journal narrows its extraction by besides store and status.
enum class ExtraRange { None, Supplier, StoreTo, Customer };

// How an extra range shows and what it narrows.
struct ExtraRangeSpec {
    QString box;     // "Supplier"
    QString tick;    // "Select Supplier"
    QString stem;    // "wwDBLookupComboSupplier": the combos are stem + "1" and stem + "2"
    QString column;  // "S_SUPPLIER"
    bool ticked = false;
};
ExtraRangeSpec extraRangeSpec(ExtraRange range);

struct PluJournal {
    QString title;        // the catalogue entry
    QString formName;     // "dlgReceivePluFilter"
    QString caption;      // "Stock Receiving Journal By Sku Filter Criteria"
    QString reportForm;   // "dlgReceivePlu"
    QString document;     // S_DOCUMENT: "A", "R", "E", "O"
    QString tableFile;    // "receiveplu.db"
    QString docPrefix;    // "Stock Receive By Sku - "
    QString templatePrefix{};  // the templates' names where they differ from the documents'
    ExtraRange extra = ExtraRange::None;
    bool priceLevel = false;    // the adjustment journal's price-level valuation
    bool nonZeroLines = false;  // lines with a quantity of 0 are summed but not listed
    // A supplier login or link-restricted user sees only the items it may (by
    // the item master); lines of other items are left out of the work table.
    bool itemRestriction = false;
};

// "Brand" ... "Default Supplier", the Group By items in their order.
QStringList groupByItems();
// The work-table index of a Group By item.
QString groupIndex(int groupBy);

data::WorkTableLayout pluSummaryLayout();

// The folder of the user's work tables: <app folder>/Log/Pdoxtbl/<user>.
QString pluWorkFolder(const QString &appDir, const QString &userCode);

// Doc. Status: 'I' Inbox (no status term), 'H', 'P', 'T'.
struct PluChoices {
    QDate from, to;
    QChar status = u'P';
    framework::filter::StoreChoice store;  // a region with its stores read
    bool extraRange = false;
    QString extraFrom, extraTo;
    QString supplierLogin;  // a supplier login's own code: only its lines
    int groupBy = 0;        // the Group By item the work table is ordered and the report grouped by
};

// " S_DOCUMENT='R' AND S_DATE>='mm/dd/yyyy' AND ...": every value quoted;
// a supplier login's own code narrows the supplier journals whatever the range.
QString pluCondition(const PluJournal &journal, const PluChoices &choices);
// The sums per (S_PLUCODE, S_PLULINKID).
QString pluAggregateSql(const PluJournal &journal, const PluChoices &choices);
// The lines of the work table's current row: its link id under its SKU code
// (the parameters PLULINKID and PLUCODE), so an item's lines add up to its sums.
QString pluLinesSql(const PluJournal &journal, const PluChoices &choices);

// The item-master condition (alias Mas) that keeps a restricted user to its
// items: a supplier login's default-supplier items, else `linkMasCondition`.
QString pluItemRestriction(const session::UserRestriction &user);

// An item's master data by M_PLULINKID.
struct PluItem {
    QString desc, odesc, color, size, barcode, alu, brand, category, group, department, supplier;
};
// The item master's rows by M_PLULINKID (the first row of a link id, as a
// locate finds it), read from the open item list when an item is asked for:
// an extraction needs the items it sums, not the whole master.
class PluItems {
public:
    PluItems() = default;
    explicit PluItems(const data::Dataset &items);
    bool contains(const QString &link) const { return m_rows.contains(link); }
    // Empty texts for an item the list lacks.
    PluItem item(const QString &link) const;

private:
    const data::Dataset *m_items = nullptr;  // stays open and unmoved in order while this is used
    QHash<QString, int> m_rows;              // link id -> record position
    int m_fields[11] = {};                   // PluItem's members in order
};
// The first M_PRICE per M_PLULINKID of the rows of one price level.
QHash<QString, double> readPluPrices(data::Dataset &prices);

// Copies the rows of the opened aggregate query into the work table in one
// transaction; `progress` gets the rows copied and may cancel (false).
// `prices` values PRICESUM as quantity × price where it has the item.
// `knownItemsOnly` leaves out the rows of items that `items` lacks.
bool copyPluSummary(data::WorkTable &table, data::Dataset &aggregate, const PluItems &items,
                    const QHash<QString, double> *prices, const data::WorkTable::Progress &progress = {},
                    bool knownItemsOnly = false);

}  // namespace framework::bysku
