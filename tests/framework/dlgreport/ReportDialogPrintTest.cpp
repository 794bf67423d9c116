// The report dialog's preview and print to PDF, and the layout each mode chooses.

#include "ReportDialogFixture.h"
#include "PdfText.h"

#include "session/ActivityLog.h"
#include "session/AppSettings.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/report/designer/DesignerEntry.h"
#include "platform/report/designer/DesignerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>
#include <QTime>
#include <gtest/gtest.h>

using namespace dlgreport_test;

namespace {

// Answers the print dialog: print to a PDF file.
testing_support::MessageRecorder::ModalAction printToPdf(const QString &file)
{
    // The file name is copied into the action, because the action runs later, when the dialog
    // opens and this function has already returned.
    return [file](QDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), "PrintDialog");
        dialog->findChild<QCheckBox *>("chkPrintToFile")->setChecked(true);
        dialog->findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
        dialog->findChild<QLineEdit *>("edtFileName")->setText(file);
        dialog->accept();
        return int(QDialog::Accepted);
    };
}

using testing_support::pdfText;

// What the store journal prints over the filter's criteria: page header,
// heading and period, rows and total in the amount picture, criteria, user label.
const QString kStoreJournalText = "STORE JOURNAL|Kivo Retail Sdn Bhd 123-X 01/01/2026 - 31/01/2026|NORTH 10.500|"
                                  "SOUTH 1000.250|TOTAL : 1010.750|Store : NORTH - SOUTH|Status : All|"
                                  "* [ ADM ] Administrator *";

// The log line without its time.
QString untimed(const QString &line)
{
    // Cuts at the first " [", so whatever stands before it, the time included, takes no part in
    // the comparison.
    return line.mid(line.indexOf(" ["));
}

}  // namespace

TEST(ReportDialogPrint, PreviewAndPrintToPdfWithTheTextsSetByNameAndEveryStepLogged)
{
    ReportDialogEnv env;
    StoreFilter filter;
    // The line break makes two printed lines, which come out as two entries between the bars of
    // kStoreJournalText.
    filter.FilterCriteria = "Store : NORTH - SOUTH\r\nStatus : All";
    auto dlg = std::make_unique<TdlgStoreJournalRpt>(filter);
    dlg->show();

    // Preview opens maximised at page width; its print-to-file writes a PDF.
    const QString previewPdf = env.dir.file("preview.pdf");
    // Both answers are queued before the click, since the click returns only after the preview has
    // closed. They are used in order: the first meets the preview window, whose print-to-file
    // button then opens the print dialog for the second.
    env.messages.onNextModal([](QDialog *dialog) {
        auto *window = qobject_cast<report::PreviewWindow *>(dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(window->windowTitle(), DocNameNorm);
            EXPECT_EQ(window->zoomMode(), report::PreviewWindow::Zoom::PageWidth);
            EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
            window->findChild<QPushButton *>("btnPrintToFile")->click();
        }
        return int(QDialog::Rejected);
    });
    env.messages.onNextModal(printToPdf(previewPdf));
    dlg->BitBtn1->click();

    // Print goes straight to the print dialog.
    const QString printPdf = env.dir.file("print.pdf");
    env.messages.onNextModal(printToPdf(printPdf));
    dlg->BitBtn3->click();
    // The second name is the print dialog opened from within the preview, the third the one from
    // the Print button.
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"PreviewWindow", "PrintDialog", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();

    EXPECT_EQ(pdfText(previewPdf).toStdString(), kStoreJournalText.toStdString());
    EXPECT_EQ(pdfText(printPdf).toStdString(), kStoreJournalText.toStdString());

    // Ticking the box, Preview opens the designer; then untick and close.
    QStringList designed;
    // This designer writes to the local list by reference, so the previous one must be put back
    // before the test ends.
    const auto previous = framework::setReportDesigner(
        [&](report::Report &r, const QString &, const framework::ReportPreview &) { designed << r.name(); });
    dlg->cbDesign->click();
    dlg->BitBtn1->click();
    // A click toggles the box, so this one unticks it; both changes are logged, as Tick and
    // Un-Tick.
    dlg->cbDesign->click();
    framework::setReportDesigner(previous);
    dlg->BitBtn2->click();
    dlg->reject();  // a second close request writes no second line
    EXPECT_EQ(designed, QStringList{"ppRStoreJournal"});

    // One time serves all the expected lines: untimed() drops it from them as from the written
    // ones.
    const QTime now = QTime::currentTime();
    const auto line = [&](const QString &kind, const QString &title, const QString &action, const QString &extra) {
        return untimed(session::FormatLogLine(kind, "ADMIN", title, action, extra, now));
    };
    QStringList written;
    for (const QString &l : env.backEndLog())
        written << untimed(l);
    // Printing to file from inside the preview adds no line of its own, and a Preview that opens
    // the designer is logged as Preview all the same.
    EXPECT_EQ(written, (QStringList{
                           line("#2  ", "Journal", "Activate", ""),
                           line("#3  ", DocNameNorm, "Preview", ""),
                           line("#3  ", DocNameNorm, "Print", ""),
                           line("#3  ", DocNameNorm, "Design", "Tick"),
                           line("#3  ", DocNameNorm, "Preview", ""),
                           line("#3  ", DocNameNorm, "Design", "Un-Tick"),
                           line("#2  ", "Journal", "Close", ""),
                       }));
}

