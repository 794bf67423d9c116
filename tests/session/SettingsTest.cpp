// Program settings: reading, defaults, number checks and the master setup reload.

#include "session/AppSettings.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/core/IniFile.h"
#include "MessageRecorder.h"
#include "TempAppDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace session;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

// The tests compare the complete question, so the line break has to be CR LF here as well.
const QString changedQuestion =
    QStringLiteral("Master Setup.ini File Changed !\r\nAre you sure to re-load Master Setup.ini File ?");

// Call this after the file's last write, because writing sets a new modification time. A failed
// ASSERT leaves only this helper; the calling test goes on.
void setTime(const QString &path, const QDateTime &time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// AppDir has to be set before LoadSetup, which finds Register.ini and Setup.ini through it. Each
// call starts from a fresh AppSettings, so no value is carried over from an earlier load.
AppSettings loaded(const TempAppDir &dir)
{
    AppSettings s;
    s.AppDir = dir.path();
    LoadSetup(s);
    return s;
}

}  // namespace

TEST(Settings, ReadsRegisterAndSetupWithTheirOwnCaseRules)
{
    TempAppDir dir;
    dir.write("Register.ini",
              "[LICENSEE]\r\nLICENSEE_NAME=Acme Retail\r\nLICENSEE_REG=REG-42\r\n"
              "[STORE]\r\nDEFAULT_STORE=S001\r\n[PRINTER]\r\nDEFAULT_PRINTER=Laser 1\r\n"
              "[REPORT]\r\nCACHE_PAGE=t\r\nREPORT_WITH_FILTER_CRITERIA=T\r\nJOURNAL=  templates/journal  \r\n"
              "ANALYSIS=templates/analysis\r\n[GENERAL]\r\nSN_COLUMN=5\r\n");
    dir.write("Setup.ini",
              "[GENERAL]\r\nSHOW_SQL_MESSAGE=t\r\nAMT_PICTURE=0.000\r\nQTY_PICTURE=#,##0.0\r\n"
              "COST_METHOD=latest\r\nVALID_DAYS=7\r\ndefault_triming_search_record=p\r\n");
    MessageRecorder messages;
    const AppSettings s = loaded(dir);
    EXPECT_EQ(s.CompanyName, "Acme Retail");
    EXPECT_EQ(s.CompanyRegNo, "");  // no TITLE: the registration number is left out
    EXPECT_EQ(s.DefaultStore, "S001");
    EXPECT_EQ(s.DefaultPrinter, "Laser 1");
    EXPECT_EQ(s.CachePage, "t");    // Register.ini values are kept as stored
    EXPECT_EQ(s.ReportWithFilterCriteria, "T");
    EXPECT_EQ(s.JournalFolder, "templates/journal");  // folders are trimmed
    EXPECT_EQ(s.AnalysisFolder, "templates/analysis");
    EXPECT_EQ(s.SnColumn, "5");
    // SN_LENGTH is not in the file, so its default stands beside the SN_COLUMN that was read.
    EXPECT_EQ(s.SnLength, "4");
    EXPECT_EQ(s.ShowSqlMessage, "T");  // Setup.ini [GENERAL] values are upper-cased
    EXPECT_EQ(s.CostMethod, "LATEST");
    EXPECT_EQ(s.DefaultSearchMatch, "P");
    EXPECT_EQ(s.ValidDays, "7");
    EXPECT_EQ(s.Pictures.AmtPicture, "0.000");
    EXPECT_EQ(s.Pictures.QtyPicture, "#,##0.0");
    EXPECT_EQ(s.Pictures.CosPicture, "0.00");
    // The rounding position comes from the decimals of AMT_PICTURE, made negative: 0.000 has three
    // and gives -3. RoundValue takes its digits in the same form.
    EXPECT_EQ(s.AmtRoundDigits, -3);
    EXPECT_TRUE(messages.texts().isEmpty());

    // The same LICENSEE_REG now shows because TITLE is 1.
    dir.write("Register.ini", "[REPORT]\r\nTITLE=1\r\n[LICENSEE]\r\nLICENSEE_REG=REG-42\r\n");
    EXPECT_EQ(loaded(dir).CompanyRegNo, "REG-42");
}

