// Program-wide settings read at start-up, and the reload of the master setup.

#include "session/AppSettings.h"

#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace session {

namespace {

// Holds the program's one settings object and the code that fills such an object from the ini
// files. LoadSetup is the main path: it first lets ReloadMasterSetupIni replace the local
// Setup.ini, then reads Register.ini and Setup.ini into the caller's AppSettings, with whole
// numbers going through ReadCheckedNumber and SettingNumber. Rejected values gather in one list,
// which ReportWrongSettings shows at the end. LoadSetup does not fill the shared object itself:
// until the result is passed to setAppSettings, appSettings and showSqlMessage still work with the
// old values.
AppSettings &settingsInstance()
{
    static AppSettings settings;
    return settings;
}

// Default valid-until and ship dates lie at most ten years ahead.
constexpr int MaxSettingDays = 3650;

// File times are compared to the second: copies made by other tools or on
// other file systems keep no finer time.
qint64 fileTime(const QString &path)
{
    // Fractions are cut off, not rounded: 10:00:00.100 and 10:00:00.900 count as equal,
    // 10:00:00.999 and 10:00:01.000 do not.
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

}  // namespace

// The two path getters and ReloadMasterSetupIni all resolve names here, so a file spelled
// SETUP.INI is both the one read and the one replaced.
QString SettingsFilePath(const QString &appDir, const QString &name)
{
    return platform::findCaseInsensitive(platform::joinPath(appDir, name));
}

QString AppSettings::registerIniPath() const { return SettingsFilePath(AppDir, QStringLiteral("Register.ini")); }

QString AppSettings::setupIniPath() const { return SettingsFilePath(AppDir, QStringLiteral("Setup.ini")); }

const AppSettings &appSettings() { return settingsInstance(); }

// Overwrites the shared object in place, so references obtained earlier from appSettings() stay
// valid and show the new values.
void setAppSettings(const AppSettings &settings) { settingsInstance() = settings; }

void showSqlMessage(const QString &text)
{
    // The comparison is exact; a "t" in the file still works because LoadSetup upper-cases this
    // value.
    if (appSettings().ShowSqlMessage == u"T")
        platform::Messages::plain(text);
}

int SettingNumber(const QString &text, const QString &file, const QString &section, const QString &key, int min,
                  int max)
{
    const QString where = QStringLiteral(" (%1 [%2] %3)").arg(file, section, key);
    bool ok = false;
    // Blanks around the number are allowed. A number too large for int also clears ok, so it is
    // reported as not a valid integer, not as out of range.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::IniValueError(
            (QStringLiteral("'%1' is not a valid integer value").arg(text) + where).toStdString());
    // Both bounds are allowed: with 0 to 3650, "3650" passes and "3651" raises.
    if (number < min || number > max)
        throw platform::IniValueError(
            (QStringLiteral("'%1' is out of the range %2 to %3").arg(text).arg(min).arg(max) + where).toStdString());
    return number;
}

// Turns the exception of SettingNumber into a fallback, so that one wrong value does not stop the
// reading of the rest. A missing key sends the default through the same check.
QString ReadCheckedNumber(const platform::IniFile &file, const QString &section, const QString &key,
                          const QString &def, int min, int max, QStringList &wrong)
{
    const QString text = file.readString(section, key, def);
    try {
        // Called only for its exception. The text is returned in place of the number, so blanks
        // around it can reach the caller.
        SettingNumber(text, file.path(), section, key, min, max);
        return text;
    } catch (const platform::IniValueError &e) {
        wrong << QString::fromStdString(e.what());
        return def;
    }
}

void ReportWrongSettings(const QStringList &wrong)
{
    if (!wrong.isEmpty())
        platform::Messages::error(QStringLiteral("Settings not valid, their defaults are used:\r\n") +
                                  wrong.join(QStringLiteral("\r\n")));
}

