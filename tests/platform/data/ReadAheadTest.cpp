// Reads started ahead on a worker's attachment: a dataset opened ahead and a
// detail's rows of all keys read before its master holds rows give the rows
// a read in place gives, count one statement, and raise a failed read's
// error only when the rows are asked for. A stop reaches only the read's own
// attachment; a read run on a worker while a progress box lets events in
// keeps its connection to itself.

#include "DataFixture.h"

#include "platform/core/DoneFlag.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/ReadAhead.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/StatementCount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <thread>

using data::Connection;
using data::Dataset;
using namespace std::chrono_literals;

namespace {

// Another program's transaction holding a row, on a thread of its own: a
// read that locks the row waits in the engine until the row is let go.
class HeldRow {
public:
    HeldRow(const QString &path, const QString &update)
    {
        static int made = 0;
        const QString name = QStringLiteral("heldRow%1").arg(++made);
        m_thread = std::thread([this, name, path, update] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
                db.setDatabaseName(path);
                db.setUserName("SYSDBA");
                if (!db.open() || !db.transaction()) {
                    error = db.lastError().text();
                } else if (QSqlQuery q(db); !q.exec(update)) {
                    error = q.lastError().text();
                }
                m_held.set();
                while (!m_letGo.waitFor(1s)) {
                }
                std::this_thread::sleep_for(m_after.load());
                db.rollback();
                m_released = true;
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        while (!m_held.waitFor(1s)) {
        }
    }
    ~HeldRow()
    {
        release();
        m_thread.join();
    }
    // Lets the row go, `after` from now; returns at once.
    void release(std::chrono::milliseconds after = 0ms)
    {
        if (m_letGo.isSet())
            return;
        m_after = after;
        m_letGo.set();
    }
    bool released() const { return m_released; }

    QString error;

private:
    platform::DoneFlag m_held;  // a member: set() may still be notifying as the waiter goes on
    platform::DoneFlag m_letGo;
    std::atomic<std::chrono::milliseconds> m_after = 0ms;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};

const char *kAheadDdl = R"(
CREATE TABLE DOC (ID INTEGER NOT NULL PRIMARY KEY, CODE CHAR(6), STORE VARCHAR(4));
CREATE TABLE LINE (ID INTEGER NOT NULL PRIMARY KEY, DOC_ID INTEGER, CODE CHAR(6), SEQ INTEGER, QTY NUMERIC(15,2));
)";

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.addDatabase("POSSTK", kAheadDdl);
        conn = std::make_unique<Connection>("dbStk", "POSSTK");
        // 60 documents; document d has d % 4 lines, numbered backwards.
        conn->exec(QStringLiteral("EXECUTE BLOCK AS DECLARE D INTEGER = 1; DECLARE L INTEGER; DECLARE K INTEGER = 0;"
                                  " BEGIN WHILE (D <= 60) DO BEGIN"
                                  " INSERT INTO DOC VALUES (:D, 'C' || MOD(:D, 7), 'S' || MOD(:D, 3)); L = MOD(:D, 4);"
                                  " WHILE (L > 0) DO BEGIN K = K + 1;"
                                  " INSERT INTO LINE VALUES (:K, :D, 'C' || MOD(:D, 7), :L, :D * 10 + :L / 4.0); L = L - 1; END"
                                  " D = D + 1; END END"));
    }

    std::unique_ptr<Dataset> query(const QString &sql)
    {
        auto ds = std::make_unique<Dataset>();
        ds->setObjectName("qry");
        ds->setDatabaseName("dbStk");
        ds->setSql(sql);
        return ds;
    }

    // Every row's values, fields named.
    static QStringList rowsOf(Dataset &d)
    {
        QStringList out;
        for (d.first(); !d.eof(); d.next()) {
            QStringList values;
            for (int i = 0; i < d.fieldCount(); ++i)
                values << d.field(i).fieldName() + '=' + d.field(i).asString();
            out << values.join(';');
        }
        return out;
    }

    static QStringList walk(Dataset &master, Dataset &detail)
    {
        QStringList out;
        for (master.first(); !master.eof(); master.next())
            out << master.fieldByName("ID").asString() + ":" + rowsOf(detail).join('|');
        return out;
    }

    data_test::ScratchFolder dir;
    std::unique_ptr<Connection> conn;
};

}  // namespace

