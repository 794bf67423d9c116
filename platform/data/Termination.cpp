// Signals and exit() end the program without leaving the embedded engine busy.

#include "platform/data/Termination.h"

#include "platform/core/Messages.h"
#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace data {

namespace {

int g_pipe[2] = {-1, -1};
int g_graceMs = 5000;

// Only what is safe inside a signal handler: the watcher does the rest.
void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void endAfterGrace(int code)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(g_graceMs));
    ::_exit(code);
}

const int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndSignals)
        sigaddset(&set, s);
    return set;
}

void watchSignals()
{
    // This thread takes the signals; the installing (main) thread does not.
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    char byte = 0;
    ssize_t got = 0;
    do
        got = ::read(g_pipe[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1)
        return;
    const int code = 128 + int(byte);
    platform::beginEnding();
    Connection::cancelRunningStatements();
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    // A handler may start another statement before its loop ends: stop those too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Connection::cancelRunningStatements();
    }
    ::_exit(code);
}

// Runs before the engine's exit handlers (registered after them).
void onExit(int status, void *)
{
    if (!Connection::anyOpen())
        return;
    std::thread(endAfterGrace, status).detach();
    platform::beginEnding();
    Connection::cancelRunningStatements();
    Connection::closeAll();
}

}  // namespace

void installEndOnSignals(int graceMs)
{
    if (g_pipe[0] >= 0)
        return;
    g_graceMs = graceMs;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0)
        return;
    std::thread(watchSignals).detach();
    // A signal taken on the main thread left the embedded engine's detach
    // at the end spinning until the grace ran out (every idle end took 5 s);
    // taken on any other thread it does not. Threads started from here on
    // inherit the block.
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kEndSignals)
        sigaction(s, &action, nullptr);
    ::on_exit(onExit, nullptr);
}

}  // namespace data
