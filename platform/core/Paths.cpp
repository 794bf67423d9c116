// Path helpers: separators, joining, case-insensitive lookup and the application folder.

#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

// Turns Windows-style paths into forward-slash ones, joins them and finds them on disk whatever
// their letter case. Joining converts both halves first, and the lookup rebuilds a path component
// by component through the same join. The folder override kept here serves the whole process;
// while it is empty, AppDir works the folder out on each call.
QString g_appDir;

QString withoutTrailingSeparators(QString path)
{
    // Stopping at one character keeps the root: "//" becomes "/", not an empty path.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

}  // namespace

QString toLocalPath(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(u'\\', u'/');
    return p;
}

QString joinPath(const QString &folder, const QString &name)
{
    const QString f = toLocalPath(folder);
    QString n = toLocalPath(name);
    if (f.isEmpty())
        return n;
    if (n.isEmpty())
        return f;
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    const QString base = withoutTrailingSeparators(f);
    // Only the root still ends in a separator here: "/" and "etc" give "/etc".
    return base.endsWith(u'/') ? base + n : base + u'/' + n;
}

QString findCaseInsensitive(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        const QString exact = current.isEmpty() ? part : joinPath(current, part);
        // "." and ".." pass straight through, as the listing below omits them.
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // A relative path's first component is sought in the working directory, yet the result
        // gains no "./".
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        qsizetype found = -1;
        for (qsizetype i = 0; i < entries.size() && found < 0; ++i)
            if (entries[i].compare(part, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            return path;
        current = current.isEmpty() ? entries[found] : joinPath(current, entries[found]);
    }
    return current;
}

QString AppDir()
{
    if (!g_appDir.isEmpty())
        return g_appDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void setAppDir(const QString &dir)
{
    g_appDir = dir.isEmpty() ? QString() : withoutTrailingSeparators(toLocalPath(dir));
}

}  // namespace platform
