// Cross-database queries joined in memory: grouped joins to a keyed table
// (the server's text comparison and NULL order, exact sums) and rows kept by
// another database's keys, each giving the rows the server gives.

#include "LocalSqlFixture.h"
#include "platform/data/StatementCount.h"
#include "platform/data/localsql/LocalStore.h"
#include "platform/data/localsql/RowGroups.h"

#include <QDateTime>
#include <QMutex>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using data::localsql::ResultSet;
using data::localsql::RowGroups;

namespace {

TEST(RowGroupsTest, ComparesValuesAsTheServerDoes)
{
    const QVariant nullText(QMetaType::fromType<QString>());
    const struct {
        const char *name;
        QVariant a, b;
        int expected;
    } cases[] = {
        {"trailing blanks do not count", QString("C1"), QString("C1   "), 0},
        {"a longer text is compared with blanks", QString("ab"), QString("a"), 1},
        {"a character below the blank sorts first", QString("a\x01"), QString("a"), -1},
        {"case counts", QString("a"), QString("B"), 1},
        {"code point order above the surrogates", QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\uFFFD"), 1},
        {"NULL first", nullText, QString(""), -1},
        {"two NULLs are one group", nullText, nullText, 0},
        {"integers", QVariant(qlonglong(10)), QVariant(9), 1},
        {"decimals", QVariant(2.5), QVariant(2.25), 1},
        {"timestamps by their day and time", QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
         QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowGroups::compare(c.a, c.b), c.expected);
        EXPECT_EQ(RowGroups::compare(c.b, c.a), -c.expected);
    }
}

TEST(RowGroupsTest, SumsExactlyAndOrdersNullsFirstAscendingAndLastDescending)
{
    RowGroups groups(2, {4, -1});  // key: code, store; sums: a 4-decimal amount, a count
    const QVariant noStore(QMetaType::fromType<QString>());
    const QVariant noAmount(QMetaType::fromType<double>());
    const std::vector<std::vector<QVariant>> rows = {
        {QString("B"), QString("S1 "), 0.1, 1}, {QString("A"), noStore, 0.2, 1}, {QString("B"), QString("S1"), 0.2, 2},
        {QString("A"), QString("S2"), noAmount, 5}, {QString("B"), QString("S1"), 0.0001, 0},
    };
    for (const auto &row : rows)
        ASSERT_TRUE(groups.add(row));
    ASSERT_EQ(groups.count(), 3);  // "S1 " and "S1" are one store

    const std::vector<int> ascending = groups.ordered({{0, false}, {1, false}});
    EXPECT_EQ(groups.key(ascending[0], 1), noStore);  // A, NULL store first
    EXPECT_EQ(groups.key(ascending[1], 1).toString(), "S2");
    // The exact sum 0.3001 as the driver gives a scaled decimal.
    EXPECT_EQ(groups.sum(ascending[2], 0).toDouble(), 3001 * std::pow(10.0, -4));
    EXPECT_EQ(groups.sum(ascending[2], 1).toLongLong(), 3);
    EXPECT_TRUE(groups.sum(ascending[1], 0).isNull());  // nothing to sum
    const std::vector<int> descending = groups.ordered({{1, true}});
    EXPECT_EQ(groups.key(descending[0], 1).toString(), "S2");
    EXPECT_EQ(groups.key(descending[2], 1), noStore);

    // A value whose digits a double cannot hold is left to the server.
    RowGroups large(1, {8});
    EXPECT_FALSE(large.add({QString("A"), 1e10}));
}

// Many groups are ordered in ranges at once and the ranges merged: the
// order is still whole, by every key column, either way round.
TEST(RowGroupsTest, OrdersManyGroupsAcrossTheirRanges)
{
    RowGroups groups(2, {-1});  // key: a class many groups share, a number; sum: a count
    constexpr int n = 600000;
    for (int i = 0; i < n; ++i) {
        const int number = int((qint64(i) * 7919) % n);  // every number once, out of order
        ASSERT_TRUE(groups.add({QString("C%1").arg(number % 50, 2, 10, QChar('0')), qlonglong(number), 1}));
    }
    ASSERT_EQ(groups.count(), n);
    for (const bool descending : {false, true}) {
        const std::vector<int> order = groups.ordered({{0, descending}});
        ASSERT_EQ(order.size(), size_t(n));
        for (size_t i = 1; i < order.size(); ++i) {
            const QString a = groups.key(order[i - 1], 0).toString(), b = groups.key(order[i], 0).toString();
            const qlonglong x = groups.key(order[i - 1], 1).toLongLong(), y = groups.key(order[i], 1).toLongLong();
            ASSERT_TRUE(descending ? (a > b || (a == b && x < y)) : (a < b || (a == b && x < y)))
                << (descending ? "descending" : "ascending") << " at " << i;
        }
    }
}

// A key value many groups share is held once; each group still shows the
// value it was added with, also past the point where a column of nearly
// distinct values stops being looked up.
TEST(RowGroupsTest, EachGroupKeepsTheKeysItWasAddedWith)
{
    const auto same = [](const QVariant &a, const QVariant &b) {
        return a.typeId() == b.typeId() && a.isNull() == b.isNull() && a.toString() == b.toString() &&
               std::signbit(a.toDouble()) == std::signbit(b.toDouble());
    };
    RowGroups groups(3, {-1});  // key: store, item, a figure; sum: a count
    std::vector<std::vector<QVariant>> added;
    // Equal to the server, not the same value: each group shows its own.
    const QVariant nullText(QMetaType::fromType<QString>());
    for (const QVariant &store : {QVariant(QString("S1")), QVariant(QString("S1 ")), nullText, QVariant(QString(""))})
        for (const QVariant &figure : {QVariant(0.0), QVariant(-0.0), QVariant(qlonglong(0))})
            added.push_back({store, QString("I%1").arg(added.size()), figure, 1});
    // 20 stores by 4,000 items: the stores repeat, the items repeat less,
    // the figures hardly at all.
    for (int item = 0; item < 4000; ++item)
        for (int store = 0; store < 20; ++store)
            added.push_back({QString("S%1").arg(store), QString("P%1").arg(item), double(item * 20 + store), 1});
    for (const auto &row : added)
        ASSERT_TRUE(groups.add(row));
    ASSERT_EQ(groups.count(), int(added.size()));
    for (int g = 0; g < groups.count(); ++g)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(same(groups.key(g, c), added[size_t(g)][size_t(c)])) << "group " << g << ", column " << c;

    // Adding a row again finds its group, not a new one.
    ASSERT_TRUE(groups.add(added.back()));
    EXPECT_EQ(groups.count(), int(added.size()));
    EXPECT_EQ(groups.sum(groups.count() - 1, 0).toLongLong(), 2);

    // A column of numbers renumbered: every group sharing a number follows it.
    RowGroups classed(2, {});
    for (int row = 0; row < 10; ++row)
        classed.groupOf({qlonglong(row % 3), QString("R%1").arg(row)});
    classed.renumber(0, {2, 0, 1});
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(classed.key(row, 0).toLongLong(), std::vector<int>({2, 0, 1})[size_t(row % 3)]);
}

class InMemoryJoinsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbs = new localsql_test::TwoDatabases;
        for (const char *row : {"'L1','P001','Alpha'", "'L2','P002','Beta'", "'L3','P003','Gamma'"})
            dbs->app(QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES (%1)").arg(QLatin1String(row)));
        const char *lines[] = {
            // id, seq, link, store, date, customer, qty, price, total, cost total
            "'D1',1,'L1','S01','2026-12-05 09:00:00','C1',0.1,0.3333,0.0333,0.01",
            "'D1',2,'L1','S01','2026-12-05 09:00:00','C1',0.2,0.6667,0.1333,0.07",
            "'D2',1,'L1','S02','2026-12-06 10:00:00','C1 ',1.1,2.2,2.42,1.1",
            "'D2',2,'L2','S02','2026-12-06 10:00:00',NULL,3,0.7,2.1,0.9",
            "'D3',1,'L2','S01','2026-12-01 00:00:00','C2',-0.3,0.1,-0.03,0",
            "'D3',2,'L3','S01','2026-12-01 00:00:00','C2',2,NULL,NULL,1.5",
            "'D4',1,'L9','S01','2026-12-01 00:00:00','C2',1,1,1,1",  // not in the item master
        };
        for (const char *row : lines)
            dbs->stk(QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_STORE, S_DATE, S_CUSTOMER, "
                                    "S_QTY, S_PRICE, S_TOTAL, S_COSTTOTAL, S_PLUCODE, S_DOCUMENT, S_STATUS) "
                                    "VALUES (%1, 'P', 'X', 'P')")
                         .arg(QLatin1String(row)));
    }
    static void TearDownTestSuite()
    {
        delete dbs;
        dbs = nullptr;
    }
    static localsql_test::TwoDatabases *dbs;
};

