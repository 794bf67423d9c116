#pragma once

// The activity logs: one text file per log and day, one line per user action.
// The catalogue window writes the Report log, the report-dialog base the
// BackEnd log. Every line opens, appends to and closes its file.
//
// Failure policy: AppendBackEndLog and AppendReportLog never throw. A line
// that cannot be written (folder not creatable, file not writable) is dropped;
// the failure is shown once as an error message and then stays quiet until a
// line of that log is written again, so that opening or closing a window,
// previewing and printing always go on. WriteLogLine is the raising core
// they share; tests and tools may call it directly.

#include <QDateTime>
#include <QString>
#include <stdexcept>

#include "session/dm_MMGroupAccess.h"
#include "platform/core/DateFormat.h"

namespace session {

// Kinds of line; four characters each.
inline const QString LogKindBlank = QStringLiteral("#0  ");
inline const QString LogKindWindow = QStringLiteral("#1  ");
inline const QString LogKindEntry = QStringLiteral("#2  ");
inline const QString LogKindAction = QStringLiteral("#3  ");

enum class ActivityLogKind { BackEnd, Report };

// Raised by WriteLogLine; what() is the text the user sees
// ("Cannot create <folder>" or the file's error).
class LogWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The log line without its line break ("" for kind "#0  ").
QString FormatLogLine(const QString &kind, const QString &user, const QString &title,
                      const QString &action, const QString &extra, const QTime &time);

// The root of the logs: LogPath, or appFolder + "/Log" when LogPath is empty.
QString LogRoot(const LogSettings &settings, const QString &appFolder);

// The day's file of a log: root/<BackEnd|Report>/yyyy/mm/<prefix>-yyyymmdd.<LogExt>.
QString LogFilePath(ActivityLogKind log, const LogSettings &settings, const QString &appFolder,
                    const QDate &day);

// Appends one line (CR LF) to the day's file when the log's switch is on.
// Raises LogWriteError when the folder or the file cannot be written.
void WriteLogLine(ActivityLogKind log, const LogSettings &settings, const QString &kind,
                  const QString &user, const QString &title, const QString &action,
                  const QString &appFolder, const QString &extra,
                  const QDateTime &now = platform::now());

// The program's writers: settings from the rights module (nothing is written
// while it does not exist). Never throw; see the failure policy above.
void AppendBackEndLog(const QString &kind, const QString &user, const QString &title,
                      const QString &action, const QString &appFolder, const QString &extra = {});
void AppendReportLog(const QString &kind, const QString &user, const QString &title,
                     const QString &action, const QString &appFolder, const QString &extra = {});

}  // namespace session
