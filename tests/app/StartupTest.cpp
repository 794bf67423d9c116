// Program start-up: the user, the restrictions, the checks that stop it and the single instance.

#include "app/MainMenu.h"
#include "session/dm_MMGroupAccess.h"
#include "db/ScratchDatabases.h"
#include "platform/core/SingleInstance.h"
#include "AppEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace app;
using namespace session;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

const QString invalidExecution = QStringLiteral("Invalid Execution !");
const QString storeNotFound = QStringLiteral("Default Store Code Not Found !\r\nPlease define the default store code.");
// The file and key the default store comes from, as the message names them.
QString storeKey(const QString &folder)
{
    // Appended to storeNotFound to form the whole message, because the tests compare the complete
    // text and not a part of it.
    return QStringLiteral("\r\n(%1/Register.ini [STORE] DEFAULT_STORE)").arg(folder);
}
const QString overSize = QStringLiteral("Supplier's Stock Over Size !\r\nYou may ask buyer or EDP to assist you.");

// A scratch application folder with its databases: store S001, the groups
// ADM and SUP (a supplier group), and users of each restriction kind.
class Startup : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // The settings file is written by the base class before SetUp runs. Its S001 has to match the
    // store seeded there, or every start in these tests would end with the default store message.
    Startup() : AppEnvironment(Builder().file("Register.ini", "[STORE]\r\nDEFAULT_STORE=S001\r\n")) {}

    // The users differ in group and M_LINK so that each takes another way through the restriction
    // code: ADMIN has none, SUP1 belongs to a supplier group and also has a link row, BRAND has
    // two link rows and LINK3 has none. The quotes in O'NEIL and C'1 are there to break any SQL
    // that is put together without doubling them.
    void SetUp() override
    {
        testing_support::Seed seed;
        seed.stores({"M_CODE", "M_DESC"}, {{"S001", "Main"}});
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"ADM", "Admin", "F"}, {"SUP", "Suppliers", "T"}});
        seed.rights("ADM", {"QUOJOU", "SDESIG"});
        seed.rows("POSAPP", "MAS_USER", {"M_CODE", "M_DESC", "M_USERGROUP", "M_LINK"},
                  {{"ADMIN", "Administrator", "ADM", 0},
                   {"SUP1", "Supplier One", "SUP", 1},
                   {"BRAND", "Brand Buyer", "ADM", 1},
                   {"LINK3", "No Rows", "ADM", 3},
                   {"O'NEIL", "O'Neil", "ADM", 2}});
        seed.rows("POSAPP", "MAS_USER_LINK", {"M_USER", "M_LINK", "M_CODE"},
                  {{"BRAND", 1, "B1"}, {"BRAND", 1, "B2"}, {"SUP1", 1, "B1"}, {"O'NEIL", 2, "C'1"}});
        seed.writeTo(dbs);
    }

    // Runs as a single Firebird block, so a thousand rows need one statement. The counter starts
    // at 0: a count of 2 inserts L0/P0 and L1/P1. A second call in the same test would repeat
    // those values, which is why a further item is inserted by hand under another key.
    void addSupplierItems(int count)
    {
        dbs.exec("POSAPP", QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                          "WHILE (i < %1) DO BEGIN "
                                          "INSERT INTO MAS_STOCK_SUPP (M_PLULINKID, M_SUPPLIER, M_PLUCODE) "
                                          "VALUES ('L' || :i, 'SUP1', 'P' || :i); i = i + 1; END END")
                                   .arg(count));
    }

    // The caller owns the window and with it the session: the user's rights go away when it is
    // destroyed. Keep the result in a variable while checking them.
    std::unique_ptr<TfrmSystem> start(const QStringList &arguments)
    {
        auto window = std::make_unique<TfrmSystem>(dir.path(), arguments);
        window->show();
        return window;
    }

    // Gives the first column of each row, trimmed because Firebird pads CHAR values with blanks. A
    // query that fails is recorded as a test failure and yields an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery query(dbs.connection("POSAPP"));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList values;
        while (query.next())
            values << query.value(0).toString().trimmed();
        return values;
    }

};

}  // namespace

