// The backends of the server-path suite and the switch of a folder's aliases.
#include "ServerBackend.h"

#include "platform/core/IniFile.h"

#include <QDir>

namespace server_test {

// Lets one test body run on either backend: it builds the database names, rewrites a folder's
// aliases to match, and sets the login variables for as long as a server case lives. The server's
// address and password are read from the environment at each call, and an empty address means no
// server.
std::string backendName(const testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Server ? "Server" : "Embedded";
}

QString testServer() { return qEnvironmentVariable("POS_TEST_FB_SERVER"); }

QByteArray testPassword() { return qgetenv("POS_TEST_FB_PASSWORD"); }

QString databaseAt(Backend backend, const QString &absolutePath)
{
    return backend == Backend::Server ? testServer() + QLatin1Char(':') + absolutePath : absolutePath;
}

void pointAliasesAt(Backend backend, const testing_support::TempAppDir &dir)
{
    platform::IniFile ini(dir.file(QStringLiteral("Aliases.ini")));
    for (const QString &alias : ini.readSections()) {
        const QString database = ini.readString(alias, QStringLiteral("DATABASE"));
        if (database.isEmpty())
            continue;
        // A server would not resolve a relative path against this folder, so data/APP.FDB is made
        // absolute before the server prefix is added.
        const QString absolute = QDir::isAbsolutePath(database) ? database : dir.file(database);
        ini.writeString(alias, QStringLiteral("DATABASE"), databaseAt(backend, absolute));
        if (backend == Backend::Server) {
            ini.deleteKey(alias, QStringLiteral("USER"));
            ini.deleteKey(alias, QStringLiteral("PASSWORD"));
        }
    }
}

// The old value is saved before the body overwrites it. The name is kept as a pointer, so it must
// outlive the object.
EnvValue::EnvValue(const char *name, const QByteArray &value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvValue::~EnvValue()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

void requireServer()
{
    if (!testServer().isEmpty())
        return;
    // Both branches leave only this function, so callers need REQUIRE_TEST_SERVER to stop
    // themselves.
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        ADD_FAILURE() << "No Firebird server for the test run: scripts/test.sh starts one.";
    else
        GTEST_SKIP() << "No Firebird server runs (scripts/test.sh starts one for the test run)";
}

void BackendTest::SetUp()
{
    if (backend() != Backend::Server)
        return;
    REQUIRE_TEST_SERVER();
    m_login = std::make_unique<Login>();
}

}  // namespace server_test