bool ReloadMasterSetupIni(const QString &appFolder, const QString &masterPath)
{
    // A path that names a folder counts as no master, the same as an empty or missing one.
    if (masterPath.isEmpty() || !QFileInfo(masterPath).isFile())
        return false;
    const QString setup = SettingsFilePath(appFolder, QStringLiteral("Setup.ini"));
    const QString backup = SettingsFilePath(appFolder, QStringLiteral("Setup_.ini"));
    // Any difference counts, so a master older than the local file is offered too. Without a local
    // Setup.ini there is nothing to compare and the question is asked at once.
    if (QFileInfo::exists(setup) && fileTime(setup) == fileTime(masterPath))
        return false;
    // A refusal changes nothing on disk, so the times still differ and the next call asks again.
    if (!platform::Messages::confirm(
            QStringLiteral("Master Setup.ini File Changed !\r\nAre you sure to re-load Master Setup.ini File ?")))
        return false;

    // QFile::rename does not replace an existing file, so the previous backup must go first. Only
    // one generation is kept.
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    // Remembered before the rename, because afterwards the file is gone and the failure branch
    // could not tell whether there is one to restore.
    const bool hadSetup = QFileInfo::exists(setup);
    if (hadSetup && !QFile::rename(setup, backup))
        throw std::runtime_error("Unable to create setup_.ini backup file.");

    QFile master(masterPath);
    const QDateTime masterTime = QFileInfo(masterPath).lastModified();
    // QFile::copy refuses an existing target; this works because the local file has just been
    // moved away.
    bool copied = master.copy(setup);
    if (copied) {
        // The time can be set only on an open file. A copy whose time cannot be set counts as
        // failed, since its differing time would bring the question back at the next start.
        QFile copy(setup);
        copied = copy.open(QIODevice::ReadWrite) && copy.setFileTime(masterTime, QFileDevice::FileModificationTime);
    }
    if (!copied) {
        // Lose nothing: the local settings go back where they were.
        QFile::remove(setup);
        // Possible only once the partial copy is removed, as the rename would not overwrite it.
        if (hadSetup)
            QFile::rename(backup, setup);
        throw std::runtime_error("Unable to copy the master setup.ini file " + masterPath.toStdString() + ".");
    }
    return true;
}

bool CheckSettingsFile(const QString &path)
{
    return platform::namingDamage([&] { platform::IniFile(path).requireReadable(); });
}

bool WriteSetting(const QString &path, const QString &section, const QString &key, const QString &value)
{
    return platform::namingDamage([&] { platform::IniFile(path).writeString(section, key, value); });
}