localsql_test::TwoDatabases *InMemoryJoinsTest::dbs = nullptr;

// The rows, their order and every value as the server gives them on one
// database, doubles to the bit.
void expectServerRows(const ResultSet &local, const ResultSet &server)
{
    ASSERT_EQ(local.columns.size(), server.columns.size());
    for (qsizetype c = 0; c < server.columns.size(); ++c)
        EXPECT_EQ(local.columns[c].type, server.columns[c].type) << c;
    ASSERT_EQ(local.rows.size(), server.rows.size());
    for (qsizetype r = 0; r < server.rows.size(); ++r)
        for (qsizetype c = 0; c < server.columns.size(); ++c) {
            QVariant l = local.rows[r][c], s = server.rows[r][c];
            if (s.typeId() == QMetaType::QString)  // the local path drops CHAR padding
                s = s.toString().trimmed(), l = l.toString().trimmed();
            EXPECT_TRUE(l == s) << "row " << r << ", column " << c << ": " << qPrintable(l.toString()) << " against "
                                << qPrintable(s.toString()) << " (to the bit: " << l.toDouble() - s.toDouble() << ")";
        }
}

TEST_F(InMemoryJoinsTest, GroupsSumsAndOrdersAsTheServer)
{
    const QString tables = "':CoStk:Stk_SLedger' S Inner Join \":CoApp:Mas_Stock\" M On M.M_PluLinkID = S.S_PluLinkID "
                           "and S.S_Document = 'X' ";
    const char *texts[] = {
        // exact sums of scaled decimals, a product, an expression; NULL customer first
        "Select S.S_PluLinkID, S.S_Customer, M.M_Desc, Sum(S.S_Qty) Q, Sum(S.S_Total - S.S_CostTotal) P, "
        "Sum(S.S_Qty * S.S_Price) V, Sum(S.S_Price) Pr From %1 Group By S.S_PluLinkID, S.S_Customer, M.M_Desc "
        "Order By S.S_Customer, S.S_PluLinkID",
        // descending, NULLs last; a timestamp and a CHAR store grouped
        "Select S.S_Store, S.S_Date, S.S_Customer, Sum(S.S_Total) T, Sum(S.S_SeqNo) N From %1 "
        "Group By S.S_Store, S.S_Date, S.S_Customer Order By S.S_Customer Desc, S.S_Date Desc, S.S_Store",
        // no ORDER BY: the groups come in the order of their columns
        "Select S.S_Customer, S.S_PluLinkID, Sum(S.S_CostTotal) C From %1 Group By S.S_Customer, S.S_PluLinkID",
        // grouped by the keyed side's key, ordered by keyed columns first, then by the facts
        "Select M.M_Desc, M.M_PluLinkID, S.S_Store, Sum(S.S_Qty) Q From %1 "
        "Group By M.M_Desc, M.M_PluLinkID, S.S_Store Order By M.M_Desc Desc, S.S_Store",
        // a keyed column after a fact column in the order (copied and joined locally)
        "Select M.M_PluCode, M.M_PluLinkID, S.S_Store, Sum(S.S_SeqNo) N From %1 "
        "Group By M.M_PluCode, M.M_PluLinkID, S.S_Store Order By S.S_Store Desc, M.M_PluCode",
    };
    for (const char *text : texts) {
        const QString sql = QString::fromLatin1(text).arg(tables);
        SCOPED_TRACE(sql.toStdString());
        expectServerRows(data::localsql::run(sql, {}, {}, dbs->split()), data::localsql::run(sql, {}, {}, dbs->single()));
    }
}

