// The handheld export: names, quantities, the files read back without
// shapelib, a replaced file, and failures that are reported and replace nothing.

#include "StkOrdFixture.h"

#include "session/AppSettings.h"
#include "platform/data/Dataset.h"
#include "framework/filter/FilterControls.h"
#include "stockanalysis/PdaPalmFile.h"
#include "stockanalysis/dlg_PdaPalmExport.h"
#include "stockanalysis/dlg_StkOrdFilter.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using Records = QList<QPair<QString, QString>>;

// A file that cannot be opened reads as empty, so a missing file still fails a comparison with
// known content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Extract, `afterExtract`, then "Export To...", then `inDialog` on the export dialog.
void exportFrom(TdlgStkOrdFilter &f, AppEnvironment &env, std::function<void(TdlgPdaPalmExport &)> inDialog,
                std::function<void()> afterExtract = {})
{
    f.BitBtn3->click();
    // An assertion here returns from this helper only; the calling test goes on with its own
    // checks.
    ASSERT_NE(f.extracted(), nullptr);
    if (afterExtract)
        afterExtract();
    // The handler must be in place before the button is clicked, because the click opens the modal
    // dialog and the handler then acts in place of the user.
    env.messages.onNextModal([inDialog](QDialog *d) {
        auto *dialog = qobject_cast<TdlgPdaPalmExport *>(d);
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            inDialog(*dialog);
        return int(QDialog::Rejected);
    });
    f.BitBtn5->click();
}

}  // namespace

TEST(PdaPalmFile, NamesExtensionsAndQuantities)
{
    EXPECT_EQ(pdaFileTypes().size(), 7);
    // The position in this list is the file type number used by the export dialog and its
    // settings; type 2, for example, is .#dr.
    const char *extensions[] = {".#dt", ".#dp", ".#dr", ".#de", ".#do", ".#ds", ".#dd"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pdaExtension(i), extensions[i]);
    EXPECT_EQ(pdaDateStamp(QDate(2026, 3, 7)), "20260307");
    // The first function puts the hyphen between store and date itself. The second joins its parts
    // as given, so its caller supplies the # with the date.
    EXPECT_EQ(pdaOneFileName("/t", "S01", "20260307", ".#dt"), "/t/S01-20260307.#dt");
    EXPECT_EQ(pdaStoreFileName("/t", "S02", "#20260307", ".#dr"), "/t/S02#20260307.#dr");
    // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4, and -2.5 becomes -2.
    const struct {
        double in;
        int out;
    } quantities[] = {{2.5, 2}, {3.5, 4}, {12, 12}, {0.4999, 0}, {-2.5, -2}, {0, 0}};
    for (const auto &q : quantities)
        EXPECT_EQ(pdaQuantity(q.in), q.out) << q.in;
}

