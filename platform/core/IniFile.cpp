// Ini files read and written line by line with Windows semantics.

#include "platform/core/IniFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

namespace platform {

namespace {

// Blanks around the brackets and around the name are ignored, so " [ Main ] " is the section
// "Main". "[]" counts as a header with an empty name.
bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Splits "key=value" at the first "="; lines without one are not entries.
bool splitEntry(const QString &line, QString *key, QString *value)
{
    // Only the first "=" splits, so a value may hold more of them: "a=b=c" is key "a" with value
    // "b=c". A line that starts with "=" has no key and is refused, as is a ";" comment.
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || line.trimmed().startsWith(u';'))
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    // Catches a key made only of blanks, which the position check above lets through.
    return !key->isEmpty();
}

// Index of the section header line, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    QString name;
    // The first header that matches wins, ignoring case; a later section of the same name is not
    // reached by lookups.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isSectionLine(lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One past the last line that belongs to the section starting at header.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    // The section runs to the next header or the end of the file, so its comments and blank lines
    // belong to it.
    qsizetype i = header + 1;
    while (i < lines.size() && !isSectionLine(lines[i]))
        ++i;
    return i;
}

// Returns the line index of the first entry with this key inside the section, or -1. `value` may
// be null when only the position is wanted, and is left alone when the key is not found.
qsizetype findKey(const QStringList &lines, qsizetype header, const QString &key, QString *value)
{
    const qsizetype end = sectionEnd(lines, header);
    QString k, v;
    for (qsizetype i = header + 1; i < end; ++i)
        if (splitEntry(lines[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = v;
            return i;
        }
    return -1;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

// Reading is lenient and writing strict: a file that cannot be opened reads as empty, but with
// `forWrite` an existing one raises IniFileDamaged, because saving would replace content that was
// never seen. A missing file is empty in both cases, which lets a first write create it.
IniFile::Content IniFile::load(bool forWrite) const
{
    const auto damaged = [this](const QString &why) {
        return IniFileDamaged(QStringLiteral("Cannot read the file \"%1\": %2. It is left as it is; correct or "
                                             "remove it.")
                                  .arg(m_path, why)
                                  .toStdString());
    };
    Content c;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (forWrite && f.exists())
            throw damaged(f.errorString());
        return c;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Remembered so that save() puts the mark back; removed here so that it does not become
        // part of the first line.
        c.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to QString runs the decoding, so hasError() means something only after it.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        c.latin1 = true;  // Latin-1 maps every byte to one character and back
        text = QString::fromLatin1(bytes);
    }
    // Pairs go first: replacing lone "\r" before them would turn each "\r\n" into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    c.lines = text.split(u'\n');
    // A final line break leaves an empty last piece. save() ends every line with a break, so
    // keeping the piece would add a blank line on each save.
    if (!c.lines.isEmpty() && c.lines.last().isEmpty())
        c.lines.removeLast();
    if (forWrite) {
        QString k, v;
        // Before a write, each line must be blank, a ";" comment, a header or an entry. One other
        // line stops the write, with its number counted from 1.
        for (qsizetype i = 0; i < c.lines.size(); ++i) {
            const QString t = c.lines[i].trimmed();
            if (!t.isEmpty() && !t.startsWith(u';') && !isSectionLine(t) && !splitEntry(c.lines[i], &k, &v))
                throw damaged(QStringLiteral("line %1 is not a setting").arg(i + 1));
        }
    }
    return c;
}

void IniFile::save(const Content &content)
{
    const QFileInfo info(m_path);
    // Makes missing parent folders, since the temporary file is written beside the target.
    QDir().mkpath(info.absolutePath());
    QByteArray out;
    if (content.bom)
        out += "\xEF\xBB\xBF";
    for (const QString &l : content.lines) {
        // Written back in the encoding it was read in, so that a Latin-1 file does not change to
        // UTF-8 after one edit. Line ends become "\r\n" whatever they were.
        out += content.latin1 ? l.toLatin1() : l.toUtf8();
        out += "\r\n";
    }
    writeFileAtomically(m_path, out);
}

// `def` stands in for a missing section or key only; "key=" is present and gives empty text.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    QString value;
    if (h < 0 || findKey(lines, h, key, &value) < 0)
        return def;
    return value;
}

// Text that is no whole number, such as "12px", quietly gives `def`; readIntegerStrict() raises
// for it instead.
int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

int IniFile::readIntegerStrict(const QString &section, const QString &key, int def) const
{
    // Presence is checked first, so that a missing key gives `def` while a key with an empty value
    // goes on to fail as an invalid number.
    if (!valueExists(section, key))
        return def;
    const QString text = readString(section, key);
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        throw IniValueError(QStringLiteral("'%1' is not a valid integer value ([%2] %3 in %4)")
                                .arg(text, section, key, m_path)
                                .toStdString());
    return v;
}

// Goes by number: "2" is true and "0" false, while a word such as "yes" is no integer and gives
// `def`.
bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &entries)
{
    const auto hasBreak = [](const QString &t) { return t.contains(u'\n') || t.contains(u'\r'); };
    // All entries are checked before the file is loaded, so one bad entry means none is written. A
    // line break would start a new line in the file, and an "=" in a key would move the split; in
    // a value it does no harm.
    for (const auto &[key, value] : entries)
        if (hasBreak(section) || hasBreak(key) || hasBreak(value) || key.contains(u'='))
            throw std::invalid_argument(QStringLiteral("Cannot write [%1] %2 to %3: a line break or an \"=\" in the "
                                                       "name or a line break in the value")
                                            .arg(section, key, m_path)
                                            .toStdString());
    Content content = load(true);
    QStringList &lines = content.lines;
    for (const auto &[key, value] : entries) {
        const QString entry = key + u'=' + value;
        // Looked up anew for each entry, since the one before may have added the section or
        // shifted its lines.
        const qsizetype h = findSection(lines, section);
        if (h < 0) {
            // Sets a new section off with one blank line, unless the file is empty or already ends
            // in one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(entry);
            continue;
        }
        const qsizetype k = findKey(lines, h, key, nullptr);
        if (k >= 0) {
            // Keeps the key as the file spells it, with the blanks before the "=": "Size = 3" set
            // to 5 becomes "Size =5".
            lines[k] = lines[k].left(lines[k].indexOf(u'=')) + u'=' + value;
        } else {
            // After the section's last non-blank line, so blank separators stay.
            qsizetype at = sectionEnd(lines, h);
            // Stops just below the header, so a section holding only blank lines gets its entry
            // right under it.
            while (at > h + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    // One save for the whole batch: the file takes either all the entries or none.
    save(content);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Runs the checks a write would make without writing, and raises IniFileDamaged when one fails.
void IniFile::requireReadable() const
{
    (void)load(true);
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(loadLines(), section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    return h >= 0 && findKey(lines, h, key, nullptr) >= 0;
}

// Names come in file order, and a repeated header is listed each time it occurs.
QStringList IniFile::readSections() const
{
    QStringList out;
    QString name;
    for (const QString &l : loadLines())
        if (isSectionLine(l, &name))
            out.append(name);
    return out;
}

// Keys come in file order and in the file's own spelling, from the first section that matches.
QStringList IniFile::readSection(const QString &section) const
{
    const QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    QStringList keys;
    if (h < 0)
        return keys;
    QString k, v;
    for (qsizetype i = h + 1, end = sectionEnd(lines, h); i < end; ++i)
        if (splitEntry(lines[i], &k, &v))
            keys.append(k);
    return keys;
}

void IniFile::eraseSection(const QString &section)
{
    Content content = load(true);
    QStringList &lines = content.lines;
    const qsizetype h = findSection(lines, section);
    if (h < 0)
        return;
    // Removes the header and everything up to the next one, comments included. When the section is
    // missing, the file is not rewritten.
    lines.erase(lines.begin() + h, lines.begin() + sectionEnd(lines, h));
    save(content);
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Content content = load(true);
    QStringList &lines = content.lines;
    const qsizetype h = findSection(lines, section);
    if (h < 0)
        return;
    const qsizetype k = findKey(lines, h, key, nullptr);
    if (k < 0)
        return;
    lines.removeAt(k);
    save(content);
}

// Runs `use` and returns whether it finished. Only a damaged ini file is turned into a message;
// other failures, such as FileWriteError, pass on to the caller.
bool namingDamage(const std::function<void()> &use)
{
    try {
        use();
        return true;
    } catch (const IniFileDamaged &e) {
        Messages::error(QString::fromStdString(e.what()));
        return false;
    }
}

}  // namespace platform