// Groups joining few items (a store's stock-take lines): the item master is
// read for the groups' keys alone and put in the ORDER BY's order here, NULL
// brands first ascending and last descending, equal brands by their items.
TEST_F(InMemoryJoinsTest, AGroupedJoinReadsTheKeyedTableForTheGroupsKeys)
{
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 60) DO BEGIN "
             "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_BRAND) VALUES ('G' || :I, 'H' || :I, "
             "'Item ' || :I, IIF(MOD(:I, 7) = 0, NULL, 'GB' || MOD(:I, 4))); I = I + 1; END END");
    // Items G1 to G45 in two stores, and a missing item.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 45) DO BEGIN "
             "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV, S_STKTAKE_FLAG) VALUES "
             "('G1', 'G' || :I, 'H', MOD(:I, 9) - 2.5, IIF(MOD(:I, 3) = 0, 'N', IIF(MOD(:I, 2) = 0, 'Y', 'K'))); "
             "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV, S_STKTAKE_FLAG) VALUES "
             "('G2', 'G' || :I, 'H', :I * 0.25, IIF(MOD(:I, 5) = 0, 'K', 'Y')); I = I + 1; END END");
    dbs->stk("INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV, S_STKTAKE_FLAG) "
             "VALUES ('G3', 'G99', 'H', 1, 'Y')");
    const QString text = "Select M.M_PluLinkID, M.M_Desc, M.M_Brand, S.S_StkTake_Flag, Sum(S.S_Balance_Prev) P "
                         "From ':CoApp:Mas_Stock' M Inner Join ':CoStk:Stk_Movement' S On (M.M_PluLinkID = "
                         "S.S_PluLinkID) Where S.S_Store In ('G1', 'G2', 'G3') and (S.S_StkTake_Flag = 'Y' or "
                         "S.S_StkTake_Flag = 'K') Group By M.M_PluLinkID, M.M_Desc, M.M_Brand, S.S_StkTake_Flag "
                         "Order By M.M_Brand%1, M.M_PluLinkID%1, S.S_StkTake_Flag";
    for (const char *direction : {"", " Desc"}) {
        const QString sql = text.arg(QLatin1String(direction));
        SCOPED_TRACE(sql.toStdString());
        const quint64 before = data::statementsSent();
        const quint64 copied = data::localsql::tablesCopied();
        const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
        // The tables' columns, the lines, 46 keys in three lists (not the 60 items whole).
        EXPECT_EQ(data::statementsSent() - before, 2u + 1 + 3);
        EXPECT_EQ(data::localsql::tablesCopied(), copied) << "joined in memory";
        EXPECT_GT(local.rows.size(), 50);
        expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    }
    // A key longer than the keyed column (CHAR(6)) equals none of its rows:
    // it is not asked for, where its parameter would be refused.
    dbs->app("INSERT INTO MAS_BRAND (M_CODE, M_DESC) VALUES ('G7', 'Seven')");
    dbs->stk("INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV) VALUES ('G3', 'G7LONGERTHANACODE', "
             "'H', 1)");
    const QString brands = "Select B.M_Code, B.M_Desc, Sum(S.S_Balance_Prev) P From ':CoStk:Stk_Movement' S Inner Join "
                           "':CoApp:Mas_Brand' B On B.M_Code = S.S_PluLinkID Where S.S_Store In ('G1', 'G3') "
                           "Group By B.M_Code, B.M_Desc";
    const ResultSet local = data::localsql::run(brands, {}, {}, dbs->split());
    EXPECT_EQ(local.rows.size(), 1);
    expectServerRows(local, data::localsql::run(brands, {}, {}, dbs->single()));
    dbs->app("DELETE FROM MAS_BRAND WHERE M_CODE = 'G7'");
    dbs->stk("DELETE FROM STK_MOVEMENT WHERE S_STORE IN ('G1', 'G2', 'G3')");
    dbs->app("DELETE FROM MAS_STOCK WHERE M_PLUCODE STARTING WITH 'H'");
}

