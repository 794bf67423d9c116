#pragma once

// The store choice of a filter (all stores, one store, the stores of a
// region or a range of store codes): its caption, the SQL that lists a
// region's stores, the store term on a column of the family's choosing, and
// the choices a store box offers.

#include <QString>
#include <QStringList>

namespace framework::filter {

enum class StoreScope { All, Store, Region };

struct StoreChoice {
    StoreScope scope = StoreScope::All;
    QString code;               // Store: the store (a range: its first); Region: the region
    QStringList regionStores;   // Region: its stores, read with regionStoresSql
    // A range of store codes from `code` to `codeTo`, both included (scope
    // Store). Only a store box that offers StoreOption::Range sets it.
    bool range = false;
    QString codeTo = {};
};

// The stores a filter hands to its report dialogs: the choice (a region
// with its stores) and the caption the reports print for it.
struct ChosenStores {
    StoreChoice choice;
    QString caption;
};

// The choices of a store box, one radio each.
enum class StoreOption { All, Store, Region, Range };

struct StoreBoxItem {
    StoreOption option = StoreOption::All;
    QString radio;         // objectName of the radio
    QString caption;
    QString combo = {};    // Store, Region: its combo; Range: the "from" combo
    QString comboTo = {};  // Range: the "to" combo, after the label "To"
};

// A store box's name, its choices in the order shown and the choice ticked
// at creation. No items: the standard box (All Store, Select By Store,
// Select By Region).
struct StoreBoxLayout {
    QString name = QStringLiteral("GroupBox2");
    QList<StoreBoxItem> items = {};
    StoreOption ticked = StoreOption::Store;
};

// The standard box with only the `offered` of its choices (in its order).
StoreBoxLayout standardStoreBox(const QList<StoreOption> &offered, StoreOption ticked = StoreOption::Store);

// "All Store"; "S1 (Harbour)"; "All Store In NORTH (Northern)"; a range
// "S1 to S3". `description` is the store's or the region's M_DESC.
QString storeCaption(const StoreChoice &choice, const QString &description);

// "Store : S1", "Region : NORTH", "Store : All Store": the caption by code
// of the reports that print no description.
QString storeCodeCaption(const StoreChoice &choice);

// The query of a region's store codes, in code order.
QString regionStoresSql(const QString &region);

// The message for a region that holds no store; empty when the choice can run.
QString storeChoiceError(const StoreChoice &choice);

// "(<column> = 'S1')", "(<column> In ('S1','S2'))", a range
// "(<column> >= 'S1' and <column> <= 'S3')", or empty for all stores.
// Every code goes through data::quotedStr. A region without stores has no
// term: callers stop on storeChoiceError first.
QString storeTerm(const QString &column, const StoreChoice &choice);
// "Is there any row of the chosen stores in table?" (their code in `column`):
// reads one row at most, however many rows the stores hold.
QString storePresenceSql(const QString &table, const StoreChoice &choice,
                         const QString &column = QStringLiteral("S_Store"));

}  // namespace framework::filter
