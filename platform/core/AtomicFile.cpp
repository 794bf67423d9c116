// Whole-or-nothing file writes over QSaveFile, checking every step.

#include "platform/core/AtomicFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void writeFileAtomically(const QString &path, const QByteArray &data, const QString &shownName)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        return FileWriteError(QStringLiteral("Cannot write the file \"%1\": %2")
                                  .arg(shownName.isEmpty() ? path : shownName, reason)
                                  .toStdString());
    };
    if (path.trimmed().isEmpty())
        throw fail(QStringLiteral("no file name was given"));
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    // Straight to the descriptor: a short write (the last blocks that fit)
    // is followed by one that fails with the system's reason, which Qt's
    // buffered write loses ("Unknown error"). The sync reports space that
    // a file system hands out late.
    const int fd = file.handle();
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw fail(systemErrorText(written < 0 ? errno : ENOSPC));
        next += written;
        left -= written;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw fail(systemErrorText(errno));
    if (!file.commit())
        throw fail(file.errorString());
}

}  // namespace platform
