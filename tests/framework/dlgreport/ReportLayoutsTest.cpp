// The Report.ini registry of saved layouts and the copy of the default template.

#include "framework/ReportLayouts.h"
#include "MessageRecorder.h"
#include "TempAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace framework;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

// Runs the Report.ini functions and CopyDefaultReport against real files in a temporary folder.
// ReportIniReadWrite takes a section, a key, a value and a mode string; the tests compare what it
// returns and often the raw file as well, so key order and line ends are pinned too. A typed
// layout name goes through LayoutNameForIni before it is stored, and ReportIniNumber turns text
// read back into a number or an error that names the section and key.
TEST(ReportIniReadWrite, ModesOnAFileItCreates)
{
    TempAppDir dir;
    const QString doc = QStringLiteral("Quotation Journal Without Sku Details");
    // The first call of any mode creates the file empty.
    EXPECT_EQ(ReportIniReadWrite(dir.path(), doc, "REPORT_COUNT", {}, "X"), "");
    EXPECT_TRUE(QFile::exists(dir.file("Report.ini")));
    EXPECT_EQ(dir.read("Report.ini"), "");

    // The rows run in order on one file, so a row relies on the writes before it: RC gives "0"
    // while REPORT_COUNT is missing and "2" once the W row has run, whereas R gives an empty
    // string for a missing key.
    struct Case {
        const char *key, *value, *mode, *result;
    } cases[] = {
        {"1", "", "R", ""},
        {"REPORT_COUNT", "", "RC", "0"},
        {"REPORT_COUNT", "2", "W", ""},
        {"REPORT_COUNT", "", "RC", "2"},
        {"report_count", "", "R", "2"},  // keys match case-insensitively
        {"1", "Monthly", "W", ""},
        {"1", "", "R", "Monthly"},
        {"1", "Other", "w", ""},  // modes compare exactly: nothing written
        {"1", "", "r", ""},
        {"1", "", "R", "Monthly"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.key);
        EXPECT_EQ(ReportIniReadWrite(dir.path(), doc, c.key, c.value, c.mode), c.result);
    }
    // Keys stand in the order they were first written, lines end in CR LF, and neither "Other" nor
    // a second entry for report_count has got in.
    EXPECT_EQ(dir.read("Report.ini"),
              "[Quotation Journal Without Sku Details]\r\nREPORT_COUNT=2\r\n1=Monthly\r\n");
}

TEST(ReportIniReadWrite, ATypedNameCannotBreakTheFile)
{
    TempAppDir dir;
    dir.write("Report.ini", "[Doc]\r\nREPORT_COUNT=1\r\n1=First\r\n[Other]\r\nDEFAULT_REPORT=0\r\n");
    // Holds all three kinds of line break, CR LF, LF alone and CR alone; each becomes a single
    // space in the stored name.
    const QString typed = QStringLiteral("Mine\r\n[Other]\nDEFAULT_REPORT=5\r[X]");
    const QString stored = LayoutNameForIni(typed);
    EXPECT_EQ(stored, "Mine [Other] DEFAULT_REPORT=5 [X]");  // brackets kept as typed
    ReportIniReadWrite(dir.path(), "Doc", "2", stored, "W");
    EXPECT_EQ(ReportIniReadWrite(dir.path(), "Doc", "2", {}, "R"), stored);
    // Still "0": had the name split into lines, a forged [Other] section with DEFAULT_REPORT=5
    // would stand ahead of the real one.
    EXPECT_EQ(ReportIniReadWrite(dir.path(), "Other", "DEFAULT_REPORT", {}, "RC"), "0");
    // The new key goes to the end of its own section, not to the end of the file.
    EXPECT_EQ(dir.read("Report.ini"), "[Doc]\r\nREPORT_COUNT=1\r\n1=First\r\n2=" + stored.toUtf8() +
                                          "\r\n[Other]\r\nDEFAULT_REPORT=0\r\n");
    // Unneutralised, the file refuses it rather than splitting the line.
    EXPECT_THROW(ReportIniReadWrite(dir.path(), "Doc", "3", typed, "W"), std::invalid_argument);
}

