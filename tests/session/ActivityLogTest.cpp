// The activity logs: line layout, dated files, switched-off logs and write errors.

#include "session/ActivityLog.h"
#include "MessageRecorder.h"
#include "TempAppDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace session;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

// The single-digit month, day, hour, minute and second show the zero filling: 09:05:07 in the
// line, 2026/03 in the folders and 20260309 in the file name.
const QDateTime at(QDate(2026, 3, 9), QTime(9, 5, 7));

// Arguments of one FormatLogLine call and the whole line it must give. The kind is passed with its
// trailing blanks, and expected is read as UTF-8.
struct LineCase {
    const char *kind;
    const char *user;
    const char *title;
    const char *action;
    const char *extra;
    const char *expected;
};

}  // namespace

TEST(ActivityLog, LinesKeepTheirFieldWidths)
{
    const QString t45 = QString(45, QLatin1Char('T'));
    // The user is filled with dots to 6 characters but never cut here: ADM becomes "ADM...",
    // SUPPLIER keeps its 8. The title takes 45 places, and the action is filled with blanks or cut
    // to 10, so ALongActionText ends as ALongActio. Kind "#0  " gives an empty line whatever the
    // other fields hold.
    const LineCase cases[] = {
        {"#1  ", "ADM", "Report Catalogue", "Activate", "",
         "09:05:07 [ADM...] Report Catalogue............................. : {Activate  } # "},
        {"#2  ", "SUPPLIER", "Sales Versus Stock Report", "Close", "x",
         "09:05:07 [SUPPLIER] Sales Versus Stock Report.................... : {Close     } # x"},
        {"#2  ", "ADMIN", "", "ALongActionText", "",
         "09:05:07 [ADMIN.] ............................................. : {ALongActio} # "},
        {"#3  ", "ADMIN", "Quotation Journal", "Design", "Tick",
         "09:05:07 [ADMIN.] Quotation Journal......................... -> : {Design    } # Tick"},
        {"#0  ", "ADMIN", "anything", "Close", "x", ""},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(FormatLogLine(c.kind, c.user, c.title, c.action, c.extra, at.time()), QString::fromUtf8(c.expected))
            << c.kind << c.title;

    // 45 characters stay whole, 46 lose the last one, "#3  " shows 42.
    const QString line45 = FormatLogLine("#2  ", "ADMIN", t45, "Close", "", at.time());
    // The run of T must meet " : {" directly, so a dot or an extra character in between would fail
    // the check.
    EXPECT_TRUE(line45.contains(t45 + " : {"));
    const QString line46 = FormatLogLine("#2  ", "ADMIN", t45 + "X", "Close", "", at.time());
    EXPECT_TRUE(line46.contains(t45 + " : {"));
    // The arrow of this kind takes 3 of the 45 title places, 42 + 3, which keeps the colon in the
    // same column as in the other kinds.
    const QString line3 = FormatLogLine("#3  ", "ADMIN", t45, "Print", "", at.time());
    EXPECT_TRUE(line3.contains("] " + QString(42, QLatin1Char('T')) + " -> : {"));
}

TEST(ActivityLog, WritesDatedFilesWithCrLf)
{
    TempAppDir dir;
    LogSettings settings;
    settings.PosWLog = true;
    settings.ReportWLog = true;

    WriteLogLine(ActivityLogKind::BackEnd, settings, "#2  ", "ADMIN", "Quotation Journal", "Activate", dir.path(), {}, at);
    // The blank line goes to the same file as the line before it, so this also shows that a second
    // write appends instead of replacing.
    WriteLogLine(ActivityLogKind::BackEnd, settings, "#0  ", "ADMIN", "", "", dir.path(), {}, at);
    // With no LogPath the root is Log below the application folder, followed by kind, year and
    // month. The default extension is 000.
    EXPECT_EQ(dir.read("Log/BackEnd/2026/03/BackEnd-20260309.000"),
              QByteArray("09:05:07 [ADMIN.] Quotation Journal............................ : {Activate  } # \r\n\r\n"));

    // A LogPath replaces the whole default root, while the kind, year and month folders still
    // follow it. The extension is used as given: 7 stays 7 and is not filled to 007.
    settings.LogPath = dir.file("logs");
    settings.LogExt = "7";
    WriteLogLine(ActivityLogKind::Report, settings, "#1  ", "AB", "Report Catalogue", "Close", dir.path(), {}, at);
    EXPECT_EQ(dir.read("logs/Report/2026/03/Report-20260309.7"),
              QByteArray("09:05:07 [AB....] Report Catalogue............................. : {Close     } # \r\n"));
}

TEST(ActivityLog, SwitchedOffLogCreatesNothing)
{
    TempAppDir dir;
    LogSettings settings;  // both switches off by default
    WriteLogLine(ActivityLogKind::BackEnd, settings, "#2  ", "ADMIN", "T", "Close", dir.path(), {}, at);
    WriteLogLine(ActivityLogKind::Report, settings, "#2  ", "ADMIN", "T", "Close", dir.path(), {}, at);
    // Looking for the root folder is stricter than looking for a file: a switched-off log may not
    // even create its folders.
    EXPECT_FALSE(QDir(dir.file("Log")).exists());
}

TEST(ActivityLog, UnwritableFolderRaisesCannotCreate)
{
    TempAppDir dir;
    // A plain file in the place of the root makes creating folders below it fail whatever rights
    // the test runs with.
    dir.write("blocked", "a file where the log root should be");
    LogSettings settings;
    settings.PosWLog = true;
    settings.LogPath = dir.file("blocked");
    try {
        WriteLogLine(ActivityLogKind::BackEnd, settings, "#2  ", "ADMIN", "T", "Close", dir.path(), {}, at);
        // Without this line a write that raises nothing would pass the test unnoticed.
        FAIL() << "no error raised";
    } catch (const LogWriteError &e) {
        // The error names the month folder that could not be made, not the log file inside it.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot create " + dir.file("blocked") + "/BackEnd/2026/03");
    }
}
