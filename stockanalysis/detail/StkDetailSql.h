#pragma once

// The statements of the stock detail reports (stock ledger, area status,
// latest purchase, latest supplier stock, daily stock receive) as plain
// functions of each filter's choices. Every value enters through
// data::quotedStr or data::sqlDate.

#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace stockanalysis::detail {

inline constexpr const char *LedgerTitle = "Stock Ledger Report";
inline constexpr const char *TracTitle = "Stock Area Status Report";
inline constexpr const char *PurcTitle = "Stock Purchase Latest Information";
inline constexpr const char *SuppHistoryTitle = "Latest Supplier Stock Report";
inline constexpr const char *ReceiveTitle = "Daily Sales Receive Report";

// The index of a "Group By" combo of these filters.
enum class DetailGrouping { Brand, Category, Group, Department, Supplier };

// "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID"; the supplier grouping orders by
// `supplierColumn` and the item whatever the sort.
QString detailItemOrder(DetailGrouping grouping, int sort, const QString &supplierColumn);

// --- Stock ledger ---------------------------------------------------------

// "Document Status": the lines of every status unless narrowed.
QStringList ledgerStatusItems();
// The line status term on `column` for a ledgerStatusItems() index; empty for "All Status".
QString ledgerStatusTerm(int status, const QString &column);
// The name printed for a line's document code; the code itself when unknown.
QString ledgerDocumentName(const QString &code);
// "S_Date, S_Store, S_Document" (Date), store first, document first.
QString ledgerLineOrder(int lineSort);

struct LedgerChoices {
    DetailGrouping grouping = DetailGrouping::Brand;
    int sort = 0;      // Sku Code, Description, Alu, Barcode
    int lineSort = 0;  // Date, Store, Document
    int status = 0;    // ledgerStatusItems()
    QDate from, to;
    framework::filter::StoreChoice store;  // region stores read
    QString restrictionTerm;               // a restricted user's term on the item master (Mas.)
};

// The item query (tblStock, or tblStockSupp for the supplier grouping): the
// items with at least one qualifying line.
QString ledgerItemSql(const LedgerChoices &choices);
// The headers of the range and stores (the lines' reference, supplier and customer).
QString ledgerHeaderSql(const LedgerChoices &choices);
// The lines of one item (:M_PluLinkID) in the range, stores and statuses, in the line order.
QString ledgerLineSql(const LedgerChoices &choices);
// Whether the chosen stores have document headers at all.
QString ledgerCheckSql(const framework::filter::StoreChoice &store);

// --- Stock area status ------------------------------------------------------

QStringList tracBalanceItems();
// "All Balance", "Positive Balance", ... printed after "BALANCE :".
QString tracBalanceCaption(int balance);
// "(Stk.S_Balance > 0)" ...; empty for "All Balance".
QString tracBalanceTerm(int balance);

struct TracChoices {
    DetailGrouping grouping = DetailGrouping::Brand;
    int sort = 0;
    int balance = 0;
    QString store;
    QString restrictionTerm;
};

QString tracSql(const TracChoices &choices);
QString tracCheckSql(const QString &store);

// --- Latest purchase ---------------------------------------------------------

QStringList purcRecordSorts();
QString purcRecordOrder(int recordSort);

struct PurcChoices {
    DetailGrouping grouping = DetailGrouping::Brand;  // no supplier grouping
    int sort = 0;
    int recordSort = 0;
    framework::filter::StoreChoice store;
    QString supplierLogin;    // a supplier login's code: only its records
    QString linkTerm;         // a link-restricted user's term on the item master (Mas.)
};

// The items with a last-purchase record in the stores (tblStock).
QString purcItemSql(const PurcChoices &choices);
// An item's records (:M_PluLinkID) in the stores, in the record order (tblStkSupp).
QString purcRecordSql(const PurcChoices &choices);
// Whether the stores hold last-purchase records (of the supplier login's own code).
QString purcCheckSql(const PurcChoices &choices);

// --- Latest supplier stock -----------------------------------------------------

QStringList suppHistorySorts();
QString suppHistoryOrder(int sort);

struct SuppHistoryChoices {
    int sort = 0;
    bool filter = false;
    QString from, to;        // the supplier range
    QString supplierLogin;   // fixed to this code whatever the range holds
    QString linkTerm;        // a link-restricted user's item term (Mas.)
};

// The records that have a movement row in their store; a link-restricted
// user's read names its tables by connection (the item master is in the
// application database).
QString suppHistorySql(const SuppHistoryChoices &choices);

// --- Daily stock receive ---------------------------------------------------------

struct ReceiveChoices {
    DetailGrouping grouping = DetailGrouping::Brand;
    int sort = 0;  // Sku Code, Description
    QDate from, to;
    framework::filter::StoreChoice store;
    QString supplierLogin;  // only the receivings from its own code
    QString linkTerm;       // on the item master's columns (Mas.)
};

// One row per store, item and supplier of the posted receiving lines,
// ordered by store, group and sort.
QString receiveSql(const ReceiveChoices &choices);
// The balances in every store of the items `linkIds`, a statement per list
// of at most 1000 (the server's limit on a list is 1500).
QStringList receiveBalanceSql(const QStringList &linkIds);

}  // namespace stockanalysis::detail
