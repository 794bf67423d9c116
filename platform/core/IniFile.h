#pragma once

// The one ini file class: Windows semantics, every write straight to disk.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace platform {

// Error raised by IniFile::readIntegerStrict when a value is not a whole number.
class IniValueError : public std::runtime_error {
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

    // Raises std::invalid_argument for a line break in any of the three texts
    // or an "=" in the key: either would change other entries of the file.
    // A failed write raises FileWriteError and leaves the file as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // For a file only this program writes: raises std::runtime_error naming
    // the file when it exists but cannot be read, or when a line is neither
    // blank, a comment, a section header nor an entry (the file is damaged,
    // and reading it would lose what the damaged part held).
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
    // forWrite: a file that exists but cannot be read raises instead of
    // reading as empty, so that a write never replaces what it could not read.
    Content load(bool forWrite = false) const;
    QStringList loadLines() const { return load().lines; }
    void save(const Content &content);

    QString m_path;
};

}  // namespace platform
