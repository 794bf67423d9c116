// Every writer of a settings file, driven as the user drives it: a sound file
// gets its key; a file holding one line that is no setting is named and left
// byte for byte.

#include "AppEnvironment.h"

#include "app/frm_Reporting.h"
#include "framework/LookDlg.h"
#include "framework/dlg_Report.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/designer/DesignerEntry.h"
#include "stockanalysis/analysis/dlg_StockBalFcFilter.h"
#include "stockanalysis/dlg_PdaPalmExport.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"
#include "stockbalance/balancenew/dlg_StkBalFilterN.h"
#include "stockbalance/monthly/dlg_StkBal_MTHCalc.h"
#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using testing_support::AppEnvironment;

namespace {

// Runs each settings-writing action of the `writers` table twice in one shared program folder,
// once over a sound file and once over a damaged one. A table row names the file, the text the
// write must add, and a function that opens the window and makes it write. That function gets a
// `ready` callback from the test, which puts the starting file in place at the moment the function
// chooses, after the window is built. The test then judges the pass by the bytes left in the file
// and by the messages the environment recorded.
const QByteArray sound = "; kept as it is\r\n[KEEP]\r\nA=1\r\n";
const QByteArray damaged = sound + "not a setting\r\n";  // line 4

// The program folder every writer runs in: a store, a designer (ADMIN in ADM)
// and a journal template for a new layout.
AppEnvironment::Builder writersFixture()
{
    return AppEnvironment::Builder()
        .file("Journal/Writers.rtm", "the default layout")
        .seed([](testing_support::Seed &seed) {
            // The user added below belongs to this group, so the rights seeded for ADM are the
            // ones the windows run under.
            seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"ADM", "Admin", "F"}});
            seed.rights("ADM", {"SDESIG", "BALMTH", "BALANN"});
            seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}});
        })
        .settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
            s.JournalFolder = dir.file("Journal");
            s.DefaultStore = "S1";
        })
        .user("ADMIN", "Administrator", "ADM")
        .rights();
}

// `docName` is the section a new layout is recorded under, and the test looks for its file as
// `Writers 1.rtm`, so a new name here must also go into the table and the test.
framework::ReportDialogConfig journalConfig()
{
    framework::ReportDialogConfig c;
    c.docName = "Writers Journal";
    c.templateBaseName = "Writers";
    c.templateFolder = framework::TemplateFolder::Journal;
    return c;
}

// Opens the writer's window, calls `ready` (which puts the file in place) and
// does what makes the window write.
using Act = std::function<void(AppEnvironment &env, const std::function<void()> &ready)>;

struct Writer {
    const char *name;
    const char *file;     // in the program folder
    // Matched as a run of bytes anywhere in the file, so lines need CRLF between them. Text may
    // stop after the `=` where the value is not fixed, as with a window's width or a folder.
    const char *written;  // what the write adds to a sound file
    Act act;
};