TEST_F(ReadAheadTest, AnOpenAheadGivesTheRowsOfAnOpenAndOpensWhenTheProgramWaits)
{
    const QString text = "select * from LINE where DOC_ID > :low order by DOC_ID, SEQ";
    auto inPlace = query(text);
    inPlace->setParam("low", 10);
    inPlace->open();
    const QStringList expected = rowsOf(*inPlace);
    ASSERT_EQ(expected.size(), 75);  // CHAR codes trimmed, numerics scaled as a read in place gives them

    QStringList seen;
    Dataset::setFetchObserver([&seen](const Dataset::Fetch &f) { seen << f.text; });
    auto ahead = query(text);
    ahead->setParam("low", 10);
    const quint64 before = Connection::statementsSent();
    ahead->openAhead();
    EXPECT_TRUE(ahead->isOpen());
    QSignalSpy opened(ahead.get(), &Dataset::opened);
    EXPECT_TRUE(opened.wait(10000));  // taken while the program waits for events, unasked
    EXPECT_EQ(rowsOf(*ahead), expected);
    EXPECT_EQ(Connection::statementsSent() - before, 1u);
    EXPECT_EQ(seen, QStringList{text});
    Dataset::setFetchObserver(nullptr);

    // Asked for at once, it waits; closed before it was asked for, it reads again.
    auto asked = query(text);
    asked->setParam("low", 10);
    asked->openAhead();
    EXPECT_EQ(rowsOf(*asked), expected);
    auto closed = query(text);
    closed->setParam("low", 10);
    closed->openAhead();
    closed->close();
    EXPECT_FALSE(closed->isOpen());
    closed->setParam("low", 56);
    closed->open();
    EXPECT_EQ(closed->recordCount(), 6);  // documents 57 to 59
    auto dropped = query(text);
    dropped->setParam("low", 0);
    dropped->openAhead();
    dropped.reset();  // gone while it may still read: stops it
}

TEST_F(ReadAheadTest, AFailedReadRaisesWhenItsRowsAreAskedFor)
{
    auto bad = query("select * from NO_SUCH_TABLE");
    EXPECT_NO_THROW(bad->openAhead());
    QSignalSpy opened(bad.get(), &Dataset::opened);
    EXPECT_FALSE(opened.wait(500));  // nothing raised or opened from the event loop
    try {
        bad->recordCount();
        ADD_FAILURE() << "no error";
    } catch (const data::DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("NO_SUCH_TABLE")) << e.what();
    }
}

TEST_F(ReadAheadTest, ADetailsRowsOfAllKeysReadBeforeItsMasterHoldsRowsServeEveryMasterRow)
{
    auto master = query("select * from DOC where ID > 5 order by STORE, ID desc");
    auto perRow = query("select * from LINE where (DOC_ID = :ID and CODE = :CODE) order by SEQ desc");
    master->open();
    perRow->setMasterSource(master.get());
    perRow->open();
    const QStringList expected = walk(*master, *perRow);
    perRow->setMasterSource(nullptr);

    // The master's fields are known, its rows not read yet (a work table loaded empty).
    auto empty = query("select * from DOC where ID < 0");
    empty->open();
    auto lines = query("select * from LINE where DOC_ID = :ID and CODE = :CODE and DOC_ID > 5 order by SEQ desc");
    lines->setDetailCoversMaster(true);
    lines->setMasterSource(empty.get());
    QStringList seen;
    Dataset::setFetchObserver([&seen](const Dataset::Fetch &f) { seen << f.text; });
    const quint64 before = Connection::statementsSent();
    lines->readDetailsAhead();
    Dataset::setFetchObserver(nullptr);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_FALSE(seen.first().contains(":ID")) << seen.first().toStdString();  // all keys, not the master row's

    lines->setMasterSource(master.get());
    lines->open();
    EXPECT_EQ(walk(*master, *lines), expected);
    EXPECT_EQ(Connection::statementsSent() - before, 1u);
}