TEST(Settings, MissingFilesGiveTheDefaults)
{
    TempAppDir dir;
    MessageRecorder messages;
    const AppSettings s = loaded(dir);
    // A missing store or printer is one blank, not an empty text, so isEmpty() does not detect it.
    // CachePage below does default to empty.
    EXPECT_EQ(s.DefaultStore, " ");
    EXPECT_EQ(s.DefaultPrinter, " ");
    EXPECT_EQ(s.SerialNumberTracking, "F");
    EXPECT_EQ(s.AttributeSize, "F");
    EXPECT_EQ(s.CostMethod, "AVERAGE");
    EXPECT_EQ(s.DefaultSearchMatch, "B");
    EXPECT_EQ(s.Pictures.QtyPicture, "0.000");
    EXPECT_EQ(s.Pictures.AmtPicture, "0.00");
    EXPECT_EQ(s.AmtRoundDigits, -2);
    EXPECT_EQ(s.CachePage, "");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("Setup.ini")));  // reading creates nothing
}

// Numeric values are range-checked when read: each wrong one keeps its
// default and is named, with its file, section and key, in one message.
TEST(Settings, WrongNumbersKeepTheirDefaultsAndAreNamed)
{
    TempAppDir dir;
    const QByteArray longPicture = "0." + QByteArray(128, '0');  // 128 decimals once wrapped an 8-bit count
    dir.write("Register.ini", "[REPORT]\r\nTITLE=yes\r\n[LICENSEE]\r\nLICENSEE_REG=R1\r\n"
                              "[GENERAL]\r\nSN_COLUMN=4\r\nSN_LENGTH=500\r\n");
    // The values lie around the limits: ten decimals are just allowed, 7x is no number although it
    // starts with one, and -1 is just below the range.
    dir.write("Setup.ini", "[GENERAL]\r\nAMT_PICTURE=" + longPicture + "\r\nQTY_PICTURE=0.0000000000\r\n"
                           "VALID_DAYS=7x\r\nCUST_SHIP_DAYS=-1\r\n");
    MessageRecorder messages;
    const AppSettings s = loaded(dir);
    EXPECT_EQ(s.Pictures.AmtPicture, "0.00");
    EXPECT_EQ(s.AmtRoundDigits, -2);
    EXPECT_EQ(s.Pictures.QtyPicture, "0.0000000000");  // ten decimals are allowed
    EXPECT_EQ(s.ValidDays, "0");
    EXPECT_EQ(s.CustShipDays, "0");
    // The invalid TITLE falls back to its default, which leaves the registration number out
    // although LICENSEE_REG is R1.
    EXPECT_EQ(s.CompanyRegNo, "");
    // A wrong SN_LENGTH does not cost its neighbour SN_COLUMN the value that was read.
    EXPECT_EQ(s.SnColumn, "4");
    EXPECT_EQ(s.SnLength, "4");
    // The faults of both files are collected into one message instead of one box per value.
    ASSERT_EQ(messages.texts().size(), 1);
    const QString setup = dir.file("Setup.ini");
    const QString reg = dir.file("Register.ini");
    // The order is part of the check: faults from Register.ini come before those from Setup.ini.
    // The picture of 128 decimals is shown cut and followed by dots, while the count tells its
    // real length.
    EXPECT_EQ(messages.lastText().split("\r\n"),
              (QStringList{"Settings not valid, their defaults are used:",
                           "'yes' is not a valid integer value (" + reg + " [REPORT] TITLE)",
                           "'500' is out of the range 0 to 99 (" + reg + " [GENERAL] SN_LENGTH)",
                           "'0.000000000000000000...' has 128 decimals, more than 10 (" + setup +
                               " [GENERAL] AMT_PICTURE)",
                           "'7x' is not a valid integer value (" + setup + " [GENERAL] VALID_DAYS)",
                           "'-1' is out of the range 0 to 3650 (" + setup + " [GENERAL] CUST_SHIP_DAYS)"}));
}

