#include "journals/JournalSql.h"

#include "platform/data/SqlText.h"

namespace journals {

namespace {

const QString lineEnd = QStringLiteral("\r\n");
const QString andLine = QStringLiteral(" and \r\n");

QString refNoText(const QVariant &value)
{
    return QStringLiteral("%1").arg(value.toLongLong(), 10, 10, QLatin1Char('0'));
}

// A range end as the criteria text shows it (not quoted).
QString shownValue(RangeKind kind, const QVariant &value)
{
    switch (kind) {
    case RangeKind::Date:
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case RangeKind::RefNo:
        return refNoText(value);
    case RangeKind::Code:
        break;
    }
    return value.toString();
}

// A range end as an SQL literal: every value goes through the quoting function.
QString sqlValue(RangeKind kind, const QVariant &value)
{
    if (kind == RangeKind::Date)
        return data::sqlDate(value.toDate());
    return data::quotedStr(shownValue(kind, value));
}

bool rangeFails(RangeKind kind, const RangeChoice &r)
{
    switch (kind) {
    case RangeKind::Date:
        return r.from.toDate() > r.to.toDate();
    case RangeKind::RefNo:
        return r.to.toLongLong() < r.from.toLongLong();
    case RangeKind::Code:
        break;
    }
    return QString::compare(r.to.toString(), r.from.toString(), Qt::CaseSensitive) < 0;
}

RangeChoice rangeAt(const JournalChoices &choices, qsizetype i)
{
    return i < choices.ranges.size() ? choices.ranges.at(i) : RangeChoice{};
}

}  // namespace

QString rangeErrors(const JournalDefinition &journal, const JournalChoices &choices)
{
    QString errors;
    if (!choices.filter)
        return errors;
    for (qsizetype i = 0; i < journal.ranges.size(); ++i) {
        if (rangeFails(journal.ranges.at(i).kind, rangeAt(choices, i)))
            errors += journal.ranges.at(i).errorLine + lineEnd;
    }
    return errors;
}

QString rangeErrorMessage(const QString &errors)
{
    return QStringLiteral("Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n") + errors;
}

QString statusTerm(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral(" AND (S_STATUS='H') ");
    case 2:
        return QStringLiteral(" AND (S_STATUS='P') ");
    case 3:
        return QStringLiteral(" AND (S_STATUS='T') ");
    default:
        return {};
    }
}

QString settleTerm(const QString &reportMode)
{
    if (reportMode == u"OUT")
        return QStringLiteral("(S_Settle <> 'Y')");
    if (reportMode == u"OUT_UN-RETRIEVE")
        return QStringLiteral("(S_Settle = 'N')");
    if (reportMode == u"OUT_PARTIAL")
        return QStringLiteral("(S_Settle = 'K')");
    if (reportMode == u"OUT_CANCELLED")
        return QStringLiteral("(S_Settle = 'C')");
    return {};
}

QString storeTerm(const JournalChoices &choices)
{
    switch (choices.scope) {
    case StoreScope::All:
        break;
    case StoreScope::Store:
        return QStringLiteral("(S_Store_From = ") + data::quotedStr(choices.storeCode) + u')';
    case StoreScope::Region: {
        QStringList quoted;
        for (const QString &store : choices.regionStores)
            quoted << data::quotedStr(store);
        return QStringLiteral("(S_Store_From In (") + quoted.join(u',') + QStringLiteral("))");
    }
    }
    return {};
}

QString rangeTerm(const JournalDefinition &journal, const JournalChoices &choices)
{
    QString term;
    if (choices.filter) {
        for (qsizetype i = 0; i < journal.ranges.size(); ++i) {
            const RangeDefinition &r = journal.ranges.at(i);
            const RangeChoice c = rangeAt(choices, i);
            term += u'(' + r.fromColumn + QStringLiteral(" >= ") + sqlValue(r.kind, c.from) + QStringLiteral(") and (") +
                    r.toColumn + QStringLiteral(" <= ") + sqlValue(r.kind, c.to) + QStringLiteral(") and ") + lineEnd;
        }
    }
    return term + journal.documentTerm;
}

QString whereText(const JournalDefinition &journal, const JournalChoices &choices)
{
    QString where;
    const QString store = storeTerm(choices);
    if (!store.isEmpty())
        where += store + andLine;
    where += rangeTerm(journal, choices) + andLine;
    const QString settle = settleTerm(choices.reportMode);
    if (!settle.isEmpty())
        where += settle + andLine;
    where.chop(andLine.size());
    return QStringLiteral("Where \r\n") + where;
}

QString orderByText(const JournalDefinition &journal, const JournalChoices &choices)
{
    if (choices.sort < 0 || choices.sort >= journal.sorts.size())
        return {};
    return journal.sorts.at(choices.sort).orderBy;
}

QString journalSql(const QString &baseSql, const JournalDefinition &journal, const JournalChoices &choices)
{
    return baseSql + lineEnd + whereText(journal, choices) + lineEnd + statusTerm(choices.status) +
           orderByText(journal, choices);
}

QString filterCriteria(const JournalDefinition &journal, const JournalChoices &choices)
{
    if (!choices.filter)
        return {};
    QStringList lines{QStringLiteral("Filter Criteria :-")};
    for (qsizetype i = 0; i < journal.ranges.size(); ++i) {
        const RangeDefinition &r = journal.ranges.at(i);
        const RangeChoice c = rangeAt(choices, i);
        lines << r.criteriaLabel + shownValue(r.kind, c.from) + QStringLiteral(" To ") + shownValue(r.kind, c.to);
    }
    return lines.join(lineEnd);
}

QString outstandingMode(int item, const QString &current)
{
    static const char *const modes[] = {"OUT", "OUT_UN-RETRIEVE", "OUT_PARTIAL", "OUT_CANCELLED"};
    if (item < 0 || item > 3)
        return current;
    return QLatin1String(modes[item]);
}

bool isOutstandingMode(const QString &reportMode)
{
    return !settleTerm(reportMode).isEmpty();
}

}  // namespace journals
