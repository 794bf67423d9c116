// A detail under a master: its rows are read for many master rows at once
// and served from memory, with the same rows, order, filters and lookups as
// a per-row read; a two-pass walk sends a fixed number of statements (one
// for a detail that covers its master, alone or with a condition on its own
// rows); a report's read scope reaches the connections its datasets read
// through.

#include "DataFixture.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

using data::Connection;
using data::Dataset;

namespace {

const char *kDdl = R"(
CREATE TABLE DOC (ID INTEGER NOT NULL PRIMARY KEY, CODE CHAR(6), STORE VARCHAR(4));
CREATE TABLE LINE (ID INTEGER NOT NULL PRIMARY KEY, DOC_ID INTEGER, CODE VARCHAR(6), SEQ INTEGER, QTY INTEGER);
CREATE TABLE ITEM (CODE CHAR(6) NOT NULL PRIMARY KEY, NAME VARCHAR(20));
)";

class DatasetDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.addDatabase("POSSTK", kDdl);
        conn = std::make_unique<Connection>("dbStk", "POSSTK");
    }

    // n documents; document d has d % 4 lines, numbered backwards so that
    // the detail's ORDER BY decides their order; its code is a CHAR.
    void fill(int n)
    {
        conn->exec(QStringLiteral("EXECUTE BLOCK AS DECLARE D INTEGER = 1; DECLARE L INTEGER; DECLARE K INTEGER = 0;"
                                  " BEGIN WHILE (D <= %1) DO BEGIN"
                                  " INSERT INTO DOC VALUES (:D, 'C' || MOD(:D, 7), 'S' || MOD(:D, 3)); L = MOD(:D, 4);"
                                  " WHILE (L > 0) DO BEGIN K = K + 1;"
                                  " INSERT INTO LINE VALUES (:K, :D, 'C' || MOD(:D, 7), :L, :D * 10 + :L); L = L - 1; END"
                                  " D = D + 1; END END")
                       .arg(n));
        conn->exec("INSERT INTO ITEM VALUES ('C1', 'One')");
        conn->exec("INSERT INTO ITEM VALUES ('C2', 'Two')");
    }

    std::unique_ptr<Dataset> query(const QString &sql)
    {
        auto ds = std::make_unique<Dataset>();
        ds->setObjectName("qry");
        ds->setDatabaseName("dbStk");
        ds->setSql(sql);
        return ds;
    }

    // Every master row with its details' values, as the walk sees them.
    static QStringList walk(Dataset &master, Dataset &detail, const QString &field)
    {
        QStringList out;
        for (master.first(); !master.eof(); master.next()) {
            QStringList values;
            for (detail.first(); !detail.eof(); detail.next())
                values << detail.fieldByName(field).asString();
            out << master.fieldByName("ID").asString() + ":" + values.join(',');
        }
        return out;
    }

    data_test::ScratchFolder dir;
    std::unique_ptr<Connection> conn;
};

}  // namespace

TEST_F(DatasetDetailTest, TwoPassWalkSendsAFixedNumberOfStatements)
{
    fill(300);
    std::vector<quint64> sent;
    for (int n : {20, 200}) {  // both within one batch of keys
        auto master = query(QStringLiteral("select * from DOC where ID <= %1 order by ID desc").arg(n));
        auto lines = query("select * from LINE where DOC_ID = :ID order by SEQ");
        auto sums = query("select DOC_ID, count(*) N, sum(QTY) Q from LINE where DOC_ID = :ID group by DOC_ID");
        lines->setMasterSource(master.get());
        sums->setMasterSource(master.get());
        const quint64 before = Connection::statementsSent();
        master->open();
        lines->open();
        sums->open();
        const QStringList first = walk(*master, *lines, "QTY");
        EXPECT_EQ(walk(*master, *lines, "QTY"), first);
        walk(*master, *sums, "Q");
        sent.push_back(Connection::statementsSent() - before);
        // Document n-1 has (n-1) % 4 = 3 lines, in the order of their number.
        const int d = n - 1;
        EXPECT_EQ(first.value(1), QStringLiteral("%1:%2,%3,%4").arg(d).arg(d * 10 + 1).arg(d * 10 + 2).arg(d * 10 + 3));
        EXPECT_EQ(first.size(), n);
    }
    EXPECT_EQ(sent, std::vector<quint64>({3, 3}));  // the master and one read per detail
}

