// The grouped return query and captions of the return-by-supplier report.

#include "journals/returnsupp/ReturnSuppSql.h"

#include "platform/data/SqlText.h"

namespace journals {

// Turns the dialog's choices into one grouped SELECT and the captions printed above its result.
// The store, status and restriction conditions are fragments that either begin with AND or stay
// empty, so they can follow a WHERE that already opens with the document condition. The store
// caption is filled in the branch that picks the store condition and then gets the status word
// appended. Grouping and ordering go last, as SQL requires.
ReturnSuppTexts returnSuppTexts(const ReturnSuppChoices &c)
{
    using data::quotedStr;
    using data::sqlDate;
    using framework::filter::StoreScope;
    ReturnSuppTexts t;
    QString storeTerm;
    // A store range wins over the scope, which is not looked at in that case; both end stores are
    // included.
    if (c.store.range) {
        t.storeCaption = QStringLiteral("Store From ") + c.store.code + QStringLiteral(" to ") + c.store.codeTo +
                         QStringLiteral(" / ");
        storeTerm = QStringLiteral(" AND S_Store>=") + quotedStr(c.store.code) + QStringLiteral(" AND S_Store<=") +
                    quotedStr(c.store.codeTo);
    } else {
        switch (c.store.scope) {
        case StoreScope::All:
            t.storeCaption = QStringLiteral("Store : All Store / ");
            break;
        case StoreScope::Store:
            t.storeCaption = QStringLiteral("Store : ") + c.store.code + QStringLiteral(" / ");
            storeTerm = QStringLiteral(" AND S_Store=") + quotedStr(c.store.code);
            break;
        case StoreScope::Region:
            t.storeCaption = QStringLiteral("Store : All Store In ") + c.store.code + QStringLiteral(" / ");
            // The region's stores must already be in c.store here, so the caller has to pass a
            // resolved store choice.
            storeTerm = QStringLiteral(" AND ") + framework::filter::storeTerm(QStringLiteral("S_Store"), c.store);
            break;
        }
    }
    t.dateCaption = QStringLiteral("Date Range : ") + c.dateFrom.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral(" to ") + c.dateTo.toString(QStringLiteral("dd/MM/yyyy"));
    static const char *const statuses[] = {" Inbox", " Hold", " Post", " Trash"};
    // Clamped because the index reads two arrays: 7 would become 3, Trash. Status 2 picks 'P' from
    // "HPT", while 0 adds no status condition.
    const int status = qBound(0, c.status, 3);
    t.storeCaption += QLatin1String(statuses[status]);
    const QString statusTerm =
        status == 0 ? QString() : QStringLiteral(" AND S_STATUS=") + quotedStr(QString(QLatin1Char("HPT"[status - 1])));
    const bool byCost = c.sortOrder == 1;
    QString grouping = QStringLiteral(" Group by S_Supplier, S_PluCode, S_PluLinkID Order by S_Supplier, ") +
                       (byCost ? QStringLiteral("Sum(S_CostTotal) ") : QStringLiteral("Sum(S_Qty) "));
    t.sortCaption = byCost ? QStringLiteral("Sort Order : Total Cost / ") : QStringLiteral("Sort Order : Quantity / ");
    const bool ascending = c.sortOption == 1;
    // DESC binds to the sum alone, as the last sort key; suppliers stay ascending in both
    // directions.
    grouping += ascending ? QStringLiteral(" ") : QStringLiteral(" DESC ");
    t.sortCaption += ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending");
    // The restriction is inserted as ready SQL, so it must be a complete condition without its own
    // leading AND.
    const QString restriction = c.restriction.isEmpty() ? QString() : QStringLiteral(" AND ") + c.restriction;
    t.sql = QStringLiteral("Select S_Supplier, S_pluCode, S_PluLinkID, Sum(S_Qty) S_qty, Sum(S_CostTotal) S_CostTotal  "
                           "from Stk_Sledger Where S_Document=") +
            quotedStr(QStringLiteral("E")) + QStringLiteral(" AND S_RefNo>=") + quotedStr(c.refFrom) +
            QStringLiteral(" AND S_RefNo<=") + quotedStr(c.refTo) + QStringLiteral(" AND S_Date>=") +
            sqlDate(c.dateFrom) + QStringLiteral(" AND S_Date<=") + sqlDate(c.dateTo) + storeTerm + statusTerm +
            restriction + grouping;
    return t;
}

}  // namespace journals
