// The matching query, status filter and captions of the transfer matching report.

#include "journals/transfermatch/TransferMatchSql.h"

#include "platform/data/SqlText.h"

namespace journals {

// Turns one set of choices into the SQL, the client filter and the caption lines of the transfer
// matching report. Transfers and receivings come from two separate statements, and the filter
// tests S_Download, which neither of them selects: the caller has to supply that column by pairing
// the rows on S_Ship2. The functions share no state and can be called in any order.
QString transferMatchSql(const TransferMatchChoices &c)
{
    using data::quotedStr;
    // Both ends belong to the range, so the same code twice picks one store.
    const QString storeTerm = c.allStores ? QString()
                                          : QStringLiteral(" AND S_Store_From>=") + quotedStr(c.storeFrom) +
                                                QStringLiteral(" AND S_Store_From<=") + quotedStr(c.storeTo);
    return QStringLiteral("SELECT S_Store_From, S_RefNo, S_Store_to, S_Date, S_Remark, Trim(Trailing From S_Ship2) S_Ship2 "
                          "From Stk_MLedger "
                          "Where S_Document='O' and S_Ship2<>'' AND  S_DATE>=") +
           data::sqlDate(c.dateFrom) + QStringLiteral(" AND  S_DATE<=") + data::sqlDate(c.dateTo) + storeTerm +
           QStringLiteral("  Order by S_Store_From, S_REFNO, S_DATE");
}

QString transferReceivingsSql()
{
    return QStringLiteral("Select S_ID, S_REFNO, S_DATE, Trim(Trailing From S_SHIP2) S_SHIP2 From Stk_MLedger "
                          "Where S_DOCUMENT='R' and S_Ship2<>'' Order By S_ID");
}

QString matchStatusFilter(const QString &status)
{
    if (status == u"Pass")
        return QStringLiteral("S_Download<>''");
    if (status == u"Missing")
        return QStringLiteral("S_Download=''");
    // The comparison is exact, so "All" and other typed text end here and list every transfer.
    return {};
}

QString transferStoreCaption(const TransferMatchChoices &c)
{
    return c.allStores ? QStringLiteral("Store : ALL")
                       : QStringLiteral("Store : ") + c.storeFrom + QStringLiteral(" to ") + c.storeTo;
}

QString transferDateCaption(const TransferMatchChoices &c)
{
    return QStringLiteral("Date : ") + c.dateFrom.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" to ") +
           c.dateTo.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace journals