// A function must call `ready` before the step that writes; otherwise the write would meet no file
// at all. Several rows share Report.ini or Setup.ini, so no row may count on what another wrote.
const Writer writers[] = {
    {"stock take variance Save", "Report.ini", "[STOCK_TAKE_VARIANCE_REPORT]\r\nFILE_DIRECTORY=/exports",
     [](AppEnvironment &, const std::function<void()> &ready) {
         stockanalysis::TdlgStkTakeFilter f;
         ready();
         // The leading blank has to be trimmed by the window for `FILE_DIRECTORY=/exports` to
         // match.
         f.Edit1->setText(" /exports ");
         f.BtnSaveDir->click();
     }},
    {"new layout", "Report.ini", "[Writers Journal]\r\nREPORT_COUNT=1\r\n1=Mine",
     [](AppEnvironment &, const std::function<void()> &ready) {
         framework::TdlgReport d(journalConfig());
         ready();
         d.SBtnNew->click();
         d.edtReport->setText("Mine");
         d.SBtnSave->click();
     }},
    {"monthly Data Calc SAVE", "Register.ini", "[GENERAL]\r\nOWN_USE_RETURN=007\r\nDAMAGE_RETURN=008",
     [](AppEnvironment &, const std::function<void()> &ready) {
         stockbalance::monthly::TdlgStkBal_MTHFilter f;
         // Built on the filter window by reference, so `f` is declared first and is destroyed
         // last.
         stockbalance::monthly::TdlgStkBal_MTHCalc calc(f);
         ready();
         calc.cxButton11->click();
     }},
    {"Minimize at Start-up", "Setup.ini", "[REPORT]\r\nWINDOW_MIN=T",
     [](AppEnvironment &, const std::function<void()> &ready) {
         auto *catalogue = new app::TfrmReporting(nullptr);
         ready();
         catalogue->CheckBox1->click();
         // The window has no parent to delete it. Deleting it here also completes its closing work
         // before the test reads the file.
         delete catalogue;
     }},
    {"W/o paradox settings", "Setup.ini", "[REPORTING]\r\nWO_PARADOX_SETTING=T",
     [](AppEnvironment &, const std::function<void()> &ready) {
         stockbalance::TdlgStkBalFilterN f;
         // Pressed before the file is put in place, so the file under test sees the click on
         // `cbStkOnly` and not this one.
         f.advance->click();
         ready();
         f.cbStkOnly->click();
     }},
    {"forecast multiple", "Setup.ini", "[REPORTING]\r\nUSER_DEFINE_MULTIPLE=1.5",
     [](AppEnvironment &, const std::function<void()> &ready) {
         stockanalysis::analysis::TdlgStockBalFcFilter f;
         ready();
         f.Edit1->setText("1.5");
         f.BitBtn1->click();
     }},
    {"handheld export file type", "PdaPalm.ini", "[GENERAL]\r\nREORDER_EXTENSION=2",
     [](AppEnvironment &env, const std::function<void()> &ready) {
         stockanalysis::TdlgPdaPalmExport d;
         data::ResultSet rs;
         rs.columns = {{"M_PLUCODE", QMetaType::QString, 15, 0}, {"M_NormLevel", QMetaType::Double, 0, 2}};
         data::Dataset rows(rs);
         ready();
         // Queued before ShowForStore(), which does not return while the dialog is open. Index 2
         // chosen in the handler is the 2 expected in `REORDER_EXTENSION=2`.
         env.messages.onNextModal([&d](QDialog *) {
             d.ComboBox1->setCurrentIndex(2);
             d.BitBtn2->click();
             return int(d.result());
         });
         d.ShowForStore("S1", "0", &rows);
     }},
    {"designer window settings", "Designer.ini", "[Designer]\r\nWidth=",
     [](AppEnvironment &env, const std::function<void()> &ready) {
         QFile source(testing_support::sourceDir() + "/tests/platform/report/designer/fixtures/Designed.rtm");
         ASSERT_TRUE(source.open(QIODevice::ReadOnly));
         // The designer is opened on a copy in the temporary folder, so the fixture in the source
         // tree can't be changed.
         const QString file = env.dir.write("Designed.rtm", source.readAll());
         report::MemoryPipeline sales("ppDBSales", {"STORE", "ITEM", "AMOUNT"}, {{"North", "Tea", 10.5}});
         report::Report r("ppRDesigned");
         r.registerPipeline(&sales);
         r.loadFromFile(file);
         ready();
         env.messages.onNextModal([](QDialog *window) {
             window->reject();
             return 0;
         });
         report::designer::openDesigner(r, file);
     }},
    {"print to file folder", "PrintToFile.ini", "[ADMIN]\r\nPDF File FOLDER=",
     [](AppEnvironment &env, const std::function<void()> &ready) {
         report::setPrintFolderSettings(env.dir.file("PrintToFile.ini"), "ADMIN");
         report::PrintDialog d(1, QString(), true);
         d.setDocumentName("Journal");
         d.setPrintToFile(true);
         d.findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
         d.findChild<QLineEdit *>("edtFileName")->setText(env.dir.file("Journal.pdf"));
         ready();
         d.accept();
         // The path and section set above are not part of the dialog and would outlive it, so they
         // are cleared for whatever prints next.
         report::setPrintFolderSettings({}, {});
     }},
    {"lookup search settings", "Setup.ini", "[Lookup]\r\nItemLookup=",
     [](AppEnvironment &env, const std::function<void()> &ready) {
         data::ResultSet rs;
         rs.columns = {{"M_CODE", QMetaType::QString, 6, 0}};
         rs.rows = {{"A1"}};
         data::Dataset table(rs);
         framework::TLookupDialog lookup;
         lookup.setLookupTable(&table);
         lookup.setSetupIni("ItemLookup", true, "Setup.Ini");
         ready();
         env.messages.onNextModal([](QDialog *window) {
             window->reject();
             return 0;
         });
         lookup.Execute();
     }},
};

}  // namespace

TEST(SettingsWriters, EveryWriterWritesASoundFileAndNamesAndLeavesADamagedOne)
{
    AppEnvironment env(writersFixture());
    for (const Writer &w : writers) {
        const QString file = QString::fromLatin1(w.file);
        const QString path = env.dir.file(file);
        const QString named = "Cannot read the file \"" + path + "\": line 4 is not a setting.";
        // filter() keeps texts that contain the expected sentence, so a message with more words
        // around it counts too.
        const auto namings = [&] { return env.messages.texts().filter(named).size(); };
        for (const QByteArray &before : {sound, damaged}) {
            SCOPED_TRACE(std::string(w.name) + (before == sound ? ", sound file" : ", damaged file"));
            // Removes the files of the whole table, not just this row's, because all passes share
            // one folder.
            for (const Writer &each : writers)  // nothing an earlier writer left behind
                QFile::remove(env.dir.file(QString::fromLatin1(each.file)));
            // The sound pass of the new layout creates this file; left in place, it would fail the
            // damaged pass, which checks that it is absent.
            QFile::remove(env.dir.file("Journal/Writers 1.rtm"));
            env.messages.clear();
            w.act(env, [&] { env.dir.write(file, before); });
            const QByteArray after = env.dir.read(file);
            if (before == sound) {
                // The old content must still stand unchanged at the front, comment line included,
                // with the new text after it.
                EXPECT_TRUE(after.startsWith(sound)) << after.toStdString();
                EXPECT_TRUE(after.contains(w.written)) << after.toStdString();
                EXPECT_EQ(namings(), 0) << env.messages.texts().join(" | ").toStdString();
            } else {
                EXPECT_EQ(after, damaged);
                // Exactly one naming: none would mean a silent failure, and two that the user is
                // told twice for one action.
                EXPECT_EQ(namings(), 1) << env.messages.texts().join(" | ").toStdString();
                EXPECT_FALSE(env.messages.texts().contains("Save Done."));
                EXPECT_FALSE(QFile::exists(env.dir.file("Journal/Writers 1.rtm"))) << "no layout file without its entry";
            }
        }
    }
}
