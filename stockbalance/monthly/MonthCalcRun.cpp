// The monthly calculation's reads and transactional writes.

#include "stockbalance/monthly/MonthCalcRun.h"

#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace stockbalance::monthly {

// Splits a movement calculation into a half that sums documents per store and a half that puts
// those sums into the month's rows. The sums pass between them as one map per group, matched by
// position, so both halves need the same kind and choices. Each SQL text is kept in KindRun or
// returned, so the caller can show what was sent. Whether the user may write is a separate
// question, which the writing functions do not ask.
KindSums readKindSums(data::Connection &stock, const MonthKind &kind, const CalcChoices &choices, KindRun &run)
{
    const CalcChoices month = monthToDate(choices);
    KindSums sums;
    for (const KindGroup &group : kind.groups) {
        QMap<QString, StoreSums> byStore;
        for (SelectBuilder build : group.selects) {
            data::Dataset q;
            q.setConnection(&stock);
            q.setSql(build(month));
            run.selects << q.sqlText();
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                // Trimming makes padded and unpadded forms of a code share one entry. A new store
                // starts at zero and each SELECT of the group adds to it: 10 received and 4 from
                // head office give 14.
                StoreSums &s = byStore[q.fieldByName(QStringLiteral("S_STORE")).asString().trimmed()];
                s.qty += q.fieldByName(QStringLiteral("S_QTY")).asFloat();
                s.cost += q.fieldByName(QStringLiteral("S_COST")).asFloat();
                s.amt += q.fieldByName(QStringLiteral("S_AMT")).asFloat();
            }
        }
        sums << byStore;
    }
    return sums;
}

void writeKindSums(data::Connection &stock, const MonthKind &kind, const KindSums &sums, const CalcChoices &choices,
                   KindRun &run)
{
    const int month = choices.to.month();
    const int year = choices.to.year();
    data::WriteTransaction write(stock);
    for (qsizetype g = 0; g < qsizetype(kind.groups.size()) && g < sums.size(); ++g) {
        const TargetColumns &columns = kind.groups[size_t(g)].columns;
        // A store that no longer has documents is absent from the sums, so without this first
        // statement it would keep its old figures.
        QStringList statements{zeroGroupSql(columns, month, year, choices.store)};
        for (auto it = sums[g].cbegin(); it != sums[g].cend(); ++it)
            statements << writeGroupSql(columns, it.key(), month, year, it->qty, it->cost, it->amt);
        for (const QString &sql : statements) {
            stock.exec(sql);
            run.statements << sql;
        }
    }
    write.commit();
}

bool mayWriteMonthFigures()
{
    return session::UserHasAccess(QStringLiteral("BALMTH")) && !session::userRestriction().restricted();
}

QStringList carryForward(data::Connection &stock, const QList<QPair<QString, double>> &closingByStore, int month,
                         int year)
{
    QStringList sent;
    data::WriteTransaction write(stock);
    for (const auto &row : closingByStore) {
        const QString sql = carryForwardSql(row.first, month, year, row.second);
        stock.exec(sql);
        sent << sql;
    }
    write.commit();
    return sent;
}

}  // namespace stockbalance::monthly