// Groups of more items than are read by lists of keys: the item master is
// read whole while the lines are still grouped, and the rows are the server's.
TEST_F(InMemoryJoinsTest, AKeyedTableOfTooManyKeysIsReadWholeBesideTheFacts)
{
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 17000) DO BEGIN "
             "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_BRAND) VALUES ('K' || :I, 'J' || :I, "
             "'Item ' || :I, IIF(MOD(:I, 11) = 0, NULL, 'KB' || MOD(:I, 4))); I = I + 1; END END");
    // Every item in store K1, every third in K2, and an item of no master row.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 17000) DO BEGIN "
             "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV) VALUES "
             "('K1', 'K' || :I, 'J', MOD(:I, 9) - 2.5); IF (MOD(:I, 3) = 0) THEN "
             "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV) VALUES "
             "('K2', 'K' || :I, 'J', :I * 0.25); I = I + 1; END END");
    dbs->stk("INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE_PREV) VALUES ('K2', 'K99999', 'J', 1)");
    const QString sql = "Select M.M_PluLinkID, M.M_Brand, S.S_Store, Sum(S.S_Balance_Prev) P From ':CoApp:Mas_Stock' M "
                        "Inner Join ':CoStk:Stk_Movement' S On (M.M_PluLinkID = S.S_PluLinkID) Where S.S_Store In "
                        "('K1', 'K2') Group By M.M_PluLinkID, M.M_Brand, S.S_Store Order By M.M_Brand Desc, "
                        "M.M_PluLinkID, S.S_Store";
    const quint64 before = data::statementsSent();
    const quint64 copied = data::localsql::tablesCopied();
    const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
    // The tables' columns, the lines, the items whole.
    EXPECT_EQ(data::statementsSent() - before, 2u + 1 + 1);
    EXPECT_EQ(data::localsql::tablesCopied(), copied) << "joined in memory";
    EXPECT_EQ(local.rows.size(), 17000 + 17000 / 3);
    expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    dbs->stk("DELETE FROM STK_MOVEMENT WHERE S_STORE IN ('K1', 'K2')");
    dbs->app("DELETE FROM MAS_STOCK WHERE M_PLUCODE STARTING WITH 'J'");
}

TEST_F(InMemoryJoinsTest, ValuesBeyondExactSummingAreGroupedByTheServer)
{
    // Joined to the keyed items, and joined in memory to any item (its
    // lines grouped beside the join, a batch at a time).
    const QString texts[] = {
        "Select S.S_PluLinkID, Sum(S.S_Qty * S.S_Price) V From ':CoStk:Stk_SLedger' S Inner Join "
        "\":CoApp:Mas_Stock\" M On M.M_PluLinkID = S.S_PluLinkID and S.S_Document = 'Y' Group By S.S_PluLinkID",
        "Select S.S_PluLinkID, Sum(S.S_Qty * S.S_Price) V From ':CoStk:Stk_SLedger' S Left Join "
        "\":CoApp:Mas_Stock\" M On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'Y' Group By S.S_PluLinkID",
    };
    // The line alone, then read after two thousand others.
    for (const QString &sql : texts) {
        for (const int before : {0, 2000}) {
            SCOPED_TRACE(sql.toStdString());
            SCOPED_TRACE(before);
            dbs->stk(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                    "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_STORE, S_DATE, "
                                    "S_QTY, S_PRICE, S_DOCUMENT) VALUES ('D8', :I, IIF(MOD(:I, 2) = 0, 'L1', 'L2'), "
                                    "'P001', 'S01', '2026-12-01', 1, 0.5, 'Y'); I = I + 1; END END")
                         .arg(before));
            dbs->stk("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_STORE, S_DATE, S_QTY, S_PRICE, "
                     "S_DOCUMENT) VALUES ('D9', 1, 'L3', 'P003', 'S01', '2026-12-01', 100000, 100000.5, 'Y')");
            const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
            expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
            ASSERT_EQ(local.rows.size(), before ? 3 : 1);
            EXPECT_EQ(local.rows.last()[1].toDouble(), 10000050000.0);
            dbs->stk("DELETE FROM STK_SLEDGER WHERE S_DOCUMENT = 'Y'");
        }
    }
}

