// Every cross-database query text of the reports runs through the two-database
// path and through one database holding all tables; both must give the same
// columns and rows (in the same order when the text orders or groups them).

#include "LocalSqlFixture.h"
#include "QueryTexts.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/localsql/LocalStore.h"
#include "platform/data/localsql/SqlParser.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace data::localsql;

namespace {

// Fills both databases with a small set of rows picked so that joins, filters and groupings have
// something to get wrong: items without movements, movements without an item, equal figures, NULL
// dates and repeated keys. Each UPDATE follows the INSERTs of its table, because it derives
// columns from values already stored. A new row changes what many texts return, so check the
// worked cases below before adding one.
void fillFixture(localsql_test::TwoDatabases &dbs)
{
    // The figures differ in sign and kind on purpose. L4 has a unit cost of -1 and an order
    // quantity of 0, L5 has a row of -1 and an empty size, and L5 gets no movement and no ledger
    // line, so an inner join to either table drops it while an outer join or a correlated count
    // must still show it.
    const char *items[] = {
        // link, code, desc, type, brand, category, group, dept, supplier, cs_row, cs_col, unitcost, ordercost, ordqty, minlevel, cons, color, size, shelf, cs
        "'L1','P001','Alpha shirt','NM','B1','C1','G1','D1','SUP1',0,0,2.5,3,10,2,'T','RED','M','SH1','CS1'",
        "'L2','P002','Beta shirt','NM','B1','C2','G1','D2','SUP2',0,0,4,3.5,1,1,'F','BLUE','L','SH1','CS1'",
        "'L3','P003','Gamma cap','CS','B2','C1','G2','D1','SUP1',1,2,1.25,0.5,5,1,'T','RED','S','SH2','CS2'",
        "'L4','P004','Delta bag','NM','B2','C2','G2','D2','SUP2',0,0,-1,2,0,0,'F','BLACK','XL','SH2','CS2'",
        "'L5','P005','Omega pin','SI','B3','C3','G3','D3','SUP1',-1,0,1,1,1,1,'F','GOLD','',  'SH3','CS3'",
    };
    // The item master, also in the stock database's copy of it.
    QStringList itemStatements;
    for (const char *row : items)
        itemStatements << QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_TYPE, M_BRAND, "
                                         "M_CATEGORY, M_GROUP, M_DEPARTMENT, M_DEFAULT_SUPPLIER, M_CS_ROW, M_CS_COL, "
                                         "M_UNITCOST, M_ORDERCOST, M_ORDQTY, M_MINLEVEL, M_CONS_FLAG, M_COLOR, M_SIZE, "
                                         "M_SHELF, M_CS) VALUES (%1)")
                              .arg(QLatin1String(row));
    // Has no WHERE, so it covers all five items, and it is appended last because the rows must
    // exist first; P001 gets the barcode BCP001. M_NORMLEVEL and M_NORMLEVL are two separate
    // columns and get different values, 3 and 4, so that mixing them up changes the result.
    itemStatements << "UPDATE MAS_STOCK SET M_BARCODE = 'BC' || M_PLUCODE, M_ALU = 'A' || M_PLULINKID, "
                      "M_ODESC = 'O' || M_DESC, M_NORMLEVEL = 3, M_NORMLEVL = 4, M_MAXLEVEL = 20, M_LINKCODE = M_PLUCODE, "
                      "M_CONS_RATE = 0.1, M_SHORTDESC = M_PLUCODE, M_STOCKPACK = 'PCS', M_SUB_BRAND = 'SB', M_ACTIVE = 'T'";
    // The same statements go to both sides in the same order, which keeps the two copies of the
    // item master identical. A change applied to one side alone would make a result depend on
    // which copy was read.
    for (const QString &st : itemStatements) {
        dbs.app(st);
        dbs.stkOnly(st);
    }
    // Brand B3, used by L5, is left out, so a join on the brand meets a code without a match.
    for (const char *row : {"'B1','Brand one'", "'B2','Brand two'"})
        dbs.app(QStringLiteral("INSERT INTO MAS_BRAND (M_CODE, M_DESC) VALUES (%1)").arg(QLatin1String(row)));
    // SUP3 is used by no item, movement or ledger line, which gives joins to the suppliers a row
    // that nothing reaches.
    for (const char *row : {"'SUP1','Supplier one'", "'SUP2','Supplier two'", "'SUP3','No purchase'"})
        dbs.app(QStringLiteral("INSERT INTO MAS_SUPPLIER (M_CODE, M_DESC) VALUES (%1)").arg(QLatin1String(row)));
    // These suppliers differ from the item's default one for some items: L2 has SUP2 as its
    // default but SUP1 here, and L3 the reverse. L5 has no row at all.
    for (const char *row : {"'L1','SUP1'", "'L2','SUP1'", "'L3','SUP2'", "'L4','SUP2'"})
        dbs.app(QStringLiteral("INSERT INTO MAS_STOCK_SUPP (M_PLULINKID, M_SUPPLIER) VALUES (%1)").arg(QLatin1String(row)));
    // The item alone is no key in this table: L1 has two levels, and L3 has the level LV1 twice
    // with different quantities. A join on the item alone therefore multiplies rows, which the
    // repeated-key case further down depends on.
    for (const char *row : {"'L1','LV1',1,1,10", "'L2','LV1',1,1,3", "'L3','LV1',1,1,6", "'L1','LV2',1,1,12",
                            "'L3','LV1',2,1,11", "'L4','LV1',1,1,0.5"})
        dbs.app(QStringLiteral("INSERT INTO MAS_STOCK_PRICE (M_PLULINKID, M_LEVEL, M_QTY, M_OFQTY, M_PRICE) VALUES (%1)")
                    .arg(QLatin1String(row)));
    // A level is found by store and item together. L9 has a level but no item row, while L3 has
    // one in S02 and none in S01, so a join that used only half of the key would return different
    // rows.
    for (const char *row : {"'S01','L1',20,2,5,30", "'S01','L2',1,1,1,3", "'S02','L3',4,1,2,8", "'S01','L9',1,1,1,1"})
        dbs.app(QStringLiteral("INSERT INTO MAS_STOCK_REORD (M_STORE, M_PLULINKID, M_ORDQTY, M_MINLEVEL, M_NORMLEVL, "
                               "M_MAXLEVEL) VALUES (%1)")
                    .arg(QLatin1String(row)));
    // C3 appears on no ledger line, so it shows up only where customers without sales are kept.
    for (const char *row : {"'C1','Customer one','K1','T1'", "'C2','Customer two','K1','T2'", "'C3','Idle','K2','T1'"})
        dbs.app(QStringLiteral("INSERT INTO MAS_CUSTOMER (M_CODE, M_DESC, M_CLASS, M_TYPE) VALUES (%1)").arg(QLatin1String(row)));

