// The catalogue window: the folders a group sees, opening entries and the log viewer.

#include "app/AppCatalogue.h"
#include "app/MainMenu.h"
#include "session/ReportCatalogue.h"
#include "app/dlg_LogBook.h"
#include "app/frm_Reporting.h"
#include "db/ScratchDatabases.h"
#include "AppEnvironment.h"
#include "CloseWindow.h"
#include "platform/core/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace app;
using namespace session;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

// A started program: group ADM holds a few codes, BRAND and LINK3 are link
// users with and without link rows, SUP1 logs in for a supplier group.
class CatalogueWindow : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // REPORTW_LOG switches on the log that reportLog reads back, and LICENSEE_NAME reappears in
    // the status bar. Both have to be in place before the program starts.
    CatalogueWindow()
        : AppEnvironment(Builder().file("Register.ini", "[STORE]\r\nDEFAULT_STORE=S001\r\n[LICENSEE]\r\n"
                                                        "LICENSEE_NAME=Demo Co\r\n[REPORT]\r\nREPORTW_LOG=1\r\n"
                                                        "POSW_LOG=1\r\n"))
    {
    }

    void SetUp() override
    {
        testing_support::Seed seed;
        seed.stores({"M_CODE", "M_DESC"}, {{"S001", "Main"}});
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"ADM", "Admin", "F"}, {"SUP", "Suppliers", "T"}});
        // Both groups get the same six codes, so a difference between the folder lists comes from
        // the supplier flag or the user's link type and never from the rights.
        for (const char *group : {"ADM", "SUP"})
            seed.rights(group, {"QUOJOU", "DLVCUS", "OFFMIS", "RECJOU", "TRFJOU", "RWLOGB"});
        seed.rows("POSAPP", "MAS_USER", {"M_CODE", "M_DESC", "M_USERGROUP", "M_LINK"},
                  {{"ADMIN", "Administrator", "ADM", 0},
                   {"BRAND", "Brand Buyer", "ADM", 1},
                   {"LINK3", "No Rows", "ADM", 3},
                   {"SUP1", "Supplier One", "SUP", 0}});
        seed.rows("POSAPP", "MAS_USER_LINK", {"M_USER", "M_LINK", "M_CODE"}, {{"BRAND", 1, "B1"}});
        seed.writeTo(dbs);
    }

    // Closes the catalogue while its main window still exists. Tests that have closed it
    // themselves leave a null pointer here.
    void TearDown() override
    {
        testing_support::closeWindow(catalogue);
    }

    // The ASSERT leaves only this helper and not the calling test, so after a refused start
    // catalogue is still null. A test that goes on to use it can check the pointer first.
    void start(const QString &user)
    {
        main = std::make_unique<TfrmSystem>(dir.path(), QStringList{"-#U" + user});
        main->show();
        ASSERT_FALSE(main->terminateRequested()) << messages.texts().join(" | ").toStdString();
        catalogue = new TfrmReporting(main.get());
        catalogue->show();
    }

    // Today's Report log with each line's time cut off ("hh:mm:ss " checked).
    QStringList reportLog() const
    {
        // The quoted parts of the pattern are taken literally: 9 March 2026 gives
        // Log/Report/2026/03/Report-20260309.000.
        const QDate today = QDate::currentDate();
        const QByteArray bytes = dir.read(today.toString("'Log/Report/'yyyy'/'MM'/Report-'yyyyMMdd'.000'"));
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        // Splitting a text that ends in CR LF leaves an empty last element. Taking it off checks
        // the line end and keeps it from being counted as a line.
        EXPECT_EQ(lines.takeLast(), "");  // every line ends in CR LF
        static const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d ");
        for (QString &line : lines)
            if (!line.isEmpty()) {
                EXPECT_TRUE(time.match(line).hasMatch()) << line.toStdString();
                // "hh:mm:ss " is nine characters. Empty lines are kept as they are, because
                // closing the program writes one that the tests compare.
                line = line.mid(9);
            }
        return lines;
    }

    std::unique_ptr<TfrmSystem> main;
    // A QPointer turns null when the window is deleted, which lets the tests see that closing the
    // catalogue also destroys it.
    QPointer<TfrmReporting> catalogue;
};

}  // namespace