TEST(PdaPalmFile, WritesACopyOfTheTemplateAndReplacesAnOldFileOnlyWhenComplete)
{
    testing_support::TempAppDir dir;
    const QString shipped = pdaTemplateFile(testing_support::sourceDir() + "/templates/pda");
    const QString target = dir.file("S01-20260307.#dt");
    {
        // The inner block closes the old file when it ends, so its content is on disk before the
        // export replaces it.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file");
    }
    // P1 is given twice on purpose: records are written in the order given and are not merged by
    // code.
    writePdaFile(shipped, target, {{"P1", 5}, {"P2", 12}, {"P1", 5}});
    EXPECT_EQ(readDbf(target), (Records{{"P1", "5"}, {"P2", "12"}, {"P1", "5"}}));
    // Hidden files are listed too, so a working copy with a leading dot would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"S01-20260307.#dt"})
        << "no copy left behind";

    // A code too long for its field fails; the file before stays as it was and nothing is left behind.
    const QByteArray before = readAll(target);
    // A valid record comes before the failing one, so writing straight into the target would
    // already have spoiled the old file.
    EXPECT_THROW(writePdaFile(shipped, target, {{"P3", 1}, {"CODE-LONGER-THAN-15", 1}}), PdaExportError);
    EXPECT_EQ(readAll(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A table without the two fields is refused.
    EXPECT_THROW(writePdaFile(testing_support::sourceDir() + "/templates/analysis/Stock Reorder By Brand.rtm",
                              dir.file("x.#dt"), {{"P1", 1}}),
                 PdaExportError);
    // Where no file existed before, a failed export must not create one.
    EXPECT_FALSE(QFile::exists(dir.file("x.#dt")));
}

TEST(PdaPalmExport, OneFileOfTheReorderRowsReadBack)
{
    AppEnvironment env(fixture());
    // The target folder must exist beforehand; the export reports a missing one and does not
    // create it.
    QDir(env.dir.path()).mkdir("out");
    writePdaPalmIni(env.dir, env.dir.file("out"));
    TdlgStkOrdFilter f("Stock Reorder Report");
    const QString stamp = pdaDateStamp(QDate::currentDate());
    exportFrom(f, env, [&](TdlgPdaPalmExport &d) {
        EXPECT_EQ(d.windowTitle(), "Pda Palm Export");
        // The dialog opens with the default store S01 and file type 0, which together give this
        // name.
        EXPECT_EQ(d.Edit2->text(), env.dir.file("out") + "/S01-" + stamp + ".#dt");
        d.Edit1->setText("S02");
        // The file name is rebuilt when a field is left. Setting the text in code does not leave
        // the field, so the handler is called by hand.
        d.ComboBox1Exit();
        EXPECT_EQ(d.Edit2->text(), env.dir.file("out") + "/S02-" + stamp + ".#dt");
        // Index 2 selects .#dr, the extension under which the file is read back below.
        d.ComboBox1->setCurrentIndex(2);
        d.ComboBox1Exit();
        d.BitBtn1->click();
        EXPECT_FALSE(d.BitBtn1->isEnabled()) << "one export per opening";
        // Closing the dialog stores the chosen file type, which the last check of this test reads
        // back.
        d.BitBtn2->click();
    });
    // The normal order quantities of the listed rows (not the suggestions), in the report's order.
    EXPECT_EQ(readDbf(env.dir.file("out") + "/S02-" + stamp + ".#dr"), (Records{{"P1", "5"}, {"P5", "0"}, {"P2", "12"}}));
    // The number of rows is shown first, then the completion message with the same total.
    EXPECT_EQ(env.messages.texts(), (QStringList{"3", "Pda Palm Export Complete!\n\r\n\rTotal Record : 3"}));
    EXPECT_EQ(readPdaPalmSettings(env.dir.path()).fileType, 2) << "Close keeps the file type";
}

// The rows of the extracted grouping, whatever "Group By" shows afterwards
// (locked on screen, set here all the same).
TEST(PdaPalmExport, SupplierRowsWriteAnItemOncePerSupplier)
{
    AppEnvironment env(fixture());
    writePdaPalmIni(env.dir, env.dir.path());
    TdlgStkOrdFilter f("Stock Alert Report");
    // P1 has two suppliers, so this grouping lists it twice and the file gets four records for
    // three items.
    f.groupBy->setCurrentIndex(int(StkOrdGrouping::Supplier));
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    // The grouping is switched to Brand after the extraction. If the export followed the box
    // instead of the extracted rows, P1 would be written once.
    exportFrom(f, env, [](TdlgPdaPalmExport &d) { d.BitBtn1->click(); },
               [&f] { f.groupBy->setCurrentIndex(int(StkOrdGrouping::Brand)); });
    // The file is still named after S01 although all stores were chosen, and P5 is kept with a
    // quantity of 0.
    EXPECT_EQ(readDbf(env.dir.file("S01-" + pdaDateStamp(QDate::currentDate()) + ".#dt")),
              (Records{{"P1", "5"}, {"P5", "0"}, {"P1", "5"}, {"P2", "12"}}));
    EXPECT_EQ(env.messages.texts(), (QStringList{"Pda Palm Export Complete!\n\r\n\rTotal Record : 4"}))
        << "item and supplier rows: no count shown first";
}

TEST(PdaPalmExport, MissingFoldersAndABrokenTemplateAreReportedNotDone)
{
    AppEnvironment env(fixture());
    TdlgStkOrdFilter f("Stock Reorder Report");
    // No settings have been written yet, so there is no target folder to use.
    exportFrom(f, env, [](TdlgPdaPalmExport &d) {
        d.BitBtn1->click();
        EXPECT_TRUE(d.BitBtn1->isEnabled()) << "nothing was tried";
    });
    EXPECT_EQ(env.messages.texts(), (QStringList{"Target Directory not found!\n\r\n\r"}));
    // Messages add up over the exports, so they are cleared to let each step check just its own.
    env.messages.clear();

    // The target folder is now valid and only the template folder is wrong, so the export gets as
    // far as the template check.
    writePdaPalmIni(env.dir, env.dir.path(), env.dir.file("nowhere"));
    exportFrom(f, env, [](TdlgPdaPalmExport &d) { d.BitBtn1->click(); });
    EXPECT_EQ(env.messages.texts(), (QStringList{"Template File not found!\n\r\n\r" + env.dir.file("nowhere") + "/Template.DBF"}));
    env.messages.clear();

    // A template without the CODE field: the old file stays and the user hears of the failure.
    QDir(env.dir.path()).mkdir("bad");
    // The report template exists under the expected name and so passes the check for a missing
    // file; the export fails only when it is used as a table.
    QFile::copy(testing_support::sourceDir() + "/templates/analysis/Stock Reorder By Brand.rtm",
                env.dir.file("bad/Template.DBF"));
    writePdaPalmIni(env.dir, env.dir.path(), env.dir.file("bad"));
    const QString target = env.dir.file("S01-" + pdaDateStamp(QDate::currentDate()) + ".#dt");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    // Closing puts the old content on disk, so the later comparison sees what was really there
    // before the export.
    old.close();
    exportFrom(f, env, [](TdlgPdaPalmExport &d) { d.BitBtn1->click(); });
    // The count is asserted because the second message is read by index next.
    ASSERT_EQ(env.messages.texts().size(), 2);
    EXPECT_TRUE(env.messages.texts().at(1).startsWith("Pda Palm Export Failed !")) << env.messages.lastText().toStdString();
    EXPECT_FALSE(env.messages.lastText().contains("Complete"));
    // Comparing the content, and not just whether the file exists, shows that the failed export
    // left the earlier one untouched.
    EXPECT_EQ(readAll(target), "previous export");
}
