// SQL texts, captions and percentages of the receiving journal by grouping.

#include "journals/receivegroup/ReceiveGroupSql.h"

#include "platform/data/SqlText.h"

namespace journals {

using data::quotedStr;
using data::sqlDate;

namespace {

// Turns the choices of the grouping filter into SQL text, captions and percentages, without
// touching a database. The back-fill has one query to find lines and one statement to fill a line;
// the report has a totals query and a row query that share reportWhere(), so both cover the same
// lines. Status numbers run from 0 to 3, and the letters here serve 1 to 3: 1 gives H, 2 gives P,
// 3 gives T, while 0 adds no status term.
const char *const statusLetters = "HPT";

// " AND S_STATUS='P'" (nothing for "Inbox"), then the store term.
QString statusAndStore(const ReceiveGroupChoices &c)
{
    QString text;
    if (c.status > 0 && c.status < 4)
        text += QStringLiteral(" AND S_STATUS=") + quotedStr(QString(QLatin1Char(statusLetters[c.status - 1])));
    const QString store = framework::filter::storeTerm(QStringLiteral("S_STORE"), c.store);
    if (!store.isEmpty())
        text += QStringLiteral(" AND ") + store;
    return text;
}

// Both dates are included. The leading " AND " means the term can only follow a condition already
// written.
QString periodTerm(const ReceiveGroupChoices &c)
{
    return QStringLiteral(" AND S_DATE>=") + sqlDate(c.dateFrom) + QStringLiteral(" AND S_DATE<=") + sqlDate(c.dateTo);
}

// The condition goes in as it stands, without added brackets, so one with an OR at its top level
// must bring its own.
QString restrictionTerm(const ReceiveGroupChoices &c)
{
    return c.restriction.isEmpty() ? QString() : QStringLiteral(" AND ") + c.restriction;
}

// Both ends are included and blanks around them are cut: "A1" to "B9 " on S_BRAND gives AND
// S_BRAND>='A1' AND S_BRAND<='B9'. The column name is inserted unquoted, so callers pass fixed
// names.
QString rangeLine(const char *column, const framework::filter::RangeValue &value)
{
    const QString col = QLatin1String(column);
    return QStringLiteral("AND ") + col + QStringLiteral(">=") + quotedStr(value.from.toString().trimmed()) +
           QStringLiteral(" AND ") + col + QStringLiteral("<=") + quotedStr(value.to.toString().trimmed());
}

// The WHERE lines shared by the totals and the report query.
QStringList reportWhere(const ReceiveGroupChoices &c)
{
    QStringList lines{QStringLiteral("WHERE S_Document=") + quotedStr(QStringLiteral("R")) + periodTerm(c)};
    const QString store = framework::filter::storeTerm(QStringLiteral("S_STORE"), c.store);
    if (!store.isEmpty())
        lines << QStringLiteral("AND ") + store;
    if (c.status > 0 && c.status < 4)
        lines << QStringLiteral("AND S_STATUS=") + quotedStr(QString(QLatin1Char(statusLetters[c.status - 1])));
    // Kept outside the filter test below, so the user's restriction applies whether or not
    // "Filter" is ticked.
    if (!c.restriction.isEmpty())
        lines << QStringLiteral("AND ") + c.restriction;
    if (c.filter) {
        if (c.skuOnly) {
            lines << rangeLine("S_PLUCODE", c.sku);
        } else {
            // This is the order of ReceiveGroupChoices::codes, with group before department.
            // GroupFieldName() has them the other way round, so the two tables cannot be merged or
            // swapped.
            static const char *const columns[] = {"S_BRAND", "S_CATEGORY", "S_GROUP", "S_DEPARTMENT", "S_SUPPLIER"};
            for (int i = 0; i < ReceiveGroupCodeRanges; ++i)
                if (c.ownCode < 0 || c.ownCode == i)
                    lines << rangeLine(columns[i], c.codes.value(i));
        }
    }
    return lines;
}

}  // namespace

const QStringList &receiveGroupItems()
{
    static const QStringList items{"Group by Brand", "Group by Category", "Group by Department", "Group by Group",
                                   "Group by Supplier"};
    return items;
}

QString GroupFieldName(int grouping)
{
    static const char *const columns[] = {"S_BRAND", "S_CATEGORY", "S_DEPARTMENT", "S_GROUP", "S_SUPPLIER"};
    // Out-of-range numbers are clamped: -1 gives S_BRAND and 7 gives S_SUPPLIER.
    return QLatin1String(columns[qBound(0, grouping, 4)]);
}

// backfillReceivingLines() reads the three columns by position and starts a new group whenever the
// link code changes, so both the column order and the sort by S_LINKCODE first must stay.
QString backfillLinesSql(const ReceiveGroupChoices &c)
{
    return QStringLiteral("SELECT S_ID, S_SEQNO, S_LINKCODE FROM Stk_Sledger WHERE S_Document=") +
           quotedStr(QStringLiteral("R")) + statusAndStore(c) + periodTerm(c) + restrictionTerm(c) +
           QStringLiteral(" AND (S_DESC=") + quotedStr(QString()) +
           QStringLiteral(" or S_DESC IS NULL) ORDER BY S_LINKCODE, S_ID, S_SEQNO");
}

// The placeholder names are the keys of the parameter map in backfillReceivingLines(). Testing
// S_DESC again leaves alone a line that got a description after it was read.
QString backfillLineSql()
{
    return QStringLiteral("UPDATE STK_SLEDGER SET S_DESC=:desc, S_COLOR=:color, S_SIZE=:size, S_BRAND=:brand, "
                          "S_CATEGORY=:category, S_DEPARTMENT=:department, S_GROUP=:grp "
                          "WHERE S_ID=:id AND S_SEQNO=:seqno AND (S_DESC='' or S_DESC IS NULL)");
}

// The dialog finds a total by S_Store and byGroupCode, so the alias is part of the contract with
// tblSLedgerCalcFields().
QString receiveGroupTotalsSql(const ReceiveGroupChoices &c)
{
    const QString g = GroupFieldName(c.grouping);
    QStringList lines{QStringLiteral("Select S_Store, Sum(S_CostTotal) S_CostTotal, ") + g +
                      QStringLiteral(" As byGroupCode From Stk_SLedger")};
    lines << reportWhere(c) << QStringLiteral("Group by S_Store, ") + g;
    return lines.join(QStringLiteral("\r\n"));
}

// The grouping column comes out as S_SUBGROUP, whichever one was chosen, so the dialog and the
// report can use one fixed name.
QString receiveGroupReportSql(const ReceiveGroupChoices &c)
{
    const QString g = GroupFieldName(c.grouping);
    QStringList lines{QStringLiteral("SELECT S_STORE, ") + g +
                      QStringLiteral(" S_SUBGROUP, S_PluCode, S_LINKCODE, S_DESC, S_COLOR, S_SIZE, SUM(S_QTY) S_QTY, "
                                     "SUM(S_COSTTOTAL) S_COSTTOTAL, SUM(S_COSTDISC) S_COSTDISC, SUM(S_TOTAL) S_TOTAL "
                                     "From STK_SLEDGER")};
    lines << reportWhere(c)
          << QStringLiteral("GROUP BY S_STORE, ") + g + QStringLiteral(", S_PluCode, S_LINKCODE, S_DESC, S_COLOR, S_SIZE")
          << QStringLiteral("ORDER BY ") + g + QStringLiteral(", S_STORE, S_PluCode, S_LINKCODE, S_DESC");
    return lines.join(QStringLiteral("\r\n"));
}

framework::filter::ReportInputs receiveGroupInputs(const ReceiveGroupChoices &c)
{
    using framework::filter::StoreScope;
    framework::filter::ReportInputs t;
    t.stores.choice = c.store;
    switch (c.store.scope) {
    case StoreScope::All: t.stores.caption = QStringLiteral("All Store"); break;
    case StoreScope::Store: t.stores.caption = c.store.code.trimmed(); break;
    case StoreScope::Region: t.stores.caption = QStringLiteral("All Store In ") + c.store.code.trimmed(); break;
    }
    t.captions.period = c.dateFrom.toString(QStringLiteral("dd/MM/yyyy")) +
                                                    QStringLiteral(" to ") +
                                                    c.dateTo.toString(QStringLiteral("dd/MM/yyyy"));
    // An index outside the list gives an empty caption here, whereas GroupFieldName() clamps it.
    t.captions.groupBy = receiveGroupItems().value(c.grouping).toUpper();
    static const char *const statuses[] = {"INBOX", "HOLD", "POST", "TRASH"};
    t.captions.status = QLatin1String(statuses[qBound(0, c.status, 3)]);
    return t;
}

// An item cost of 25 in a group of 200 gives 12.5; the zero test avoids a division by zero.
double receiveGroupPercentage(double itemCost, double groupCost)
{
    return groupCost == 0 ? 0 : itemCost * 100 / groupCost;
}

}  // namespace journals