    // LX is missing from the item master, and L2 has a second row under the store '-', whose
    // balance of 9 is far from the 0.5 in S01. Losing a store filter or an unmatched row is thus
    // visible in the sums. Three of the eight rows have a NULL date, to exercise Min, Max and date
    // comparisons.
    const char *moves[] = {
        // store, link, code, balance, avgcost, commit in, commit out, transit in, transit out, prev, stktake, flag, sale, sale amt, ysale, lpdate
        "'S01','L1','P001',5,2,1,0,1,0,4,6,'K',3,30,40,'2026-11-03 10:00:00'",
        "'S02','L1','P001',3,2.2,0,1,0,1,3,3,'Y',1,10,12,'2026-11-20 00:00:00'",
        "'S01','L2','P002',0.5,4,0,0,0,0,1,0,'K',2,9,7,NULL",
        "'S02','L3','P003',-2,1,2,0,0,0,-2,1,'K',0,0,5,'2026-10-01 08:30:00'",
        "'S01','L3','P003',7,1.1,0,2,0,0,6,7,'',4,20,21,'2026-12-02 00:00:00'",
        "'S01','LX','PX',1,1,0,0,0,0,1,1,'Y',1,2,3,NULL",
        "'S03','L4','P004',2,0.8,0,0,0,0,2,2,'',0,0,1,NULL",
        "'-','L2','P002',9,1,0,0,0,0,0,0,'',0,0,0,NULL",
    };
    // Both movement tables receive the same eight rows. The two-argument form of arg fills both
    // places in one pass, so nothing inside a row's text can be taken for a placeholder.
    for (const char *table : {"STK_MOVEMENT", "STK_MOVEMENT_LMTH"})
        for (const char *row : moves)
            dbs.stk(QStringLiteral("INSERT INTO %1 (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE, S_AVGCOST, S_COMMIT_IN, "
                                   "S_COMMIT_OUT, S_TRANSIT_IN, S_TRANSIT_OUT, S_BALANCE_PREV, S_STKTAKE, S_STKTAKE_FLAG, "
                                   "S_SALE, S_SALE_AMT, S_YSALE, S_LPDATE) VALUES (%2)")
                        .arg(QLatin1String(table), QLatin1String(row)));
    // Touches STK_MOVEMENT only; the rows in STK_MOVEMENT_LMTH do not get these columns filled.
    // The values follow from the inserted ones: L1 in S01 sold 3 at an average cost of 2, so its
    // sale cost is 6, and its S_YSALE of 40 gives an S_YSALE_AMT of 120. A NULL S_LPDATE carries
    // over into S_LSDATE.
    dbs.stk("UPDATE STK_MOVEMENT SET S_SALE_COST = S_SALE * S_AVGCOST, S_DELIVERY = 1, S_DELIVERY_AMT = 5, "
            "S_HMSALE = 0.5, S_HMSALE_AMT = 2, S_YSALE_COST = S_YSALE, S_YSALE_AMT = S_YSALE * 3, "
            "S_LSDATE = S_LPDATE, S_LPCOST = S_AVGCOST");

