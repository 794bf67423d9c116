// Reports driven as the dialogs drive them: templates, preview, printer and PDF files.

#include "MessageRecorder.h"
#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "platform/core/Messages.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace report;
using testing_support::MessageRecorder;

namespace {

// Drives reports from template to output and checks what a user would see: the recorded messages,
// the dialogs that opened and the text of the finished PDF. Apart from the missing-template and
// printer-name tests, each test builds a fresh SampleReport, which joins the sample template to
// the in-memory sales rows. Dialog tests must queue their answer with onNextModal before calling
// print(), because the dialog opens inside that call. The PDF tests skip the dialogs, pass
// render() to a device and inspect the file, partly through the pdfinfo and pdffonts command line
// tools started here.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A tool that cannot be started leaves the output empty, so the checks on its text fail
    // instead of passing unnoticed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sample report, bound as its dialog binds it.
struct SampleReport {
    // Declared before the report because members are destroyed in reverse order: the report is
    // given only a raw pointer to this pipeline, which therefore outlives it.
    std::unique_ptr<MemoryPipeline> sales = report_test::salesPipeline();
    Report report{QStringLiteral("Store Sales")};

    SampleReport()
    {
        report.loadFromFile(report_test::fixture(QStringLiteral("Store Sales.rtm")));
        report.registerPipeline(sales.get());
        // The handler puts a fixed text in place of a computed period, so the rendered output does
        // not depend on the day the tests run.
        report.registerCalcHandler(QStringLiteral("ppVPeriodCalc"), [](Variable &, QVariant &v) { v = "Jan"; });
    }
};

}  // namespace