TEST_F(ReadAheadTest, ADetailsRowsReadBesideItsMastersFirstOpenServeOnlyTheChoicesTheyWereReadFor)
{
    // What a read in place gives for the documents above `low`.
    const auto inPlace = [this](int low) {
        auto master = query(QString("select * from DOC where ID > %1 order by STORE, ID desc").arg(low));
        auto perRow = query("select * from LINE where (DOC_ID = :ID and CODE = :CODE) order by SEQ desc");
        master->open();
        perRow->setMasterSource(master.get());
        perRow->open();
        return walk(*master, *perRow);
    };
    const QStringList above5 = inPlace(5), above40 = inPlace(40), above50 = inPlace(50);
    ASSERT_NE(above5, above40);

    // As a family's Extract: the lines' read starts before the master was ever
    // opened (no fields to tell its keys), then the master reads its rows.
    auto master = query(QString());
    auto lines = query("select * from LINE where DOC_ID = :ID and CODE = :CODE and DOC_ID > :low order by SEQ desc");
    lines->setDetailCoversMaster(true);
    lines->setMasterSource(master.get());
    const auto extract = [&](int low) {
        lines->close();
        master->close();
        lines->setParam("low", low);
        lines->readDetailsAhead({"ID", "CODE"});
        master->setSql(QString("select * from DOC where ID > %1 order by STORE, ID desc").arg(low));
        master->open();
    };
    QStringList seen;
    Dataset::setFetchObserver([&seen](const Dataset::Fetch &f) { seen << f.text; });
    quint64 before = Connection::statementsSent();
    extract(5);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen.first().contains(":ID")) << seen.first().toStdString();  // all keys, started first
    // Opened ahead, it takes the rows when first asked, for the master's row then.
    lines->openAhead();
    EXPECT_TRUE(lines->isOpen());
    master->setRecNo(3);
    EXPECT_EQ(master->fieldByName("ID").asString() + ":" + rowsOf(*lines).join('|'), above5.at(2));
    EXPECT_EQ(walk(*master, *lines), above5);
    EXPECT_EQ(Connection::statementsSent() - before, 2u);

    // Another extraction with other choices reads rows of its own.
    before = Connection::statementsSent();
    extract(40);
    lines->open();
    EXPECT_EQ(walk(*master, *lines), above40);
    EXPECT_EQ(Connection::statementsSent() - before, 2u);

    // Choices changed after the read started: it is not served.
    extract(40);
    lines->close();
    lines->setParam("low", 50);
    master->close();
    master->setSql("select * from DOC where ID > 50 order by STORE, ID desc");
    master->open();
    lines->open();
    EXPECT_EQ(walk(*master, *lines), above50);
    Dataset::setFetchObserver(nullptr);
}

TEST_F(ReadAheadTest, ADetailsFailedReadAheadRaisesInsteadOfServingEarlierRows)
{
    auto master = query("select * from DOC where ID > 5 order by ID");
    auto lines = query("select * from LINE where DOC_ID = :ID and CODE = :CODE and DOC_ID / :step > 0 order by SEQ");
    lines->setDetailCoversMaster(true);
    lines->setMasterSource(master.get());
    lines->setParam("step", 1);
    lines->readDetailsAhead({"ID", "CODE"});
    master->open();
    lines->open();
    ASSERT_GT(lines->recordCount(), 0);

    lines->close();
    master->close();
    lines->setParam("step", 0);  // divides by zero as the rows are fetched
    lines->readDetailsAhead({"ID", "CODE"});
    master->open();
    EXPECT_THROW(lines->open(), data::DatabaseError);
    EXPECT_FALSE(lines->isOpen());
    EXPECT_THROW(lines->open(), data::DatabaseError);  // read in place now: the same error

    // A master that fails to open stops the read started for its details:
    // the next open of the lines reads in place.
    lines->close();
    master->close();
    lines->setParam("step", 1);
    lines->readDetailsAhead({"ID", "CODE"});
    master->setSql("select * from NO_SUCH_TABLE");
    EXPECT_THROW(master->open(), data::DatabaseError);
    master->setSql("select * from DOC where ID > 5 order by ID");
    master->open();
    const quint64 before = Connection::statementsSent();
    lines->open();
    EXPECT_GT(lines->recordCount(), 0);
    EXPECT_EQ(Connection::statementsSent() - before, 1u);
}