    // Dates sit near the edges of periods. D2 is stamped 18:30 on the last day of December, so an
    // upper bound of midnight on that day leaves it out, D3 falls in the last hour of November and
    // R2 in January. D4 is the one line with status H, D2 the one with a second store, and D5
    // names L9, which has no item row.
    const char *lines[] = {
        // id, seq, link, code, store, store_to, date, doc, status, customer, supplier, qty, price, cost, total, costtotal, refno
        "'D1',1,'L1','P001','S01','','2026-12-05 09:00:00','D','P','C1','SUP1',2,10,2,20,4,'R100'",
        "'D1',2,'L3','P003','S01','','2026-12-05 09:00:00','D','P','C1','SUP1',1,0,1,0,1,'R100'",
        "'D2',1,'L2','P002','S02','S01','2026-12-31 18:30:00','D','P','C2','SUP2',4,3,1,12,4,'R101'",
        "'D3',1,'L1','P001','S01','','2026-11-30 23:00:00','D','P','C2','SUP1',1,10,2,10,2,'R102'",
        "'R1',1,'L1','P001','S01','','2026-12-10 00:00:00','R','P','','SUP1',10,0,2,0,20,'G200'",
        "'R1',2,'L2','P002','S01','','2026-12-10 00:00:00','R','P','','SUP2',5,0,4,0,20,'G200'",
        "'R2',1,'L3','P003','S01','','2027-01-02 00:00:00','R','P','','SUP1',3,0,1,0,3,'G201'",
        "'D4',1,'L4','P004','S01','','2026-12-06 00:00:00','D','H','C1','SUP2',1,0,0.8,0,0.8,'R103'",
        "'D5',1,'L9','P009','S01','','2026-12-07 00:00:00','D','P','C1','SUP1',1,1,1,1,1,'R104'",
    };
    for (const char *row : lines)
        dbs.stk(QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_STORE, S_STORE_TO, S_DATE, "
                               "S_DOCUMENT, S_STATUS, S_CUSTOMER, S_SUPPLIER, S_QTY, S_PRICE, S_COST, S_TOTAL, S_COSTTOTAL, "
                               "S_REFNO) VALUES (%1)")
                    .arg(QLatin1String(row)));
    // Runs after the ledger lines are in, since the link code, barcode and discounted cost are
    // copied or built from each line's own columns.
    dbs.stk("UPDATE STK_SLEDGER SET S_LINKCODE = S_PLUCODE, S_FOC = 0, S_COSTDISC = S_COST, S_DISCOUNT = 0.5, "
            "S_BARCODE = 'BC' || S_PLUCODE, S_REASON = ''");
    for (const char *row : {"'L1','SUP1','S01','2026-11-01 00:00:00'", "'L3','SUP1','S02','2026-10-01 00:00:00'",
                            "'L4','SUP2','S03','2026-09-01 00:00:00'"})
        dbs.stk(QStringLiteral("INSERT INTO STK_STOCK_SUPP (S_PLULINKID, S_SUPPLIER, S_STORE, S_LPDATE) VALUES (%1)")
                    .arg(QLatin1String(row)));
    // For L1 the serial numbers run against their dates: SN-1 is dated a day after SN-2, so
    // sorting by number and sorting by date give opposite orders. SN-3 has no date and SN-9 is the
    // only one with status F.
    for (const char *row : {"'L1','SN-2','S01','L','2026-12-01 10:00:00'", "'L1','SN-1','S01','L','2026-12-02 10:00:00'",
                            "'L3','SN-9','S01','F','2026-12-03 10:00:00'", "'L3','SN-3','S02','L',NULL"})
        dbs.stk(QStringLiteral("INSERT INTO STK_MOVEMENT_SN (S_PLULINKID, S_SN, S_STORE, S_STATUS, S_MODIFY_DATE) VALUES (%1)")
                    .arg(QLatin1String(row)));
}

// Turns a cell into text that can be compared across the two paths. NULL gets a marker of its own,
// so it never equals an empty string; the check has to come first, because a null value may still
// carry a type and would then be formatted as an ordinary value.
QString normalized(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    // Four decimals absorb the noise of floating point arithmetic: 2.2 and 2.2000000001 both
    // become 2.2000. A difference in the fourth decimal, such as an average that is rounded
    // instead of truncated, still shows.
    case QMetaType::Double: {
        const double d = v.toDouble();
        return QString::number(d, 'f', 4);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Milliseconds are kept, so two timestamps within the same second are still told apart.
        return v.toDateTime().toString(Qt::ISODateWithMs);
    // Trailing blanks are dropped because a CHAR value may come back padded to its column width.
    // Whether a column is marked as CHAR is compared separately in expectSameResult, so that
    // difference is not lost here.
    case QMetaType::QString: {
        QString s = v.toString();
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }
    default:
        // Integers and other types keep their own text form, so an integer 5 gives "5" while a
        // double gives "5.0000". The same number in two types therefore counts as a difference.
        return v.toString();
    }
}

// Gives one line of text per row, keeping the order of the rows. An empty column list means the
// whole row; otherwise only the listed columns are used, in result order whatever order the list
// has.
QStringList rowsAsText(const ResultSet &r, const QList<int> &columns = {})
{
    QStringList out;
    for (const auto &row : r.rows) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            if (columns.isEmpty() || columns.contains(i))
                cells << normalized(row[i]);
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

// A plain text search, so a GROUP BY inside a sub-select counts too, and the words must be
// separated by a single blank. GROUP BY is included because grouped rows are expected sorted by
// their group even without an ORDER BY.
bool isOrdered(const QString &sql)
{
    return sql.contains(QLatin1String("order by"), Qt::CaseInsensitive)
        || sql.contains(QLatin1String("group by"), Qt::CaseInsensitive);
}

// The result columns that the text orders by (its ORDER BY, else its GROUP
// BY): rows tied on them may come in any order.
QList<int> orderColumns(const QString &sql, const ResultSet &r)
{
    const SelectPtr select = parseSelect(sql);
    QList<ExprPtr> keys;
    QList<int> out;
    // Positions in SQL count from 1 and result columns from 0, hence the subtraction. With "Order
    // By S.S_Store Desc, 1" the position gives column 0 at once and the name is looked up later;
    // the changed sequence does no harm, as rowsAsText only asks whether a column is in the list.
    for (const OrderItem &o : select->orderBy) {
        if (o.position > 0)
            out << o.position - 1;
        else
            keys << o.expr;
    }
    // An explicit ORDER BY replaces the order of the groups, so the GROUP BY columns are used only
    // when there is none.
    if (select->orderBy.isEmpty())
        keys = select->groupBy;
    for (const ExprPtr &k : keys) {
        // A computed key has no column name to look up, so it is left out of the comparison of the
        // order; its rows are still compared as a set.
        if (k->kind != Expr::Kind::Column)
            continue;
        bool found = false;
        // Looks first for a selected column with the same name and qualifier, taking item i as
        // result column i. The qualifier has to match because two tables may share a column name.
        // An item can come without an expression, hence the null test.
        for (int i = 0; i < select->items.size() && !found; ++i) {
            const ExprPtr &e = select->items[i].expr;
            if (e && e->kind == Expr::Kind::Column && e->text.compare(k->text, Qt::CaseInsensitive) == 0
                && e->qualifier.compare(k->qualifier, Qt::CaseInsensitive) == 0) {
                out << i;
                found = true;
            }
        }
        // Falls back to the names of the result columns, which also finds a key that refers to an
        // alias or is written with a different qualifier from the selected column. A key found in
        // neither place adds nothing.
        for (int i = 0; i < r.columns.size() && !found; ++i)
            if (r.columns[i].name.compare(k->text, Qt::CaseInsensitive) == 0) {
                out << i;
                found = true;
            }
    }
    return out;
}

// Holds one pair of filled databases for all tests of the suite, built once because filling them
// takes many statements. The tests only run SELECTs; one that changed rows would alter the results
// of those that run after it.
class QueryTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbs = new localsql_test::TwoDatabases;
        fillFixture(*dbs);
    }
    static void TearDownTestSuite()
    {
        delete dbs;
        dbs = nullptr;
    }
    static localsql_test::TwoDatabases *dbs;

    // Runs the text on both paths and compares; false when it is refused (as expected).
    static bool compareWithSingleDatabase(const localsql_test::QueryText &text, const QMap<QString, QVariant> &params = {},
                                          const QString &own = {});
    // The same columns, types, CHAR marks and rows, ordered alike where the text orders them.
    static void expectSameResult(const ResultSet &server, const ResultSet &local, const QString &sql);
};

