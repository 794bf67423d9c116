#pragma once

// A scratch application folder removed with its object.

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A scratch application folder, removed when the object goes.
class TempAppDir {
public:
    TempAppDir();
    QString path() const { return m_dir.path(); }
    // Absolute path of a file inside the folder ("/" separators).
    QString file(const QString &relative) const;
    // Writes a text file (creating folders); returns its path.
    QString write(const QString &relative, const QByteArray &content) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

// The project's source folder (templates, db scripts, fixtures).
QString sourceDir();

}  // namespace testing_support