void LoadSetup(AppSettings &s)
{
    // The date and time formats ("dd/mm/yyyy", "hh:mm:ss") are fixed in
    // platform/core/DateFormat.h for the whole program; nothing to set here.
    const platform::IniFile reg(s.registerIniPath());
    // Runs before any value is read, so an exception from the reload leaves the members of s as
    // the caller passed them.
    if (ReloadMasterSetupIni(s.AppDir, reg.readString(QStringLiteral("DATABASE"), QStringLiteral("LOAD_SETUP_INI_FILE"))))
        platform::Messages::information(
            QStringLiteral("Master Setup.ini File Changed !\r\nRe-load master setup.ini file successful."));
    // Created after the reload, and its path looked up again, so that the values come from the
    // file just copied.
    const platform::IniFile setup(s.setupIniPath());
    // A damaged file is named once; what it still holds is read as usual,
    // and nothing is written into it later (WriteSetting).
    CheckSettingsFile(reg.path());
    CheckSettingsFile(setup.path());

    auto regValue = [&](const char *section, const char *key, const QString &def = {}) {
        return reg.readString(QLatin1String(section), QLatin1String(key), def);
    };
    // Upper-cases the stored value and the default alike, so later comparisons need only one
    // spelling. Values from Register.ini keep their case.
    auto general = [&](const char *key, const char *def) {
        return setup.readString(QStringLiteral("GENERAL"), QLatin1String(key), QLatin1String(def)).toUpper();
    };
    // A wrong numeric value keeps its default; the user learns of every one.
    QStringList wrong;
    auto regNumber = [&](const char *section, const char *key, const char *def, int min, int max) {
        return ReadCheckedNumber(reg, QLatin1String(section), QLatin1String(key), QLatin1String(def), min, max, wrong);
    };
    auto generalNumber = [&](const char *key, const char *def, int min, int max) {
        return ReadCheckedNumber(setup, QStringLiteral("GENERAL"), QLatin1String(key), QLatin1String(def), min, max,
                                 wrong);
    };
    // Checks the number of decimals only. A refused picture is replaced by its default, which is
    // not checked again.
    auto picture = [&](const char *key, const char *def) {
        const QString value = general(key, def);
        const int decimals = platform::pictureDecimals(value);
        if (decimals <= MaxPictureDecimals)
            return value;
        // Keeps the message readable: up to 24 characters are shown whole, while a text of 30
        // becomes its first 20 and three dots.
        const QString shown = value.size() > 24 ? value.left(20) + QStringLiteral("...") : value;
        wrong << QStringLiteral("'%1' has %2 decimals, more than %3 (%4 [GENERAL] %5)")
                     .arg(shown)
                     .arg(decimals)
                     .arg(MaxPictureDecimals)
                     .arg(setup.path(), QLatin1String(key));
        return QString(QLatin1String(def));
    };

    s.CompanyName = regValue("LICENSEE", "LICENSEE_NAME");
    // Trimmed because the checked text may keep its blanks: " 1" passes the range check and must
    // still equal "1". With "0" the registration number stays empty even if the file holds one.
    s.CompanyRegNo = regNumber("REPORT", "TITLE", "0", 0, 1).trimmed() == u"1" ? regValue("LICENSEE", "LICENSEE_REG")
                                                                              : QString();
    s.SerialNumberTracking = general("SERIAL_NUMBER", "F");
    s.SnColumn = regNumber("GENERAL", "SN_COLUMN", "4", -99, 99);
    s.SnLength = regNumber("GENERAL", "SN_LENGTH", "4", 0, 99);
    s.ShowFormCaption = general("SHOW_FORM_CAPTION", "F");
    s.ShowSqlMessage = general("SHOW_SQL_MESSAGE", "F");
    s.ShowSqlTime = general("SHOW_SQL_TIME", "F");
    s.AttributeSize = general("ATTRIBUTE_SIZE", "F");
    s.Pictures.QtyPicture = picture("QTY_PICTURE", "0.000");
    s.Pictures.AmtPicture = picture("AMT_PICTURE", "0.00");
    s.Pictures.RatPicture = picture("RAT_PICTURE", "0.00");
    s.Pictures.VarPicture = picture("VAR_PICTURE", "0.00");
    s.Pictures.CosPicture = picture("COS_PICTURE", "0.00");
    // Must follow the reading of AmtPicture, so that a refused picture counts with its default:
    // "0.00" gives -2.
    s.AmtRoundDigits = -platform::pictureDecimals(s.Pictures.AmtPicture);
    s.CostMethod = general("COST_METHOD", "AVERAGE");
    s.ValidDays = generalNumber("VALID_DAYS", "0", 0, MaxSettingDays);
    s.CustShipDays = generalNumber("CUST_SHIP_DAYS", "0", 0, MaxSettingDays);
    s.DefaultSearchMatch = general("DEFAULT_TRIMING_SEARCH_RECORD", "B");
    s.DefaultStore = regValue("STORE", "DEFAULT_STORE", QStringLiteral(" "));
    s.DefaultPrinter = regValue("PRINTER", "DEFAULT_PRINTER", QStringLiteral(" "));
    s.CachePage = regValue("REPORT", "CACHE_PAGE");
    s.ReportWithFilterCriteria = regValue("REPORT", "REPORT_WITH_FILTER_CRITERIA");
    s.ListingFolder = regValue("REPORT", "LISTING").trimmed();
    s.JournalFolder = regValue("REPORT", "JOURNAL").trimmed();
    s.AnalysisFolder = regValue("REPORT", "ANALYSIS").trimmed();
    s.MiscFolder = regValue("REPORT", "MISC").trimmed();
    // Comes last, once every check has had its chance to add to the list.
    ReportWrongSettings(wrong);
}

}  // namespace session
