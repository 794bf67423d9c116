// The activity logs: dated text files, one line per user action.

#include "session/ActivityLog.h"

#include <QDir>
#include <QFile>

#include "platform/core/DateFormat.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

namespace session {

namespace {

// Filled with `fill` up to `width`; longer text is cut when `cut`, else kept.
QString fitted(const QString &text, int width, QChar fill, bool cut)
{
    // With width 6 and no cutting, "Jonathan" stays whole, while "Ann" is filled to "Ann...". Text
    // of exactly the given width comes back unchanged either way.
    if (text.size() >= width)
        return cut ? text.left(width) : text;
    return text + QString(width - text.size(), fill);
}

QString folderWord(ActivityLogKind log)
{
    return log == ActivityLogKind::BackEnd ? QStringLiteral("BackEnd") : QStringLiteral("Report");
}

bool switchedOn(ActivityLogKind log, const LogSettings &settings)
{
    return log == ActivityLogKind::BackEnd ? settings.PosWLog : settings.ReportWLog;
}

// Whether the last write of each log failed; the message is shown only on the
// first failure of a run of failures.
bool g_failing[2] = {false, false};

void appendSafely(ActivityLogKind log, const QString &kind, const QString &user,
                  const QString &title, const QString &action, const QString &appFolder,
                  const QString &extra)
{
    // Without the rights module there are no settings to read, so the line is dropped without a
    // message.
    const TdmMMGroupAccess *module = dmMMGroupAccess();
    if (!module)
        return;
    // A reference into the array, so the changes below last until the next call. Each log has its
    // own flag, and a failing Report log does not silence the BackEnd log.
    bool &failing = g_failing[log == ActivityLogKind::BackEnd ? 0 : 1];
    try {
        WriteLogLine(log, module->logSettings(), kind, user, title, action, appFolder, extra);
        // Reached whenever nothing was thrown, which includes a log that is switched off.
        failing = false;
    } catch (const std::exception &e) {
        if (!failing) {
            // Set before the message appears, so another failure while it is showing stays quiet.
            failing = true;
            platform::Messages::error(QString::fromUtf8(e.what()));
        }
    }
}

}  // namespace

QString FormatLogLine(const QString &kind, const QString &user, const QString &title,
                      const QString &action, const QString &extra, const QTime &time)
{
    // The caller still adds the line break, so this kind leaves an empty line in the file.
    if (kind == LogKindBlank)
        return {};
    const QString userText = fitted(user, 6, QLatin1Char('.'), false);
    const QString titleText = fitted(title, 45, QLatin1Char('.'), true);
    const QString actionText = fitted(action, 10, QLatin1Char(' '), true);
    const QString head = platform::timeText(time) + QStringLiteral(" [") + userText + QStringLiteral("] ");
    if (kind == LogKindWindow || kind == LogKindEntry)
        return head + titleText + QStringLiteral(" : {") + actionText + QStringLiteral("} # ") + extra;
    // The title is cut to 42 characters to make room for the arrow: 42 plus 7 equals the 45 plus 4
    // of the other form, so the braces line up. A user name longer than six characters shifts
    // both.
    return head + titleText.left(42) + QStringLiteral(" -> : {") + actionText + QStringLiteral("} # ") + extra;
}

QString LogRoot(const LogSettings &settings, const QString &appFolder)
{
    if (!settings.LogPath.isEmpty())
        return platform::toLocalPath(settings.LogPath);
    return platform::joinPath(appFolder, QStringLiteral("Log"));
}

QString LogFilePath(ActivityLogKind log, const LogSettings &settings, const QString &appFolder,
                    const QDate &day)
{
    // The same word names the folder and starts the file name. With LogExt "txt", the Report log
    // of 5 March 2024 is Report/2024/03/Report-20240305.txt below the root. LogExt is given
    // without its dot.
    const QString word = folderWord(log);
    const QString folder = LogRoot(settings, appFolder) + QLatin1Char('/') + word + QLatin1Char('/')
                           + day.toString(QStringLiteral("yyyy")) + QLatin1Char('/')
                           + day.toString(QStringLiteral("MM"));
    return folder + QLatin1Char('/') + word + QLatin1Char('-') + day.toString(QStringLiteral("yyyyMMdd"))
           + QLatin1Char('.') + settings.LogExt;
}

void WriteLogLine(ActivityLogKind log, const LogSettings &settings, const QString &kind,
                  const QString &user, const QString &title, const QString &action,
                  const QString &appFolder, const QString &extra, const QDateTime &now)
{
    // Tested first, so a log that is switched off creates no folders.
    if (!switchedOn(log, settings))
        return;
    // Date and time come from the same `now`, so a line written around midnight lands in the file
    // of its own day.
    const QString path = LogFilePath(log, settings, appFolder, now.date());
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    // mkpath also succeeds when the folder already exists, so this can run for every line.
    if (!QDir().mkpath(folder))
        throw LogWriteError(QStringLiteral("Cannot create %1").arg(folder).toStdString());

    // Converted to the system's 8-bit encoding, so the length compared below is in bytes, not
    // characters. The file is opened without text mode, which keeps CR LF exactly as written here.
    const QByteArray line = FormatLogLine(kind, user, title, action, extra, now.time()).toLocal8Bit()
                            + QByteArrayLiteral("\r\n");
    QFile file(path);  // closed by its destructor on every path out
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw LogWriteError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()).toStdString());
    // write may only fill a buffer. The flush brings a full disk or similar failure to light here,
    // since the destructor could not report it.
    if (file.write(line) != line.size() || !file.flush())
        throw LogWriteError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

void AppendBackEndLog(const QString &kind, const QString &user, const QString &title,
                      const QString &action, const QString &appFolder, const QString &extra)
{
    appendSafely(ActivityLogKind::BackEnd, kind, user, title, action, appFolder, extra);
}

void AppendReportLog(const QString &kind, const QString &user, const QString &title,
                     const QString &action, const QString &appFolder, const QString &extra)
{
    appendSafely(ActivityLogKind::Report, kind, user, title, action, appFolder, extra);
}

}  // namespace session
