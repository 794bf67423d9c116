// The line query and captions of the adjustment journal by reason.

#include "journals/adjustreason/AdjustReasonSql.h"

#include "platform/data/SqlText.h"

namespace journals {

namespace {

// Turns the filter's choices into one statement over ledger lines and into the captions that
// describe the same choices. The where text starts with a fixed document condition, so each
// optional part can simply begin with "And". This line end closes each condition and is what
// separates it from the next one and from the order clause.
const QString lineEnd = QStringLiteral("\n\r");

}  // namespace

AdjustReasonTexts adjustReasonTexts(const AdjustReasonChoices &c)
{
    using data::quotedStr;
    using data::sqlDate;
    using framework::filter::StoreScope;
    AdjustReasonTexts t;
    QString where = QStringLiteral("Where S.S_Document=") + quotedStr(QStringLiteral("A")) + lineEnd;
    t.inputs.stores.choice = c.store;
    QString &storeCaption = t.inputs.stores.caption;
    switch (c.store.scope) {
    case StoreScope::All: storeCaption = QStringLiteral("Store : All Store"); break;
    case StoreScope::Store: storeCaption = QStringLiteral("Store : ") + c.store.code; break;
    case StoreScope::Region:
        storeCaption = QStringLiteral("Store : ") + framework::filter::storeCaption(c.store, c.storeDescription);
        break;
    }
    // Without the filter flag no range is set and the criteria text stays empty. Both ends of a
    // range are included. References go in as quoted text, where '0000000009' sorts before
    // '0000000010' but '9' would sort after it.
    if (c.filter) {
        where += QStringLiteral("And S.S_Date>=") + sqlDate(c.dateFrom) + lineEnd + QStringLiteral("And S.S_Date<=") +
                 sqlDate(c.dateTo) + lineEnd + QStringLiteral("And S.S_RefNo>=") + quotedStr(c.refFrom) + lineEnd +
                 QStringLiteral("And S.S_RefNo<=") + quotedStr(c.refTo) + lineEnd + QStringLiteral("And S.S_Reason>=") +
                 quotedStr(c.reasonFrom) + lineEnd + QStringLiteral("And S.S_Reason<=") + quotedStr(c.reasonTo) +
                 lineEnd;
        t.inputs.criteria = QStringLiteral("Filter Criteria:-\r") + QStringLiteral("Date From ") + sqlDate(c.dateFrom) +
                     QStringLiteral(" to ") + sqlDate(c.dateTo) + u'\r' + QStringLiteral("Reference No. From ") +
                     c.refFrom + QStringLiteral(" to ") + c.refTo + u'\r' + QStringLiteral("Reason From ") +
                     c.reasonFrom + QStringLiteral(" to ") + c.reasonTo;
    }
    static const char *const statuses[] = {"Inbox", "Hold", "Post", "Trash"};
    // Clamped because it indexes the captions below: -1 becomes 0, "Inbox".
    const int status = qBound(0, c.status, 3);
    t.inputs.captions.status = QStringLiteral("Status : ") + QLatin1String(statuses[status]);
    // Index 0 sets no status condition. From 1 on the letter sits one place lower, so status 2,
    // "Post", takes "HPT"[1] and gives S.S_Status='P'.
    if (status > 0)
        where += QStringLiteral("And S.S_Status=") + quotedStr(QString(QLatin1Char("HPT"[status - 1]))) + lineEnd;
    static const char *const subCaptions[] = {"All", "Quantity", "Avg. Cost"};
    const int sub = qBound(0, c.subDocument, 2);
    t.inputs.captions.subDocument = QStringLiteral("Sub-Document : ") + QLatin1String(subCaptions[sub]);
    // M comes from a left join, so this condition also drops lines without a matching Stk_MLedger
    // row; with "All" they stay in the list.
    if (sub > 0)
        where += QStringLiteral("And M.S_Sub_Document=") + quotedStr(sub == 1 ? QStringLiteral("AQ") : QStringLiteral("AC")) +
                 lineEnd;
    const QString store = framework::filter::storeTerm(QStringLiteral("S.S_Store"), c.store);
    if (!store.isEmpty())
        where += QStringLiteral("And ") + store + lineEnd;
    // Goes in as it stands: its columns need the S. prefix because both tables have an S_id, for
    // one, and a term with Or needs its own brackets.
    if (!c.restriction.isEmpty())
        where += QStringLiteral("And ") + c.restriction + lineEnd;
    static const struct {
        const char *order, *caption;
    } sorts[] = {{"Order by S.S_Store, S.S_RefNo, S.S_Date", "Sort Order by : Store"},
                 {"Order by S.S_Date, S.S_Store, S.S_RefNo", "Sort Order by : Date"},
                 {"Order by S.S_RefNo, S.S_Store, S.S_Date", "Sort Order by : Reference No."}};
    const auto &sort = sorts[qBound(0, c.sort, 2)];
    t.inputs.captions.sort = QLatin1String(sort.caption);
    t.sql = QStringLiteral("Select S.S_id, S.S_PLuLinkId, S.S_Qty, S.S_Cost, S.S_Price, S.S_Discount, S.S_CostDisc,"
                           "S.S_Total, S.S_CostTotal, S.S_Store, S.S_Date, S.S_Reason, S.S_AvgCost, S.S_Status, "
                           "S.S_RefNo , M.S_Sub_Document From Stk_SLedger S Left Join Stk_MLedger M on (M.S_Id=S.S_id)") +
            lineEnd + where + QLatin1String(sort.order);
    return t;
}

}  // namespace journals
