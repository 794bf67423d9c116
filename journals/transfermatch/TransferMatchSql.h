#pragma once

// The texts of the transfer matching report: the query that sets each
// transfer out with an upload reference beside the receiving of the same
// reference, the client filter of the matching status and the captions.

#include <QDate>
#include <QString>

namespace journals {

struct TransferMatchChoices {
    bool allStores = false;
    QString storeFrom, storeTo;  // sending stores, with "Select By Store"
    QDate dateFrom, dateTo;      // transfer dates
    QString status;              // "All", "Pass", "Missing" or a typed text
};

// The transfers of the choices, ordered by sending store.
QString transferMatchSql(const TransferMatchChoices &choices);
// The receivings that carry an upload reference, in S_ID order. Each transfer
// finds its receiving here by reference (a lookup in memory: a subquery per
// transfer would read the ledger headers once per transfer); a reference that
// two receivings carry matches the first of them, so the report never fails
// on it, and S_Download is '' for a transfer without receiving. References
// compare without trailing blanks, as the database compares them.
QString transferReceivingsSql();
// "S_Download<>''" (Pass), "S_Download=''" (Missing), else empty: no filter.
QString matchStatusFilter(const QString &status);
// "Store : ALL" or "Store : S1 to S2"; "Date : dd/MM/yyyy to dd/MM/yyyy".
QString transferStoreCaption(const TransferMatchChoices &choices);
QString transferDateCaption(const TransferMatchChoices &choices);

}  // namespace journals
