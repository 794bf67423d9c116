#pragma once

// The window-free rules of the supplier purchase and return history
// enquiries: the supplier a user may see, the gross figure of a document and
// the texts of the date-bound queries and the return-line filter.

#include "session/CurrentUser.h"

#include <QDate>
#include <QString>

namespace enquiry::supplier {

// The client filter of the supplier tables: a supplier login sees its own
// supplier only ("M_Code = '<user code>'"); everybody else every supplier.
QString supplierFilter(const session::CurrentUser &user);

// The gross total of a purchase document: the four taxable amounts added in
// that order; the net total when they add up to exactly 0.
double grossTotal(double standard, double exempt, double zero, double other, double netTotal);

// Design texts of the purchase window's detail queries.
extern const char *const PurchaseDocumentSql;
extern const char *const PurchaseLineSql;
extern const char *const LatestPurchaseSql;
QString purchaseDocumentSql(const QDate &from, const QDate &to);
QString purchaseLineSql();
QString latestPurchaseSql(const QDate &from, const QDate &to);

// The return window: the item's lines in the range, the headers of its
// returns, and the client filter of the lines (returns outwards, narrowed
// to a store and to the line's supplier when ticked).
extern const char *const ReturnLineSql;
QString returnLineSql(const QDate &from, const QDate &to);
QString returnHeaderSql(const QDate &from, const QDate &to);
QString returnLineFilter(bool byStore, const QString &store, bool bySupplier, const QString &supplier);

}  // namespace enquiry::supplier
