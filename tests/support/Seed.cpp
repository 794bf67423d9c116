// Builds a fixture's INSERT statements from its rows and writes them in batches.
#include "Seed.h"

#include "db/ScratchDatabases.h"
#include "platform/data/SqlText.h"

#include <QDate>
#include <stdexcept>

namespace testing_support {

namespace {

// Turns rows of QVariant values into INSERT text and gathers it per database alias until writeTo()
// hands each batch to ScratchDatabases::exec. The table helpers go through rows(), which builds
// each statement with insert() and stores it with sql(). Batches keep the order in which their
// aliases first appeared, and statements the order of the calls, so a row that others depend on
// must be added first. writeTo() leaves the batches in place, so a second call sends them again.
QString literal(const QVariant &value)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so it goes on to the default
    // branch as text; pass QVariant() for NULL.
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 is written as 0.3, not
        // 0.30000000000000004.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return data::sqlDate(value.toDate());
    default:
        return data::quotedStr(value.toString());
    }
}

}  // namespace

QString Seed::insert(const QString &table, const QStringList &columns, const SeedRow &row)
{
    // A throw here, reached through rows(), leaves the earlier rows of that call gathered.
    if (row.size() != columns.size())
        throw std::invalid_argument(QStringLiteral("A row of %1 has %2 values for %3 columns")
                                        .arg(table)
                                        .arg(row.size())
                                        .arg(columns.size())
                                        .toStdString());
    QStringList values;
    for (const QVariant &value : row)
        values << literal(value);
    // The three-argument arg() substitutes in one pass, so a value containing "%1" stays as it is;
    // chained arg() calls would replace it.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), values.join(", "));
}

Seed &Seed::rows(const QString &alias, const QString &table, const QStringList &columns, const QList<SeedRow> &rows)
{
    for (const SeedRow &row : rows)
        sql(alias, insert(table, columns, row));
    return *this;
}

Seed &Seed::sql(const QString &alias, const QString &statement)
{
    // Folding the case lets "posapp" and "POSAPP" share one batch; statements() folds its alias
    // the same way.
    const QString key = alias.toUpper();
    for (auto &[batchAlias, statements] : m_batches) {
        if (batchAlias == key) {
            statements << statement;
            return *this;
        }
    }
    m_batches.append({key, {statement}});
    return *this;
}

Seed &Seed::userGroups(const QStringList &columns, const QList<SeedRow> &rows)
{
    // The parameter rows hides the method of that name, hence this->.
    return this->rows("POSSYS", "MAS_USERGROUP", columns, rows);
}

Seed &Seed::rights(const QString &group, const QStringList &codes)
{
    // Each code gets its own INSERT, so two codes gather two statements and an empty list none.
    for (const QString &code : codes)
        rows("POSSYS", "MAS_USERGROUPACCESS", {"M_CODE", "M_ACCESS"}, {{group, code}});
    return *this;
}

Seed &Seed::regions(const QList<SeedRow> &codeAndDesc)
{
    return rows("POSSYS", "MAS_REGION", {"M_CODE", "M_DESC"}, codeAndDesc);
}

Seed &Seed::stores(const QStringList &columns, const QList<SeedRow> &rows)
{
    return this->rows("POSSYS", "MAS_STORE", columns, rows);
}

Seed &Seed::users(const QList<SeedRow> &codeDescAndGroup)
{
    return rows("POSAPP", "MAS_USER", {"M_CODE", "M_DESC", "M_USERGROUP"}, codeDescAndGroup);
}

Seed &Seed::codes(const QString &table, const QList<SeedRow> &codeAndDesc)
{
    return rows("POSAPP", table, {"M_CODE", "M_DESC"}, codeAndDesc);
}

Seed &Seed::items(const QStringList &columns, const QList<SeedRow> &rows)
{
    return this->rows("POSAPP", "MAS_STOCK", columns, rows);
}

Seed &Seed::movements(const QStringList &columns, const QList<SeedRow> &rows)
{
    return this->rows("POSSTK", "STK_MOVEMENT", columns, rows);
}

Seed &Seed::ledger(const QStringList &columns, const QList<SeedRow> &rows)
{
    return this->rows("POSSTK", "STK_SLEDGER", columns, rows);
}

QStringList Seed::statements(const QString &alias) const
{
    const QString key = alias.toUpper();
    for (const auto &[batchAlias, statements] : m_batches)
        if (batchAlias == key)
            return statements;
    return {};
}

void Seed::writeTo(db::ScratchDatabases &dbs) const
{
    for (const auto &[alias, statements] : m_batches)
        dbs.exec(alias, statements);
}

}  // namespace testing_support