TEST_F(Startup, StartsAsTheUserOfTheCommandLine)
{
    auto window = start({"/x", "-#uADMIN"});
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_FALSE(window->terminateRequested());
    EXPECT_EQ(currentUser().UserCode, "ADMIN");
    EXPECT_EQ(currentUser().UserName, "Administrator");
    EXPECT_EQ(currentUser().UserGroup, "ADM");
    EXPECT_EQ(currentUser().UserLabel, "* [ ADM ] Administrator *");
    EXPECT_EQ(window->UserLabelPanel->text(), "* [ ADM ] Administrator *");
    EXPECT_EQ(window->windowTitle(), "Kivo Backend Reporting v10.9.24.0");
    EXPECT_EQ(appSettings().DefaultStore, "S001");
    EXPECT_EQ(userRestriction().RestrictionCondition, "");
    EXPECT_TRUE(UserHasAccess("SDESIG"));
    EXPECT_TRUE(UserHasAccess("QUOJOU"));
    // BALANA is not among the two codes seeded for ADM, so this shows that rights are looked up
    // and not simply granted to a known user.
    EXPECT_FALSE(UserHasAccess("BALANA"));
    // Closing must take the rights along: SDESIG, granted a few lines above, is refused once the
    // window and its data module are gone.
    window.reset();
    EXPECT_EQ(dmMMGroupAccess(), nullptr);
    EXPECT_FALSE(UserHasAccess("SDESIG"));
}

TEST_F(Startup, RestrictionsComeFromTheUsersRows)
{
    addSupplierItems(2);
    // Link rows become one comparison each, joined with "or": BRAND's rows B1 and B2 give
    // (M_Brand='B1') or (M_Brand='B2'). The quote inside C'1 is doubled, giving 'C''1'. SUP1 has
    // link type 1 and a row B1 too, but its supplier group takes precedence and restricts it to
    // its own code.
    struct Case {
        const char *user;
        QString caption, condition, label;
    } cases[] = {
        {"BRAND", "Brand : ", "(M_Brand='B1') or (M_Brand='B2')", "* [ ADM ] Brand Buyer *"},
        {"SUP1", "Supplier : ", "(M_Supplier='SUP1')", "* [ SUP ] Supplier One *"},  // its link rows do not count
        {"LINK3", "", "", "* [ ADM ] No Rows *"},
        {"O'NEIL", "Category : ", "(M_Category='C''1')", "* [ ADM ] O'Neil *"},
        {"NOBODY", "", "", "* [  ]  *"},  // unknown: no group, no rights
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        messages.clear();
        // The window lives for one pass of the loop, so each user starts after the session of the
        // one before has ended.
        auto window = start({QStringLiteral("-#U") + c.user});
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        EXPECT_FALSE(window->terminateRequested());
        EXPECT_EQ(userRestriction().RestrictionCaption, c.caption);
        EXPECT_EQ(userRestriction().RestrictionCondition, c.condition);
        EXPECT_EQ(currentUser().UserLabel, c.label);
    }
    EXPECT_FALSE(UserHasAccess("QUOJOU"));
    // SUP1 ran earlier in the loop with two supplier items. The condition built for them must not
    // survive into the later users' sessions.
    EXPECT_EQ(userRestriction().SupplierItemCondition, "");
}

TEST_F(Startup, SupplierLoginWithUpToAThousandItems)
{
    addSupplierItems(1000);
    auto window = start({"-#USUP1"});
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(window->terminateRequested());
    // One comparison per item, so counting the field name counts the items. Exactly 1000 is still
    // accepted.
    EXPECT_EQ(userRestriction().SupplierItemCondition.count("M_PluCode="), 1000);
    // The first window goes before the second start because the user, the rights and the
    // restriction are reached through free functions that both windows would share.
    window.reset();

    // Item 1001, one over the limit. X and PX stay clear of the generated L0 to L999 and P0 to
    // P999.
    dbs.exec("POSAPP", "INSERT INTO MAS_STOCK_SUPP (M_PLULINKID, M_SUPPLIER, M_PLUCODE) VALUES ('X', 'SUP1', 'PX')");
    window = start({"-#USUP1"});
    EXPECT_EQ(messages.texts(), QStringList{overSize});
    EXPECT_TRUE(window->terminateRequested());
}

