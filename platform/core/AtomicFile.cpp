// Whole-or-nothing file writes over QSaveFile, checking every step.

#include "platform/core/AtomicFile.h"

#include <QSaveFile>

namespace platform {

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        return FileWriteError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, reason).toStdString());
    };
    if (path.trimmed().isEmpty())
        throw fail(QStringLiteral("no file name was given"));
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    // The explicit flush reports a failure that commit() would not.
    if (file.write(data) != data.size() || !file.flush())
        throw fail(file.errorString());
    if (!file.commit())
        throw FileWriteError(
            QStringLiteral("Cannot write the file \"%1\": %2").arg(path, file.errorString()).toStdString());
}

}  // namespace platform
