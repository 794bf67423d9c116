// Reading Aliases.ini: each alias's database, server, character set and credentials.

#include "platform/data/Aliases.h"

#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/data/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace data {

namespace {

const QString kFileName = QStringLiteral("Aliases.ini");

[[noreturn]] void fail(const QString &alias, const QString &what)
{
    throw DatabaseError(QStringLiteral("Alias %1: %2").arg(alias.toUpper(), what).toStdString());
}

// "host:path" or "host/port:path" names a server; a one-letter prefix is a
// drive letter and a prefix holding a path separator is part of a file path.
bool splitServer(const QString &value, QString &host, int &port, QString &path)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    QString prefix = value.left(colon);
    if (prefix.contains(QLatin1Char('\\')))
        return false;
    const qsizetype slash = prefix.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        bool ok = false;
        const int p = prefix.mid(slash + 1).toInt(&ok);
        if (!ok)
            return false;
        port = p;
        prefix = prefix.left(slash);
    }
    host = prefix;
    path = value.mid(colon + 1);
    return !host.isEmpty() && !path.isEmpty();
}

}  // namespace

QString AliasSettings::physicalId() const
{
    if (isServer())
        return hostName.toLower() + (port >= 0 ? QStringLiteral("/%1").arg(port) : QString()) + QLatin1Char(':') + path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

AliasSettings readAlias(const QString &alias)
{
    const QString folder = platform::AppDir();
    const QString file = platform::findCaseInsensitive(platform::joinPath(folder, kFileName));
    if (!QFileInfo(file).isFile())
        fail(alias, QStringLiteral("the alias file %1 is missing in %2").arg(kFileName, QDir::toNativeSeparators(folder)));

    const platform::IniFile ini(file);
    if (!ini.sectionExists(alias))
        fail(alias, QStringLiteral("the alias is not defined in %1").arg(QDir::toNativeSeparators(file)));

    const QString database = ini.readString(alias, QStringLiteral("DATABASE")).trimmed();
    if (database.isEmpty())
        fail(alias, QStringLiteral("no DATABASE is given in %1").arg(QDir::toNativeSeparators(file)));

    AliasSettings s;
    s.alias = alias.toUpper();
    s.charset = ini.readString(alias, QStringLiteral("CHARSET")).trimmed();
    if (s.charset.isEmpty())
        s.charset = QStringLiteral("UTF8");
    // The name goes into the driver's option list, where a ";" or "=" would
    // add options of its own: only a character-set name is taken.
    static const QRegularExpression charsetName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!charsetName.match(s.charset).hasMatch())
        fail(alias, QStringLiteral("CHARSET \"%1\" in %2 is not a character set name")
                        .arg(s.charset, QDir::toNativeSeparators(file)));

    // Credentials: the alias section, then [DEFAULT], then Firebird's own
    // environment, then the embedded engine's default user.
    const auto credential = [&](const QString &key, const char *env, const QString &fallback) {
        if (ini.valueExists(alias, key))
            return ini.readString(alias, key);
        if (ini.valueExists(QStringLiteral("DEFAULT"), key))
            return ini.readString(QStringLiteral("DEFAULT"), key);
        if (qEnvironmentVariableIsSet(env))
            return qEnvironmentVariable(env);
        return fallback;
    };
    s.user = credential(QStringLiteral("USER"), "ISC_USER", QStringLiteral("SYSDBA"));
    s.password = credential(QStringLiteral("PASSWORD"), "ISC_PASSWORD", QString());

    if (splitServer(database, s.hostName, s.port, s.path))
        return s;

    s.path = QDir::cleanPath(QDir(folder).absoluteFilePath(platform::toLocalPath(database)));
    if (!QFileInfo(s.path).isFile())
        fail(alias, QStringLiteral("the database file %1 does not exist").arg(QDir::toNativeSeparators(s.path)));
    return s;
}

}  // namespace data
