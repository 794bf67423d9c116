#pragma once

// The one ini file class: Windows semantics, every write straight to disk.

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <stdexcept>

namespace platform {

// Error raised by IniFile::readIntegerStrict when a value is not a whole number.
class IniValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Error raised for a file that exists but cannot be read, or holds a line
// that is neither blank, a comment, a section header nor an entry; the text
// names the file and the first such line.
class IniFileDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An ini file with Windows semantics: section and key names match
// case-insensitively, values are kept raw (no escaping, no list splitting),
// every read takes a default, and every write goes straight to disk keeping
// all other lines in their order. The file is created on its first write and
// written with CRLF line ends. Nothing is cached between calls, so two
// IniFile objects on one path always agree.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A value that is not a number gives the default.
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    // Raises IniValueError naming the file, section and key when the value is
    // present but not a whole number; a missing key gives the default.
    int readIntegerStrict(const QString &section, const QString &key, int def = 0) const;
    // Stored as a number; 0 is false, any other number true.
    bool readBool(const QString &section, const QString &key, bool def = false) const;

    // Every write (these, eraseSection and deleteKey) raises IniFileDamaged
    // and writes nothing into a damaged file: rewriting it would keep the
    // damage, normalise it and bury what the damaged part held.
    // Raises std::invalid_argument for a line break in any of the three texts
    // or an "=" in the key: either would change other entries of the file.
    // A failed write raises FileWriteError and leaves the file as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Several keys of one section in one write: all of them or none.
    void writeStrings(const QString &section, const QList<std::pair<QString, QString>> &entries);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Raises IniFileDamaged when the file is damaged (a missing file is not):
    // for a file only this program writes, whose reading would lose what the
    // damaged part held.
    void requireReadable() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSections() const;
    QStringList readSection(const QString &section) const;  // key names in file order
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

private:
    // The lines of the file and how its bytes were written, so that a write
    // gives back every untouched line byte for byte.
    struct Content {
        QStringList lines;
        bool latin1 = false;  // not valid UTF-8: an ANSI file
        bool bom = false;
    };
    // forWrite: a damaged file raises IniFileDamaged instead of reading as
    // well as it can, so that a write never replaces what it could not read.
    Content load(bool forWrite = false) const;
    QStringList loadLines() const { return load().lines; }
    void save(const Content &content);

    QString m_path;
};

// Runs `use`, which reads or writes settings files: true when it returns;
// false, after an error message naming the file, when a file is damaged
// (IniFileDamaged). Other errors propagate.
bool namingDamage(const std::function<void()> &use);

}  // namespace platform