TEST_F(Startup, FailedChecksStopTheProgram)
{
    // Each case leaves a single thing wrong, and the message list is compared as a whole, so a
    // second message would fail the test too. The first three have a valid store, which leaves
    // only the user check to stop them. An empty registerIni means that the file is removed.
    struct Case {
        const char *name;
        QStringList arguments;
        QByteArray registerIni;
        QString message;
    } cases[] = {
        {"no user parameter", {"/x"}, "[STORE]\r\nDEFAULT_STORE=S001\r\n", invalidExecution},
        {"marker without a code", {"-#U"}, "[STORE]\r\nDEFAULT_STORE=S001\r\n", invalidExecution},
        {"user in fifth place", {"a", "b", "c", "d", "-#UADMIN"}, "[STORE]\r\nDEFAULT_STORE=S001\r\n",
         invalidExecution},
        {"unknown default store", {"-#UADMIN"}, "[STORE]\r\nDEFAULT_STORE=S999\r\n", storeNotFound + storeKey(dir.path())},
        {"no Register.ini", {"-#UADMIN"}, "", storeNotFound + storeKey(dir.path())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.registerIni.isEmpty())
            QFile::remove(dir.file("Register.ini"));
        else
            dir.write("Register.ini", c.registerIni);
        messages.clear();
        auto window = start(c.arguments);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_TRUE(window->terminateRequested());
    }
}

// Setup.ini and Register.ini missing, cut short, garbage or without a key:
// every message names the file, start-up changes neither, and nothing is
// written into a damaged one afterwards.
TEST_F(Startup, SettingsFilesAreNamedAndADamagedOneIsNeverWritten)
{
    QByteArray garbage(2000, '\0');
    // The fixed seed gives the same 2000 bytes on each run, so a failure can be repeated.
    QRandomGenerator random(74);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    const QByteArray goodRegister = "[STORE]\r\nDEFAULT_STORE=S001\r\n[LICENSEE]\r\nLICENSEE_NAME=Shop\r\n";
    // A damaged file need not stop the program. The first 35 bytes of goodRegister hold "[STORE]"
    // and its line end (9), the complete DEFAULT_STORE line (20) and "[LICEN" (6): the store is
    // still readable, so there is one message and the start goes on. With garbage the store is
    // lost as well, which adds the second message and the stop.
    struct Case {
        const char *name;
        const char *file;
        QByteArray content;  // null: no file
        int messages;        // each naming the file
        bool damaged, stops;
    } cases[] = {
        {"Register.ini missing", "Register.ini", {}, 1, false, true},
        {"Register.ini cut short", "Register.ini", goodRegister.left(35), 1, true, false},
        {"Register.ini garbage", "Register.ini", garbage, 2, true, true},  // and so no default store
        {"Register.ini without the default store", "Register.ini", "[LICENSEE]\r\nLICENSEE_NAME=Shop\r\n", 1, false,
         true},
        {"Setup.ini missing", "Setup.ini", {}, 0, false, false},
        {"Setup.ini cut short", "Setup.ini", "[GENERAL]\r\nQTY_PICTURE=0.000\r\nAMT_PICT", 1, true, false},
        {"Setup.ini garbage", "Setup.ini", garbage, 1, true, false},
        {"Setup.ini without a key", "Setup.ini", "[GENERAL]\r\nQTY_PICTURE=0.000\r\n", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a good Register.ini and no Setup.ini, so only the file under test
        // can cause a message. A null content removes the file; isNull is used because an empty
        // array would mean an empty file.
        dir.write("Register.ini", goodRegister);
        QFile::remove(dir.file("Setup.ini"));
        const QString file = QString::fromLatin1(c.file);
        const QString path = dir.file(file);
        if (c.content.isNull())
            QFile::remove(path);
        else
            dir.write(file, c.content);
        messages.clear();

        auto window = start({"-#UADMIN"});
        EXPECT_EQ(window->terminateRequested(), c.stops);
        EXPECT_EQ(messages.texts().size(), c.messages) << messages.texts().join(" | ").toStdString();
        for (const QString &text : messages.texts())
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
        // A missing file must still be missing after the start: defaults are not written out.
        EXPECT_EQ(QFile::exists(path), !c.content.isNull());
        if (!c.content.isNull()) {
            EXPECT_EQ(dir.read(file), c.content);
        }

        messages.clear();
        // A missing file counts as undamaged, so the write has to succeed there as well. The
        // messages were cleared just before, which makes the one expected below the message of the
        // refused write and not one left from the start.
        EXPECT_EQ(WriteSetting(path, "REPORT", "WINDOW_MIN", "T"), !c.damaged);
        if (c.damaged) {
            EXPECT_EQ(dir.read(file), c.content);
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts().first().startsWith("Cannot read the file \"" + path + "\""))
                << messages.texts().first().toStdString();
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
    }
}

TEST_F(Startup, MissingDatabaseIsReportedAndStops)
{
    QFile::remove(dir.file("Aliases.ini"));
    auto window = start({"-#UADMIN"});
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().first().contains("Alias")) << messages.texts().first().toStdString();
    EXPECT_TRUE(window->terminateRequested());
    // The window is still open here, so the refusal comes from the failed start and not from a
    // closed session.
    EXPECT_FALSE(UserHasAccess("SDESIG"));
}

