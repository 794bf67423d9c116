// The report dialog: saved layouts, the design rights and broken Report.ini files.

#include "FileSizeLimit.h"
#include "ReportDialogFixture.h"

#include "platform/report/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace dlgreport_test;
using framework::TdlgReport;

namespace {

// Drives the report dialog through its buttons and compares what it shows with what it leaves on
// disk. Report.ini and the templates are prepared first, since the dialog reads its saved layouts
// while it is constructed; then come the clicks and the checks of list, messages and file
// contents. A layout's number links its key in Report.ini, its place in the list and its template:
// layout 1 is key 1, item 1 and "Store Journal 1.rtm", while item 0 is Default Format. Broken
// files and a failed write must leave Report.ini byte for byte as it was.
const QByteArray section = "[Store Journal Without Sku Details]\r\n";
// The dialog puts the template's path after this text and the next, so a case adds the path it
// expects.
const QString notExists = QStringLiteral("Default Report Not Exists !\r\nNo additional report to be create.\r\n");
const QString reportExists = QStringLiteral("Report Exists ! \r\nThe existing report will be use.\r\n");

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Goes through the buttons as a user would; click() does nothing on a disabled button, so a
// stopped dialog ignores these steps.
void typeNewLayout(TdlgReport &dlg, const QString &name)
{
    dlg.SBtnNew->click();
    dlg.edtReport->setText(name);
    dlg.SBtnSave->click();
}

// Browse state: the list shown, naming buttons off, the others on (designer).
void expectBrowsing(const TdlgReport &dlg)
{
    // isHidden() rather than isVisible(), because the dialog is often not shown here and a child
    // of a hidden window is never visible.
    EXPECT_FALSE(dlg.CBoxReport->isHidden());
    EXPECT_TRUE(dlg.edtReport->isHidden());
    EXPECT_FALSE(dlg.SBtnSave->isEnabled());
    EXPECT_FALSE(dlg.SBtnCancel->isEnabled());
    EXPECT_TRUE(dlg.SBtnNew->isEnabled());
    EXPECT_TRUE(dlg.SBtnRename->isEnabled());
    EXPECT_TRUE(dlg.SBtnDefault->isEnabled());
}

}  // namespace