TEST_F(DatasetDetailTest, ServedRowsMatchAPerRowRead)
{
    fill(40);
    auto master = query("select * from DOC order by STORE, ID");
    auto keyed = query("select * from LINE where DOC_ID = :ID and CODE = :CODE order by SEQ desc");
    // The same text written so that it cannot be keyed: read per master row.
    auto perRow = query("select * from LINE where (DOC_ID = :ID and CODE = :CODE) order by SEQ desc");
    auto items = query("select * from ITEM");
    items->open();
    for (Dataset *d : {keyed.get(), perRow.get()}) {
        d->addLookupField("ItemName", "CODE", items.get(), "CODE", "NAME");
        d->setMasterSource(master.get());
    }
    master->open();
    keyed->open();
    perRow->open();
    EXPECT_EQ(walk(*master, *keyed, "ID"), walk(*master, *perRow, "ID"));
    EXPECT_EQ(walk(*master, *keyed, "ItemName"), walk(*master, *perRow, "ItemName"));

    // A filter and an index order on the detail apply to each master row's rows.
    for (Dataset *d : {keyed.get(), perRow.get()}) {
        d->setIndexFieldNames("QTY");
        d->setFilter("QTY > 100");
        d->setFiltered(true);
    }
    EXPECT_EQ(walk(*master, *keyed, "QTY"), walk(*master, *perRow, "QTY"));

    // Each move re-opens the detail as before; bookmarks of an earlier row stop working.
    master->first();
    const QString mark = keyed->bookmark();
    QSignalSpy opened(keyed.get(), &Dataset::opened);
    master->next();
    EXPECT_EQ(opened.count(), 1);
    master->prior();
    EXPECT_FALSE(keyed->gotoBookmark(mark));
}

TEST_F(DatasetDetailTest, NewMasterRowsOrChangedParametersAreReadAgain)
{
    fill(12);
    auto master = query("select * from DOC where ID <= :top order by ID");
    master->setParam("top", 5);
    auto lines = query("select * from LINE where DOC_ID = :ID and QTY > :min order by SEQ");
    lines->setParam("min", 0);
    lines->setMasterSource(master.get());
    master->open();
    lines->open();
    master->last();  // document 5: one line
    EXPECT_EQ(lines->recordCount(), 1);

    lines->setParam("min", 52);  // another parameter: the rows read before no longer apply
    lines->refresh();
    EXPECT_EQ(lines->recordCount(), 0);

    conn->exec("INSERT INTO LINE VALUES (999, 11, 'C4', 9, 500)");
    master->setParam("top", 12);
    master->refresh();  // the master re-read: so are its details
    master->setRecNo(11);
    EXPECT_EQ(lines->recordCount(), 4);
    EXPECT_EQ(lines->fieldByName("QTY").asInteger(), 111);
}

TEST_F(DatasetDetailTest, GroupedDetailOverManyMasterRowsIsReadOnceForAllKeys)
{
    fill(1100);
    // More master rows than one key list holds; documents 1..30 are not in the master.
    auto master = query("select * from DOC where ID > 30 order by ID desc");
    auto keyed = query("select DOC_ID, count(*) N, sum(QTY) Q from LINE where DOC_ID = :ID and QTY > 5000 group by DOC_ID");
    auto perRow = query("select DOC_ID, count(*) N, sum(QTY) Q from LINE where (DOC_ID = :ID and QTY > 5000) group by DOC_ID");
    master->open();
    const quint64 before = Connection::statementsSent();
    keyed->setMasterSource(master.get());
    keyed->open();
    const QStringList sums = walk(*master, *keyed, "Q");
    const QStringList counts = walk(*master, *keyed, "N");
    EXPECT_EQ(Connection::statementsSent() - before, 1u);
    perRow->setMasterSource(master.get());
    perRow->open();
    EXPECT_EQ(sums, walk(*master, *perRow, "Q"));
    EXPECT_EQ(counts, walk(*master, *perRow, "N"));
    EXPECT_EQ(sums.size(), 1070);
}

