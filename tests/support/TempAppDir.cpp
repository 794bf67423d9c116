// A scratch application folder in the temporary folder.

#include "TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testing_support {

// Gives a test its own folder under the system's temporary path, with helpers that resolve, write
// and read files by relative path, and finds the project's sources.
TempAppDir::TempAppDir() : m_dir(QDir::tempPath() + "/posreport-test-XXXXXX")
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempAppDir::file(const QString &relative) const { return m_dir.path() + '/' + relative; }

QString TempAppDir::write(const QString &relative, const QByteArray &content) const
{
    const QString p = file(relative);
    // QFile::open creates no missing parent folders, so they must exist first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + p.toStdString());
    f.write(content);
    return p;
}

QByteArray TempAppDir::read(const QString &relative) const
{
    QFile f(file(relative));
    // A file that cannot be opened reads as empty, just like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sourceDir()
{
    const QString env = qEnvironmentVariable("PROJECT_SOURCE_DIR");
    // A variable set to nothing counts as unset.
    return env.isEmpty() ? QStringLiteral(PROJECT_SOURCE_DIR_FALLBACK) : env;
}

}  // namespace testing_support
