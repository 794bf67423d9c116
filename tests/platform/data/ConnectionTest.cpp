// SQL literals, alias settings and connections: errors, writes and parameters.

#include "DataFixture.h"

#include "platform/data/Aliases.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlText.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <thread>

using data::Connection;
using data::DatabaseError;

namespace {

// Follows a database from its alias entry to the statements run on it. The first tests cover SQL
// literals and what readAlias makes of an entry; the later ones work on database files in a
// scratch folder and check errors, commits, bound values and the reuse of closed attachments. A
// connection is registered by name while its object lives, so the inner blocks in these tests
// decide when one closes. Expected failures are compared as text, which errorOf supplies.
const char *kDdl = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));";

// The message of the DatabaseError `f` raises, or "" when it raises none.
template <typename F>
QString errorOf(F f)
{
    // Only a DatabaseError becomes text; an exception of another type passes through and fails the
    // test that called.
    try {
        f();
    } catch (const DatabaseError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// Changes an environment variable for the life of the object and then restores it. A null value
// removes the variable, while an empty one that is not null sets it to empty. Guards on one
// variable may be nested: they are destroyed in reverse order, so each restores the state it
// found.
class EnvGuard {
public:
    EnvGuard(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        // The old value has to be read before the lines below overwrite it.
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char *m_name;
    // Tells a variable that was unset from one that was set but empty, so the destructor knows
    // whether to remove it or set it.
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(SqlText, QuotesAndDates)
{
    // Each quote inside is doubled and one is added at either end, so a text of two quotes becomes
    // 2 * 2 + 2 = 6 quotes.
    const struct {
        QString in, out;
    } cases[] = {{"", "''"}, {"abc", "'abc'"}, {"O'Brien", "'O''Brien'"}, {"''", "''''''"}, {"a'; drop", "'a''; drop'"}};
    for (const auto &c : cases)
        EXPECT_EQ(data::quotedStr(c.in), c.out) << c.in.toStdString();
    // The 5th of January tells the order apart: month first, then day, both padded to two digits.
    EXPECT_EQ(data::sqlDate(QDate(2026, 1, 5)), "'01/05/2026'");
    EXPECT_EQ(data::sqlDate(QDate(2024, 12, 31)), "'12/31/2024'");
}

TEST(Aliases, DatabaseForms)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    // Three forms of DATABASE: a path relative to the scratch folder, host:path, and
    // host/port:path. The first section is in lower case but is asked for in upper case, and the
    // second the other way round.
    dir.writeAliases("[possys]\r\nDATABASE=data/POSSYS.FDB\r\n"
                     "[POSAPP]\r\nDATABASE=dbhost:/srv/app.fdb\r\nCHARSET=WIN1252\r\n"
                     "[POSSTK]\r\nDATABASE=dbhost/3051:/srv/stk.fdb\r\n");
    const auto sys = data::readAlias("POSSYS");
    EXPECT_FALSE(sys.isServer());
    EXPECT_EQ(sys.path, dir.databasePath("POSSYS"));
    // This entry has no CHARSET line, so the default applies.
    EXPECT_EQ(sys.charset, "UTF8");
    const auto app = data::readAlias("posapp");
    EXPECT_EQ(app.hostName, "dbhost");
    EXPECT_EQ(app.path, "/srv/app.fdb");
    // -1 stands for an entry that names no port.
    EXPECT_EQ(app.port, -1);
    EXPECT_EQ(app.charset, "WIN1252");
    EXPECT_EQ(app.physicalId(), "dbhost:/srv/app.fdb");
    const auto stk = data::readAlias("POSSTK");
    EXPECT_EQ(stk.hostName, "dbhost");
    EXPECT_EQ(stk.port, 3051);
    EXPECT_EQ(stk.path, "/srv/stk.fdb");
    EXPECT_EQ(stk.physicalId(), "dbhost/3051:/srv/stk.fdb") << "two servers may hold one path";
}

TEST(Aliases, CredentialsComeFromAliasThenDefaultThenEnvironment)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    // Both variables stay set through the first three steps, so the first two also prove that the
    // file wins over the environment.
    EnvGuard user("ISC_USER", "ENVUSER");
    EnvGuard password("ISC_PASSWORD", "envpw");

    dir.writeAliases("[POSSYS]\r\nDATABASE=data/POSSYS.FDB\r\nUSER=OWN\r\nPASSWORD=ownpw\r\n");
    EXPECT_EQ(data::readAlias("POSSYS").user, "OWN");
    EXPECT_EQ(data::readAlias("POSSYS").password, "ownpw");

    // The aliases are rewritten between reads, so each readAlias must see the current file and not
    // values kept from an earlier call.
    dir.writeAliases("[DEFAULT]\r\nUSER=DEF\r\nPASSWORD=defpw\r\n[POSSYS]\r\nDATABASE=data/POSSYS.FDB\r\n");
    EXPECT_EQ(data::readAlias("POSSYS").user, "DEF");
    EXPECT_EQ(data::readAlias("POSSYS").password, "defpw");

    dir.writeAliases("[POSSYS]\r\nDATABASE=data/POSSYS.FDB\r\n");
    EXPECT_EQ(data::readAlias("POSSYS").user, "ENVUSER");
    EXPECT_EQ(data::readAlias("POSSYS").password, "envpw");

    // These guards hide the two above by removing the variables, which leaves only the built-in
    // user and an empty password.
    EnvGuard noUser("ISC_USER", QByteArray());
    EnvGuard noPassword("ISC_PASSWORD", QByteArray());
    EXPECT_EQ(data::readAlias("POSSYS").user, "SYSDBA");
    EXPECT_EQ(data::readAlias("POSSYS").password, "");
}

TEST(Aliases, CharsetTakesOnlyACharacterSetName)
{
    data_test::ScratchFolder dir;
    // A value is refused whole when anything follows the name, not cut back to its valid start. A
    // leading digit is refused as well, and so is the last name, with 32 characters.
    const struct {
        const char *charset;
        bool taken;
    } cases[] = {
        {"WIN1252", true},
        {"ISO8859_1", true},
        {"UNICODE_FSS", true},
        {"UTF8;ISC_DPB_SQL_ROLE_NAME=RDB$ADMIN", false},
        {"UTF8 ISC_DPB_NO_GARBAGE_COLLECT", false},
        {"UTF8=", false},
        {"8BIT", false},
        {"A2345678901234567890123456789012", false},  // longer than any name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset);
        dir.writeAliases(QStringLiteral("[POSAPP]\r\nDATABASE=dbhost:/srv/app.fdb\r\nCHARSET=%1\r\n").arg(c.charset));
        const QString error = errorOf([] { data::readAlias("POSAPP"); });
        // Only the start and end of the message are compared, as the part between them is not
        // fixed by this test.
        if (c.taken)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("Alias POSAPP: CHARSET \"%1\" in ").arg(c.charset))
                        && error.endsWith("is not a character set name"))
                << error.toStdString();
    }
}