// One scratch folder; every case starts from its own Report.ini and the
// store journal's default template alone in the journal folder.
TEST(ReportDialogLayouts, ListAndLayoutButtonsOverReportIni)
{
    ReportDialogEnv env;
    StoreFilter filter;
    // Kept in memory because each case below deletes the journal's templates and writes this one
    // back.
    const QByteArray templateText = env.dir.read("Journal/Store Journal.rtm");
    ASSERT_FALSE(templateText.isEmpty());

    // Null and empty differ in these fields: a null ini means no file at all, a null iniAfter
    // means unchanged, while iniAfter "" expects a file that exists and is empty.
    struct Case {
        const char *name;
        QByteArray ini;  // Report.ini before; null: no file
        std::function<void(TdlgReport &)> act;
        QStringList list;
        int selected;
        QByteArray iniAfter;    // null: as before
        QStringList messages;  // each the start of the text shown
        std::function<void(TdlgReport &)> check;
    };
    // A missing key 2 leaves an empty item, so that Three stays item 3. A default of 5 in a list
    // of two selects nothing, index -1, and Preview then fails on "Store Journal -1.rtm". Line
    // breaks in a typed name become blanks: "A\r\n[B]\nREPORT_COUNT=9" is saved as "1=A [B]
    // REPORT_COUNT=9", one line that cannot start a section or add a key.
    const Case cases[] = {
        {"no Report.ini", {}, {}, {"Default Format"}, 0, "", {}, {}},
        {"three layouts without key 2", section + "REPORT_COUNT=3\r\n1=One\r\n3=Three\r\n", {},
         {"Default Format", "One", "", "Three"}, 0, {}, {}, {}},
        {"default beyond the list", section + "REPORT_COUNT=1\r\n1=One\r\nDEFAULT_REPORT=5\r\n",
         [](TdlgReport &d) { d.BitBtn1->click(); }, {"Default Format", "One"}, -1, {},
         {"Cannot open the report template \"" + env.journalFile("Store Journal -1.rtm") + "\""},
         [&env](TdlgReport &) { EXPECT_TRUE(env.messages.modalNames().isEmpty()); }},
        {"new then save", {}, [](TdlgReport &d) { typeNewLayout(d, "Monthly"); }, {"Default Format", "Monthly"}, 1,
         section + "REPORT_COUNT=1\r\n1=Monthly\r\n", {},
         [&](TdlgReport &d) {
             // No layout was saved before, so this one gets number 1, and its file is a
             // byte-for-byte copy of the default template.
             EXPECT_EQ(env.dir.read("Journal/Store Journal 1.rtm"), templateText);
             expectBrowsing(d);
         }},
        {"new over an existing file", section + "REPORT_COUNT=1\r\n1=One\r\n",
         [&env](TdlgReport &d) {
             // With one layout saved the next number is 2, and its file already exists. The dialog
             // says so, registers the name and keeps the file's content instead of copying over
             // it.
             env.dir.write("Journal/Store Journal 2.rtm", "mine");
             typeNewLayout(d, "Second");
         },
         {"Default Format", "One", "Second"}, 2, section + "REPORT_COUNT=2\r\n1=One\r\n2=Second\r\n",
         {reportExists + env.journalFile("Store Journal 2.rtm")},
         [&env](TdlgReport &) { EXPECT_EQ(env.dir.read("Journal/Store Journal 2.rtm"), "mine"); }},
        {"new then cancel", section + "REPORT_COUNT=1\r\n1=One\r\n",
         [](TdlgReport &d) {
             // New and a typed name alone change nothing on disk; Cancel also clears the name and
             // the mode.
             d.SBtnNew->click();
             d.edtReport->setText("Dropped");
             d.SBtnCancel->click();
         },
         {"Default Format", "One"}, 0, {}, {},
         [&env](TdlgReport &d) {
             EXPECT_FALSE(QFile::exists(env.journalFile("Store Journal 2.rtm")));
             EXPECT_EQ(d.edtReport->text(), "");
             EXPECT_EQ(d.edtReportMode(), "");
             expectBrowsing(d);
         }},
        {"new with an empty name", section + "REPORT_COUNT=1\r\n1=One\r\n",
         [](TdlgReport &d) { typeNewLayout(d, " "); }, {"Default Format", "One"}, 0, {},
         {"Report Name Cannot Be Empty !"},
         [&env](TdlgReport &d) {
             // A blank name counts as empty. The dialog stays in naming mode "N", so the name can
             // be typed again, and Report.ini stays as it was.
             EXPECT_FALSE(QFile::exists(env.journalFile("Store Journal 2.rtm")));
             EXPECT_FALSE(d.edtReport->isHidden()) << "still naming";
             EXPECT_EQ(d.edtReportMode(), "N");
         }},
        {"rename to an empty name", section + "REPORT_COUNT=1\r\n1=One\r\n",
         [](TdlgReport &d) {
             d.CBoxReport->setCurrentIndex(1);
             d.SBtnRename->click();
             d.edtReport->clear();
             d.SBtnSave->click();
         },
         {"Default Format", "One"}, 1, {}, {"Report Name Cannot Be Empty !"}, {}},
        {"rename Default Format", section + "REPORT_COUNT=1\r\n1=One\r\n", [](TdlgReport &d) { d.SBtnRename->click(); },
         {"Default Format", "One"}, 0, {}, {"Default Report Not Allow To Rename !"},
         [](TdlgReport &d) {
             EXPECT_EQ(d.edtReportMode(), "");
             EXPECT_TRUE(d.edtReport->isHidden());
             EXPECT_TRUE(d.SBtnNew->isEnabled());
         }},
        {"rename a layout", section + "REPORT_COUNT=2\r\n1=One\r\n2=Two\r\n",
         [](TdlgReport &d) {
             // Renaming changes the value of key 1 and keeps the number, so the layout's place and
             // template name stay. No template is needed: file 1 exists neither before nor after.
             d.CBoxReport->setCurrentIndex(1);
             d.SBtnRename->click();
             EXPECT_EQ(d.edtReport->text(), "One");
             EXPECT_EQ(d.edtReportMode(), "R");
             EXPECT_FALSE(d.SBtnNew->isEnabled());
             d.edtReport->setText("First");
             d.SBtnSave->click();
         },
         {"Default Format", "First", "Two"}, 1, section + "REPORT_COUNT=2\r\n1=First\r\n2=Two\r\n", {},
         [&env](TdlgReport &) { EXPECT_FALSE(QFile::exists(env.journalFile("Store Journal 1.rtm"))); }},
        {"default, answered Yes", section + "REPORT_COUNT=2\r\n1=One\r\n2=Two\r\n",
         [&env](TdlgReport &d) {
             d.CBoxReport->setCurrentIndex(2);
             // The answer is queued before the click, as the question is asked and answered within
             // it.
             env.messages.answerNext(true);
             d.SBtnDefault->click();
         },
         {"Default Format", "One", "Two"}, 2, section + "REPORT_COUNT=2\r\n1=One\r\n2=Two\r\nDEFAULT_REPORT=2\r\n",
         {"Two Set As Default Report ?"}, {}},
        {"default, answered No", section + "REPORT_COUNT=2\r\n1=One\r\n2=Two\r\n",
         [&env](TdlgReport &d) {
             d.CBoxReport->setCurrentIndex(1);
             env.messages.answerNext(false);
             d.SBtnDefault->click();
         },
         {"Default Format", "One", "Two"}, 1, {}, {"One Set As Default Report ?"}, {}},
        {"no default template", {},
         [&env](TdlgReport &d) {
             // Removed after the dialog was built: the template is looked for when the new layout
             // is made, and without it no count is written, so Report.ini stays empty.
             QFile::remove(env.journalFile("Store Journal.rtm"));
             typeNewLayout(d, "Monthly");
         },
         {"Default Format"}, 0, "", {notExists + env.journalFile("Store Journal.rtm")},
         [&env](TdlgReport &d) {
             EXPECT_FALSE(QFile::exists(env.journalFile("Store Journal 1.rtm")));
             expectBrowsing(d);
         }},
        {"typed name with line breaks", {}, [](TdlgReport &d) { typeNewLayout(d, "A\r\n[B]\nREPORT_COUNT=9"); },
         {"Default Format", "A [B] REPORT_COUNT=9"}, 1, section + "REPORT_COUNT=1\r\n1=A [B] REPORT_COUNT=9\r\n", {},
         {}},
        {"return while naming saves the name, not Preview", {},
         [](TdlgReport &d) {
             d.show();
             d.SBtnNew->click();
             QTest::keyClicks(d.edtReport, "Q1 [draft]");
             // Return in a dialog normally presses its default button; here it must save the name
             // instead of starting a preview.
             QTest::keyClick(d.edtReport, Qt::Key_Return);
         },
         {"Default Format", "Q1 [draft]"}, 1, section + "REPORT_COUNT=1\r\n1=Q1 [draft]\r\n", {},
         [&env](TdlgReport &d) {
             EXPECT_TRUE(env.messages.modalNames().isEmpty());  // nothing previewed
             expectBrowsing(d);
             d.hide();
         }},
        {"count not a number", section + "REPORT_COUNT=abc\r\n", {}, {"Default Format"}, 0, {},
         {"'abc' is not a valid integer value (Report.ini [Store Journal Without Sku Details] REPORT_COUNT)"}, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(env.dir.file("Report.ini"));
        // The pattern has to match from the start of the name, so "OS Store Journal.rtm" stays.
        for (const QString &f : QDir(env.dir.file("Journal")).entryList({"Store Journal*.rtm"}))
            QFile::remove(env.journalFile(f));
        env.dir.write("Journal/Store Journal.rtm", templateText);
        if (!c.ini.isNull())
            env.writeReportIni(c.ini);
        env.messages.clear();

        // Built after the files are in place, as the list and the message about a bad count come
        // from construction.
        TdlgStoreJournalRpt dlg(filter);
        // Calling an empty std::function would throw, so cases without an action skip the call.
        if (c.act)
            c.act(dlg);
        EXPECT_EQ(items(dlg.CBoxReport), c.list);
        EXPECT_EQ(dlg.CBoxReport->currentIndex(), c.selected);
        // Holds for the cases that started without the file too: the dialog creates it.
        EXPECT_TRUE(env.reportIniExists());
        EXPECT_EQ(env.dir.read("Report.ini"), c.iniAfter.isNull() ? c.ini : c.iniAfter);
        const QStringList shown = env.messages.texts();
        EXPECT_EQ(shown.size(), c.messages.size()) << shown.join(" | ").toStdString();
        // EXPECT_EQ on the sizes does not stop the test, so qMin keeps both indexes in range when
        // they differ.
        for (qsizetype i = 0; i < qMin(shown.size(), c.messages.size()); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.messages[i])) << shown[i].toStdString();
        if (c.check)
            c.check(dlg);
    }
}