// More rows than the blocks fetched ahead of the join: the held tables read
// while the driver's server already sends its rows, the driver held back
// while the join catches up. The rows are the server's; a server's error
// while rows are fetched ahead is the statement's error.
TEST_F(InMemoryJoinsTest, RowsFetchedAheadOfTheJoinAreTheServersRows)
{
    // 6,000 lines: items in the master and one not (L0), NULL customers.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 6000) DO BEGIN "
             "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_STORE, S_DATE, S_CUSTOMER, S_QTY, S_PRICE, "
             "S_TOTAL, S_COSTTOTAL, S_PLUCODE, S_DOCUMENT, S_STATUS) VALUES ('B' || (:I / 100), MOD(:I, 100), "
             "'L' || MOD(:I, 4), IIF(MOD(:I, 3) = 0, 'S01', 'S02'), '2026-12-01', IIF(MOD(:I, 7) = 0, NULL, "
             "'C' || MOD(:I, 5)), MOD(:I, 13) * 0.25, 1.5, MOD(:I, 11) * 0.5, 0.1, 'P', 'Z', 'P'); I = I + 1; END END");
    const QString lines = "':CoStk:Stk_SLedger' S", items = "\":CoApp:Mas_Stock\" M";
    const QString texts[] = {
        // nothing bounds the driver: its read starts before the items are read
        "Select S.S_SeqNo, S.S_Customer, M.M_Desc, Sum(S.S_Qty) Q, Avg(S.S_Total) A, Max(S.S_SeqNo) N From " + lines +
            " Left Join " + items + " On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'Z' "
            "Group By S.S_SeqNo, S.S_Customer, M.M_Desc Order By M.M_Desc, S.S_Customer",
        "Select S.S_ID, S.S_SeqNo, S.S_Customer, M.M_PluCode From " + lines + " Left Join " + items +
            " On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'Z' Order By 1, 2",
        // bounded by the items' levels: read after them
        "Select S.S_ID, S.S_SeqNo, S.S_Qty, M.M_Desc From " + lines + " Inner Join " + items +
            " On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'Z' and S.S_Qty - 2 <= M.M_OrdQty Order By 1, 2",
        // read once the bounding items are, while the second copy of them is
        "Select S.S_ID, S.S_SeqNo, M.M_Desc, N.M_PluCode From " + lines + " Inner Join " + items +
            " On M.M_PluLinkID = S.S_PluLinkID Left Join \":CoApp:Mas_Stock\" N On N.M_PluLinkID = S.S_PluLinkID "
            "and N.M_PluCode <> 'P002' Where S.S_Document = 'Z' and S.S_Qty - 2 <= M.M_OrdQty Order By 1, 2",
    };
    const quint64 copied = data::localsql::tablesCopied();
    for (const QString &sql : texts) {
        SCOPED_TRACE(sql.toStdString());
        const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
        EXPECT_GT(local.rows.size(), 100);
        expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    }
    EXPECT_EQ(data::localsql::tablesCopied(), copied) << "joined in memory";
    const QString failing[] = {
        // the driver's server fails after thousands of rows
        "Select S.S_ID, M.M_Desc From " + lines + " Left Join " + items +
            " On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'Z' and S.S_Qty / (S.S_SeqNo - 50) > -1000",
        // the items' server fails while the driver's rows are fetched ahead
        "Select S.S_ID, M.M_Desc From " + lines + " Left Join " + items +
            " On M.M_PluLinkID = S.S_PluLinkID and 1 / M.M_OrdQty > 0 Where S.S_Document = 'Z'",
    };
    for (const QString &sql : failing) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_ANY_THROW(data::localsql::run(sql, {}, {}, dbs->single()));
        EXPECT_ANY_THROW(data::localsql::run(sql, {}, {}, dbs->split()));
    }
    dbs->stk("DELETE FROM STK_SLEDGER WHERE S_DOCUMENT = 'Z'");
}

// Each read the join sends is told as its server received it (its database,
// text and values), from whichever thread sends it; sent again so, it runs.
TEST_F(InMemoryJoinsTest, EachReadSentIsToldAsItsServerReceivedIt)
{
    const data::localsql::ConnectionResolver resolve = dbs->split();
    const QSqlDatabase app = resolve("CoApp")->db, stk = resolve("CoStk")->db;
    data::rememberDatabase(app);
    data::rememberDatabase(stk);
    QMutex mutex;
    QList<data::SentRead> told;
    data::setSentReadObserver([&](const data::SentRead &r) {
        QMutexLocker lock(&mutex);
        told.append(r);
    });
    const quint64 before = data::statementsSent();
    const ResultSet local = data::localsql::run(
        "Select S.S_SeqNo, M.M_Desc From ':CoStk:Stk_SLedger' S Inner Join \":CoApp:Mas_Stock\" M "
        "On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'X' Order By S.S_ID, S.S_SeqNo",
        {}, {}, resolve);
    data::setSentReadObserver({});
    EXPECT_EQ(local.rows.size(), 6);
    ASSERT_EQ(quint64(told.size()), data::statementsSent() - before);
    QSet<QString> databases;
    bool keyed = false;
    for (const data::SentRead &r : std::as_const(told)) {
        ASSERT_TRUE(r.database == app.databaseName() || r.database == stk.databaseName()) << r.database.toStdString();
        databases.insert(r.database);
        keyed = keyed || r.text.contains(" IN (");
        QSqlQuery q(r.database == app.databaseName() ? app : stk);
        ASSERT_TRUE(q.prepare(r.text)) << r.text.toStdString();
        for (int i = 0; i < r.values.size(); ++i)
            q.bindValue(i, r.values[i]);
        EXPECT_TRUE(q.exec()) << r.text.toStdString();
    }
    EXPECT_EQ(databases.size(), 2);
    EXPECT_TRUE(keyed) << "the item master read for the lines' keys";
}

