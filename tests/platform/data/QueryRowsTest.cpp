// A query's rows read through the client library give the driver's values
// exactly: each column type's values and nulls, scaled figures to the bit,
// texts beyond Latin-1, repeated timestamps, also when fetched on one thread
// and made into values on another; the queries it leaves to the driver read
// as before, and a failed fetch is an error either way.

#include "DataFixture.h"

#include "platform/data/QueryRows.h"
#include "platform/data/Connection.h"
#include "platform/data/ValueStore.h"
#include "platform/data/localsql/RowsAhead.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <bit>
#include <utility>
#include <gtest/gtest.h>

using data::QueryRows;
using data::Connection;

namespace {

const char *kTypesDdl = R"(
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), C CHAR(4), M NUMERIC(15,4), N NUMERIC(9,2),
  S SMALLINT, SS NUMERIC(4,1), B BIGINT, F FLOAT, D DOUBLE PRECISION, TS TIMESTAMP, DT DATE, TM TIME);
)";

class QueryRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.addDatabase("POSSTK", kTypesDdl);
        conn = std::make_unique<Connection>("dbStk", "POSSTK");
        conn->exec(QStringLiteral(
            "INSERT INTO T VALUES (1, 'Größe ü€', 'ÄB', 12.3456, -0.07, -3, 12.5, 9007199254740993, 1.5, 0.1,"
            " '2026-03-04 05:06:07.8910', '1899-12-30', '23:59:59.9990')"));
        conn->exec(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        conn->exec(QStringLiteral(
            "INSERT INTO T VALUES (3, '', '', -123456789.0001, 1234567.89, 32767, -999.9, -1, -2.25, -1e300,"
            " '2026-03-04 05:06:07.8910', '2026-12-31', '00:00:00')"));
        // Texts that repeat, in runs and apart, with blanks kept and dropped.
        conn->exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 4; BEGIN WHILE (I < 40) DO BEGIN"
                                  " INSERT INTO T (ID, M, TS, V, C) VALUES (:I, :I / 3.0, DATEADD(MOD(:I, 5) DAY TO"
                                  " TIMESTAMP '2025-01-01 10:00:00'), IIF(MOD(:I, 4) = 0, NULL, 'code ' || MOD(:I / 2, 3)),"
                                  " IIF(MOD(:I, 3) = 0, ' ', IIF(:I < 20, 'X', 'ÿ'))); I = I + 1; END END"));
    }

    QSqlQuery select(const QString &sql)
    {
        QSqlQuery q(conn->database());
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q;
    }

    static bool sameValue(const QVariant &a, const QVariant &b)
    {
        if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
            return false;
        if (a.typeId() == QMetaType::Double)  // to the bit: the sums scale them back
            return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
        if (a.typeId() == QMetaType::QDateTime)
            return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
        return a == b;
    }

    data_test::ScratchFolder dir;
    std::unique_ptr<Connection> conn;
};

TEST_F(QueryRowsTest, GivesTheDriversValuesForEveryColumnType)
{
    const QString sql = QStringLiteral("SELECT * FROM T ORDER BY ID");
    QSqlQuery viaDriver = select(sql);
    std::vector<QVariant> expected;
    int width = 0;
    while (viaDriver.next()) {
        width = viaDriver.record().count();
        for (int i = 0; i < width; ++i)
            expected.push_back(viaDriver.value(i));
    }
    ASSERT_EQ(width, 13);

    // Read row by row, and fetched whole as stored before any value is made.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "row by row");
        QSqlQuery q = select(sql);
        QueryRows rows(q, width);
        ASSERT_TRUE(rows.direct());
        std::vector<QVariant> got;
        if (stored) {
            std::vector<char> bytes;
            while (rows.fetchStored(bytes)) {
            }
            const size_t rowBytes = rows.stored()->rowBytes();
            ASSERT_EQ(bytes.size() % rowBytes, 0u);
            for (size_t at = 0; at < bytes.size(); at += rowBytes)
                rows.stored()->values(bytes.data() + at, got);
        } else {
            while (rows.next(got)) {
            }
        }
        EXPECT_FALSE(rows.error().isValid());
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(sameValue(got[i], expected[i]))
                << "row " << i / size_t(width) << " column " << i % size_t(width) << ": "
                << got[i].toString().toStdString() << " (" << got[i].typeName() << ") against "
                << expected[i].toString().toStdString() << " (" << expected[i].typeName() << ")";
    }
}