TEST(Aliases, MissingFileAliasOrDatabaseNameTheAlias)
{
    data_test::ScratchFolder dir;
    // This has to come before the first writeAliases call, while the scratch folder still has no
    // alias file.
    EXPECT_TRUE(errorOf([] { data::readAlias("POSSTK"); }).startsWith("Alias POSSTK: the alias file Aliases.ini is missing"));

    dir.writeAliases("[POSSYS]\r\nDATABASE=data/POSSYS.FDB\r\n");
    EXPECT_TRUE(errorOf([] { data::readAlias("POSSTK"); }).startsWith("Alias POSSTK: the alias is not defined"));

    // The lambda only constructs the connection, so the error must come from the constructor. The
    // alias is given in lower case, but the message names it in upper case.
    const QString missing = errorOf([] { Connection c("dbSysMissing", "possys", false, true); });
    EXPECT_TRUE(missing.startsWith("Alias POSSYS: the database file ")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("POSSYS.FDB does not exist")) << missing.toStdString();
    EXPECT_EQ(Connection::find("dbSysMissing"), nullptr);  // a failed creation leaves no registration
}

TEST(Connection, UnreadableDatabaseGivesAliasAndNoPassword)
{
    data_test::ScratchFolder dir;
    dir.writeAliases("[POSAPP]\r\nDATABASE=broken.fdb\r\nPASSWORD=s3cret-pw\r\n");
    QFile f(dir.path() + "/broken.fdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but its 8192 bytes are no database, so the failure comes from opening it and
    // not from the check for a missing file.
    f.write(QByteArray(8192, 'x'));
    f.close();
    Connection c("dbBroken", "POSAPP");  // nothing is opened before first use
    const QString msg = errorOf([&] { c.database(); });
    EXPECT_TRUE(msg.startsWith("Alias POSAPP: cannot open the database ")) << msg.toStdString();
    EXPECT_FALSE(msg.contains("s3cret-pw"));
}

TEST(Connection, RegistryIsCaseInsensitiveAndRefusesDuplicates)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    {
        Connection c("dbSys", "POSSYS");
        EXPECT_EQ(Connection::find("DBSYS"), &c);
        // The name differs from the first only in case, and that is enough to count as a
        // duplicate.
        const QString msg = errorOf([] { Connection dup("DbSys", "POSSYS"); });
        EXPECT_EQ(msg, "A database connection named DbSys already exists.");
        EXPECT_EQ(Connection::find("dbsys"), &c);  // the refused one did not replace it
        // A local database is identified by its canonical file path, where a server alias uses
        // host and path.
        EXPECT_EQ(c.physicalId(), QFileInfo(dir.databasePath("POSSYS")).canonicalFilePath());
    }
    EXPECT_EQ(Connection::find("dbSys"), nullptr);
}

