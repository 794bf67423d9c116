// The program's end on a signal or on exit() in the middle of its work, each
// in a child process: this test program run again with the child's case
// chosen by the environment.

#include "DataFixture.h"

#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Termination.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char *kDdl = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));";
const char *kModeVariable = "END_TEST_CHILD";
const char *kDirVariable = "END_TEST_DIR";
// Hours of work unless it is cancelled.
const char *kLongStatement = "select count(*) from rdb$fields a, rdb$fields b, rdb$fields c, rdb$fields d";

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Starts the child case and waits for it to say it is at work.
void startChild(QProcess &child, const QString &folder, const char *mode, const QString &display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
    }
    env.insert(kModeVariable, mode);
    env.insert(kDirVariable, folder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EndOnSignalChild.Run"});
    QElapsedTimer waited;
    waited.start();
    while (!child.readAllStandardOutput().contains("WORKING") && waited.elapsed() < 20000)
        child.waitForReadyRead(200);
}

// The rows of T, read after the child has ended.
int committedRows()
{
    data::Connection check("dbCheck", "POSAPP", true, true);
    data::Dataset rows;
    rows.setConnection(&check);
    rows.setSql("select count(*) N from T");
    rows.open();
    return rows.fieldByName("N").asInteger();
}

}  // namespace

// The child: one connection, the handlers, then the case's work.
TEST(EndOnSignalChild, Run)
{
    const QByteArray mode = qgetenv(kModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "run by the EndOnSignal tests";
    platform::setAppDir(qEnvironmentVariable(kDirVariable));
    data::Connection connection("dbApp", "POSAPP", false, true);
    // Registered first, so it runs after the handlers' own exit step.
    ::on_exit([](int, void *) { say(data::Connection::anyOpen() ? "OPEN AT EXIT" : "CLOSED AT EXIT"); }, nullptr);
    data::installEndOnSignals(8000);
    if (mode == "exit" || mode == "display") {
        connection.beginWrite();
        connection.exec("INSERT INTO T (ID, NAME) VALUES (1, 'never committed')");
        say("WORKING");
        if (mode == "exit")
            std::exit(3);
        QWidget window;  // on the display the parent takes away
        window.show();
        QCoreApplication::exec();
        say("DISPLAY KEPT");
        std::exit(0);
    }
    if (mode == "idle") {
        // As the program waits for the user: a connection to each of three
        // databases, each read once, then only the event loop; at its end
        // every connection closes, as main() does.
        std::vector<std::unique_ptr<data::Connection>> others;
        for (const char *alias : {"POSSYS", "POSSTK"})
            others.push_back(std::make_unique<data::Connection>(QStringLiteral("db") + alias, alias, true, true));
        for (const char *name : {"dbApp", "dbPOSSYS", "dbPOSSTK"}) {
            data::Dataset q;
            q.setDatabaseName(QString::fromLatin1(name));
            q.setSql("select count(*) N from T");
            q.open();
        }
        QTimer::singleShot(0, [] { say("WORKING"); });
        const int code = QCoreApplication::exec();
        data::Connection::closeAll();
        say("ENDED " + QByteArray::number(code));
        std::exit(code);
    }
    QTimer::singleShot(0, [&connection] {
        say("WORKING");
        try {
            data::Dataset q;
            q.setConnection(&connection);
            q.setSql(kLongStatement);
            q.open();
            say("FINISHED");
        } catch (const std::exception &) {
            say("STOPPED");
        }
    });
    const int code = QCoreApplication::exec();
    data::Connection::closeAll();
    say("ENDED " + QByteArray::number(code));
    std::exit(code);
}

TEST(EndOnSignal, EachSignalCancelsTheRunningStatementAndEndsWithinSeconds)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSAPP", kDdl);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess child;
        startChild(child, dir.path(), "signal");
        QThread::msleep(300);  // well inside the statement
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(child.processId()), signal);
        if (!child.waitForFinished(15000)) {
            child.kill();
            child.waitForFinished();
            FAIL() << "still running";
        }
        EXPECT_LT(ending.elapsed(), 8000) << "the cancel, not the grace, ends it";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 128 + signal);
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_TRUE(out.contains("STOPPED\nENDED " + QByteArray::number(128 + signal) + "\nCLOSED AT EXIT"))
            << out.constData();
    }
}

// Nothing running: the orderly end (the event loop, every connection
// closed) finishes by itself, far inside the grace.
TEST(EndOnSignal, AnIdleProgramEndsWellInsideTheGrace)
{
    data_test::ScratchFolder dir;
    for (const char *alias : {"POSAPP", "POSSYS", "POSSTK"})
        dir.addDatabase(alias, kDdl);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        startChild(child, dir.path(), "idle");
        QThread::msleep(300);
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(child.processId()), SIGTERM);
        if (!child.waitForFinished(15000)) {
            child.kill();
            child.waitForFinished();
            FAIL() << "still running";
        }
        EXPECT_LT(ending.elapsed(), 2000);
        EXPECT_EQ(child.exitCode(), 128 + SIGTERM);
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_TRUE(out.contains("ENDED " + QByteArray::number(128 + SIGTERM) + "\nCLOSED AT EXIT")) << out.constData();
    }
}

// The windowing system calls exit() when its display is lost: the open
// write is rolled back, the connection closed and the process ends at once.
TEST(EndOnSignal, AnExitWithAnOpenWriteRollsBackAndEndsWithinSeconds)
{
    data_test::ScratchFolder dir;
    dir.addDatabase("POSAPP", kDdl);
    QProcess child;
    QElapsedTimer ending;
    ending.start();
    startChild(child, dir.path(), "exit");
    ASSERT_TRUE(child.waitForFinished(15000));
    EXPECT_LT(ending.elapsed(), 8000);
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_TRUE(child.readAllStandardOutput().contains("CLOSED AT EXIT"));
    EXPECT_EQ(committedRows(), 0) << "the child's write was rolled back";
}

// The display lost for real: the windowing system's exit(1) leaves the
// engine idle and the process ends at once. Needs Xvfb.
TEST(EndOnSignal, ALostDisplayRollsBackAndEndsWithinSeconds)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb here";
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp"});  // it chooses a free display and says which
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(5000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty());
    const QString display = ":" + QString::fromLatin1(number.trimmed());
    data_test::ScratchFolder dir;
    dir.addDatabase("POSAPP", kDdl);
    QProcess child;
    startChild(child, dir.path(), "display", display);
    QThread::msleep(300);
    QElapsedTimer ending;
    ending.start();
    server.kill();
    server.waitForFinished();
    if (!child.waitForFinished(15000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "still running";
    }
    EXPECT_LT(ending.elapsed(), 8000);
    EXPECT_EQ(child.exitCode(), 1);
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_TRUE(out.contains("CLOSED AT EXIT")) << out.constData();
    EXPECT_EQ(committedRows(), 0) << "the child's write was rolled back";
}