TEST_F(DatasetDetailTest, ADetailThatCoversItsMasterIsReadOnceForAllKeys)
{
    fill(2000);  // 3000 lines; 286 documents of code C1, more than one list of keys
    auto master = query("select * from DOC where CODE = 'C1' order by ID desc");
    auto perRow = query("select * from LINE where (DOC_ID = :ID and 1 = 1) order by SEQ");
    master->open();
    perRow->setMasterSource(master.get());
    perRow->open();
    const QStringList expected = walk(*master, *perRow, "QTY");
    perRow->setMasterSource(nullptr);
    size_t listedLines = 0;
    for (const QString &document : expected)
        listedLines += size_t(document.section(':', 1).split(',', Qt::SkipEmptyParts).size());
    const struct {
        bool covers;
        const char *condition;  // on the lines: those of the master's documents are those of code C1
        quint64 statements;
        size_t held;
    } cases[] = {
        {false, "", 2, listedLines},  // lists of 250 keys without the promise
        {true, "", 1, 3000},          // the text's rows of every key
        {true, "CODE = 'C1'", 1, listedLines},
    };
    for (const auto &c : cases) {
        auto lines = query("select * from LINE where DOC_ID = :ID order by SEQ");
        lines->setDetailCoversMaster(c.covers, c.condition);
        const quint64 before = Connection::statementsSent();
        lines->setMasterSource(master.get());
        lines->open();
        EXPECT_EQ(walk(*master, *lines, "QTY"), expected) << c.covers << c.condition;
        EXPECT_EQ(Connection::statementsSent() - before, c.statements) << c.covers << c.condition;
        EXPECT_EQ(lines->storedValues().rowCount(), c.held) << c.covers << c.condition;
    }
}

TEST_F(DatasetDetailTest, GroupedDetailOnAReadOnlyConnectionJoinsTheMastersText)
{
    fill(60);
    Connection ro("dbRo", "POSSTK", /*readOnly*/ true);
    const auto onRo = [this](const QString &sql) {
        auto ds = query(sql);
        ds->setDatabaseName("dbRo");
        return ds;
    };
    auto master = onRo("select * from DOC where STORE = :p order by ID desc");
    master->setParam("p", "S1");
    auto keyed = onRo("select DOC_ID, count(*) N, sum(QTY) Q from LINE where DOC_ID = :ID and QTY > :p group by DOC_ID");
    auto perRow = onRo("select DOC_ID, count(*) N, sum(QTY) Q from LINE where (DOC_ID = :ID and QTY > :p) group by DOC_ID");
    for (Dataset *d : {keyed.get(), perRow.get()}) {
        d->setParam("p", 100);  // the same name as the master's parameter, another value
        d->setMasterSource(master.get());
    }
    master->open();
    perRow->open();
    const QStringList q = walk(*master, *perRow, "Q"), n = walk(*master, *perRow, "N");
    perRow->setMasterSource(nullptr);
    perRow->close();
    // The statements a fresh two-pass walk of the keyed detail sends; its
    // values are those of the per-row read.
    const auto statementsOfWalk = [&] {
        const quint64 before = Connection::statementsSent();
        keyed->close();
        keyed->open();
        EXPECT_EQ(walk(*master, *keyed, "Q"), q);
        EXPECT_EQ(walk(*master, *keyed, "N"), n);
        return Connection::statementsSent() - before;
    };
    // The master read in another transaction: its keys are checked first.
    EXPECT_EQ(statementsOfWalk(), 2u);
    {
        // Master and groups read in one transaction: the join alone.
        const data::ReadScope scope(&ro);
        master->refresh();
        EXPECT_EQ(statementsOfWalk(), 1u);
    }
    // A document leaves the master's text after the master was read: the
    // groups are read by key, the same as per row.
    conn->exec("UPDATE DOC SET STORE = 'S9' WHERE ID = 55");
    EXPECT_EQ(statementsOfWalk(), 2u);
    EXPECT_EQ(master->recordCount(), 20);
}