TEST(Connection, WritesCommitPerStatementAndReadOnlyRefusesThem)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    Connection writer("dbWriter", "POSSYS");
    Connection reader("dbReader", "POSSYS", true, true);

    // The quote, the semicolon and the comment dashes would each break the statement if the
    // literal were not quoted properly.
    const QString odd = "it's \"odd\"; --";
    writer.exec("INSERT INTO T (ID, NAME) VALUES (1, " + data::quotedStr(odd) + ")");
    // Parameter names match without regard to case: the value given as "name" fills :Name.
    writer.exec("INSERT INTO T (ID, NAME) VALUES (:id, :Name)", {{"ID", 2}, {"name", "two"}});

    // Another attachment sees both rows: each statement was committed.
    reader.beginRead();
    QSqlQuery q(reader.database());
    ASSERT_TRUE(q.exec("SELECT NAME FROM T ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), odd);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "two");
    // The query lets go of its result before the read it belongs to is ended.
    q.finish();
    reader.endRead();

    EXPECT_EQ(errorOf([&] { reader.exec("DELETE FROM T"); }), "The connection dbReader (alias POSSYS) is read-only.");
    // ID 1 is already taken, so the primary key refuses the row; the message must then show the
    // statement that failed.
    const QString failed = errorOf([&] { writer.exec("INSERT INTO T (ID) VALUES (1)"); });
    EXPECT_TRUE(failed.contains("INSERT INTO T (ID) VALUES (1)")) << failed.toStdString();
}

TEST(Connection, PositionalValuesBindInOrderAloneAndInAWrite)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    Connection c("dbPositional", "POSSYS");
    const QString insert = "INSERT INTO T (ID, NAME) VALUES (?, ?)";
    // A null QVariant of string type must be stored as NULL, not as an empty text.
    c.execPositional(insert, {1, QVariant(QMetaType::fromType<QString>())});
    {
        // In a write the statement stays prepared: each run takes its own list whole.
        data::WriteTransaction write(c);
        c.execPositional(insert, {2, "two"});
        c.execPositional(insert, {3, ""});
        write.commit();
    }
    // ID 3 is taken, so this fails. The description passed with the call stands in the message in
    // place of the SQL text.
    const QString failed = errorOf([&] { c.execPositional(insert, {3, "again"}, "row three"); });
    EXPECT_TRUE(failed.endsWith("\nrow three") && !failed.contains("INSERT")) << failed.toStdString();

    QSqlQuery q(c.database());
    // Joining brackets to NULL gives NULL, which COALESCE turns into the word NULL, while an empty
    // text shows as []. This keeps the two apart in the result.
    ASSERT_TRUE(q.exec("SELECT ID, COALESCE('[' || NAME || ']', 'NULL') FROM T ORDER BY ID"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + '|' + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{"1|NULL", "2|[two]", "3|[]"}));
}

TEST(Connection, DatabaseHeldByAnotherProcessIsSaidSo)
{
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSTK", kDdl);

    // Another process attaches through the embedded engine and stays.
    QProcess other;
    other.start(isql, {"-q", "-user", "SYSDBA", dir.databasePath("POSSTK")});
    ASSERT_TRUE(other.waitForStarted());
    // The reply to this query proves that the process has really attached; a process that has
    // merely started may not hold the file yet.
    other.write("select 'attached' from rdb$database;\n");
    QByteArray out;
    // The output may arrive in pieces, so it is gathered until the word appears or nothing more
    // comes within ten seconds.
    while (!out.contains("attached") && other.waitForReadyRead(10000))
        out += other.readAll();
    ASSERT_TRUE(out.contains("attached")) << out.toStdString();

    Connection c("dbStkBusy", "POSSTK");
    const QString msg = errorOf([&] { c.open(); });
    // The end of its input makes isql quit, which frees the database for the second open below.
    other.closeWriteChannel();
    other.waitForFinished(5000);
    if (other.state() != QProcess::NotRunning)
        other.kill();
    EXPECT_TRUE(msg.startsWith("Alias POSSTK: the database ")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("is held by another process")) << msg.toStdString();
    c.open();  // free again once the other process has gone
    EXPECT_TRUE(c.isOpen());
}

