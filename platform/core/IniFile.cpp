#include "platform/core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>

namespace platform {

namespace {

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
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || line.trimmed().startsWith(u';'))
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

// Index of the section header line, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isSectionLine(lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One past the last line that belongs to the section starting at header.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !isSectionLine(lines[i]))
        ++i;
    return i;
}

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

QStringList IniFile::loadLines() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void IniFile::saveLines(const QStringList &lines)
{
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot write " + m_path).toStdString());
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    f.write(out);
    if (!f.commit())
        throw std::runtime_error(("Cannot write " + m_path).toStdString());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    QString value;
    if (h < 0 || findKey(lines, h, key, &value) < 0)
        return def;
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

int IniFile::readIntegerStrict(const QString &section, const QString &key, int def) const
{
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

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = loadLines();
    const QString entry = key + u'=' + value;
    qsizetype h = findSection(lines, section);
    if (h < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
    } else {
        const qsizetype k = findKey(lines, h, key, nullptr);
        if (k >= 0) {
            lines[k] = lines[k].left(lines[k].indexOf(u'=')) + u'=' + value;
        } else {
            // After the section's last non-blank line, so blank separators stay.
            qsizetype at = sectionEnd(lines, h);
            while (at > h + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    saveLines(lines);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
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

QStringList IniFile::readSections() const
{
    QStringList out;
    QString name;
    for (const QString &l : loadLines())
        if (isSectionLine(l, &name))
            out.append(name);
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    const QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    QStringList keys;
    if (h < 0)
        return keys;
    QString k, v;
    for (qsizetype i = h + 1; i < sectionEnd(lines, h); ++i)
        if (splitEntry(lines[i], &k, &v))
            keys.append(k);
    return keys;
}

void IniFile::eraseSection(const QString &section)
{
    QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    if (h < 0)
        return;
    lines.erase(lines.begin() + h, lines.begin() + sectionEnd(lines, h));
    saveLines(lines);
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    QStringList lines = loadLines();
    const qsizetype h = findSection(lines, section);
    if (h < 0)
        return;
    const qsizetype k = findKey(lines, h, key, nullptr);
    if (k < 0)
        return;
    lines.removeAt(k);
    saveLines(lines);
}

}  // namespace platform