// The designer's Preview prints the edited layout as the dialog's Preview
// does: heading, user label, display formats, criteria, and the document's
// name as the title.
TEST(ReportDialogPrint, TheDesignersPreviewPrintsAsTheDialogsPreview)
{
    ReportDialogEnv env;
    StoreFilter filter;
    filter.FilterCriteria = "Store : NORTH - SOUTH\r\nStatus : All";
    TdlgStoreJournalRpt dlg(filter);
    dlg.show();
    const QString pdf = env.dir.file("designer.pdf");
    // Three window answers are queued in the order the windows open: the designer, the preview it
    // starts, and the print dialog of that preview.
    env.messages.onNextModal([](QDialog *dialog) {
        auto *designer = qobject_cast<report::designer::DesignerWindow *>(dialog);
        EXPECT_NE(designer, nullptr);
        if (designer) {
            // The property is set on the selection, so the label has to be selected first.
            designer->document().select({"ppLabel1"});
            designer->document().setProperty("caption", "EDITED JOURNAL");
            designer->action("actPreview")->trigger();
        }
        return int(QDialog::Rejected);
    });
    env.messages.answerNext(false);  // the edit is not saved
    env.messages.onNextModal([](QDialog *dialog) {
        auto *window = qobject_cast<report::PreviewWindow *>(dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(window->windowTitle(), DocNameNorm);
            window->findChild<QPushButton *>("btnPrintToFile")->click();
        }
        return int(QDialog::Rejected);
    });
    env.messages.onNextModal(printToPdf(pdf));
    const auto previous = framework::setReportDesigner(report::designer::openDesigner);
    dlg.cbDesign->click();
    dlg.BitBtn1->click();
    framework::setReportDesigner(previous);

    EXPECT_EQ(env.messages.modalNames(), (QStringList{"ppDStoreJournal", "PreviewWindow", "PrintDialog"}));
    // Just the heading differs from the dialog's own preview; the rest, such as 10.500 and the
    // criteria, has to come out the same.
    QString expected = kStoreJournalText;
    expected.replace("STORE JOURNAL", "EDITED JOURNAL");
    EXPECT_EQ(pdfText(pdf).toStdString(), expected.toStdString());
    // The save question was answered No, so the edit reaches the preview but not the template
    // file.
    EXPECT_EQ(env.dir.read("Journal/Store Journal.rtm").contains("EDITED"), false);
}

TEST(ReportDialogPrint, TheModeChoosesDocumentTemplateAndReport)
{
    ReportDialogEnv env;
    // The settings are copied, changed and set as a whole before the dialog is built; "T" is what
    // makes cachePages() true below.
    session::AppSettings settings = session::appSettings();
    settings.CachePage = "T";
    session::setAppSettings(settings);
    StoreFilter filter;
    filter.ReportMode = "OUT_PARTIAL";
    TdlgStoreJournalRpt dlg(filter);

    EXPECT_EQ(dlg.windowTitle(), "Outstanding Journal");
    EXPECT_EQ(dlg.selectedDocument(), DocNameOut);
    EXPECT_EQ(dlg.DefaultTemplate(), env.journalFile("OS Store Journal.rtm"));
    // The prefix ends in a blank, after which a layout number and .rtm follow, as in "OS Store
    // Journal 1.rtm".
    EXPECT_EQ(dlg.LayoutPrefix(), env.journalFile("OS Store Journal "));

    dlg.BitBtn3->click();  // the print dialog is cancelled
    report::Report *out = dlg.reportComponent("ppROutStoreJournal");
    report::Report *norm = dlg.reportComponent("ppRStoreJournal");
    // Stops here on a null pointer, as the lines below dereference both.
    ASSERT_TRUE(out && norm);
    EXPECT_EQ(out->templateFileName(), env.journalFile("OS Store Journal.rtm"));
    EXPECT_FALSE(norm->hasLayout());  // the other report keeps what it had
    // Cache, device and print-to-file are set on both reports, although just the chosen one gets
    // its template.
    for (report::Report *r : {out, norm}) {
        EXPECT_TRUE(r->cachePages());
        EXPECT_EQ(r->device(), report::Device::Printer);
        EXPECT_TRUE(r->allowPrintToFile());
    }
    // Cancelling the print dialog is not an error, so no message appears.
    EXPECT_EQ(env.messages.modalNames(), QStringList{"PrintDialog"});
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}
