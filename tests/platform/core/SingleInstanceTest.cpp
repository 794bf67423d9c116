// The single-instance lock: a second holder is refused until the first goes.

#include "platform/core/SingleInstance.h"
#include "TempAppDir.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using platform::SingleInstance;
using testing_support::TempAppDir;

namespace {

const char *const kName = "VOV_IRORUV_ARIRAZOV";

// Points XDG_RUNTIME_DIR at a scratch folder for this process and its children.
class ScratchRuntimeDir {
public:
    ScratchRuntimeDir() : m_old(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit()); }
    ~ScratchRuntimeDir() { m_old.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", m_old); }
    QString path() const { return m_dir.path(); }

private:
    TempAppDir m_dir;
    QByteArray m_old;
};

int runProbe(const char *mode)
{
    QProcess p;
    p.start(SINGLE_INSTANCE_PROBE, {kName, mode});
    if (!p.waitForFinished(10000))
        return -1;
    return p.exitCode();
}

}  // namespace

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstGoes)
{
    ScratchRuntimeDir runtime;
    EXPECT_EQ(QFileInfo(SingleInstance::lockFilePath(kName)).absolutePath(), runtime.path());
    EXPECT_EQ(QFileInfo(SingleInstance::lockFilePath("../x/y")).absolutePath(), runtime.path());

    {
        SingleInstance first;
        ASSERT_TRUE(first.acquire(kName));
        SingleInstance second;
        EXPECT_FALSE(second.acquire(kName));
        EXPECT_EQ(runProbe("try"), 1);  // another process is refused too
        first.release();
        EXPECT_TRUE(second.acquire(kName));
    }
    EXPECT_EQ(runProbe("try"), 0);  // freed with the object

    // A holder that dies without cleaning up frees the lock.
    QProcess holder;
    holder.start(SINGLE_INSTANCE_PROBE, {kName, "hold"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(holder.readAll().trimmed(), "held");
    SingleInstance mine;
    EXPECT_FALSE(mine.acquire(kName));
    EXPECT_EQ(runProbe("try"), 1);
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(mine.acquire(kName));
}