TEST_F(InMemoryJoinsTest, AShortDriverReadsTheJoinedTableForItsKeysAlone)
{
    // 40 items; lines of 37 of them (twice each), of a missing item, of no
    // item, and of an item named with a trailing blank.
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 40) DO BEGIN "
             "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('K' || :I, 'Q' || :I, 'Item ' || :I); "
             "I = I + 1; END END");
    const auto lines = [](const char *document, int count, int items) {
        return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %2) DO BEGIN "
                              "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_DOCUMENT, S_QTY) "
                              "VALUES ('%1', :I, CASE WHEN MOD(:I, 97) = 0 THEN NULL WHEN MOD(:I, 89) = 0 THEN 'K99' "
                              "WHEN MOD(:I, 83) = 0 THEN 'K5 ' ELSE 'K' || (MOD(:I, %3) + 1) END, 'P', '%1', :I); "
                              "I = I + 1; END END")
            .arg(QLatin1String(document))
            .arg(count)
            .arg(items);
    };
    dbs->stk(lines("K", 200, 37));
    dbs->stk(lines("Z", 16500, 40));  // longer than the driver read ahead
    const QString joins[] = {"Inner Join", "Left Join"};
    for (const char *document : {"K", "Z"})
        for (const QString &join : joins) {
            const QString sql = "Select S.S_SeqNo, S.S_PluLinkID, M.M_PluCode, M.M_Desc From ':CoStk:Stk_SLedger' S " +
                                join + " \":CoApp:Mas_Stock\" M On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = '" +
                                QLatin1String(document) + "' Order By S.S_SeqNo";
            SCOPED_TRACE(sql.toStdString());
            const quint64 before = data::statementsSent();
            const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
            if (*document == 'K') {  // the columns of both tables, the lines, three batches of keys
                EXPECT_EQ(data::statementsSent() - before, 6u);
            }
            EXPECT_GT(local.rows.size(), 180);
            expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
        }
}

// A short driver of thousands of keys: the joined table is read for the
// first of them while the driver's server still sends its rows, and for the
// rest once it has; no key is left out or read twice.
TEST_F(InMemoryJoinsTest, ADriverOfThousandsOfKeysHasEachReadOnce)
{
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2500) DO BEGIN "
             "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('J' || :I, 'J' || :I, 'Item ' || :I); "
             "I = I + 1; END END");
    // Every item from the 200th on, a few twice, and one not in the master.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2400) DO BEGIN "
             "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_DOCUMENT, S_QTY) VALUES ('J', :I, "
             "IIF(:I = 7, 'J9999', 'J' || (MOD(:I * 7, 2301) + 200)), 'P', 'J', :I); I = I + 1; END END");
    for (const char *join : {"Inner Join", "Left Join"}) {
        const QString sql = "Select S.S_SeqNo, S.S_PluLinkID, M.M_PluCode, M.M_Desc From ':CoStk:Stk_SLedger' S " +
                            QLatin1String(join) +
                            " \":CoApp:Mas_Stock\" M On M.M_PluLinkID = S.S_PluLinkID Where S.S_Document = 'J' "
                            "Order By S.S_SeqNo";
        SCOPED_TRACE(sql.toStdString());
        const quint64 before = data::statementsSent();
        const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
        // The columns of both tables, the lines, 2,302 keys in 144 lists.
        EXPECT_EQ(data::statementsSent() - before, 147u);
        EXPECT_GE(local.rows.size(), 2399);
        expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    }
}

