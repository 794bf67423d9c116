#pragma once

// The saved-layout registry (Report.ini in the application folder, one
// section per document name) and the copy that starts a saved layout from
// the default template.

#include <QString>
#include <limits>

namespace framework {

// Report.ini keys of a document's section.
inline const QString ReportCountKey = QStringLiteral("REPORT_COUNT");
inline const QString DefaultReportKey = QStringLiteral("DEFAULT_REPORT");

// Reads or writes one key of `section` in appFolder/Report.ini, opening and
// closing the file on every call; a missing file is created empty first.
// Modes, compared exactly: "R" reads with the default "", "RC" reads with the
// default "0", "W" writes `value` and returns ""; any other mode does nothing
// and returns "". Raises std::runtime_error with the file system's message
// when the file cannot be created or written, naming the file when it cannot
// be read or holds a line that is no setting (nothing is written then), and
// std::invalid_argument for
// a line break in the section, key or value (see LayoutNameForIni).
QString ReportIniReadWrite(const QString &appFolder, const QString &section, const QString &key,
                           const QString &value, const QString &mode);

// The layout name as it may be stored in Report.ini: a line break (CR, LF)
// becomes a blank, so that a typed name can neither end its line nor start a
// section of its own. Anything else is kept as typed: after "N=" on one line,
// "[" and "]" are plain text.
QString LayoutNameForIni(const QString &typedName);

// The most saved layouts one document may register.
inline constexpr int MaxReportCount = 999;

// A whole number in min..max read from Report.ini (REPORT_COUNT,
// DEFAULT_REPORT), checked by session::SettingNumber: raises
// platform::IniValueError naming the key and the text when it is not one.
int ReportIniNumber(const QString &text, const QString &section, const QString &key,
                    int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());

// Makes a saved layout's file available at `target`: false (after the error
// message) when `source` is missing; true when `target` already exists (after
// the information message, the file left as it is) or has just been copied;
// false (after an error message) when the copy fails, so that no layout is
// registered without its file.
// Both files are found case-insensitively.
bool CopyDefaultReport(const QString &source, const QString &target);

// Adds saved layout `number`, named `name`, to `section` of
// appFolder/Report.ini: its file made available by CopyDefaultReport (false
// when it is not), then REPORT_COUNT and the name in one write. When that
// write raises (a damaged or unwritable registry) a file copied for the
// layout is removed again, so nothing is left behind, and the error
// propagates.
bool AddSavedLayout(const QString &appFolder, const QString &section, int number, const QString &name,
                    const QString &source, const QString &target);

}  // namespace framework
