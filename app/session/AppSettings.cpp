/*
 * Reads Register.ini and Setup.ini from the program folder into one settings record and keeps the
 * record the whole program shares. Before Setup.ini is read, it may be replaced by a newer or
 * older master copy named in Register.ini, once the user agrees. Loading fills only the record
 * passed in; other code sees the values after that record is given to setAppSettings. AppDir must
 * be set in the record beforehand, because both file paths are built from it.
 */
#include "app/session/AppSettings.h"

#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace app {

namespace {

AppSettings &settingsInstance()
{
    static AppSettings settings;
    return settings;
}

// File times are compared to the second: copies made by other tools or on
// other file systems keep no finer time.
qint64 fileTime(const QString &path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

}  // namespace

QString SettingsFilePath(const QString &appDir, const QString &name)
{
    return platform::findCaseInsensitive(platform::joinPath(appDir, name));
}

QString AppSettings::registerIniPath() const { return SettingsFilePath(AppDir, QStringLiteral("Register.ini")); }

QString AppSettings::setupIniPath() const { return SettingsFilePath(AppDir, QStringLiteral("Setup.ini")); }

// The reference is to the shared record itself, so a later setAppSettings changes what its holder
// reads.
const AppSettings &appSettings() { return settingsInstance(); }

void setAppSettings(const AppSettings &settings) { settingsInstance() = settings; }

// Counts the characters after the last dot: "0.000" gives 5 - 1 - 1 = 3, and a picture without a
// dot gives 0.
int PictureDecimals(const QString &picture)
{
    const qsizetype dot = picture.lastIndexOf(u'.');
    return dot < 0 ? 0 : int(picture.size() - dot - 1);
}

// Returns true only when the local file was replaced. No master file, equal file times or a
// refusal give false and change nothing; a failed backup or copy throws.
bool ReloadMasterSetupIni(const QString &appFolder, const QString &masterPath)
{
    if (masterPath.isEmpty() || !QFileInfo(masterPath).isFile())
        return false;
    const QString setup = SettingsFilePath(appFolder, QStringLiteral("Setup.ini"));
    const QString backup = SettingsFilePath(appFolder, QStringLiteral("Setup_.ini"));
    // Any difference counts, so an older master is offered too. After a refusal the times still
    // differ and the next call asks again.
    if (QFileInfo::exists(setup) && fileTime(setup) == fileTime(masterPath))
        return false;
    if (!platform::Messages::confirm(
            QStringLiteral("Master Setup.ini File Changed !\r\nAre you sure to re-load Master Setup.ini File ?")))
        return false;

    // QFile::rename does not overwrite, so an old backup has to go before the current file can
    // take its name.
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    const bool hadSetup = QFileInfo::exists(setup);
    if (hadSetup && !QFile::rename(setup, backup))
        throw std::runtime_error("Unable to create setup_.ini backup file.");

    QFile master(masterPath);
    const QDateTime masterTime = QFileInfo(masterPath).lastModified();
    bool copied = master.copy(setup);
    // The copy gets the master's time, or the next start would see a difference and ask again.
    // Failing to set it therefore counts as a failed copy.
    if (copied) {
        QFile copy(setup);
        copied = copy.open(QIODevice::ReadWrite) && copy.setFileTime(masterTime, QFileDevice::FileModificationTime);
    }
    if (!copied) {
        // Lose nothing: the local settings go back where they were.
        QFile::remove(setup);
        if (hadSetup)
            QFile::rename(backup, setup);
        throw std::runtime_error("Unable to copy the master setup.ini file " + masterPath.toStdString() + ".");
    }
    return true;
}

void LoadSetup(AppSettings &s)
{
    // The date and time formats ("dd/mm/yyyy", "hh:mm:ss") are fixed in
    // platform/core/DateFormat.h for the whole program; nothing to set here.
    const platform::IniFile reg(s.registerIniPath());
    // This must come before Setup.ini is opened below, so that the values are read from the
    // replaced file.
    if (ReloadMasterSetupIni(s.AppDir, reg.readString(QStringLiteral("DATABASE"), QStringLiteral("LOAD_SETUP_INI_FILE"))))
        platform::Messages::information(
            QStringLiteral("Master Setup.ini File Changed !\r\nRe-load master setup.ini file successful."));
    const platform::IniFile setup(s.setupIniPath());

    auto regValue = [&](const char *section, const char *key, const QString &def = {}) {
        return reg.readString(QLatin1String(section), QLatin1String(key), def);
    };
    // Values from this section are upper-cased, so "t" and "T" read the same; those from
    // Register.ini keep their case.
    auto general = [&](const char *key, const char *def) {
        return setup.readString(QStringLiteral("GENERAL"), QLatin1String(key), QLatin1String(def)).toUpper();
    };

    s.CompanyName = regValue("LICENSEE", "LICENSEE_NAME");
    // The registration number is filled only when TITLE is exactly "1"; a missing key counts as
    // "0" and leaves it empty.
    s.CompanyRegNo = regValue("REPORT", "TITLE", QStringLiteral("0")) == u"1" ? regValue("LICENSEE", "LICENSEE_REG")
                                                                               : QString();
    s.SerialNumberTracking = general("SERIAL_NUMBER", "F");
    s.SnColumn = regValue("GENERAL", "SN_COLUMN", QStringLiteral("4"));
    s.SnLength = regValue("GENERAL", "SN_LENGTH", QStringLiteral("4"));
    s.ShowFormCaption = general("SHOW_FORM_CAPTION", "F");
    s.ShowSqlMessage = general("SHOW_SQL_MESSAGE", "F");
    s.ShowSqlTime = general("SHOW_SQL_TIME", "F");
    s.AttributeSize = general("ATTRIBUTE_SIZE", "F");
    s.Pictures.QtyPicture = general("QTY_PICTURE", "0.000");
    s.Pictures.AmtPicture = general("AMT_PICTURE", "0.00");
    s.Pictures.RatPicture = general("RAT_PICTURE", "0.00");
    s.Pictures.VarPicture = general("VAR_PICTURE", "0.00");
    s.Pictures.CosPicture = general("COS_PICTURE", "0.00");
    // Negative digits mean places after the decimal point: "0.00" gives -2.
    s.AmtRoundDigits = -PictureDecimals(s.Pictures.AmtPicture);
    s.CostMethod = general("COST_METHOD", "AVERAGE");
    s.ValidDays = general("VALID_DAYS", "0");
    s.CustShipDays = general("CUST_SHIP_DAYS", "0");
    s.DefaultSearchMatch = general("DEFAULT_TRIMING_SEARCH_RECORD", "B");
    s.DefaultStore = regValue("STORE", "DEFAULT_STORE", QStringLiteral(" "));
    s.DefaultPrinter = regValue("PRINTER", "DEFAULT_PRINTER", QStringLiteral(" "));
    s.CachePage = regValue("REPORT", "CACHE_PAGE");
    s.ReportWithFilterCriteria = regValue("REPORT", "REPORT_WITH_FILTER_CRITERIA");
    s.ListingFolder = regValue("REPORT", "LISTING").trimmed();
    s.JournalFolder = regValue("REPORT", "JOURNAL").trimmed();
    s.AnalysisFolder = regValue("REPORT", "ANALYSIS").trimmed();
    s.MiscFolder = regValue("REPORT", "MISC").trimmed();
}

}  // namespace app