TEST(Settings, LogOptionsAreCheckedTheSameWay)
{
    TempAppDir dir;
    // A good value stands between two wrong ones, to show that reading goes on after a fault.
    dir.write("Register.ini", "[REPORT]\r\nLOG_EXT=abc\r\nPOSW_LOG=1\r\nREPORTW_LOG=on\r\n");
    MessageRecorder messages;
    const LogSettings s = ReadLogSettings(dir.file("Register.ini"));
    EXPECT_EQ(s.LogExt, "000");
    EXPECT_TRUE(s.PosWLog);
    // "on" is not taken as a switch; the log keeps its default, which is off.
    EXPECT_FALSE(s.ReportWLog);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.lastText().contains("'abc' is not a valid integer value (" + dir.file("Register.ini") +
                                             " [REPORT] LOG_EXT)"));
    EXPECT_TRUE(messages.lastText().contains("'on' is not a valid integer value"));
}

TEST(Settings, SettingNumberChecksWholeNumbersInTheirRange)
{
    // Blanks around the number are ignored, and 12 is accepted as the upper end of 0 to 12, so the
    // range includes its ends. The next line shows the same for the lower end, with a negative
    // number.
    EXPECT_EQ(SettingNumber(" 12 ", "f.ini", "S", "K", 0, 12), 12);
    EXPECT_EQ(SettingNumber("-3", "f.ini", "S", "K", -3, 3), -3);
    // 13 and -1 lie one step outside the range on either side, and 99999999999 does not fit a
    // 32-bit integer. Each must raise the error rather than wrap or be cut to a valid number.
    for (const char *bad : {"", "1.5", "x", "13", "-1", "99999999999"})
        EXPECT_THROW(SettingNumber(bad, "f.ini", "S", "K", 0, 12), platform::IniValueError) << bad;
}