// A dataset's store filled straight from the fetch's buffer holds what it
// holds of the driver's values: CHAR values without their trailing blanks,
// nulls of each type, repeated texts, in plain columns and in QVariants.
TEST_F(QueryRowsTest, StoresTheDriversValuesStraightFromTheFetch)
{
    const QString sql = QStringLiteral("SELECT * FROM T ORDER BY ID");
    QSqlQuery viaDriver = select(sql);
    const QSqlRecord record = viaDriver.record();
    const int width = record.count();
    std::vector<QMetaType::Type> types;
    std::vector<bool> unpad;
    for (int i = 0; i < width; ++i) {
        types.push_back(QMetaType::Type(record.field(i).metaType().id()));
        unpad.push_back(record.field(i).name() == QLatin1String("C"));
    }
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain columns" : "QVariants");
        data::ValueStore expected, got;
        expected.reset(types, plain);
        got.reset(types, plain);
        QSqlQuery again = select(sql);
        while (again.next())
            for (int i = 0; i < width; ++i) {
                QVariant v = again.value(i);
                if (unpad[size_t(i)] && !v.isNull())
                    v = QVariant(v.toString().remove(QRegularExpression(QStringLiteral(" +$"))));
                expected.append(i, std::move(v));
            }
        QSqlQuery q = select(sql);
        QueryRows rows(q, width);
        ASSERT_TRUE(rows.direct());
        while (rows.nextInto(got, unpad)) {
        }
        got.endSharing();
        EXPECT_FALSE(rows.error().isValid());
        ASSERT_EQ(got.rowCount(), expected.rowCount());
        ASSERT_EQ(got.rowCount(), 39u);
        for (size_t r = 0; r < got.rowCount(); ++r)
            for (int i = 0; i < width; ++i)
                EXPECT_TRUE(sameValue(got.value(r, i), expected.value(r, i)))
                    << "row " << r << " column " << i << ": " << got.value(r, i).toString().toStdString() << " ("
                    << got.value(r, i).typeName() << ") against " << expected.value(r, i).toString().toStdString()
                    << " (" << expected.value(r, i).typeName() << ")";
        // A blank CHAR reads as an empty text, a VARCHAR keeps its blank.
        EXPECT_EQ(got.value(5, 2), QVariant(QString()));
        EXPECT_FALSE(got.value(5, 2).toString().isNull());
        EXPECT_EQ(got.value(4, 1), QVariant(QStringLiteral("code 2")));
    }
}

// Rows read ahead on workers come as the driver gives them, over many
// blocks and each statement run after the first, also when the worker runs
// the first: rows handed over as stored, and rows too wide for that as values.
TEST_F(QueryRowsTest, RowsReadAheadAreTheDriversAcrossBlocksAndStatements)
{
    conn->exec(QStringLiteral("CREATE TABLE W (ID INTEGER, V VARCHAR(20), L VARCHAR(1000), TS TIMESTAMP)"));
    conn->exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1500) DO BEGIN"
                              " INSERT INTO W VALUES (:I, IIF(MOD(:I, 7) = 0, NULL, 'v' || :I), 'ü' || :I,"
                              " DATEADD(:I SECOND TO TIMESTAMP '2026-01-01 00:00:00')); I = I + 1; END END"));
    for (const char *columns : {"ID, V, TS", "ID, L"}) {  // the second row too wide to be stored
        SCOPED_TRACE(columns);
        const QString first = QStringLiteral("SELECT %1 FROM W WHERE ID < 1100 ORDER BY ID").arg(QLatin1String(columns));
        const QString second = QStringLiteral("SELECT %1 FROM W WHERE ID >= 1100 ORDER BY ID").arg(QLatin1String(columns));
        const int width = QString(QLatin1String(columns)).count(u',') + 1;
        std::vector<QVariant> expected;
        for (const QString &sql : {first, second}) {
            QSqlQuery viaDriver = select(sql);
            while (viaDriver.next())
                for (int i = 0; i < width; ++i)
                    expected.push_back(viaDriver.value(i));
        }
        bool secondRun = false;
        data::localsql::RowsAhead ahead(select(first), width, 0, [&](QSqlQuery &q) {
            return !std::exchange(secondRun, true) && q.exec(second);
        });
        std::vector<QVariant> got;
        while (const QVariant *row = ahead.next())
            got.insert(got.end(), row, row + width);
        EXPECT_FALSE(ahead.error().isValid());
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(sameValue(got[i], expected[i])) << "row " << i / size_t(width) << " column " << i % size_t(width);

        // A reader that stops early lets the workers go.
        data::localsql::RowsAhead left(select(first), width);
        EXPECT_NE(left.next(), nullptr);

        // A query the worker runs first reads the same rows.
        QSqlQuery onWorker(conn->database());
        onWorker.setForwardOnly(true);
        data::localsql::RowsAhead started(std::move(onWorker), [&](QSqlQuery &q) { return q.exec(first); }, width);
        size_t at = 0;
        for (const QVariant *row; (row = started.next()); at += size_t(width))
            for (int i = 0; i < width; ++i)
                ASSERT_TRUE(sameValue(row[i], expected[at + size_t(i)])) << "row " << at / size_t(width);
        EXPECT_EQ(at, size_t(1100 * width));
        EXPECT_FALSE(started.error().isValid());
    }
    // One its server refuses ends at once, with the server's error.
    data::localsql::RowsAhead refused(QSqlQuery(conn->database()),
                                      [](QSqlQuery &q) { return q.exec(QStringLiteral("SELECT NO_SUCH FROM W")); }, 1);
    EXPECT_EQ(refused.next(), nullptr);
    EXPECT_TRUE(refused.error().isValid());
}

