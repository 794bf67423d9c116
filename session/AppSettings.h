#pragma once

// Program-wide settings, filled once at start-up from the application folder,
// Register.ini and Setup.ini, read-only afterwards.

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
}

namespace session {

// Display pictures, used unchanged as display formats.
struct NumberPictures {
    QString CosPicture = QStringLiteral("0.00");
    QString QtyPicture = QStringLiteral("0.000");
    QString AmtPicture = QStringLiteral("0.00");
    QString RatPicture = QStringLiteral("0.00");
    QString VarPicture = QStringLiteral("0.00");
};

// Each member starts at the value a missing key gives.
struct AppSettings {
    QString AppDir;  // the program's folder, no trailing separator

    // Register.ini
    QString CompanyName;                       // [LICENSEE] LICENSEE_NAME
    QString CompanyRegNo;                      // [LICENSEE] LICENSEE_REG when [REPORT] TITLE is "1"
    QString SnColumn = QStringLiteral("4");    // [GENERAL] SN_COLUMN
    QString SnLength = QStringLiteral("4");    // [GENERAL] SN_LENGTH
    QString DefaultStore = QStringLiteral(" ");    // [STORE] DEFAULT_STORE
    QString DefaultPrinter = QStringLiteral(" ");  // [PRINTER] DEFAULT_PRINTER
    QString CachePage;                         // [REPORT] CACHE_PAGE, as stored
    QString ReportWithFilterCriteria;          // [REPORT] REPORT_WITH_FILTER_CRITERIA, as stored
    QString ListingFolder;                     // [REPORT] LISTING, trimmed
    QString JournalFolder;                     // [REPORT] JOURNAL, trimmed
    QString AnalysisFolder;                    // [REPORT] ANALYSIS, trimmed
    QString MiscFolder;                        // [REPORT] MISC, trimmed

    // Setup.ini [GENERAL], upper-cased when read
    QString SerialNumberTracking = QStringLiteral("F");  // SERIAL_NUMBER
    QString ShowFormCaption = QStringLiteral("F");       // SHOW_FORM_CAPTION
    QString ShowSqlMessage = QStringLiteral("F");        // SHOW_SQL_MESSAGE
    QString ShowSqlTime = QStringLiteral("F");           // SHOW_SQL_TIME
    QString AttributeSize = QStringLiteral("F");         // ATTRIBUTE_SIZE
    NumberPictures Pictures;                             // *_PICTURE
    int AmtRoundDigits = -2;                             // minus the decimals of AmtPicture
    QString CostMethod = QStringLiteral("AVERAGE");      // COST_METHOD
    QString ValidDays = QStringLiteral("0");             // VALID_DAYS
    QString CustShipDays = QStringLiteral("0");          // CUST_SHIP_DAYS
    QString DefaultSearchMatch = QStringLiteral("B");    // DEFAULT_TRIMING_SEARCH_RECORD

    // Paths of the settings files in AppDir (found case-insensitively).
    QString registerIniPath() const;
    QString setupIniPath() const;
};

// The file `name` in `appDir`, found case-insensitively when the exact
// spelling is missing.
QString SettingsFilePath(const QString &appDir, const QString &name);

// The settings of the running program; start-up fills them once.
const AppSettings &appSettings();
void setAppSettings(const AppSettings &settings);

// Shows a statement (or a count) to the user when the SQL-message setting is on.
void showSqlMessage(const QString &text);

// The most decimals a picture may show; more are refused when read, so that
// the rounding position of amounts stays a sane small number.
inline constexpr int MaxPictureDecimals = 10;

// The one check of numeric settings: the whole number that `text` holds, when
// it lies in min..max. Otherwise raises platform::IniValueError with
// "'<text>' is not a valid integer value (<file> [<section>] <key>)" or
// "'<text>' is out of the range <min> to <max> (<file> [<section>] <key>)".
int SettingNumber(const QString &text, const QString &file, const QString &section, const QString &key, int min,
                  int max);

// A numeric value of `file` checked by SettingNumber: the text as stored when
// it is right; else `def`, with the error's text added to `wrong`.
QString ReadCheckedNumber(const platform::IniFile &file, const QString &section, const QString &key,
                          const QString &def, int min, int max, QStringList &wrong);
// One error message naming every wrong value; nothing when there is none.
void ReportWrongSettings(const QStringList &wrong);

// When the master settings file exists and its file time differs from the
// local Setup.ini, asks whether to reload it; on Yes keeps the local file as
// Setup_.ini and copies the master over Setup.ini with the master's file time
// (so the question is not asked again). Returns true when the copy was made.
// Raises std::runtime_error when the backup or the copy fails; a failed copy
// puts the old Setup.ini back first.
bool ReloadMasterSetupIni(const QString &appFolder, const QString &masterPath);

// Checks a settings file that other programs of the product share
// (IniFile::requireReadable): a file that exists but cannot be read, or holds
// a line that is no setting, is named in an error message and false returned.
// A missing file is no error (every key has its default).
bool CheckSettingsFile(const QString &path);

// Writes one value into a settings file; into a damaged one (which IniFile
// refuses to write) nothing is written: the file is named in an error message
// and false returned, so that a save never builds on a file that could not be
// read. A failed write raises platform::FileWriteError, the file left as it was.
bool WriteSetting(const QString &path, const QString &section, const QString &key, const QString &value);

// Offers the master Setup.ini
// reload (reporting a reload), checks Register.ini and Setup.ini
// (CheckSettingsFile) and reads them into
// `settings`, whose AppDir must be set. Errors of the reload propagate with
// the settings read so far. Numeric values (pictures, days, TITLE, SN_COLUMN,
// SN_LENGTH) are range-checked: a wrong one keeps its default and all wrong
// ones are named in one error message.
void LoadSetup(AppSettings &settings);

}  // namespace session