TEST_F(DatasetDetailTest, LinesReadWithTheirMasterAreReadInOneJoinedStatement)
{
    fill(60);
    Connection ro("dbRo", "POSSTK", /*readOnly*/ true);
    const auto onRo = [this](const QString &sql) {
        auto ds = query(sql);
        ds->setDatabaseName("dbRo");
        return ds;
    };
    auto master = onRo("select * from DOC where STORE = :p order by ID desc");
    master->setParam("p", "S1");
    master->open();
    auto perRow = onRo("select * from LINE where (DOC_ID = :ID) order by SEQ");
    perRow->setMasterSource(master.get());
    perRow->open();
    const QStringList expected = walk(*master, *perRow, "QTY");
    perRow->setMasterSource(nullptr);

    const struct {
        const char *sql;
        bool joined;  // else key lists
    } cases[] = {
        {"select * from LINE where DOC_ID = :ID order by SEQ", true},
        {"select * from LINE L where L.DOC_ID = :ID and QTY > 0 order by SEQ", true},
        // "*" over two tables cannot be narrowed to the lines.
        {"select * from LINE, ITEM where LINE.DOC_ID = :ID and ITEM.CODE = 'C1' order by SEQ", false},
    };
    QStringList sent;
    Dataset::setFetchObserver([&sent](const Dataset::Fetch &f) { sent << f.text; });
    for (const auto &c : cases) {
        auto lines = onRo(c.sql);
        lines->setDetailReadWithMaster(true);
        lines->setMasterSource(master.get());
        const data::ReadScope scope(&ro);
        master->refresh();
        sent.clear();
        lines->open();
        EXPECT_EQ(walk(*master, *lines, "QTY"), expected) << c.sql;
        ASSERT_EQ(sent.size(), 1) << c.sql;  // 20 documents: one statement either way
        EXPECT_EQ(sent.front().contains("DTL__K"), c.joined) << sent.front().toStdString();
    }
    Dataset::setFetchObserver(nullptr);
}

TEST_F(DatasetDetailTest, AReportsReadScopeCoversTheReadOnlyConnectionsItsDatasetsReachOnly)
{
    fill(3);
    Connection lines("dbRo", "POSSTK", /*readOnly*/ true), items("dbItems", "POSSTK", /*readOnly*/ true);
    Connection unused("dbUnused", "POSSTK", /*readOnly*/ true);
    auto master = query("select * from DOC");  // the read-write connection: left alone
    auto detail = query("select * from LINE where DOC_ID = :ID");
    detail->setDatabaseName("dbRo");
    auto itemList = query("select * from ITEM");
    itemList->setDatabaseName("dbItems");
    detail->addLookupField("ItemName", "CODE", itemList.get(), "CODE", "NAME");
    detail->setMasterSource(master.get());
    // Reached from the master: its detail, and the detail's lookup source.
    QList<Connection *> found = Dataset::readOnlyConnectionsOf({master.get()});
    std::sort(found.begin(), found.end());
    QList<Connection *> expected{&lines, &items};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    {
        const data::ReadScope scope(found);
        EXPECT_NE(lines.readTransaction(), 0u);
        EXPECT_NE(items.readTransaction(), 0u);
        EXPECT_EQ(unused.readTransaction(), 0u);
    }
    EXPECT_EQ(lines.readTransaction(), 0u);
    EXPECT_EQ(items.readTransaction(), 0u);
}