TEST_F(QueryRowsTest, LeavesOtherQueriesToTheDriverAndReadsThemAsBefore)
{
    QSqlQuery read = select(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    ASSERT_TRUE(read.next());  // a row already read through the driver
    QueryRows afterOne(read, 1);
    EXPECT_FALSE(afterOne.direct());
    std::vector<QVariant> got;
    ASSERT_TRUE(afterOne.next(got));
    EXPECT_EQ(got, std::vector<QVariant>{QVariant(2)});

    QSqlQuery exact(conn->database());  // figures asked for as text
    exact.setForwardOnly(true);
    exact.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(exact.exec(QStringLiteral("SELECT M FROM T WHERE ID = 1")));
    QueryRows asText(exact, 1);
    EXPECT_FALSE(asText.direct());
    got.clear();
    ASSERT_TRUE(asText.next(got));
    EXPECT_EQ(got.front().typeId(), QMetaType::QString);
    EXPECT_FALSE(asText.next(got));

    QSqlQuery twoColumns = select(QStringLiteral("SELECT ID, V FROM T"));
    EXPECT_FALSE(QueryRows(twoColumns, 1).direct());  // not the width asked for

    QSqlQuery notRun(conn->database());
    EXPECT_FALSE(QueryRows(notRun, 1).direct());
}

TEST_F(QueryRowsTest, AFailedFetchIsAnError)
{
    QSqlQuery q = select(QStringLiteral("SELECT 1 / (ID - 2) FROM T ORDER BY ID"));
    QueryRows rows(q, 1);
    ASSERT_TRUE(rows.direct());
    std::vector<QVariant> got;
    EXPECT_TRUE(rows.next(got));
    EXPECT_FALSE(rows.next(got));
    ASSERT_TRUE(rows.error().isValid());
    EXPECT_NE(rows.error().databaseText().indexOf(QStringLiteral("zero"), 0, Qt::CaseInsensitive), -1)
        << rows.error().databaseText().toStdString();
}

TEST_F(QueryRowsTest, DescribesEveryColumnAsTheDriverDoesWithOneLookUp)
{
    // Scaled figures of tables, views and domains, with and without NOT NULL;
    // figures made by the statement; two tables with a column of one name; a
    // column the client library is not read for here (a blob).
    for (const char *ddl : {"CREATE DOMAIN D_MONEY AS NUMERIC(15,2) DEFAULT 0",
                            "CREATE TABLE U (ID INTEGER NOT NULL, M D_MONEY NOT NULL, P D_MONEY, N NUMERIC(5,3), "
                            "NOTE BLOB SUB_TYPE TEXT)",
                            "CREATE VIEW TV (ID, M, HALF) AS SELECT ID, M, N / 2 FROM T"})
        conn->exec(QLatin1String(ddl));
    const char *const statements[] = {
        "SELECT * FROM T",
        "SELECT * FROM TV",
        "SELECT ID, M, P, N FROM U",
        "SELECT T.M, U.M AS UM, T.N, U.N, U.P, T.V FROM T JOIN U ON U.ID = T.ID",
        "SELECT SUM(M) AS TOTAL, CAST(N AS NUMERIC(12,3)) AS X, M * 2 AS TWICE, 'A' AS K FROM T GROUP BY N, M",
        "SELECT M FROM (SELECT M FROM U) D",
        "SELECT ID, NOTE FROM U",
        "SELECT COUNT(*) FROM RDB$DATABASE",
    };
    for (const char *sql : statements) {
        SCOPED_TRACE(sql);
        QSqlQuery q = select(QLatin1String(sql));
        const QSqlRecord mine = data::describedColumns(q);
        const QSqlRecord drivers = q.record();
        ASSERT_EQ(mine.count(), drivers.count());
        for (int i = 0; i < drivers.count(); ++i) {
            const QSqlField a = mine.field(i), b = drivers.field(i);
            SCOPED_TRACE(b.name().toStdString());
            EXPECT_EQ(a.name(), b.name());
            EXPECT_EQ(a.metaType(), b.metaType());
            EXPECT_EQ(a.length(), b.length());
            EXPECT_EQ(a.precision(), b.precision());
            EXPECT_EQ(a.requiredStatus(), b.requiredStatus());
            EXPECT_EQ(a.typeID(), b.typeID());
            EXPECT_EQ(a.tableName(), b.tableName());
        }
    }
    QSqlQuery notRun(conn->database());
    EXPECT_TRUE(data::describedColumns(notRun).isEmpty());
}

}  // namespace