// A start-up error is the only message: the checks that would follow from it
// (the user query, the default store) are not run.
TEST_F(Startup, AStartupErrorIsTheOnlyMessage)
{
    // The damage adds up, since nothing is restored between the cases: the second one runs without
    // the database file as well, and its only message must still be about the alias. Keep this
    // order when adding a case.
    struct Case {
        const char *name;
        std::function<void()> breakIt;
        const char *expected;  // part of the one message
    } cases[] = {
        {"application database missing", [this] { QFile::remove(dir.file("data/POSAPP.FDB")); }, "POSAPP"},
        {"no Aliases.ini", [this] { QFile::remove(dir.file("Aliases.ini")); }, "Alias"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        messages.clear();
        auto window = start({"-#UADMIN"});
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(messages.texts().first().contains(c.expected)) << messages.texts().first().toStdString();
        EXPECT_TRUE(window->terminateRequested());
    }
}

TEST_F(Startup, SecondLevelCodeTablesAreCreatedOnceWhenMissing)
{
    // This table is made beforehand with its own row and without the M_ODESC and M_UPDATE columns,
    // so the start has to recognise an existing table and leave it as it is.
    dbs.exec("POSAPP", "CREATE TABLE MAS_SUB_GROUP (M_CODE VARCHAR(10) NOT NULL, M_DESC VARCHAR(40))");
    dbs.exec("POSAPP", "INSERT INTO MAS_SUB_GROUP (M_CODE, M_DESC) VALUES ('G', 'Kept')");
    // The second start finds the tables made by the first and must not add their "-" row again.
    // The returned window is dropped at the end of its statement, so the two starts do not
    // overlap.
    for (int run = 0; run < 2; ++run) {
        start({"-#UADMIN"});
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    }
    for (const char *table : {"MAS_SUB_BRAND", "MAS_SUB_CATEGORY", "MAS_SUB_DEPARTMENT"}) {
        SCOPED_TRACE(table);
        // In SQL a concatenation with a null is null, so this text also proves that all three
        // columns are filled.
        EXPECT_EQ(rows(QStringLiteral("SELECT M_CODE || '|' || M_DESC || '|' || M_ODESC FROM %1").arg(table)),
                  QStringList{"-|-|-"});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE M_UPDATE IS NOT NULL").arg(table)),
                  QStringList{"1"});
    }
    EXPECT_EQ(rows("SELECT M_CODE || '|' || M_DESC FROM MAS_SUB_GROUP"), QStringList{"G|Kept"});
}

TEST(SingleInstance, SecondCopyIsRefused)
{
    MessageRecorder messages;
    // A fresh name per run keeps the test from colliding with a running program or with another
    // run of the tests on the same machine.
    const QString name = QStringLiteral("posreport-test-") + QUuid::createUuid().toString(QUuid::Id128);
    platform::SingleInstance first, second;
    EXPECT_TRUE(CreateSingleInstanceMutex(first, name));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(CreateSingleInstanceMutex(second, name));
    EXPECT_EQ(messages.texts(), QStringList{"Program Already Running !"});
    // The first object still exists here: releasing it is enough to free the name for the second.
    first.release();
    EXPECT_TRUE(CreateSingleInstanceMutex(second, name));
    // A blank name is refused in silence, as the "already running" text would be untrue for it.
    platform::SingleInstance unnamed;
    messages.clear();
    EXPECT_FALSE(CreateSingleInstanceMutex(unnamed, "  "));
    EXPECT_TRUE(messages.texts().isEmpty());
}
