// Schema scripts and scratch databases: statement splitting, creation and batches.

#include "db/ScratchDatabases.h"
#include "platform/core/IniFile.h"

#include "TempAppDir.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::TempAppDir;

// Reads the names from Firebird's own catalogue. A null system flag counts as 0, and the
// RDB$VIEW_BLR test drops views, which share RDB$RELATIONS with tables. TRIM is needed because
// catalogue names can come back padded with blanks, and a padded name would not equal the plain
// one passed to contains(). If the query fails, the test is marked failed and the list comes back
// empty.
QStringList userTables(QSqlDatabase db)
{
    QStringList tables;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

TEST(SplitStatements, HandlesCommentsTerminatorsAndSetTerm)
{
    // The script mixes what a splitter can trip over: leading line and block comments, a comment
    // inside a statement, a CRLF line end, a changed terminator and a last statement with no
    // terminator at all.
    const QString script =
        "-- a comment line\n"
        "/* a block\n   comment */\n"
        "CREATE TABLE A (\n  X INTEGER -- trailing note\n);\n"
        "\n"
        "INSERT INTO A VALUES (1);\r\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO A VALUES (2);\nEND^\n"
        "SET TERM ; ^\n"
        "DROP TABLE A;\n"
        "SELECT 1 FROM RDB$DATABASE";
    const QStringList s = db::splitStatements(script);
    // The two SET TERM lines steer the splitter and are not statements themselves, so five remain:
    // table, insert, procedure, drop and select. This is an ASSERT because the indexing below
    // would run past the end of a shorter list.
    ASSERT_EQ(s.size(), 5) << s.join("\n|\n").toStdString();
    // Comments ahead of a statement are dropped, but one inside it stays in the text.
    EXPECT_EQ(s[0], "CREATE TABLE A (\n  X INTEGER -- trailing note\n)");
    EXPECT_EQ(s[1], "INSERT INTO A VALUES (1)");
    // While ^ is the terminator, the semicolons in the procedure body must not split it. Otherwise
    // the insert of 2 would become a statement of its own.
    EXPECT_TRUE(s[2].startsWith("CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO A VALUES (2);\nEND"));
    EXPECT_FALSE(s[2].endsWith("^"));
    EXPECT_EQ(s[3], "DROP TABLE A");
    // The end of the script closes a statement just as a terminator does.
    EXPECT_EQ(s[4], "SELECT 1 FROM RDB$DATABASE");
}

TEST(CreateDatabase, RunsScriptAndNamesFailingStatement)
{
    TempAppDir dir;
    const QString good = dir.file("good.fdb");
    db::createDatabase(good, "CREATE TABLE T (A VARCHAR(5));\nINSERT INTO T VALUES ('x');\n");
    EXPECT_TRUE(QFileInfo::exists(good));

    const QString bad = dir.file("bad.fdb");
    // FAIL() records the failure and returns from the test without throwing, so the handler below
    // sees only what createDatabase throws.
    try {
        db::createDatabase(bad, "CREATE TABLE T (A VARCHAR(5));\nCREATE TABLE T (B INTEGER);\n");
        FAIL() << "a duplicate table must fail";
    } catch (const std::runtime_error &e) {
        const QString message = QString::fromStdString(e.what());
        // The error has to carry both the database path and the text of the second CREATE, so that
        // a broken script can be traced to its file and its statement.
        EXPECT_TRUE(message.contains(bad)) << e.what();
        EXPECT_TRUE(message.contains("CREATE TABLE T (B INTEGER)")) << e.what();
    }

    // An existing file is never overwritten.
    EXPECT_THROW(db::createDatabase(good), std::runtime_error);
}

TEST(SchemaDdl, UnknownAliasIsAnError)
{
    // Aliases match regardless of case, while an unknown one throws instead of giving an empty
    // script.
    EXPECT_FALSE(db::schemaDdl("posapp").isEmpty());
    EXPECT_THROW(db::schemaDdl("POSHIS"), std::runtime_error);
}

TEST(ScratchDatabases, BuildsFilesAndAliasesIni)
{
    TempAppDir dir;
    db::ScratchDatabases dbs(dir.path());
    platform::IniFile ini(dir.file("Aliases.ini"));
    for (const QString alias : {"POSSYS", "POSAPP", "POSSTK"}) {
        EXPECT_EQ(dbs.path(alias), dir.file("data/" + alias + ".FDB"));
        EXPECT_TRUE(QFileInfo::exists(dbs.path(alias)));
        // The ini entry holds the path relative to the application directory, while path() gives
        // the full one. Both must lead to the same file.
        EXPECT_EQ(ini.readString(alias, "DATABASE"), "data/" + alias + ".FDB");
        EXPECT_EQ(ini.readString(alias, "CHARSET"), "UTF8");
        EXPECT_EQ(ini.readString(alias, "USER"), "SYSDBA");
        // Only the presence of the key is checked, so the password can change without touching
        // this test.
        EXPECT_TRUE(ini.valueExists(alias, "PASSWORD"));
    }
    EXPECT_THROW(dbs.path("POSHIS"), std::runtime_error);
    // One table known to belong to each schema is enough to show that no alias was built from
    // another's script.
    EXPECT_TRUE(userTables(dbs.connection("POSSYS")).contains("MAS_USERGROUPACCESS"));
    EXPECT_TRUE(userTables(dbs.connection("POSAPP")).contains("MAS_USER"));
    EXPECT_TRUE(userTables(dbs.connection("POSSTK")).contains("STK_SLEDGER"));
}

TEST(ScratchDatabases, ExecCommitsAndSetsAreIndependent)
{
    TempAppDir first, second;
    // Both sets are open at once under the same alias, so their connections must not collide
    // within the process. The second is created with a lower-case alias and is still found as
    // POSSYS below.
    db::ScratchDatabases a(first.path(), {"POSSYS"});
    db::ScratchDatabases b(second.path(), {"possys"});
    a.exec("POSSYS", "INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('R1', 'North')");

    QSqlQuery q(a.connection("POSSYS"));
    ASSERT_TRUE(q.exec("SELECT M_DESC FROM MAS_REGION WHERE M_CODE = 'R1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "North");

    QSqlQuery other(b.connection("POSSYS"));
    ASSERT_TRUE(other.exec("SELECT COUNT(*) FROM MAS_REGION"));
    ASSERT_TRUE(other.next());
    // The row written to the first set must not show up here. A count of 1 would mean both sets
    // share a file or a connection.
    EXPECT_EQ(other.value(0).toInt(), 0);

    try {
        a.exec("POSSYS", "INSERT INTO NO_SUCH_TABLE VALUES (1)");
        FAIL() << "a bad statement must fail";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("NO_SUCH_TABLE")) << e.what();
    }
}

TEST(ScratchDatabases, BatchWritesAllOrNothingAndNamesTheFailingStatement)
{
    TempAppDir dir;
    db::ScratchDatabases dbs(dir.path(), {"POSSYS"});
    // Queries the table afresh on each call, so the same check serves before and after the failing
    // batch. Codes are trimmed so that blank padding cannot upset the comparison.
    const auto regions = [&dbs] {
        QSqlQuery q(dbs.connection("POSSYS"));
        EXPECT_TRUE(q.exec("SELECT M_CODE FROM MAS_REGION ORDER BY M_CODE"));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString().trimmed();
        return codes;
    };
    dbs.exec("POSSYS", QStringList{"INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('R1', 'North')",
                                   "INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('R2', 'South')"});
    EXPECT_EQ(regions(), QStringList({"R1", "R2"}));

    try {
        // The bad statement sits in the middle on purpose: R3 has already run and must be undone,
        // and R4 must not be written after the failure.
        dbs.exec("POSSYS", QStringList{"INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('R3', 'East')",
                                       "INSERT INTO NO_SUCH_TABLE VALUES (1)",
                                       "INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('R4', 'West')"});
        FAIL() << "a bad statement must fail";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("INSERT INTO NO_SUCH_TABLE VALUES (1)")) << e.what();
    }
    EXPECT_EQ(regions(), QStringList({"R1", "R2"})) << "a failed batch leaves no row";
}

}  // namespace