TEST(ReportDialogRights, WithoutTheDesignRightNoDesignerNewOrRename)
{
    ReportDialogEnv env(QStringLiteral("CLERK"));
    env.writeReportIni(section + "REPORT_COUNT=1\r\n1=One\r\n");
    StoreFilter filter;
    TdlgStoreJournalRpt dlg(filter);

    EXPECT_FALSE(dlg.cbDesign->isEnabled());
    EXPECT_FALSE(dlg.SBtnNew->isEnabled());
    EXPECT_FALSE(dlg.SBtnRename->isEnabled());
    dlg.cbDesign->click();
    // Layout 1 is chosen so that Rename cannot be refused merely because Default Format is
    // selected.
    dlg.CBoxReport->setCurrentIndex(1);
    dlg.SBtnRename->click();
    dlg.SBtnNew->click();
    EXPECT_FALSE(dlg.cbDesign->isChecked());
    EXPECT_TRUE(dlg.edtReport->isHidden());

    // Save and Cancel are on at creation; pressing them must not give New
    // and Rename back.
    dlg.SBtnCancel->click();
    dlg.SBtnSave->click();
    EXPECT_FALSE(dlg.SBtnNew->isEnabled());
    EXPECT_FALSE(dlg.SBtnRename->isEnabled());

    // The default layout can still be chosen.
    env.messages.answerNext(true);
    // Item 1 is still selected, which is why DEFAULT_REPORT=1 is expected.
    dlg.SBtnDefault->click();
    EXPECT_EQ(env.dir.read("Report.ini"), section + "REPORT_COUNT=1\r\n1=One\r\nDEFAULT_REPORT=1\r\n");

    // A box ticked all the same is checked again at Preview.
    env.messages.clear();
    // setChecked() works on a disabled box, where click() does not, so this reaches the check made
    // at Preview.
    dlg.cbDesign->setChecked(true);
    dlg.CBoxReport->setCurrentIndex(0);
    dlg.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(),
              QStringList{"Access Denied !\r\nUser was not allow to entry this section (LEVEL)."});
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
}