// The master Setup.ini reload: each case starts from a local Setup.ini and a
// master file and checks the question, the result and the files left.
TEST(Settings, MasterSetupReload)
{
    // Two days back keeps the local time apart from the time a fresh write gives, and an hour
    // added for the newer master still lies in the past.
    const QDateTime localTime = QDateTime::currentDateTime().addDays(-2);
    // Older is a case of its own because the reload compares for a different file time, not for a
    // later one: an older master is offered too.
    enum class Master { None, SameTime, Newer, Older };
    struct Case {
        const char *name;
        Master master;
        // What the user would reply. It is Yes in the two cases that ask nothing, so a reload
        // there could not be hidden by a No.
        bool answer;
        bool asked, reloaded;
    } cases[] = {
        {"no master file", Master::None, true, false, false},
        {"same file time", Master::SameTime, true, false, false},
        {"newer, answer No", Master::Newer, false, true, false},
        {"newer, answer Yes", Master::Newer, true, true, true},
        {"older, answer Yes", Master::Older, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempAppDir dir;
        dir.write("Setup.ini", "[GENERAL]\r\nCOST_METHOD=AVERAGE\r\n");
        // An existing backup shows both sides: it stays as it is without a reload, and a reload
        // replaces it.
        dir.write("Setup_.ini", "earlier backup");
        setTime(dir.file("Setup.ini"), localTime);
        const QString master = dir.file("master/Setup.ini");
        if (c.master != Master::None) {
            dir.write("master/Setup.ini", "[GENERAL]\r\nCOST_METHOD=LATEST\r\n");
            // The time is set after the master is written. SameTime uses the very localTime given
            // to the local file, although the contents differ, so the contents alone do not cause
            // a question.
            setTime(master, c.master == Master::SameTime ? localTime
                            : c.master == Master::Newer ? localTime.addSecs(3600)
                                                        : localTime.addSecs(-3600));
        }
        MessageRecorder messages;
        // The reply has to be in place before the call, since the question is asked inside it.
        messages.answerNext(c.answer);
        EXPECT_EQ(ReloadMasterSetupIni(dir.path(), master), c.reloaded);
        EXPECT_EQ(messages.texts(), c.asked ? QStringList{changedQuestion} : QStringList{});
        if (c.reloaded) {
            EXPECT_EQ(dir.read("Setup.ini"), "[GENERAL]\r\nCOST_METHOD=LATEST\r\n");
            // The backup now holds the local file from before the reload, so one earlier state can
            // be restored by hand.
            EXPECT_EQ(dir.read("Setup_.ini"), "[GENERAL]\r\nCOST_METHOD=AVERAGE\r\n");
            // The copy keeps the master's time, so the next start asks nothing.
            messages.clear();
            EXPECT_FALSE(ReloadMasterSetupIni(dir.path(), master));
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            EXPECT_EQ(dir.read("Setup.ini"), "[GENERAL]\r\nCOST_METHOD=AVERAGE\r\n");
            EXPECT_EQ(dir.read("Setup_.ini"), "earlier backup");
        }
    }
}

TEST(Settings, MasterReloadIsReportedAndTheNewCopyIsRead)
{
    TempAppDir dir;
    dir.write("Setup.ini", "[GENERAL]\r\nCOST_METHOD=AVERAGE\r\n");
    const QString master = dir.write("master/Setup.ini", "[GENERAL]\r\nCOST_METHOD=LATEST\r\n");
    setTime(dir.file("Setup.ini"), QDateTime::currentDateTime().addDays(-1));
    // The master's path comes from Register.ini, so LoadSetup has to read that file before it can
    // deal with Setup.ini.
    dir.write("Register.ini", "[DATABASE]\r\nLOAD_SETUP_INI_FILE=" + master.toUtf8() + "\r\n");
    MessageRecorder messages;
    // No reply is queued, so the recorder's own answer accepts the reload. LATEST shows that the
    // reload comes before Setup.ini is read; in the other order this start would still work with
    // AVERAGE.
    EXPECT_EQ(loaded(dir).CostMethod, "LATEST");
    // The second message comes from LoadSetup: ReloadMasterSetupIni called directly shows nothing
    // but the question.
    EXPECT_EQ(messages.texts(),
              (QStringList{changedQuestion,
                           "Master Setup.ini File Changed !\r\nRe-load master setup.ini file successful."}));
}

TEST(Settings, MasterReloadFailuresAreErrorsAndKeepTheLocalFile)
{
    TempAppDir dir;
    dir.write("Setup.ini", "local");
    const QString master = dir.write("master/Setup.ini", "master");
    setTime(dir.file("Setup.ini"), QDateTime::currentDateTime().addDays(-1));
    MessageRecorder messages;

    // A folder in the backup's place can be neither deleted nor replaced.
    dir.write("Setup_.ini/blocker", "x");
    try {
        ReloadMasterSetupIni(dir.path(), master);
        ADD_FAILURE() << "no error for a failing backup";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unable to create setup_.ini backup file.");
    }
    // The backup comes first, and when it fails the local file has not been touched.
    EXPECT_EQ(dir.read("Setup.ini"), "local");

    // A full disk (a file size limit below the master's size): the copy fails
    // after the backup was made.
    QDir(dir.file("Setup_.ini")).removeRecursively();
    // 4096 bytes exceed the limit of 100 set below, while the 5 bytes of "local" fit, so the
    // backup succeeds and the copy fails.
    dir.write("master/Setup.ini", QByteArray(4096, 'x'));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error that the reload can report.
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limited.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool raised = false;
    try {
        ReloadMasterSetupIni(dir.path(), master);
    } catch (const std::runtime_error &) {
        // The result is only noted here, because the limit must be lifted before a check can write
        // its own output.
        raised = true;
    }
    // The limit goes back before the signal handler; the other way round, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_TRUE(raised);
    // A copy that breaks off half way must not leave a shortened Setup.ini behind.
    EXPECT_EQ(dir.read("Setup.ini"), "local");
}