TEST(Report, MissingTemplateStopsWithTheLoadersErrorAndPrintsNothing)
{
    MessageRecorder recorder;
    testing_support::TempAppDir dir;
    const QString missing = dir.file(QStringLiteral("Quotation Journal -1.rtm"));
    Report report;
    bool printed = false;
    // loadFromFile throws inside the handler, so the print() line is never reached and printed
    // keeps its false. runHandler turns the exception into one recorded message and a false
    // result.
    const bool completed = platform::runHandler([&] {
        report.loadFromFile(missing);
        printed = report.print();
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(report.hasLayout());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.lastText().contains(missing)) << recorder.lastText().toStdString();
    EXPECT_TRUE(recorder.modalNames().isEmpty());  // neither preview nor print dialog
}

TEST(Report, NamesTheTemplateAndTheDialogDoNotShareAreWarnedNotFatal)
{
    MessageRecorder recorder;
    SampleReport s;
    // Drops whatever loading and binding have already reported, so the text checked below comes
    // from this test's own mismatches.
    s.report.clearWarnings();
    EXPECT_FALSE(s.report.setCaption(QStringLiteral("ppLblCompany"), QStringLiteral("x")));
    EXPECT_EQ(s.report.component<Memo>(QStringLiteral("ppLblName")), nullptr);  // a label, not a memo
    // The template has no use for this name. Registering it is accepted and only leaves a warning.
    s.report.registerCalcHandler(QStringLiteral("ppVStoreFromCalc"), [](Variable &, QVariant &) {});
    s.report.registerPreviewHandler(QStringLiteral("ppRStoreSalesPreviewFormCreate"), [](PreviewWindow &) {});
    s.report.layout().find(QStringLiteral("ppVPeriod"))->name = QStringLiteral("ppVPeriod");
    // The cast relies on ppVPeriod being a Variable in the fixture. Its handler name now points to
    // nothing registered, which is the opposite mismatch to the one above: the template asks for a
    // handler the dialog lacks.
    static_cast<Variable *>(s.report.layout().find(QStringLiteral("ppVPeriod")))->onCalc = QStringLiteral("ppVGone");
    recorder.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
    // Closing the preview with Rejected still counts as a completed print, and none of the four
    // mismatches stops it.
    EXPECT_TRUE(s.report.print());
    const QString all = s.report.warnings().join('\n');
    EXPECT_TRUE(all.contains("has no component \"ppLblCompany\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("\"ppLblName\" is not of the kind")) << all.toStdString();
    EXPECT_TRUE(all.contains("does not use the calculation handler \"ppVStoreFromCalc\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("handler \"ppVGone\", which is not registered")) << all.toStdString();
    EXPECT_EQ(recorder.modalNames(), QStringList{"PreviewWindow"});
}

TEST(Report, PreviewHandlerMaximisesTheWindowAtPageWidth)
{
    MessageRecorder recorder;
    SampleReport s;
    s.report.registerPreviewHandler(QStringLiteral("ppRStoreSalesPreviewFormCreate"),
                                    [](PreviewWindow &w) { w.maximiseAtPageWidth(); });
    // Set at the end of the callback and tested after print(). Without it the test would pass even
    // if no preview opened and none of the checks inside had run.
    bool checked = false;
    recorder.onNextModal([&](QDialog *dialog) {
        auto *w = qobject_cast<PreviewWindow *>(dialog);
        EXPECT_NE(w, nullptr);
        // EXPECT_NE records the failure but carries on, so this return keeps the null pointer from
        // being used. An ASSERT macro would not compile here, since it returns void and the lambda
        // returns int.
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w->zoomMode(), PreviewWindow::Zoom::PageWidth);
        // The sample fills one page per store, North and South, hence two pages.
        EXPECT_EQ(w->pageCount(), 2);
        // One click goes from page 1 to page 2, which is the last, so the button must then be
        // disabled.
        w->findChild<QPushButton *>(QStringLiteral("btnNextPage"))->click();
        EXPECT_EQ(w->currentPage(), 2);
        EXPECT_FALSE(w->findChild<QPushButton *>(QStringLiteral("btnNextPage"))->isEnabled());
        w->setZoomPercent(50);
        // Zoom is relative to the screen's logical resolution: at 96 dots per inch, 50 percent
        // gives 48. The tolerance absorbs floating-point rounding.
        EXPECT_NEAR(w->dotsPerInch(), w->logicalDpiX() / 2.0, 0.01);
        checked = true;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(s.report.print());
    EXPECT_TRUE(checked);
}

TEST(Report, PrinterDeviceOffersPrintToFileThroughThePrintDialog)
{
    MessageRecorder recorder;
    testing_support::TempAppDir dir;
    SampleReport s;
    s.report.setDevice(QStringLiteral("Printer"));
    // An unknown printer name must not stop the print dialog from opening, since the user can
    // still choose a file there.
    s.report.setPrinterName(QStringLiteral("No Such Printer"));
    recorder.onNextModal([&](QDialog *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("chkPrintToFile"))->setChecked(true);
        dialog->findChild<QComboBox *>(QStringLiteral("cboFileDevice"))->setCurrentText(QStringLiteral("PDF File"));
        // The name is typed without an extension, while the result is read from sales.pdf below:
        // the ending is added for the chosen file device.
        dialog->findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(dir.file(QStringLiteral("sales")));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(s.report.print());
    EXPECT_EQ(recorder.modalNames(), QStringList{"PrintDialog"});
    const QStringList lines = report_test::pdfLines(dir.file(QStringLiteral("sales.pdf")));
    // The order matters as well as the presence: each store's heading has to come before the
    // footer of its own page.
    EXPECT_TRUE(report_test::inOrder(lines, {"Store: North", "Page 1 of 2", "Store: South", "Page 2 of 2"}));
}

TEST(Report, PdfCarriesCreatorAuthorAndEmbeddedFonts)
{
    testing_support::TempAppDir dir;
    SampleReport s;
    const QString file = dir.file(QStringLiteral("meta.pdf"));
    PdfDevice().write(s.report.render(), file, FileDeviceOptions());
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+TExtraDevices"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+TExtraDevices"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
    // pdffonts prints a heading and a row of dashes before the fonts, so the first two lines are
    // skipped.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {file}).split('\n').mid(2);
    // With no fonts listed the loop below would check nothing and pass, so an empty list has to
    // fail here.
    ASSERT_FALSE(fonts.join("").trimmed().isEmpty());
    for (const QString &font : fonts) {
        if (!font.trimmed().isEmpty()) {
            // The pattern is anchored at the line's end because font names and types can contain
            // blanks. Read from there, the columns are object number and generation, then unicode,
            // subset and embedded, and the last of these must be yes.
            EXPECT_TRUE(font.contains(QRegularExpression("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))
                << "not embedded: " << font.toStdString();
        }
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The filter name stands in the raw bytes of a PDF whose streams are compressed.
    EXPECT_TRUE(f.readAll().contains("/FlateDecode"));
}

TEST(Report, PageRangeOfTheFileDeviceIsRespected)
{
    testing_support::TempAppDir dir;
    SampleReport s;
    PrintRequest request;
    request.toFile = true;
    // Written in lower case on purpose: the device shown as "PDF File" in the print dialog must be
    // found regardless of case.
    request.deviceName = QStringLiteral("pdf file");
    request.fileName = dir.file(QStringLiteral("p2.pdf"));
    request.pageFrom = 2;
    // Lies beyond the last page. The range 2 to 9 of a two-page report is cut down to page 2 and
    // is not an error.
    request.pageTo = 9;
    ASSERT_TRUE(carryOut(s.report.render(), request));
    const QStringList lines = report_test::pdfLines(request.fileName);
    EXPECT_FALSE(lines.join('\n').contains("North"));
    // The footer still counts the whole report, not the pages selected for the file.
    EXPECT_TRUE(lines.join('\n').contains("Page 2 of 2"));
}

TEST(Report, BlankOrUnknownPrinterNameFallsBackToTheDefault)
{
    const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    // Null, blank and unknown names are to be treated alike. On a machine without a default
    // printer both sides have an empty name, so the comparison still holds.
    for (const QString &name : {QString(), QStringLiteral("  "), QStringLiteral("No Such Printer")})
        EXPECT_EQ(choosePrinter(name).printerName(), fallback.printerName());
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // Build machines may have no printer at all, and then there is no real name to look up.
    if (!installed.isEmpty()) {
        EXPECT_EQ(choosePrinter(installed.last()).printerName(), installed.last());
    }
}