// Movement rows grouped by many item columns and their own dates (the fast
// and slow moving shape): items whose grouped columns are equal (trailing
// blanks aside) share their groups, rows of no item are one item of NULLs,
// and the groups come in the server's order whichever way it is asked.
TEST_F(InMemoryJoinsTest, GroupsByManyColumnsOfOneItemAreTheServersGroups)
{
    const char *items[] = {
        // link, code, description, department, brand
        "'FA1','F01','Shirt','D1','B1'", "'FA2','F01','Shirt','D1','B1'",  // one item twice
        "'FA3','F02','Tie  ','D1','B1'", "'FA4','F02','Tie','D1','B1'",    // alike but for trailing blanks
        "'FA5','F03','Hat',NULL,'B1'",   "'FA6','F04','Cap','D0','B2'",
        "'FA7','F05','Cap','D2',NULL",   "'FA8','F00','Belt','D1','B1'",
    };
    for (const char *row : items)
        dbs->app(QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_DEPARTMENT, M_BRAND) "
                                "VALUES (%1)").arg(QLatin1String(row)));
    // Per store: each item and three links of no item, the last sold date
    // by link (NULL for some), the last purchase date by store.
    const char *lines[] = {
        "'FA1','2026-12-01'", "'FA2','2026-12-01'", "'FA3','2026-12-02'", "'FA4','2026-12-02'", "'FA5',NULL",
        "'FA6','2026-11-30'", "'FA7','2026-12-03'", "'FA8','2026-12-01'", "'FX1','2026-12-01'", "'FX2',NULL",
        "'FX3','2026-12-01'",
    };
    int n = 0;
    for (const char *store : {"'F1', '2026-10-01'", "'F2', NULL"})
        for (const char *line : lines) {
            ++n;
            dbs->stk(QStringLiteral("INSERT INTO STK_MOVEMENT (S_STORE, S_LPDATE, S_PLULINKID, S_LSDATE, S_SALE, "
                                    "S_BALANCE, S_AVGCOST) VALUES (%1, %2, %3, %4, 1.5)")
                         .arg(QLatin1String(store), QLatin1String(line))
                         .arg(n * 0.25)
                         .arg(n % 7 - 2));
        }
    const QString select = "Select M_PluCode, M_Desc, M_Department, M_Brand, Sum(S_Sale) T, "
                           "Sum(S_Balance * S_AvgCost) V, S_LsDate, S_LpDate From ':CoStk:Stk_Movement' Stk "
                           "Left Join ':CoApp:Mas_Stock' App On Stk.S_PluLinkID = App.M_PluLinkID "
                           "Where S_Store In ('F1', 'F2') "
                           "Group By M_Department, M_PluCode, M_Desc, M_Brand, S_LsDate, S_LpDate ";
    // Ties the ORDER BY leaves come as the server's grouping sorts them when
    // its columns lead that sort; otherwise every column is ordered.
    const struct {
        const char *order;
        qsizetype groups;  // of 22 lines: per store, one item twice, two alike, three links of no item
    } cases[] = {
        {"Order By M_Department, M_PluCode", 16},
        {"Order By M_Department Desc, M_PluCode", 16},  // NULLs last
        {"Order By M_Department, M_PluCode Desc, M_Desc, M_Brand Desc, S_LsDate, S_LpDate", 16},
        {"Order By S_LsDate Desc, S_LpDate, M_Brand, M_Department, M_PluCode, M_Desc", 16},  // dates first
        {"Order By M_Department, S_LsDate, M_PluCode, M_Desc, M_Brand, S_LpDate", 16},  // a date among the item's
        {"Having M_Brand Is Null Or M_Brand <> 'B2'", 14},  // no order: the grouped columns' order
    };
    const quint64 copied = data::localsql::tablesCopied();
    for (const auto &c : cases) {
        const QString sql = select + QLatin1String(c.order);
        SCOPED_TRACE(sql.toStdString());
        const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
        EXPECT_EQ(local.rows.size(), c.groups);
        expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    }
    EXPECT_EQ(data::localsql::tablesCopied(), copied) << "joined in memory";
    dbs->stk("DELETE FROM STK_MOVEMENT WHERE S_STORE IN ('F1', 'F2')");
    dbs->app("DELETE FROM MAS_STOCK WHERE M_PLULINKID STARTING WITH 'FA'");
}

TEST_F(InMemoryJoinsTest, KeysOfAnotherDatabaseKeepRowsInTheServersOrder)
{
    const QString lines = "(Select Distinct (S.S_PluLinkID) From ':CoStk:Stk_SLedger' S Where S.S_Document = 'X' "
                          "and S.S_Store = 'S01')";
    const QString texts[] = {
        "Select M.M_PluCode, M.M_Desc, M.M_PluLinkID From \":CoApp:Mas_Stock\" M Where M.M_PluLinkID In " + lines +
            " Order By M.M_Desc Desc",
        "Select M.M_Desc From \":CoApp:Mas_Stock\" M Where M.M_PluLinkID In " + lines +
            " and M.M_PluCode <> 'P002' Order By 1",
    };
    for (const QString &sql : texts) {
        SCOPED_TRACE(sql.toStdString());
        const ResultSet local = data::localsql::run(sql, {}, {}, dbs->split());
        EXPECT_FALSE(local.rows.isEmpty());
        expectServerRows(local, data::localsql::run(sql, {}, {}, dbs->single()));
    }
}

}  // namespace

