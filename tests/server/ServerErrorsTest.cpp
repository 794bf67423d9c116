// A server that refuses the login, is down, or cannot open the path.
#include "ServerBackend.h"

#include "AppEnvironment.h"
#include "app/MainMenu.h"
#include "platform/core/IniFile.h"
#include "platform/data/Connection.h"

using namespace server_test;

namespace {

// Breaks every alias of a program folder in one of three ways, then checks the error twice: as the
// exception of a direct connection and as the message shown when the main window starts. Each case
// gets a fresh environment, whose aliases are first pointed at the running server and then
// spoiled.
const QString kWrongPassword = QStringLiteral("Wr0ng-Secret-42");

struct BrokenServer {
    const char *name;
    // The DATABASE value of every alias from the server's path of its file.
    std::function<QString(const QString &path)> database;
    bool wrongPassword;
    const char *serverSays;  // part of the server's message
};

// The lambdas ask for the server's address when they are called, not when this table is built, so
// the table can be set up with no server running.
const BrokenServer kCases[] = {
    {"wrong password", [](const QString &path) { return testServer() + ':' + path; }, true,
     "user name and password are not defined"},
    // Nothing listens on port 1 of this machine.
    {"server down", [](const QString &path) { return QStringLiteral("localhost/1:") + path; }, false,
     "Unable to complete network request"},
    {"path the server cannot open",
     [](const QString &) { return QStringLiteral("%1:/nonexistent-folder/POS.FDB").arg(testServer()); }, false,
     "I/O error"},
};

void breakAliases(const BrokenServer &c, const testing_support::TempAppDir &dir)
{
    // Has to come first: it puts the server prefix on each path, which the loop below strips, and
    // deletes the PASSWORD key, which would otherwise remove the wrong one written there.
    pointAliasesAt(Backend::Server, dir);
    platform::IniFile ini(dir.file(QStringLiteral("Aliases.ini")));
    for (const QString &alias : ini.readSections()) {
        // Drops everything up to the first colon: localhost/<port>:/tmp/a/APP.FDB becomes
        // /tmp/a/APP.FDB.
        const QString path = ini.readString(alias, QStringLiteral("DATABASE")).section(u':', 1);
        ini.writeString(alias, QStringLiteral("DATABASE"), c.database(path));
        if (c.wrongPassword)
            ini.writeString(alias, QStringLiteral("PASSWORD"), kWrongPassword);
    }
}

}  // namespace

// The message names the alias and the server's reason and holds no password;
// at start-up it is the only message and the program ends.
TEST(ServerErrors, NameTheAliasAndEndTheProgram)
{
    REQUIRE_TEST_SERVER();
    // Supplies the right login through the environment, so the case of the unopenable path gets
    // past the login and fails on the file.
    Login login;
    for (const BrokenServer &c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::AppEnvironment env(testing_support::AppEnvironment::Builder()
                                                .file("Register.ini", "[STORE]\r\nDEFAULT_STORE=S001\r\n")
                                                .aliases([&c](const testing_support::TempAppDir &dir) {
                                                    breakAliases(c, dir);
                                                })
                                                .appFolder());
        // Stays empty if the connection opens, which then fails the checks below.
        QString message;
        try {
            data::Connection("dbAppBroken", "POSAPP", true, true);
        } catch (const data::DatabaseError &e) {
            message = QString::fromStdString(e.what());
        }
        EXPECT_TRUE(message.startsWith("Alias POSAPP: cannot open the database ")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.serverSays)) << message.toStdString();
        for (const QString &secret : {kWrongPassword, QString::fromLatin1(testPassword())})
            EXPECT_FALSE(message.contains(secret));

        // The count below must cover only what start-up shows.
        env.messages.clear();
        auto window = std::make_unique<app::TfrmSystem>(env.dir.path(), QStringList{"-#UADMIN"});
        window->show();
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_EQ(env.messages.texts().size(), 1) << env.messages.texts().join(" | ").toStdString();
        const QString shown = env.messages.texts().first();
        // Start-up may meet another alias before POSAPP, so only the shared prefix is checked.
        EXPECT_TRUE(shown.contains("Alias POS") && shown.contains(c.serverSays)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(kWrongPassword) || shown.contains(QString::fromLatin1(testPassword())));
        EXPECT_TRUE(window->terminateRequested());
    }
}