TEST_F(ReadAheadTest, AStopIsSentOnlyWhileTheReadStillHoldsItsAttachment)
{
    // The read waits in the engine for a row held elsewhere until its stop
    // begins; let go then, the read ends on its own, and its attachment must
    // not go (its number free to name another's) before the stop is sent.
    HeldRow held(dir.databasePath("POSSTK"), "update DOC set STORE = STORE where ID = 1");
    ASSERT_EQ(held.error, "");
    std::atomic<bool> sent = false;
    data::setSentReadObserver([&sent](const data::SentRead &) { sent = true; });
    auto ahead = std::make_unique<data::ReadAhead>(*conn, "select ID from DOC where ID = 1 with lock",
                                                   data::ReadAhead::Params{});
    for (int i = 0; i < 1000 && !sent; ++i)
        std::this_thread::sleep_for(10ms);
    data::setSentReadObserver(nullptr);
    ASSERT_TRUE(sent);

    data::ReadAhead *reading = ahead.get();
    bool stopping = false;
    bool detachedMeanwhile = false;
    data::ReadAhead::setStopObserver([&] {
        stopping = true;
        held.release();
        detachedMeanwhile = reading->waitFinished(500ms);
    });
    ahead.reset();
    data::ReadAhead::setStopObserver(nullptr);
    EXPECT_TRUE(stopping);
    EXPECT_FALSE(detachedMeanwhile);
}

TEST_F(ReadAheadTest, AWorkersConnectionIsLeftToItWhileAProgressBoxLetsEventsIn)
{
    // A read kept waiting in the engine on its worker for a row held
    // elsewhere, while a progress box lets events in.
    HeldRow held(dir.databasePath("POSSTK"), "update DOC set STORE = STORE where ID = 1");
    ASSERT_EQ(held.error, "");
    auto waiting = query("select ID from DOC where ID = 1 with lock");

    // Rows read ahead meanwhile are taken (the dataset opens, its details
    // read) only once the worker is done.
    auto ahead = query("select ID from DOC where ID = 2");
    QSignalSpy opened(ahead.get(), &Dataset::opened);
    bool openedInUse = false;
    QObject::connect(ahead.get(), &Dataset::opened, [&] { openedInUse = openedInUse || conn->inWorkerUse(); });
    ahead->openAhead();
    QElapsedTimer clock;
    clock.start();
    {
        data::ReadProgressScope box([&](const data::ReadProgress &) {
            QCoreApplication::processEvents();
            if (!opened.isEmpty() || clock.elapsed() > 1000)  // time enough for the rows ahead to come
                held.release();
            return true;
        });
        waiting->open();
    }
    EXPECT_EQ(waiting->recordCount(), 1);
    EXPECT_TRUE(!opened.isEmpty() || opened.wait(10000));
    EXPECT_FALSE(openedInUse);
    EXPECT_EQ(ahead->fieldByName("ID").asInteger(), 2);

    // A read asked for meanwhile (a list shown on demand) is sent only once
    // the worker is done.
    waiting->close();
    HeldRow again(dir.databasePath("POSSTK"), "update DOC set STORE = STORE where ID = 1");
    ASSERT_EQ(again.error, "");
    auto other = query("select count(*) N from LINE");
    bool asked = false;
    std::atomic<bool> sentInUse = false;
    data::setSentReadObserver([&](const data::SentRead &read) {
        if (read.text.contains("LINE"))
            sentInUse = conn->inWorkerUse();
    });
    {
        data::ReadProgressScope box([&](const data::ReadProgress &p) {
            // The engine waits for the row as it fetches.
            if (!asked && p.stage == "Reading rows" && conn->inWorkerUse()) {
                asked = true;
                again.release(100ms);
                other->open();
            }
            return true;
        });
        waiting->open();
    }
    data::setSentReadObserver(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(sentInUse);
    EXPECT_EQ(other->fieldByName("N").asInteger(), 90);

    // A text naming its tables' databases, run by the local engine on a
    // worker, has them in the worker's use the same way.
    auto named = query("select count(*) N from \":dbStk:LINE\" a, \":dbStk:LINE\" b, \":dbStk:DOC\" c");
    bool lent = false;
    {
        data::ReadProgressScope box([&](const data::ReadProgress &) {
            lent = lent || conn->inWorkerUse();
            return true;
        });
        named->open();
    }
    EXPECT_TRUE(lent);
    EXPECT_EQ(named->fieldByName("N").asInteger(), 90 * 90 * 60);
}
