#pragma once

// Where a case of the server-path suite runs: on the embedded engine, or on
// the Firebird server that scripts/test.sh starts for the test run and names
// in POS_TEST_FB_SERVER ("localhost/<port>") and POS_TEST_FB_PASSWORD.

#include "TempAppDir.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace server_test {

enum class Backend { Embedded, Server };

std::string backendName(const testing::TestParamInfo<Backend> &info);

// "localhost/<port>" of the test run's server; empty when none runs.
QString testServer();
QByteArray testPassword();

// The DATABASE value naming a file on the backend.
QString databaseAt(Backend backend, const QString &absolutePath);

// Points every alias of the folder's Aliases.ini at the backend. On the
// server the credentials are left to ISC_USER / ISC_PASSWORD (see Login).
void pointAliasesAt(Backend backend, const testing_support::TempAppDir &dir);

// Sets an environment variable for its lifetime (a null value unsets it).
class EnvValue {
public:
    EnvValue(const char *name, const QByteArray &value);
    ~EnvValue();
    EnvValue(const EnvValue &) = delete;
    EnvValue &operator=(const EnvValue &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The server's login in Firebird's own environment variables.
class Login {
public:
    Login() : m_user("ISC_USER", "SYSDBA"), m_password("ISC_PASSWORD", testPassword()) {}

private:
    EnvValue m_user;
    EnvValue m_password;
};

// A fixture over both backends. A server case without a server is skipped,
// and fails under CI, where scripts/test.sh must have started one.
class BackendTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    Backend backend() const { return GetParam(); }

private:
    std::unique_ptr<Login> m_login;
};

// Records a skip, or under CI a failure, when no server runs.
void requireServer();

}  // namespace server_test

// Leaves a server case that cannot run.
#define REQUIRE_TEST_SERVER()                                                   \
    do {                                                                        \
        server_test::requireServer();                                           \
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFailure())      \
            return;                                                             \
    } while (0)
