#pragma once

// Writing a file whole or not at all: the one way a save reaches the disk.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace platform {

// Raised when a file could not be written; the text names the file and the
// reason. The file as it was before stays untouched.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `data` as the whole content of `path`: into a temporary file beside
// it, put in its place only when the write and the final flush succeeded.
// QSaveFile alone is not enough: data it buffered and failed to flush at
// commit (a full disk, a file-size limit) still let the commit succeed and
// replace a good file with a short one. Raises FileWriteError naming
// `shownName`, or `path` when it is empty: a file staged under a passing
// name is reported as the file the user chose.
void writeFileAtomically(const QString &path, const QByteArray &data, const QString &shownName = {});

// The system's text for an errno value ("No space left on device").
QString systemErrorText(int error);

}  // namespace platform
