// Rows written in blocks land as one-row INSERTs would write them, and a refused row undoes the fill.

#include "DataFixture.h"

#include "platform/data/BulkInsert.h"
#include "platform/data/Connection.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using data::BulkInsert;
using data::Connection;
using data::DatabaseError;

namespace {

const char *kBulkDdl = "CREATE TABLE W (USR VARCHAR(8) NOT NULL, ID INTEGER NOT NULL, NAME VARCHAR(12), "
                   "AMT NUMERIC(15,4), PRICE NUMERIC(9,2), ZERO INTEGER);";

const QStringList kBulkColumns{"ID", "NAME", "AMT", "PRICE"};

// Row i: a null, an empty, a plain and a non-ASCII name in turn; amounts
// with more decimals than the columns keep, some negative (the driver
// rounds halves up: -0.125 is kept as -0.12).
QVariantList bulkRow(int i)
{
    const QVariant names[] = {QVariant(QMetaType::fromType<QString>()), QString(""), QString("n%1").arg(i),
                              QString("Caf\u00e9 %1").arg(i)};
    return {i, names[i % 4], (i % 5 - 2) * 1.000051 + i / 7.0, i * -0.125};
}

// The user's rows, one text per row, every value as the database holds it.
QStringList storedRows(Connection &c, const QString &user)
{
    QSqlQuery q(c.database());
    q.exec("SELECT ID, COALESCE('[' || NAME || ']', 'NULL'), CAST(AMT AS VARCHAR(24)), CAST(PRICE AS VARCHAR(24)), "
           "ZERO FROM W WHERE USR = '" + user + "' ORDER BY ID");
    QStringList out;
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()}
                   .join('|');
    return out;
}

}  // namespace

TEST(BulkInsert, RowsAroundBlockBoundsLandAsOneRowInsertsWriteThem)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kBulkDdl);
    Connection c("dbBulk", "POSSYS");
    int perBlock = 0;
    {
        data::WriteTransaction write(c);
        perBlock = BulkInsert(c, "W", kBulkColumns).rowsPerBlock();
    }
    ASSERT_GT(perBlock, 1);
    for (const int n : {0, 1, perBlock - 1, perBlock, perBlock + 1, 2 * perBlock + 1}) {
        SCOPED_TRACE(n);
        c.exec("DELETE FROM W");
        data::WriteTransaction write(c);
        BulkInsert rows(c, "W", kBulkColumns, {{"USR", "BULK"}, {"ZERO", 0}});
        for (int i = 0; i < n; ++i) {
            rows.add(bulkRow(i));
            const QVariantList r = bulkRow(i);
            c.exec("INSERT INTO W (USR, ID, NAME, AMT, PRICE, ZERO) VALUES ('ONE', :id, :name, :amt, :price, 0)",
                   {{"id", r[0]}, {"name", r[1]}, {"amt", r[2]}, {"price", r[3]}});
        }
        EXPECT_EQ(rows.finish(), n);
        write.commit();
        const QStringList bulk = storedRows(c, "BULK");
        EXPECT_EQ(bulk, storedRows(c, "ONE"));
        ASSERT_EQ(bulk.size(), n);
        if (n > 3) {  // a null stays NULL, an empty text stays '', numbers keep the column's scale
            EXPECT_EQ(bulk.mid(0, 4), (QStringList{"0|NULL|-2.0001|0.00|0", "1|[]|-0.8572|-0.12|0",
                                                   "2|[n2]|0.2857|-0.25|0", "3|[Caf\u00e9 3]|1.4286|-0.37|0"}));
        }
    }
}

TEST(BulkInsert, ARefusedRowUndoesTheWholeFillAndSaysWhichRows)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kBulkDdl);
    Connection c("dbBulk", "POSSYS");
    c.exec("INSERT INTO W (USR, ID, NAME, ZERO) VALUES ('KEEP', 1, 'k', 0)");

    const auto fill = [&c](int badRow, const QVariant &badId, const QVariant &badName) {
        data::WriteTransaction write(c);
        BulkInsert rows(c, "W", kBulkColumns, {{"USR", "BULK"}});
        for (int i = 0; i < rows.rowsPerBlock() + 5; ++i)
            rows.add(i == badRow ? QVariantList{badId, badName, 0, 0} : bulkRow(i));
        rows.finish();
        write.commit();
    };
    const int block = [&c] {
        data::WriteTransaction write(c);
        return BulkInsert(c, "W", kBulkColumns).rowsPerBlock();
    }();
    // A missing key in the last, shorter block: the first block's rows are undone too.
    try {
        fill(block + 2, QVariant(), "x");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(QString(e.what()).contains(QString("INSERT INTO W (ID, NAME, AMT, PRICE): rows %1 to %2")
                                                   .arg(block + 1)
                                                   .arg(block + 5)))
            << e.what();
    }
    // A name too long for its column is a refused value.
    EXPECT_THROW(fill(3, 3, QString(13, 'N')), data::ValueRefused);
    EXPECT_EQ(storedRows(c, "BULK"), QStringList());
    EXPECT_EQ(storedRows(c, "KEEP"), QStringList{"1|[k]|||0"});

    // Outside a write nothing is sent; a short row or a missing column is refused.
    EXPECT_THROW(BulkInsert(c, "W", kBulkColumns), DatabaseError);
    data::WriteTransaction write(c);
    BulkInsert rows(c, "W", kBulkColumns);
    EXPECT_THROW(rows.add({1, "x"}), DatabaseError);
    BulkInsert missing(c, "W", {"ID", "NOPE"});
    missing.add({1, 2});
    EXPECT_THROW(missing.finish(), DatabaseError);
}
