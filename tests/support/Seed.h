#pragma once

// A fixture's rows as data, written per database in one attachment and one transaction.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class ScratchDatabases;
}

namespace testing_support {

// One row's values in column order: a string is quoted, a date written as a
// date literal, a number as it is, and a null QVariant() is NULL.
using SeedRow = QVariantList;

// The rows gather here in the order written; writeTo() sends each database's
// statements as one batch, so a fixture costs one attachment per database
// rather than one per row.
class Seed {
public:
    // Rows of any table of the alias's database.
    Seed &rows(const QString &alias, const QString &table, const QStringList &columns,
               const QList<SeedRow> &rows);
    // A statement of its own (an update, or rows a statement derives).
    Seed &sql(const QString &alias, const QString &statement);

    // The tables most fixtures fill, on their databases.
    Seed &userGroups(const QStringList &columns, const QList<SeedRow> &rows);  // POSSYS MAS_USERGROUP
    Seed &rights(const QString &group, const QStringList &codes);               // POSSYS MAS_USERGROUPACCESS
    Seed &regions(const QList<SeedRow> &codeAndDesc);                           // POSSYS MAS_REGION
    Seed &stores(const QStringList &columns, const QList<SeedRow> &rows);      // POSSYS MAS_STORE
    Seed &users(const QList<SeedRow> &codeDescAndGroup);                        // POSAPP MAS_USER
    // A code table of POSAPP (MAS_BRAND, MAS_SUPPLIER, ...): M_CODE, M_DESC.
    Seed &codes(const QString &table, const QList<SeedRow> &codeAndDesc);
    Seed &items(const QStringList &columns, const QList<SeedRow> &rows);       // POSAPP MAS_STOCK
    Seed &movements(const QStringList &columns, const QList<SeedRow> &rows);   // POSSTK STK_MOVEMENT
    Seed &ledger(const QStringList &columns, const QList<SeedRow> &rows);      // POSSTK STK_SLEDGER

    // The INSERT statement of one row (also what rows() gathers).
    static QString insert(const QString &table, const QStringList &columns, const SeedRow &row);
    // The statements gathered for the alias, in order.
    QStringList statements(const QString &alias) const;
    // Writes every database's statements in one transaction each.
    void writeTo(db::ScratchDatabases &dbs) const;

private:
    QList<QPair<QString, QStringList>> m_batches;  // upper-case alias -> statements
};

}  // namespace testing_support