localsql_test::TwoDatabases *QueryTextsTest::dbs = nullptr;

bool QueryTextsTest::compareWithSingleDatabase(const localsql_test::QueryText &text,
                                               const QMap<QString, QVariant> &params, const QString &own)
{
    // Both paths must refuse the text, but only the split path is held to the wording: its message
    // has to contain the expected fragment and the complete query text. An exception of another
    // type is not caught here and fails the test.
    if (text.expectedError) {
        try {
            run(text.sql, params, own, dbs->split());
            ADD_FAILURE() << "expected an error";
        } catch (const LocalSqlError &e) {
            const QString message = QString::fromStdString(e.what());
            EXPECT_TRUE(message.contains(QLatin1String(text.expectedError))) << e.what();
            EXPECT_TRUE(message.contains(text.sql)) << "the message holds the text";
        }
        EXPECT_THROW(run(text.sql, params, own, dbs->single()), LocalSqlError);
        return false;
    }
    // The single database serves as the reference, so its result is passed as the server side. An
    // unexpected refusal is recorded as a failure, yet true is returned: the return value says
    // which kind of text this was, not whether the comparison succeeded.
    ResultSet server, local;
    try {
        server = run(text.sql, params, own, dbs->single());
        local = run(text.sql, params, own, dbs->split());
    } catch (const LocalSqlError &e) {
        ADD_FAILURE() << e.what();
        return true;
    }
    expectSameResult(server, local, text.sql);
    return true;
}