// A driver whose inner join's filtered table gives few keys is read for
// those keys alone (its statement with them in lists of 16): items for a
// period's few receivings, a store's movement rows for the items with
// reorder levels; read whole when the table gives too many keys.
TEST_F(InMemoryJoinsTest, ADriverIsReadForTheFewKeysOfAFilteredJoinedTable)
{
    // 300 items, inserted R1 to R300; three stores of movement rows each.
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
             "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_BRAND) VALUES ('R' || :I, 'C' || :I, "
             "'Item ' || :I, 'B' || MOD(:I, 4)); I = I + 1; END END");
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 900) DO BEGIN "
             "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE, S_COMMIT_IN, S_COMMIT_OUT) VALUES "
             "('T' || MOD(:I, 3), 'R' || ((:I - 1) / 3 + 1), 'C' || :I, MOD(:I, 17) - 3, 0.5, MOD(:I, 5)); "
             "I = I + 1; END END");
    // Reorder levels of 40 items in two stores, one item with none.
    dbs->app("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 40) DO BEGIN "
             "INSERT INTO MAS_STOCK_REORD (M_STORE, M_PLULINKID, M_ORDQTY) VALUES ('T' || MOD(:I, 2), 'R' || (:I * 7), "
             "MOD(:I, 9)); I = I + 1; END END");
    // Receivings of December, items named from R300 down: a NULL item, one
    // missing from the master, one with a trailing blank; one in November.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
             "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_DOCUMENT, S_STATUS, S_STORE, S_DATE, "
             "S_QTY, S_COSTTOTAL) VALUES ('V', :I, CASE WHEN :I = 50 THEN NULL WHEN :I = 60 THEN 'R999' "
             "WHEN :I = 70 THEN 'R12 ' ELSE 'R' || (301 - MOD(:I * 5, 300)) END, 'P', 'V', 'P', 'S01', "
             "IIF(:I = 1, '2026-11-30', '2026-12-' || (MOD(:I, 28) + 1)), :I * 0.5, 1.25); I = I + 1; END END");

    const QString receivings = "SELECT S_STORE, M_BRAND, S_PLULINKID, SUM(S_QTY) Q, SUM(S_COSTTOTAL) C, M_DESC "
                               "FROM ':CoStk:STK_SLEDGER' INNER JOIN ':CoApp:MAS_STOCK' ON (M_PluLinkID=S_PluLinkID) "
                               "AND S_STATUS='P' AND S_DOCUMENT='V' AND S_DATE BETWEEN %1 "
                               "GROUP BY S_STORE, M_BRAND, S_PLULINKID, M_DESC ORDER BY S_STORE, M_BRAND, S_PLULINKID";
    const QString reorder = "Select S_Store, S_PluLinkId, S_Balance, ReOrd.M_OrdQty, Sub.M_Desc, Sub.M_Brand "
                            "From ':CoStockStkDb:Stk_Movement' Join ':CoStockDb:Mas_Stock_ReOrd' ReOrd on "
                            "(ReOrd.M_Store=S_Store and ReOrd.M_PluLinkId=S_PluLinkId) Left Join ':CoStockDb:Mas_Stock' "
                            "Sub on (Sub.M_PluLinkId=S_PluLinkId) Where ((S_Balance + S_commit_in - s_commit_out) <= "
                            "ReOrd.M_OrdQty) Order by S_Store, Sub.M_Brand, S_PluLinkId";
    struct Case {
        QString sql;
        quint64 statements;  // the tables' columns, the filtered table, the driver's key lists, the rest
        qsizetype rows;      // at least
    };
    const Case cases[] = {
        // 62 keys in December (the NULL one not among them): 4 lists
        {receivings.arg("'2026-12-01' AND '2026-12-31'"), 2 + 1 + 4, 60},
        // no receiving in the period: no driver statement, no row
        {receivings.arg("'2027-01-01' AND '2027-01-31'"), 2 + 1, 0},
        // the bounded movement rows of the 40 items with levels: 3 lists, then the items
        {reorder, 3 + 1 + 3 + 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const quint64 before = data::statementsSent();
        const ResultSet local = data::localsql::run(c.sql, {}, {}, dbs->split());
        EXPECT_EQ(data::statementsSent() - before, c.statements);
        EXPECT_GE(local.rows.size(), c.rows);
        expectServerRows(local, data::localsql::run(c.sql, {}, {}, dbs->single()));
    }

    // A server's error in one of the driver's lists is the statement's error.
    const QString failing = QString(reorder).replace("Where (", "Where S_Balance / (S_Commit_Out - 1) > -1000 and (");
    EXPECT_ANY_THROW(data::localsql::run(failing, {}, {}, dbs->single()));
    EXPECT_ANY_THROW(data::localsql::run(failing, {}, {}, dbs->split()));

    // Rows the ORDER BY leaves tied come in the driver's own order, as when
    // it is read whole: the items as inserted, not as their keys were listed.
    const QString tied = "SELECT M_PLUCODE, S_SEQNO FROM ':CoStk:STK_SLEDGER' INNER JOIN ':CoApp:MAS_STOCK' ON "
                         "(M_PluLinkID=S_PluLinkID) AND S_DOCUMENT='V' AND S_DATE BETWEEN '2026-12-01' AND "
                         "'2026-12-31' ORDER BY S_STORE";
    const ResultSet rows = data::localsql::run(tied, {}, {}, dbs->split());
    ASSERT_GT(rows.rows.size(), 60);
    std::vector<int> items;
    for (const QList<QVariant> &row : rows.rows)
        items.push_back(row[0].toString().mid(1).toInt());
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));

    // More keys than the driver is read for: the items read whole.
    dbs->stk("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 16400) DO BEGIN "
             "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_DOCUMENT, S_STATUS, S_STORE, S_DATE, "
             "S_QTY) VALUES ('W', :I, IIF(MOD(:I, 100) = 0, 'R' || (:I / 100), 'W' || :I), 'P', 'V', 'P', 'S02', "
             "'2026-12-24', 1); I = I + 1; END END");
    const QString many = receivings.arg("'2026-12-24' AND '2026-12-24'");
    const quint64 before = data::statementsSent();
    const ResultSet local = data::localsql::run(many, {}, {}, dbs->split());
    EXPECT_EQ(data::statementsSent() - before, 2 + 1 + 1);
    EXPECT_GT(local.rows.size(), 160);
    expectServerRows(local, data::localsql::run(many, {}, {}, dbs->single()));
    dbs->stk("DELETE FROM STK_SLEDGER WHERE S_DOCUMENT = 'V'");
}
