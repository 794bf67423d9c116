// The lock file that keeps the program to one running instance.

#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

// Holds an exclusive flock() for as long as one descriptor stays open. acquire builds the path
// from the name, opens the file and keeps the descriptor, which doubles as the held flag; release
// closes it. The file stays on disk, since the lock and not the file marks a running instance.
SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::lockFilePath(const QString &name)
{
    QString safe = name;
    // Non-ASCII letters are replaced too: "Café/1" becomes "Caf__1".
    for (QChar &c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.')
            c = u'_';
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.prepend(u'_');
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + u'/' + safe + QStringLiteral(".lock");
    // The temporary folder is shared by all users: keep one lock per user.
    return QDir::tempPath() + u'/' + safe + u'-' + QString::number(getuid()) + QStringLiteral(".lock");
}

bool SingleInstance::acquire(const QString &name)
{
    // While a lock is held, the name is not looked at.
    if (held())
        return true;
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    // Close-on-exec keeps a program started later from inheriting the descriptor and with it the
    // lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("Cannot open the lock file " + path.toStdString() + ": " + std::strerror(errno));
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, as close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return false;
        throw std::runtime_error("Cannot lock " + path.toStdString() + ": " + std::strerror(err));
    }
    m_fd = fd;
    return true;
}

void SingleInstance::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the only descriptor frees the lock
        m_fd = -1;
    }
}

}  // namespace platform