TEST(ReportIniReadWrite, FindsTheFileInAnotherLetterCaseAndReportsAFolderItCannotWrite)
{
    TempAppDir dir;
    dir.write("REPORT.INI", "[Doc]\r\nREPORT_COUNT=4\r\n");
    EXPECT_EQ(ReportIniReadWrite(dir.path(), "doc", "REPORT_COUNT", {}, "RC"), "4");
    // Needs a file system that tells letter case apart; elsewhere this name would also find
    // REPORT.INI.
    EXPECT_FALSE(QFile::exists(dir.file("Report.ini")));

    // Even a read creates a missing Report.ini, so a missing folder surfaces as a creation error
    // in mode R too.
    try {
        ReportIniReadWrite(dir.file("missing/folder"), "Doc", "1", {}, "R");
        FAIL() << "no error for a folder that does not exist";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot create " + dir.file("missing/folder/Report.ini")))
            << e.what();
    }
}

TEST(ReportIniNumber, WholeNumbersOrANamedError)
{
    EXPECT_EQ(ReportIniNumber("3", "Doc", "REPORT_COUNT"), 3);
    // Without explicit limits a negative number is accepted.
    EXPECT_EQ(ReportIniNumber("-1", "Doc", "DEFAULT_REPORT"), -1);
    for (const char *bad : {"", "abc", "2.5", "3x"}) {
        SCOPED_TRACE(bad);
        try {
            ReportIniNumber(bad, "Doc", "REPORT_COUNT");
            FAIL();
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("'%1' is not a valid integer value (Report.ini [Doc] REPORT_COUNT)").arg(bad));
        }
    }
}

TEST(ReportIniNumber, ANumberOutsideItsRangeIsNamed)
{
    EXPECT_EQ(ReportIniNumber("999", "Doc", "REPORT_COUNT", 0, MaxReportCount), 999);
    // One below the range, one above it, and one too large for a 32-bit int, which must still be
    // quoted as it was written.
    for (const char *bad : {"-1", "1000", "99999999999"}) {
        SCOPED_TRACE(bad);
        try {
            ReportIniNumber(bad, "Doc", "REPORT_COUNT", 0, MaxReportCount);
            FAIL();
        } catch (const std::runtime_error &e) {
            const QString text = QString::fromUtf8(e.what());
            // Only the two ends of the message are compared, which leaves the wording between them
            // free to differ by kind of failure.
            EXPECT_TRUE(text.startsWith(QStringLiteral("'%1' is ").arg(bad))) << e.what();
            EXPECT_TRUE(text.endsWith("(Report.ini [Doc] REPORT_COUNT)")) << e.what();
        }
    }
}

TEST(CopyDefaultReport, CopiesOnlyWhatIsMissingAndSaysWhy)
{
    const QString notExists = QStringLiteral("Default Report Not Exists !\r\nNo additional report to be create.\r\n");
    const QString exists = QStringLiteral("Report Exists ! \r\nThe existing report will be use.\r\n");
    struct Case {
        const char *name;
        bool source, target;
        const char *targetName;
        bool result;
        QString message;  // followed by the path concerned
        QByteArray targetAfter;
    } cases[] = {
        {"copied", true, false, "Journal 1.rtm", true, {}, "default"},
        {"kept", true, true, "Journal 1.rtm", true, exists, "changed"},
        {"kept in another letter case", true, true, "JOURNAL 1.RTM", true, exists, "changed"},
        {"no default", false, false, "Journal 1.rtm", false, notExists, {}},
        {"copy fails", true, false, "missing/Journal 1.rtm", false, "Cannot copy", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempAppDir dir;
        MessageRecorder messages;
        if (c.source)
            dir.write("Journal.rtm", "default");
        if (c.target)
            dir.write(c.targetName, "changed");
        const QString source = dir.file("Journal.rtm");
        // In the letter-case row the file on disk is JOURNAL 1.RTM while the path asked for says
        // Journal 1.rtm, so the match has to ignore case.
        const QString target = dir.file(c.target ? "Journal 1.rtm" : c.targetName);
        EXPECT_EQ(CopyDefaultReport(source, target), c.result);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.lastText().startsWith(c.message)) << messages.lastText().toStdString();
            if (c.message != u"Cannot copy") {
                // With a source present the message names the target that was kept; without one it
                // names the missing source.
                EXPECT_EQ(messages.lastText(), c.message + (c.source ? target : source));
            }
        }
        // "changed" differs from the template's "default", so an overwrite would show; a target
        // that was never made reads as empty.
        EXPECT_EQ(dir.read(c.targetName), c.targetAfter);
    }
}