TEST_F(CatalogueWindow, FoldersListWhatTheUsersGroupHolds)
{
    // What a supplier group sees: the two transfer entries are left out although SUP holds TRFJOU
    // as well.
    const QStringList receiving = {"Stock Receive Journal", "Stock Receive Journal By Sku",
                                   "Stock Receive Journal By Grouping", "Stock Receive Journal/ERP Portal"};
    const QStringList allAp = receiving + QStringList{"Stock Transfer Journal", "Stock Transfer Journal By Sku"};
    // A user with a link type loses the customer report and the offer listing, whether or not
    // there are link rows: BRAND has one and LINK3 none, yet their lists are the same. SUP1 has
    // link type 0 and keeps both, but loses the transfers.
    struct Case {
        const char *user;
        QStringList arJournal, apJournal, listing;
    } cases[] = {
        {"ADMIN", {"Quotation Journal", "Sales/Delivery Report By Customer"}, allAp, {"Stock On Offer Listing"}},
        {"BRAND", {"Quotation Journal"}, allAp, {}},  // link type 1 with link rows
        {"LINK3", {"Quotation Journal"}, allAp, {}},  // link type 3 without link rows
        {"SUP1", {"Quotation Journal", "Sales/Delivery Report By Customer"}, receiving, {"Stock On Offer Listing"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        start(c.user);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->windowTitle(), "Kivo Backend Reporting v10.9.24.0");
        // The main window is disabled for as long as the catalogue is open and enabled again by
        // its closing, checked further down.
        EXPECT_FALSE(main->isEnabled());
        ASSERT_TRUE(catalogue->selectFolder("Stock AR Journal"));
        EXPECT_EQ(catalogue->lbReporting->text(), "Stock Journal | Stock AR Journal");
        EXPECT_EQ(catalogue->listedEntries(), c.arJournal);
        // A group node that is no folder changes nothing.
        catalogue->selectFolder("Stock Journal");
        EXPECT_EQ(catalogue->lbReporting->text(), "Stock Journal | Stock AR Journal");
        catalogue->selectFolder("Stock AP Journal");
        EXPECT_EQ(catalogue->listedEntries(), c.apJournal);
        catalogue->selectFolder("Stock Listing");
        EXPECT_EQ(catalogue->listedEntries(), c.listing);
        catalogue->selectFolder("Stock Analysis");  // the group node of the same text
        EXPECT_EQ(catalogue->listedEntries(), QStringList{"Sales Versus Stock Report"});
        testing_support::closeWindow(catalogue);
        EXPECT_FALSE(catalogue);
        EXPECT_TRUE(main->isEnabled());
        // Ends this user's session before the next pass starts another one.
        main.reset();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// Every listed entry has its icon; the log viewer is wide enough for its
// caption.
TEST_F(CatalogueWindow, EntriesShowIconsAndTheLogViewerItsCaption)
{
    start("ADMIN");
    ASSERT_TRUE(catalogue->selectFolder("Stock AP Journal"));
    // Without this check an empty list would let the loop below pass without looking at a single
    // icon.
    ASSERT_GT(catalogue->tvSubReporting->topLevelItemCount(), 0);
    for (int i = 0; i < catalogue->tvSubReporting->topLevelItemCount(); ++i)
        EXPECT_FALSE(catalogue->tvSubReporting->topLevelItem(i)->icon(0).isNull()) << i;

    auto *viewer = new TdlgLogBook;
    const QString caption = QStringLiteral("Stock Inventory Log Book");
    int width = 0;
    // The handler plays the user while Execute has the dialog open, so it must be set before that
    // call. The width is read after show, when the layout has taken effect.
    messages.onNextModal([&](QDialog *dialog) {
        dialog->show();
        width = dialog->width();
        return 0;
    });
    viewer->Execute("STOCK", caption);
    // The 100 pixels are room beside the text for the rest of the title bar.
    EXPECT_GT(width, viewer->fontMetrics().horizontalAdvance(caption) + 100);
    // Execute returns with the viewer still alive, so the test deletes it.
    delete viewer;
}

TEST_F(CatalogueWindow, OpeningAnEntryLogsAndSetsTheSelectedTitle)
{
    QString seenTitle, seenMode;
    // The title is only set while the entry's window is being opened, so it has to be captured
    // inside the callback. After the double click it is empty again.
    registerCatalogueEntry("Quotation Journal", [&](const CatalogueContext &context) {
        seenTitle = SelectedReportTitle();
        seenMode = context.mode;
    });
    start("ADMIN");
    EXPECT_EQ(catalogue->stbMainMenu[2]->text(), "[ ADM ] Administrator");
    EXPECT_EQ(catalogue->stbMainMenu[3]->text(), "Demo Co");
    EXPECT_EQ(catalogue->stbMainMenu[4]->text(), "Store : S001");
    catalogue->selectFolder("Stock AR Journal");

    catalogue->tvSubReportingDblClick();  // nothing selected: nothing happens
    ASSERT_TRUE(catalogue->selectEntry("Quotation Journal"));
    catalogue->tvSubReportingDblClick();
    EXPECT_EQ(seenTitle, "Quotation Journal");
    EXPECT_EQ(seenMode, "NORM");
    EXPECT_EQ(SelectedReportTitle(), "");
    EXPECT_TRUE(catalogue->tvSubReporting->selectedItems().isEmpty());

    // Closed before the log is read, because closing writes the last {Close} line and the empty
    // line after it.
    testing_support::closeWindow(catalogue);
    // The registered callback refers to local variables of this test and would dangle if it stayed
    // registered after the test returns.
    unregisterCatalogueEntry("Quotation Journal");
    // The fields are padded so that the lines align: the user code with dots to six characters
    // ("ADMIN."), the title with dots to a common width, and the action with blanks to ten
    // ("Close" and five blanks).
    EXPECT_EQ(reportLog().join('|').toStdString(), QStringList({
                               "[ADMIN.] Kivo Backend Reporting v10.9.24.0............ : {Activate  } # ",
                               "[ADMIN.] Quotation Journal............................ : {Activate  } # ",
                               "[ADMIN.] Quotation Journal............................ : {Close     } # ",
                               "[ADMIN.] Kivo Backend Reporting v10.9.24.0............ : {Close     } # ",
                               "",
                           }).join('|').toStdString());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(CatalogueWindow, AFailingWindowStillClosesItsEntry)
{
    // The title must be set before the window fails, and the failure must still clear it, drop the
    // selection and log the close.
    registerCatalogueEntry("Quotation Journal", [](const CatalogueContext &) {
        EXPECT_EQ(SelectedReportTitle(), "Quotation Journal");
        throw std::runtime_error("Template missing");
    });
    start("ADMIN");
    catalogue->selectFolder("Stock AR Journal");
    catalogue->selectEntry("Quotation Journal");
    // Emitting the signal takes the same way as a real click, including the handler that turns the
    // exception into a message. A direct call of the method would let it through to the test.
    catalogue->tvSubReporting->itemClicked(catalogue->tvSubReporting->currentItem(), 0);  // as a click does
    unregisterCatalogueEntry("Quotation Journal");

    EXPECT_EQ(messages.texts(), QStringList{"Template missing"});
    EXPECT_EQ(SelectedReportTitle(), "");
    EXPECT_TRUE(catalogue->tvSubReporting->selectedItems().isEmpty());
    const QStringList lines = reportLog();
    // Three lines: the program's start, the entry's opening and its closing. The catalogue is
    // still open, so its own close is not there yet.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].contains("Quotation Journal...") && lines[2].contains("{Close     }"));

    // An entry without a registered window is a build fault, shown as an error.
    messages.clear();
    catalogue->selectEntry("Sales/Delivery Report By Customer");
    // Called directly, the method lets its exception out, so runHandler is needed here to turn it
    // into the message checked below.
    platform::runHandler([&] { catalogue->tvSubReportingDblClick(); });
    EXPECT_EQ(messages.texts(),
              QStringList{"No window is registered for \"Sales/Delivery Report By Customer\"."});
}

TEST_F(CatalogueWindow, ReportLogBookShowsTheDaysFileThisProgramWrote)
{
    // Registers the real entries, since this test goes through the actual log viewer and not
    // through a callback of its own.
    RegisterCatalogueEntries();
    start("ADMIN");
    catalogue->selectFolder("User Log Book");
    EXPECT_EQ(catalogue->listedEntries(), QStringList{"Stock Zozuviri Log Book"});

    QString caption, shown;
    messages.onNextModal([&](QDialog *dialog) {
        auto *viewer = qobject_cast<TdlgLogBook *>(dialog);
        EXPECT_NE(viewer, nullptr);
        caption = viewer->windowTitle();
        // The handler gets the dialog without its having been shown, so the step that fills in the
        // date and the extension is called by hand.
        viewer->FormShow();
        EXPECT_EQ(viewer->DateTimePicker1->date(), QDate::currentDate());
        EXPECT_EQ(viewer->CurrencyEdit1->text(), "000");
        // Set from inside the first handler because the preview opens while the viewer is still
        // open, on the click below.
        messages.onNextModal([&](QDialog *preview) {
            EXPECT_EQ(preview->windowTitle(), "Preview User Log Book");
            shown = preview->findChild<QPlainTextEdit *>()->toPlainText();
            return 0;
        });
        viewer->BitBtn2->click();
        return 0;
    });
    catalogue->selectEntry("Stock Zozuviri Log Book");
    catalogue->tvSubReportingDblClick();
    // Delivers the pending deleteLater calls, which would otherwise wait for an event loop that
    // this test does not run. Only then can dlgLogBook be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(caption, "Stock Zozuviri Log Book");
    const QStringList lines = shown.split('\n');
    // The caption, an empty line and at least two log lines. The viewer's own opening is among
    // them, so it was logged before the file was read.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Stock Zozuviri Log Book");
    EXPECT_EQ(lines[1], "");
    // Only the end is compared, as the line begins with the time of the run.
    EXPECT_TRUE(lines[2].endsWith("[ADMIN.] Kivo Backend Reporting v10.9.24.0............ : {Activate  } # "));
    EXPECT_TRUE(lines[3].endsWith("[ADMIN.] Stock Zozuviri Log Book...................... : {Activate  } # "));
    EXPECT_EQ(dlgLogBook(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST(LogBookPaths, OtherProgramsPathsFirstThenThisProgramsFile)
{
    const QDate day(2026, 3, 9);
    LogSettings none;  // LOG empty, LOG_EXT 000
    LogSettings set;
    set.LogPath = "/logs";
    set.LogExt = "7";
    // The extension is written with three digits, and 0 becomes "Log" in the first path. The
    // second path uses the configured text as it stands when the number matches it: with LogExt
    // "7", extension 7 gives ".7" but extension 8 gives ".008". Without a log path the first
    // candidate lies directly under the program folder and the second under its Log folder. STOCK
    // has no second candidate.
    struct Case {
        const char *kind;
        LogSettings settings;
        int extension;
        QStringList expected;
    } cases[] = {
        {"REPORT", none, 0, {"/app/REPORT/2026/03/REPORT-20260309.Log", "/app/Log/Report/2026/03/Report-20260309.000"}},
        {"POS", set, 7, {"/logs/POS/2026/03/POS-20260309.007", "/logs/BackEnd/2026/03/BackEnd-20260309.7"}},
        {"POS", set, 8, {"/logs/POS/2026/03/POS-20260309.008", "/logs/BackEnd/2026/03/BackEnd-20260309.008"}},
        {"STOCK", set, 7, {"/logs/STOCK/2026/03/STOCK-20260309.007"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogBookCandidates(c.kind, c.settings, "/app", day, c.extension), c.expected) << c.kind;
}

TEST_F(CatalogueWindow, MissingLogBookIsReportedAndTheViewerStaysOpen)
{
    start("ADMIN");
    auto *viewer = new TdlgLogBook;
    messages.onNextModal([&](QDialog *) {
        viewer->FormShow();
        // A day long past, for which this test folder holds no log.
        viewer->DateTimePicker1->setDate(QDate(2001, 2, 3));
        viewer->BitBtn2->click();
        return 0;
    });
    viewer->Execute("STOCK", "Stock Inventory Log Book");
    // The message names the path that was tried, with ".Log" because the extension is left at 0.
    EXPECT_EQ(messages.texts(),
              QStringList{"User Log Book Not Found !\r\n[" + dir.path() + "/STOCK/2001/02/STOCK-20010203.Log]"});
    // The viewer must still be registered after the failed search, so the user can choose another
    // day. The test then deletes it.
    EXPECT_EQ(dlgLogBook(), viewer);
    delete viewer;
}

TEST_F(CatalogueWindow, MinimiseAtStartupAndWindowCaptionsOnClose)
{
    // Written before the start because both settings take effect while the program starts up.
    dir.write("Setup.ini", "[GENERAL]\r\nSHOW_FORM_CAPTION=T\r\n[REPORT]\r\nWINDOW_MIN=T\r\n");
    start("ADMIN");
    EXPECT_TRUE(catalogue->CheckBox1->isChecked());
    EXPECT_TRUE(main->isMinimized());
    catalogue->CheckBox1->click();  // unticks: takes effect at the next start
    EXPECT_TRUE(dir.read("Setup.ini").contains("WINDOW_MIN=F"));

    catalogue->close();
    // With SHOW_FORM_CAPTION=T a closing window shows its caption as a message. The loop below
    // makes sure that these are plain messages and that no error is among them.
    EXPECT_TRUE(messages.texts().contains("Kivo Backend Reporting v10.9.24.0")) << messages.texts().join("|").toStdString();
    for (const auto &m : messages.messages())
        EXPECT_EQ(m.kind, platform::MessageKind::Plain);
}

TEST_F(CatalogueWindow, AnUnwritableLogIsReportedOnceAndNeverStopsAnEntry)
{
    // An ordinary file stands where the log folder should be, so no folder can be created under
    // it, whatever rights the test runs with.
    const QString blocked = dir.write("blocked", "a file where the log folder should be");
    dir.write("Register.ini", "[STORE]\r\nDEFAULT_STORE=S001\r\n[REPORT]\r\nREPORTW_LOG=1\r\nLOG=" +
                                  blocked.toUtf8() + "\r\n");
    int opened = 0;
    registerCatalogueEntry("Quotation Journal", [&](const CatalogueContext &) { ++opened; });
    start("ADMIN");
    catalogue->selectFolder("Stock AR Journal");
    // The start, both openings and closings and the final close each try to write the log, yet
    // only the first failure may be reported. The entry must open both times all the same.
    for (int i = 0; i < 2; ++i) {
        catalogue->selectEntry("Quotation Journal");
        catalogue->tvSubReportingDblClick();
    }
    catalogue->close();
    unregisterCatalogueEntry("Quotation Journal");

    EXPECT_EQ(opened, 2);
    // With LOG set, the Report folder comes directly under that path, without a Log folder in
    // between, and the message names the month's folder and not the file.
    const QString year = QDate::currentDate().toString("yyyy/MM");
    EXPECT_EQ(messages.texts(), QStringList{"Cannot create " + blocked + "/Report/" + year});
}