void QueryTextsTest::expectSameResult(const ResultSet &server, const ResultSet &local, const QString &sql)
{
    // Uses EXPECT throughout, so one mismatch does not hide the next. As the column counts may
    // then differ, the loop below stops at the shorter of the two lists.
    EXPECT_EQ(local.columns.size(), server.columns.size());
    for (int i = 0; i < server.columns.size() && i < local.columns.size(); ++i) {
        EXPECT_EQ(local.columns[i].name.toStdString(), server.columns[i].name.toStdString());
        // Compares the names of the types rather than their numbers, which makes a failure
        // readable.
        EXPECT_STREQ(QMetaType(local.columns[i].type).name(), QMetaType(server.columns[i].type).name())
            << server.columns[i].name.toStdString();
        EXPECT_EQ(local.columns[i].fixedChar, server.columns[i].fixedChar) << server.columns[i].name.toStdString();
    }
    QStringList expected = rowsAsText(server), actual = rowsAsText(local);
    // Two empty results would be equal without proving anything, so each text has to match at
    // least one fixture row.
    EXPECT_FALSE(expected.isEmpty()) << "the fixture gives this text no row";
    if (isOrdered(sql)) {
        // Only the key columns are compared in sequence, since rows tied on them may legitimately
        // swap. The list must not be empty: rowsAsText would take that as a request for whole rows
        // and demand an order the text never asked for.
        const QList<int> keys = orderColumns(sql, server);
        EXPECT_FALSE(keys.isEmpty());
        EXPECT_EQ(rowsAsText(local, keys).join(u'\n').toStdString(), rowsAsText(server, keys).join(u'\n').toStdString())
            << "order";
    }
    // Sorting both sides makes this a comparison of the full rows regardless of order. Duplicates
    // still count, because a row returned once instead of twice leaves the joined text one line
    // shorter.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(QueryTextsTest, EveryReportTextGivesTheSingleDatabaseResult)
{
    const QList<localsql_test::QueryText> texts = localsql_test::reportQueryTexts();
    int compared = 0, refused = 0;
    for (const localsql_test::QueryText &text : texts) {
        SCOPED_TRACE(text.name);
        // A text that names no connection would not exercise the cross-database path, so the test
        // stops there instead of counting it as compared.
        ASSERT_TRUE(namesConnections(text.sql));
        (compareWithSingleDatabase(text, {}, QString::fromLatin1(text.ownConnection)) ? compared : refused)++;
    }
    EXPECT_EQ(compared + refused, texts.size());
    // Pins the number of refusals, so a report text that becomes refused, or is marked as such,
    // cannot pass unnoticed.
    EXPECT_EQ(refused, 1);  // the per-store reorder text's ambiguous M_OrdQty
}

// Asked to group joins in memory, a grouped text of one database gives what
// its server gives; shapes the in-memory joins refuse still run there.
TEST_F(QueryTextsTest, GroupedTextsOfOneDatabaseJoinedInMemoryGiveTheServerResult)
{
    int grouped = 0;
    for (const localsql_test::QueryText &text : localsql_test::reportQueryTexts()) {
        if (text.expectedError || !text.sql.contains(QLatin1String("group by"), Qt::CaseInsensitive))
            continue;
        SCOPED_TRACE(text.name);
        const QString own = QString::fromLatin1(text.ownConnection);
        try {
            // Both runs use the single database and differ only in the last argument, which asks
            // for the joins to be grouped in memory. Any difference therefore comes from that step
            // and not from the data.
            expectSameResult(run(text.sql, {}, own, dbs->single()), run(text.sql, {}, own, dbs->single(), {true}),
                             text.sql);
        } catch (const LocalSqlError &e) {
            ADD_FAILURE() << e.what();
        }
        ++grouped;
    }
    // Guards against a filter above that skips nearly everything and lets the test pass with
    // little compared.
    EXPECT_GT(grouped, 20);
}

// Constructs beyond the report texts, where a wrong push-down or translation
// would change the rows.
TEST_F(QueryTextsTest, JoinsSubSelectsAndExpressionsGiveTheSingleDatabaseResult)
{
    // The two names are quoted differently, one in single and one in double quotes, so that both
    // ways of writing a table with its connection are covered by the cases.
    const QString stk = "':CoStk:Stk_Movement'", app = "\":CoApp:Mas_Stock\"";
    // Each case has a result that a plausible shortcut would change. With M_Brand = 'B1' in the ON
    // clause all eight movements stay, four of them with a NULL description; the NULL test in the
    // WHERE clause leaves just LX. Only L1 has more than two ledger lines, so the HAVING case
    // gives P001. In the repeated-key case L1's balance of 5 + 3 is counted for both price rows
    // and sums to 16, not 8.
    const QList<localsql_test::QueryText> cases = {
        {"left join, right-table term in ON keeps unmatched rows",
         "Select S.S_Store, S.S_PluLinkID, M.M_Desc From " + stk + " S Left Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID and M.M_Brand = 'B1' Order By S.S_Store, S.S_PluLinkID"},
        {"left join, right-table term in WHERE filters after the join",
         "Select S.S_Store, S.S_PluLinkID From " + stk + " S Left Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID Where M.M_Desc Is Null Order By 1, 2"},
        {"right join with a left-table term in ON",
         "Select M.M_PluCode, S.S_Store, S.S_Balance From " + stk + " S Right Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID and S.S_Store = 'S01' Order By M.M_PluCode"},
        {"NOT IN sub-select on the other database",
         "Select M_PluCode From " + app + " Where M_PluLinkID Not In (Select S_PluLinkID From " + stk
             + " Where S_Store = 'S02') Order By M_PluCode"},
        {"IN sub-select over several lines of each item",
         "Select M_PluCode From " + app + " Where M_PluLinkID In (Select S_PluLinkID From ':CoStk:Stk_SLedger' "
             "Where S_Qty > 0) Order By 1"},
        {"IN sub-select that counts its rows per group",
         "Select M_PluCode From " + app + " Where M_PluLinkID In (Select S_PluLinkID From ':CoStk:Stk_SLedger' "
             "Group By S_PluLinkID Having Count(*) > 2) Order By 1"},
        {"correlated count of the lines of each item",
         "Select M.M_PluCode, (Select Count(*) From ':CoStk:Stk_SLedger' L Where L.S_PluLinkID = M.M_PluLinkID) N From "
             + app + " M Order By 1"},
        {"correlated EXISTS",
         "Select M.M_PluCode From " + app + " M Where Exists (Select 1 From ':CoStk:Stk_SLedger' L Where "
             "L.S_PluLinkID = M.M_PluLinkID and L.S_Document = 'R') Order By 1"},
        {"aggregates mixing both databases, grouped rows sorted by the group",
         "Select M.M_Brand, Count(*), Count(Distinct S.S_Store) Stores, Min(S.S_LPDate) FirstDate, "
             "Max(S.S_Balance * M.M_UnitCost) MaxVal, Avg(S.S_Balance) AvgBal, Avg(M.M_CS_Row) AvgRow From "
             + app + " M Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID Group By M.M_Brand"},
        {"comma join, ORDER BY position descending",
         "Select A.M_PluCode, B.S_Store, B.S_Balance From " + app + " A, " + stk
             + " B Where A.M_PluLinkID = B.S_PluLinkID and B.S_Balance > 0 Order By 3 Desc, 1, 2"},
        {"union of both databases",
         "Select M_PluLinkID, M_PluCode From " + app + " Where M_Brand = 'B2' Union Select S_PluLinkID, S_PluCode From "
             + stk + " Where S_Store = 'S03' Order By 1"},
        {"functions, date literal, CASE and LIKE evaluated locally",
         "Select L.S_ID, L.S_SeqNo, Extract(Month From L.S_Date) Mon, Substring(M.M_Desc From 1 For 5) Short, "
             "M.M_PluCode || ':' || L.S_Store || '|' Code, Cast(L.S_Qty / 4 As Integer) Q, "
             "Case When L.S_Qty > 2 Then 'Big' Else 'Small' End Sz From ':CoStk:Stk_SLedger' L Inner Join "
             + app + " M On M.M_PluLinkID = L.S_PluLinkID Where (L.S_Date >= '12/05/2026' or M.M_Brand = 'B2') "
                     "and M.M_Desc Like '%a%' Order By 1, 2"},
        {"CHAR code joined with a VARCHAR code",
         "Select Brd.M_Code, Brd.M_Desc, Sum(S.S_Balance) Bal From " + app + " M Inner Join \":CoApp:Mas_Brand\" Brd "
             "On Brd.M_Code = M.M_Brand Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID "
             "Group By Brd.M_Code, Brd.M_Desc"},
        {"a zero divisor is an error on both paths",
         "Select M.M_PluCode, Sum(S.S_Balance) / (Sum(S.S_Balance) - Sum(S.S_Balance)) PerCost From " + app
             + " M Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID Group By M.M_PluCode",
         "divide by zero"},
        {"integer quotients",
         "Select M.M_PluCode, Sum(M.M_CS_Row + 7) / 2 Half, Avg(M.M_CS_Col + 3) AvgCol From " + app
             + " M Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID Group By M.M_PluCode"},
        {"constants holding %1, %2 and %3 stay as written",
         "Select M.M_PluCode, M.M_Desc || ' %1 %2 %3' Tag, "
         "Sum(Case When M.M_Brand = '%1' Then S.S_Balance Else S.S_Balance End) / 2 Half, "
         "Avg(Case When M.M_Brand = '%2%3' Then M.M_UnitCost Else M.M_UnitCost End) AvgCost, "
         "Avg(M.M_UnitCost + Case When M.M_Brand = '%1' Then 1 Else 0 End) AvgPlus, "
         "Count(*) N From " + app + " M Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID "
               "Where M.M_Desc <> '100%1' Group By M.M_PluCode, M.M_Desc"},
        // Grouped joins to a keyed table run grouped on the facts' server and
        // joined in memory; a key that repeats falls back to the local copy.
        {"grouped join to the item master by its key, an item missing from it, descending order",
         "Select S.S_PluLinkID, S.S_Store, M.M_Desc, M.M_Brand, Sum(S.S_Balance) Bal, Sum(S.S_Balance - S.S_AvgCost) Net, "
         "Min(S.S_LPDate) FirstDate, Max(S.S_Sale * 2) MaxSale From " + app + " M Inner Join " + stk
             + " S On (M.M_PluLinkID = S.S_PluLinkID) and S.S_Store <> 'S03' and M.M_Brand <> 'B3' "
               "Group By S.S_PluLinkID, S.S_Store, M.M_Desc, M.M_Brand Order By S.S_Store Desc, 1"},
        {"grouped join to a table whose key repeats",
         "Select S.S_PluLinkID, Sum(S.S_Balance) Bal From " + stk + " S Inner Join \":CoApp:Mas_Stock_Price\" P "
         "On P.M_PluLinkID = S.S_PluLinkID Group By S.S_PluLinkID Order By 1"},
        {"grouped join to a keyed table by a padded code, a code no group joins, ordered by the keyed column",
         "Select S.S_Supplier, Sup.M_Desc, Sum(S.S_Qty) Q From ':CoStk:Stk_Stock_Supp' S Inner Join "
         "\":CoApp:Mas_Supplier\" Sup On Sup.M_Code = S.S_Supplier Group By S.S_Supplier, Sup.M_Desc "
         "Order By Sup.M_Desc Desc"},
        {"grouped join ordered by the keyed table's column",
         "Select S.S_PluLinkID, M.M_Desc, Sum(S.S_Balance) Bal From " + stk + " S Inner Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID Group By S.S_PluLinkID, M.M_Desc Order By M.M_Desc"},
        {"double-quoted constant column and padded codes",
         "Select \"All\" S_Store, M.M_PluCode, Sum(S.S_Balance) Bal From " + app + " M Inner Join " + stk
             + " S On M.M_PluLinkID = S.S_PluLinkID Where S.S_Store In ('S01', 'S02') Group By M.M_PluCode"},
    };
    for (const localsql_test::QueryText &c : cases) {
        SCOPED_TRACE(c.name);
        // The helper returns false exactly for the cases with an expected error, so this confirms
        // that each case went down the intended branch.
        EXPECT_EQ(compareWithSingleDatabase(c), c.expectedError == nullptr);
    }
}

// Conditions comparing the two databases' columns row by row, outer joins
// and groups on the joined table's columns: the big table is read once and
// joined to the others held in memory, nothing copied into the local engine.
TEST_F(QueryTextsTest, RowByRowComparisonsAcrossTheDatabasesAreJoinedInMemory)
{
    const QString stk = "':CoStk:Stk_Movement'", app = "\":CoApp:Mas_Stock\"";
    // In the first case L3 in S01 has 7 + 0 - 2 = 5 against an order quantity of 5, so it is kept
    // only if the comparison includes equality; L2 under the store '-' has 9 against 1 and drops
    // out. In the last case LX has no item, and its row must survive because the condition is
    // tested after the join, on the NULLs that stand for the missing match.
    const QList<localsql_test::QueryText> cases = {
        {"grouped, a row's figures against the item's level (one equal to it), the item's own column summed",
         "Select M.M_PluCode, M.M_PluLinkID, Sum(M.M_OrdQty) OrdQty, Sum(S.S_Balance) Bal, "
         "Sum(S.S_Balance * S.S_AvgCost) Val From " + app + " M Inner Join " + stk + " S On M.M_PluLinkID = S.S_PluLinkID "
         "Where ((S.S_Balance + S.S_Commit_In - S.S_Commit_Out) <= M.M_OrdQty) Group By M.M_PluCode, M.M_PluLinkID "
         "Order By M.M_PluCode Desc"},
        {"the other database's column first, a greater-than",
         "Select M.M_PluCode, S.S_Store, S.S_Balance From " + app + " M Inner Join " + stk
             + " S On M.M_PluLinkID = S.S_PluLinkID Where M.M_MinLevel < S.S_Balance Order By 1, 2"},
        {"an OR over both databases, not grouped",
         "Select M.M_PluCode, S.S_Store, S.S_AvgCost From " + app + " M Inner Join " + stk
             + " S On M.M_PluLinkID = S.S_PluLinkID and ((M.M_UnitCost < 0) or (S.S_AvgCost > 2)) Order By 1, 2"},
        {"three tables, one joined to each item several times",
         "Select M.M_PluCode, P.M_Level, P.M_Qty, S.S_Store, P.M_Price From " + app
             + " M Inner Join \":CoApp:Mas_Stock_Price\" P On M.M_PluLinkID = P.M_PluLinkID Inner Join " + stk
             + " S On M.M_PluLinkID = S.S_PluLinkID and (S.S_AvgCost < P.M_Price) Order By 1, 2, 3, 4"},
        {"left joins in a chain, the second keyed on the first's columns",
         "Select S.S_Store, S.S_PluLinkID, R.M_OrdQty, M.M_Desc From " + stk
             + " S Left Join ':CoApp:Mas_Stock_ReOrd' R On R.M_Store = S.S_Store and R.M_PluLinkID = S.S_PluLinkID "
               "Left Join " + app + " M On M.M_PluLinkID = R.M_PluLinkID Order By 1, 2"},
        {"grouped on the joined table's column alone, CASE over sums, the left join's table in WHERE",
         "Select M.M_Brand, Case When Sum(S.S_Balance) = 0 Then 0 Else Sum(S.S_Balance * S.S_AvgCost) / "
         "Sum(S.S_Balance) End PerCost, Sum(S.S_Sale) / 2 Half From " + stk + " S Left Join " + app
             + " M On S.S_PluLinkID = M.M_PluLinkID Where M.M_CS_Row >= 0 Group By M.M_Brand "
               "Having Sum(S.S_Sale) > 0 Order By M.M_Brand Desc"},
        {"an inner join's keys narrow a later left join's table (items without a level)",
         "Select S.S_Store, S.S_PluLinkID, R.M_OrdQty, M.M_Desc, M.M_Brand From " + stk
             + " S Join ':CoApp:Mas_Stock_ReOrd' R On R.M_Store = S.S_Store and R.M_PluLinkID = S.S_PluLinkID "
               "Left Join " + app + " M On M.M_PluLinkID = S.S_PluLinkID "
               "Where ((S.S_Balance + S.S_Commit_In - S.S_Commit_Out) <= R.M_OrdQty) Order By 1, 2"},
        {"an OR whose item branches hold for no item: the movement's server gets the rest",
         "Select M.M_PluCode, S.S_Store, S.S_AvgCost From " + app + " M Inner Join " + stk
             + " S On M.M_PluLinkID = S.S_PluLinkID and ((M.M_OrderCost < 0) or (S.S_AvgCost < 1.05) or "
               "(S.S_Balance > M.M_MinLevel + 4)) Order By 1, 2"},
        {"grouped on the item's columns and the movement's key: the latest date, the first store, averages "
         "truncated as the server divides them, an average in a CASE over sums",
         "Select M.M_Brand, M.M_PluCode, S.S_PluLinkID, Max(S.S_LPDate) LastDate, Min(S.S_Store) FirstStore, "
         "Avg(S.S_AvgCost) AvgCost, Avg(S.S_AvgCost / 3) Third, Avg(-S.S_AvgCost / 3) Less, Avg(M.M_CS_Col) AvgCol, "
         "Case When Sum(S.S_Balance) <> 0 Then Sum(S.S_Balance * S.S_AvgCost) / Sum(S.S_Balance) "
         "Else Avg(S.S_AvgCost) End Cost, Sum(S.S_Balance) Bal From " + stk + " S Left Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID Where S.S_PluLinkID <> '' "
               "Group By M.M_Brand, M.M_PluCode, S.S_PluLinkID Order By M.M_Brand, M.M_PluCode"},
        {"an OR over a left join whose branch holds for the NULLs of no match",
         "Select S.S_Store, S.S_PluLinkID, M.M_Desc From " + stk + " S Left Join " + app
             + " M On M.M_PluLinkID = S.S_PluLinkID Where (M.M_Desc Is Null) or (S.S_AvgCost > 2) Order By 1, 2"},
    };
    // The counter is cumulative and other tests may already have raised it, so it is read before
    // the loop and only the change is checked.
    const quint64 copied = tablesCopied();
    for (const localsql_test::QueryText &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(compareWithSingleDatabase(c));
    }
    EXPECT_EQ(tablesCopied(), copied) << "joined in memory";

    // A right join is still run over copies.
    compareWithSingleDatabase({"right join", "Select M.M_PluCode, S.S_Store From " + stk + " S Right Join " + app
                                                 + " M On M.M_PluLinkID = S.S_PluLinkID Order By 1, 2"});
    // Shows that the counter really moves when tables are copied, without which the check above
    // could pass for the wrong reason. The two copies correspond to the two tables of the join.
    EXPECT_EQ(tablesCopied(), copied + 2);
}

TEST_F(QueryTextsTest, ParametersAreBoundNotPasted)
{
    const localsql_test::QueryText text{
        "parameters", "Select L.S_ID, L.S_SeqNo, M.M_PluCode From ':CoStk:Stk_SLedger' L Inner Join \":CoApp:Mas_Stock\" M "
                      "On M.M_PluLinkID = L.S_PluLinkID Where L.S_Store = :Store and L.S_Date >= :FromDate Order By 1, 2"};
    // Keeps four lines: D4, R1 twice and R2. D4 is dated exactly at midnight on the bound and is
    // included by >=, while D5 meets both conditions but has no item row for the inner join.
    compareWithSingleDatabase(text, {{"Store", "S01"}, {"FromDate", QDate(2026, 12, 6)}});
    // A quote in a value stays in the value (the column is CHAR(4): longer values are the server's error).
    const ResultSet injected = run(text.sql, {{"store", "S'1"}, {":FromDate", QDate(2026, 1, 1)}}, {}, dbs->split());
    // No store has this code, so the right answer is no rows, whereas a pasted quote would end the
    // literal early and break the statement. The names are also given differently here, in lower
    // case and with a leading colon, and still have to match; an unmatched one would raise an
    // error.
    EXPECT_TRUE(injected.rows.isEmpty());
}

TEST_F(QueryTextsTest, ATypedValueAServerRefusesIsSaidWithoutTheStatement)
{
    const QString sql = "Select L.S_ID, M.M_PluCode From ':CoStk:Stk_SLedger' L Inner Join \":CoApp:Mas_Stock\" M "
                        "On M.M_PluLinkID = L.S_PluLinkID Where L.S_Store = :Store";
    // Too long for the column bound, and over the key size of an index compared.
    const QList<QMap<QString, QVariant>> values = {{{"Store", "S0001"}}, {{"Store", QString(3000, 'A')}}};
    // Runs each of the two values on both paths, four runs in all, since the refusal has to read
    // the same wherever the statement was executed.
    for (const auto &params : values)
        for (const auto &resolver : {dbs->split(), dbs->single()}) {
            try {
                run(sql, params, {}, resolver);
                ADD_FAILURE() << "no error";
            } catch (const data::ValueRefused &e) {
                // The message is a fixed sentence without any SQL, unlike that of LocalSqlError,
                // which holds the text. The statement is available separately, as the query was
                // written and not as it was translated for a server.
                EXPECT_STREQ(e.what(), "A value entered is too long, or is not a valid number or date.");
                EXPECT_EQ(e.statement(), sql);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
        }
}

TEST_F(QueryTextsTest, UnprefixedTablesBelongToTheQuerysOwnDatabase)
{
    // The last argument names the database that Mas_Stock belongs to. Without it the unprefixed
    // table is refused, as the "names no database" case of the next test shows.
    compareWithSingleDatabase({"own database", "Select M.M_PluCode, S.S_Store From Mas_Stock M Inner Join "
                                               "':CoStk:Stk_Movement' S On M.M_PluLinkID = S.S_PluLinkID Order By 1, 2"},
                              {}, "CoApp");
    // A text constant shaped like a table name stays a constant on the single-database path.
    compareWithSingleDatabase({"constant", "Select M.M_PluCode From ':CoApp:Mas_Stock' M Where M.M_Desc <> "
                                           "':CoApp:Mas_Stock' Order By 1"});
    // Names match whatever their case.
    compareWithSingleDatabase({"case", "Select M.M_PluCode, S.S_Store From ':COAPP:MAS_STOCK' M Inner Join "
                                       "':costk:stk_movement' S On M.M_PluLinkID = S.S_PluLinkID Order By 1, 2"});
}

// Checks that each unsupported or malformed text fails with a message that names its cause and
// repeats the whole query. Only the split path is run, as the wording belongs to it; a single
// database may well accept some of these texts, such as FIRST.
TEST_F(QueryTextsTest, TextsOutsideTheSubsetAreRefusedWithTheText)
{
    const QString tables = "\":CoApp:Mas_Stock\" M, ':CoStk:Stk_Movement' S";
    // Each fragment is the part of the message specific to its cause. M_PluLinkID is ambiguous
    // because the item master and the item supplier table both have it, while the movement's
    // column starts with S_. The CASE without a WHEN and the empty Sum() are checked against the
    // general wording only.
    const struct {
        QString sql;
        const char *message;
    } cases[] = {
        {"Select * From \":CoApp:Mas_Stock\" M Full Join ':CoStk:Stk_Movement' S On 1 = 1", "FULL joins"},
        {"Select Foo(M.M_PluCode) From " + tables, "function FOO"},
        {"Select M_PluLinkID From " + tables + ", ':CoApp:Mas_Stock_Supp' P", "Ambiguous column M_PluLinkID"},
        {"Select M.M_Nothing From " + tables, "Unknown column M.M_Nothing"},
        {"Select X.M_PluCode From " + tables, "Unknown table X"},
        {"Select M.M_PluCode From ':Nowhere:Mas_Stock' M, ':CoStk:Stk_Movement' S", "Unknown database connection"},
        {"Select M.M_PluCode From " + tables + " Where S.S_Store = :Missing", "parameter Missing"},
        {"Select S.S_LPDate + 1 From " + tables, "date arithmetic"},
        {"Select M.M_PluCode From " + tables + " Where (S.S_LPDate > 'yesterday' or M.M_Brand = 'B1')",
         "'yesterday' is not a date"},
        {"Select M.M_PluCode From (Select * From \":CoApp:Mas_Stock\") M, ':CoStk:Stk_Movement' S", "Derived tables"},
        {"Select First 5 M.M_PluCode From " + tables, "FIRST/SKIP"},
        {"Select M.M_PluCode From " + tables + " Where M.M_Desc Containing 'a'", "Unsupported condition"},
        {"Select M.M_PluCode, From " + tables, "Unexpected \"From\""},
        {"Select M.M_PluCode From " + tables + " Where M.M_Desc = 'open", "Unterminated quote"},
        {"Select M.M_PluCode From Mas_Stock M, ':CoStk:Stk_Movement' S", "names no database"},
        {"Select From " + tables, "Unexpected \"From\""},
        {"Select * From ':CoApp:Mas_Stock' M Inner Join ':CoStk:Stk_Movement' S", "Expected ON"},
        {"Select Case M.M_Brand End From " + tables, "Cross-database query failed"},
        {"Select Sum() From " + tables, "Cross-database query failed"},
        {"Select M.M_PluCode From " + tables + " Order By 7", "position 7 is out of range"},
    };
    // The trace shows the query itself, as these cases have no name. A failure is recorded without
    // leaving the loop, so the remaining texts are still tried.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        try {
            run(c.sql, {}, {}, dbs->split());
            ADD_FAILURE() << "expected an error";
        } catch (const LocalSqlError &e) {
            const QString message = QString::fromStdString(e.what());
            EXPECT_TRUE(message.contains(QLatin1String(c.message))) << e.what();
            EXPECT_TRUE(message.contains(c.sql)) << e.what();
        }
    }
}

}  // namespace
