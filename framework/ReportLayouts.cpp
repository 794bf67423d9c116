// The saved-layout registry (Report.ini) and the copy of the default template.

#include "framework/ReportLayouts.h"

#include "session/AppSettings.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace framework {

namespace {

// The registry file of the folder; an existing file of another letter case
// is the same file, as on the file system the templates come from.
QString reportIniPath(const QString &appFolder)
{
    return platform::findCaseInsensitive(platform::joinPath(appFolder, QStringLiteral("Report.ini")));
}

void createEmpty(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()).toStdString());
}

// The registry, created empty when missing. A damaged registry would read as
// no layouts and the next save would build on that: it raises, naming the
// file, and is left alone.
platform::IniFile openReportIni(const QString &appFolder)
{
    const QString path = reportIniPath(appFolder);
    if (!QFileInfo::exists(path))
        createEmpty(path);
    platform::IniFile ini(path);
    ini.requireReadable();
    return ini;
}

}  // namespace

QString ReportIniReadWrite(const QString &appFolder, const QString &section, const QString &key,
                           const QString &value, const QString &mode)
{
    platform::IniFile ini = openReportIni(appFolder);
    if (mode == u"R")
        return ini.readString(section, key, QString());
    if (mode == u"RC")
        return ini.readString(section, key, QStringLiteral("0"));
    if (mode == u"W")
        ini.writeString(section, key, value);
    return {};
}

QString LayoutNameForIni(const QString &typedName)
{
    QString name = typedName;
    name.replace(QLatin1String("\r\n"), QLatin1String(" "));
    name.replace(u'\r', u' ');
    name.replace(u'\n', u' ');
    return name;
}

int ReportIniNumber(const QString &text, const QString &section, const QString &key, int min, int max)
{
    return session::SettingNumber(text, QStringLiteral("Report.ini"), section, key, min, max);
}

bool CopyDefaultReport(const QString &source, const QString &target)
{
    const QString sourceFile = platform::findCaseInsensitive(source);
    if (!QFileInfo(sourceFile).isFile()) {
        platform::Messages::error(
            QStringLiteral("Default Report Not Exists !\r\nNo additional report to be create.\r\n") + source);
        return false;
    }
    const QString targetFile = platform::findCaseInsensitive(target);
    if (QFileInfo::exists(targetFile)) {
        platform::Messages::information(QStringLiteral("Report Exists ! \r\nThe existing report will be use.\r\n") +
                                        target);
        return true;
    }
    // A copy that fails must not register a layout without its file.
    QFile file(sourceFile);
    if (!file.copy(target)) {
        platform::Messages::error(
            QStringLiteral("Cannot copy %1 to %2: %3").arg(sourceFile, target, file.errorString()));
        return false;
    }
    return true;
}

bool AddSavedLayout(const QString &appFolder, const QString &section, int number, const QString &name,
                    const QString &source, const QString &target)
{
    const bool existed = QFileInfo::exists(platform::findCaseInsensitive(target));
    if (!CopyDefaultReport(source, target))
        return false;
    try {
        openReportIni(appFolder).writeStrings(
            section, {{ReportCountKey, QString::number(number)}, {QString::number(number), name}});
    } catch (...) {
        // A layout that could not be registered leaves no file of its own behind.
        if (!existed)
            QFile::remove(target);
        throw;
    }
    return true;
}

}  // namespace framework