TEST(ReportDialogRights, TheDesignerOpensOnTheChosenLayoutForPreviewAndPrint)
{
    ReportDialogEnv env;
    env.writeReportIni(section + "REPORT_COUNT=1\r\n1=One\r\n");
    env.dir.write("Journal/Store Journal 1.rtm", env.dir.read("Journal/Store Journal.rtm"));
    StoreFilter filter;
    TdlgStoreJournalRpt dlg(filter);
    ASSERT_TRUE(dlg.cbDesign->isEnabled());

    // Until the designer is installed, the user is told it is not there.
    dlg.cbDesign->click();
    dlg.BitBtn1->click();
    // With the box ticked and no designer set, Preview gives this message and opens nothing.
    EXPECT_EQ(env.messages.texts(), QStringList{"The report designer is not available yet."});

    QStringList opened;
    const auto previous = framework::setReportDesigner([&](report::Report &r, const QString &file, const framework::ReportPreview &) {
        opened << r.name() + " " + QFileInfo(file).fileName();
        // The designer gets a report whose layout is loaded and whose heading is already filled
        // from the settings, company name and registration number joined by a blank.
        EXPECT_TRUE(r.hasLayout());
        auto *heading = r.component<report::Label>("ppLblName");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->caption, "Kivo Retail Sdn Bhd 123-X");
    });
    dlg.BitBtn1->click();
    // The box is still ticked, so Print on layout 1 opens the designer as well.
    dlg.CBoxReport->setCurrentIndex(1);
    dlg.BitBtn3->click();
    framework::setReportDesigner(previous);

    EXPECT_EQ(opened, (QStringList{"ppRStoreJournal Store Journal.rtm", "ppRStoreJournal Store Journal 1.rtm"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty());  // nothing previewed or printed
}

// A broken REPORT_COUNT or DEFAULT_REPORT stops the dialog after its message:
// it never opens, so New Report cannot register over saved layout 1.
TEST(ReportDialogLayouts, ABrokenNumberInReportIniStopsTheDialog)
{
    ReportDialogEnv env;
    StoreFilter filter;
    const QByteArray layouts = "REPORT_COUNT=1\r\n1=Monthly\r\n";
    // "1x" is refused as a whole instead of being read as 1, and 100000000 is a number but lies
    // outside 0 to 999. Layout 1 is saved as Monthly in each case; a count taken as 0 would give
    // the next new layout that same number.
    struct Case {
        const char *name;
        QByteArray ini;
        QString message;
    } cases[] = {
        {"count not a number", section + "REPORT_COUNT=1x\r\n1=Monthly\r\n",
         "'1x' is not a valid integer value (Report.ini [Store Journal Without Sku Details] REPORT_COUNT)"},
        {"default not a number", section + layouts + "DEFAULT_REPORT=one\r\n",
         "'one' is not a valid integer value (Report.ini [Store Journal Without Sku Details] DEFAULT_REPORT)"},
        {"count out of range", section + "REPORT_COUNT=100000000\r\n1=Monthly\r\n",
         "'100000000' is out of the range 0 to 999 (Report.ini [Store Journal Without Sku Details] REPORT_COUNT)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.writeReportIni(c.ini);
        env.messages.clear();
        TdlgStoreJournalRpt dlg(filter);
        EXPECT_EQ(env.messages.texts(), QStringList{c.message});
        EXPECT_FALSE(dlg.created());
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);  // returns at once, never shown
        EXPECT_FALSE(dlg.isVisible());
        // The naming steps are tried although the dialog was stopped; none of them may reach
        // Report.ini.
        dlg.SBtnNew->click();
        dlg.edtReport->setText("Other");
        dlg.SBtnSave->click();
        EXPECT_FALSE(dlg.SBtnNew->isEnabled());
        EXPECT_FALSE(dlg.BitBtn1->isEnabled());
        EXPECT_EQ(env.dir.read("Report.ini"), c.ini);
    }
}

TEST(ReportDialogLayouts, AReportIniThatIsNoSettingsFileIsNamedAndLeftAsItIs)
{
    ReportDialogEnv env;
    StoreFilter filter;
    const QString path = env.dir.file("Report.ini");
    const QString leftAlone = QStringLiteral(". It is left as it is; correct or remove it.");
    struct Case {
        const char *name;
        QByteArray ini;
        QString why;
    } cases[] = {
        {"binary garbage", QByteArray("PK\x03\x04\x00\x01\xff\xfe garbage\r\n", 18) + section + "REPORT_COUNT=0\r\n",
         "line 1 is not a setting"},
        {"a damaged section header", "[Store Journal Without Sku Details]x~\r\nREPORT_COUNT=1\r\n1=Monthly\r\n",
         "line 1 is not a setting"},
        {"a stray line among the layouts", section + "REPORT_COUNT=2\r\n1=Monthly\r\nWeekly\r\n", "line 4 is not a setting"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.writeReportIni(c.ini);
        env.messages.clear();
        TdlgStoreJournalRpt dlg(filter);
        EXPECT_EQ(env.messages.texts(), QStringList{"Cannot read the file \"" + path + "\": " + c.why + leftAlone});
        EXPECT_FALSE(dlg.created());
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        typeNewLayout(dlg, "Other");
        EXPECT_EQ(env.dir.read("Report.ini"), c.ini) << "never written over";
    }
    // Comments, blank lines and other documents' sections are settings files as usual.
    env.writeReportIni("; saved layouts\r\n\r\n[Other]\r\nREPORT_COUNT=0\r\n\r\n" + section +
                       "REPORT_COUNT=1\r\n1=Monthly\r\n");
    env.messages.clear();
    TdlgStoreJournalRpt dlg(filter);
    EXPECT_TRUE(dlg.created());
    EXPECT_EQ(items(dlg.CBoxReport), (QStringList{"Default Format", "Monthly"}));
    EXPECT_TRUE(env.messages.texts().isEmpty());
}

// A new layout whose registration fails (a full disk) leaves neither its
// copied template nor a count without its name behind; a file of that number
// the user already had stays.
TEST(ReportDialogLayouts, ANewLayoutThatCannotBeRegisteredLeavesNothingBehind)
{
    ReportDialogEnv env;
    StoreFilter filter;
    // The padding makes Report.ini larger than the limit set below: 300 lines of 42 to 44 bytes
    // are about 13,000 bytes, against 8192.
    QByteArray others = "[Other Documents]\r\n";
    for (int i = 1; i <= 300; ++i)
        others += "Layout " + QByteArray::number(i) + "=A layout kept by another report\r\n";
    const QByteArray ini = section + "REPORT_COUNT=1\r\n1=Monthly\r\n" + others;
    ASSERT_GT(ini.size(), 8192);
    // Both runs try to save number 2. The first must leave no copy behind, the second must keep
    // the file that was there before.
    for (const bool hadFile : {false, true}) {
        SCOPED_TRACE(hadFile ? "the user's own file 2" : "a fresh copy");
        env.writeReportIni(ini);
        QFile::remove(env.journalFile("Store Journal 2.rtm"));
        if (hadFile)
            env.dir.write("Journal/Store Journal 2.rtm", "mine");
        TdlgStoreJournalRpt dlg(filter);
        env.messages.clear();
        {
            // The limit lasts until this block closes, so the checks and the next round's writes
            // run without it.
            testing_support::FileSizeLimit full(8192);  // the template fits, Report.ini does not
            typeNewLayout(dlg, "Weekly");
        }
        ASSERT_FALSE(env.messages.texts().isEmpty());
        // The last text is taken because with an existing file 2 the "Report Exists" notice may
        // come first.
        EXPECT_TRUE(env.messages.lastText().startsWith("Cannot write the file")) << env.messages.lastText().toStdString();
        EXPECT_EQ(env.dir.read("Report.ini"), ini);
        EXPECT_EQ(QFile::exists(env.journalFile("Store Journal 2.rtm")), hadFile);
        if (hadFile) {
            EXPECT_EQ(env.dir.read("Journal/Store Journal 2.rtm"), "mine");
        }
        EXPECT_EQ(items(dlg.CBoxReport), (QStringList{"Default Format", "Monthly"}));
    }
}

// The dialog keeps one size: a long layout name neither widens it nor can
// the user resize it.
TEST(ReportDialogLayouts, FixedSizeWhateverTheLayoutNames)
{
    ReportDialogEnv env;
    StoreFilter filter;
    env.writeReportIni(section + "REPORT_COUNT=1\r\n1=A\r\n");
    TdlgStoreJournalRpt shortNames(filter);
    shortNames.show();
    // The first dialog has read its list already, so rewriting the file affects just the second.
    env.writeReportIni(section + "REPORT_COUNT=1\r\n1=" + QByteArray(200, 'W') + "\r\n");
    TdlgStoreJournalRpt longNames(filter);
    longNames.show();
    EXPECT_EQ(longNames.width(), shortNames.width());
    EXPECT_EQ(longNames.minimumSize(), longNames.maximumSize());

    // Naming a layout swaps the list for the name box: nothing moves under
    // the mouse, Save and Cancel stay where New Report was clicked.
    const QSize size = shortNames.size();
    const QPoint save = shortNames.SBtnSave->pos();
    shortNames.SBtnNew->click();
    // Pending layout work is carried out before sizes and positions are compared; without it a
    // late shift could go unnoticed.
    QApplication::processEvents();
    // If the name box were not shown, the comparisons below could pass without testing the swap.
    ASSERT_FALSE(shortNames.edtReport->isHidden());
    EXPECT_EQ(shortNames.size(), size);
    EXPECT_EQ(shortNames.SBtnSave->pos(), save);
    EXPECT_EQ(shortNames.edtReport->width(), shortNames.CBoxReport->width());
}