// A window's connection takes over the attachment of one closed before it while
// another connection holds the database; a connection closed inside a write, or
// the last one on its database, detaches.
TEST(Connection, ClosedAttachmentsServeTheNextConnectionWhileTheDatabaseIsHeld)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    // CURRENT_CONNECTION is the engine's own number for the attachment, so equal numbers mean that
    // the same attachment was taken over.
    const auto attachment = [](Connection &c) {
        QSqlQuery q(c.database());
        EXPECT_TRUE(q.exec("SELECT CURRENT_CONNECTION FROM RDB$DATABASE") && q.next());
        return q.value(0).toLongLong();
    };
    qint64 first = 0;
    {
        // Declared in the outer block, the holder outlives the others and keeps the database held
        // while they come and go.
        Connection holder("dbHolder", "POSSYS", true, true);
        {
            Connection window("dbWindow", "POSSYS", true, true);
            first = attachment(window);
        }
        {
            Connection next("dbNext", "POSSYS");
            EXPECT_EQ(attachment(next), first);
            // The write is neither committed nor rolled back before the block ends, so the
            // connection closes in the middle of it.
            next.beginWrite();
            next.exec("INSERT INTO T (ID, NAME) VALUES (1, 'left open')");
        }
        Connection after("dbAfterWrite", "POSSYS", true, true);
        EXPECT_NE(attachment(after), first) << "the attachment closed with its write";
        QSqlQuery q(after.database());
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM T") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "the unfinished write was rolled back";
    }
    EXPECT_FALSE(Connection::anyOpen()) << "nothing stays attached once the last connection closed";
}

// An attachment a connection made on another thread, closed here and kept
// idle, is detached here when the pool lets it go, and when the last
// connection to its database closes (a name reads only on the thread that
// made it: the pool holds the handle).
TEST(Connection, AnAttachmentMadeOnAnotherThreadIsDetachedWhereverItIsLetGo)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSSYS", kDdl);
    // The message handler is a plain function pointer, so its lambda cannot capture a local; a
    // static list is reachable without that. Being static, it is cleared before use.
    static QStringList warnings;
    warnings.clear();
    // Qt reports a database used from the wrong thread by logging a warning, not by an error, so
    // every message is collected and the list must be empty at the end.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        warnings << text;
    });
    for (const bool byThePool : {true, false}) {
        SCOPED_TRACE(byThePool ? "let go by the pool" : "let go with the last connection");
        Connection holder("dbHolder", "POSSYS", true, true);
        // The holder asks the engine's monitoring table, so the answer does not depend on what the
        // pool believes is open.
        const auto attached = [&holder](qint64 id) {
            QSqlQuery q(holder.database());
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id))
                        && q.next());
            return q.value(0).toInt() > 0;
        };
        qint64 made = 0;
        {
            Connection elsewhere("dbElsewhere", "POSSYS", true);
            // The attachment is made on this thread, but the connection object is destroyed on the
            // main thread at the end of the block. The join comes first, so "made" is set before
            // it is read.
            std::thread([&] {
                elsewhere.open();
                QSqlQuery q(elsewhere.database());
                if (q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next())
                    made = q.value(0).toLongLong();
            }).join();
        }
        // Still zero means the query on the other thread failed, and the checks below would be
        // about no attachment at all.
        ASSERT_NE(made, 0);
        EXPECT_TRUE(attached(made)) << "kept idle while the database is held";
        if (byThePool) {
            // Nine windows open at once, then closed: the pool keeps eight, the oldest goes.
            std::vector<std::unique_ptr<Connection>> windows;
            for (int i = 0; i < 9; ++i)
                windows.push_back(std::make_unique<Connection>(QStringLiteral("dbWindow%1").arg(i), "POSSYS", true, true));
            windows.clear();
            EXPECT_FALSE(attached(made));
        }
    }
    EXPECT_FALSE(Connection::anyOpen()) << "nothing stays attached once the last connection closed";
    // The handler serves the whole process, so the previous one is put back before the result is
    // checked.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}
