// The double-code check: shared codes, barcodes and ALUs listed and printed.

#include "session/AppSettings.h"
#include "PdfText.h"
#include "session/ReportCatalogue.h"
#include "db/ScratchDatabases.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "framework/dlg_Message.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "AppEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace framework;
using namespace stockanalysis;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

// Items: A1/A2 share SKU "DUP"; C1 (CS) shares "MIX" with N1; C2/C3 are CS
// items sharing "CSS"; B1/B2 share a barcode; L1/L2 share an ALU.
class CheckDouble : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // The listing folder points into the source tree, so the dialogs load the templates kept
    // there. The company name becomes the first piece of text that the printed report is checked
    // for.
    CheckDouble()
        : AppEnvironment(Builder().settings([](session::AppSettings &settings, const TempAppDir &) {
              settings.ListingFolder = testing_support::sourceDir() + "/templates/listing";
              settings.CompanyName = "Demo Co";
          }))
    {
    }

    // Runs before each test, so every test reads the same freshly seeded rows.
    void SetUp() override
    {
        testing_support::Seed seed;
        // Apart from the pairs named above, each code, barcode and ALU occurs once. B1 and B2
        // share barcode 999 but have different codes, so they may turn up on the barcode page and
        // not on the code page.
        struct Item {
            const char *id, *code, *type, *barcode, *alu;
        } items[] = {
            {"A1", "DUP", "NM", "111", "X1"}, {"A2", "DUP", "NM", "112", "X2"}, {"C1", "MIX", "CS", "113", "X3"},
            {"N1", "MIX", "NM", "114", "X4"}, {"C2", "CSS", "CS", "115", "X5"}, {"C3", "CSS", "CS", "116", "X6"},
            {"B1", "BAR1", "NM", "999", "X7"}, {"B2", "BAR2", "NM", "999", "X8"},
            {"L1", "ALU1", "NM", "117", "SAME"}, {"L2", "ALU2", "NM", "118", "SAME"},
        };
        for (const Item &i : items)
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_TYPE, "
                                              "M_BARCODE, M_ALU) VALUES ('%1', '%2', 'Item %1', '%3', '%4', '%5')")
                                   .arg(i.id, i.code, i.type, i.barcode, i.alu));
        seed.writeTo(dbs);
    }

    // Walks the whole dataset and leaves it at the end, so a caller that needs a current record
    // must move again. Values keep the query's order, which makes each list comparison a check of
    // the sort order too.
    static QStringList column(data::Dataset *query, const char *field)
    {
        QStringList values;
        for (query->first(); !query->eof(); query->next())
            values << query->fieldByName(field).asString();
        return values;
    }
};

using testing_support::pdfText;

}  // namespace

TEST_F(CheckDouble, ListsSharedCodesBarcodesAndAlus)
{
    // The dialog is never shown here: its queries can be read straight after construction, one for
    // each tab page.
    auto *dialog = new TdlgCheckDouble;
    EXPECT_EQ(dialog->windowTitle(), "Double Entry Of Sku Code / Barcode / ALU Listing");
    EXPECT_EQ(dialog->PageControl1->tabText(0), "Sku Code");
    EXPECT_EQ(dialog->PageControl1->currentIndex(), 0);
    // A CS item is never listed as a duplicate SKU code, but its code still
    // counts as shared for the other item; two CS items sharing one are not listed.
    EXPECT_EQ(column(dialog->query(0), "M_PLULINKID"), QStringList({"A1", "A2", "N1"}));
    EXPECT_EQ(column(dialog->query(1), "M_PLULINKID"), QStringList({"B1", "B2"}));
    EXPECT_EQ(column(dialog->query(1), "M_BARCODE"), QStringList({"999", "999"}));
    EXPECT_EQ(column(dialog->query(2), "M_PLULINKID"), QStringList({"L1", "L2"}));
    // The link id is in the query to identify the item, but the user does not see it in the grid.
    EXPECT_FALSE(dialog->query(0)->fieldByName("M_PLULINKID").isVisible());
    EXPECT_EQ(dialog->query(0)->fieldByName("M_DESC").displayLabel(), "Description");
    delete dialog;
}

TEST_F(CheckDouble, PrintsTheActivePageAndPreviewsAtPageWidth)
{
    // Allocated on the heap because closing the dialog at the end of the test deletes it; a local
    // object would then be destroyed twice.
    auto *dialog = new TdlgCheckDouble;
    ShowWaitBox("Please Wait...");
    // Without this check the later test for a null message box would pass even if no wait box had
    // ever opened.
    ASSERT_NE(dlgMessage(), nullptr);
    dialog->show();  // its first showing closes the wait box
    EXPECT_EQ(dlgMessage(), nullptr);

    const QString pdf = dir.file("barcode.pdf");
    // Queued before the click, since printing opens the print dialog modally and the click returns
    // only after that dialog has been answered.
    messages.onNextModal([&](QDialog *d) {
        EXPECT_EQ(d->objectName(), "PrintDialog");
        d->findChild<QCheckBox *>("chkPrintToFile")->setChecked(true);
        d->findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
        d->findChild<QLineEdit *>("edtFileName")->setText(pdf);
        d->accept();
        return int(QDialog::Accepted);
    });
    // The button prints the page that is current at the click, so page 1 gives the barcode report.
    dialog->PageControl1->setCurrentIndex(1);
    dialog->BitBtn2->click();
    const QString text = pdfText(pdf);
    // The extracted text separates its pieces with "|". Both seeded rows leave ATTR and SIZE
    // empty, so the barcode 999 follows the description directly.
    EXPECT_TRUE(text.startsWith("Demo Co|Double Entry Of Barcode|PLU CODE DESCRIPTION ATTR SIZE BARCODE|"
                                "BAR1 Item B1 999|BAR2 Item B2 999|"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Page 1 of 1")) << text.toStdString();

    bool maximised = false;
    // The zoom is read inside the handler, while the preview is open. Returning 0 ends the preview
    // without accepting it.
    messages.onNextModal([&](QDialog *d) {
        auto *preview = qobject_cast<report::PreviewWindow *>(d);
        EXPECT_NE(preview, nullptr);
        maximised = preview && preview->zoomMode() == report::PreviewWindow::Zoom::PageWidth;
        return 0;
    });
    dialog->PageControl1->setCurrentIndex(0);
    dialog->BitBtn3->click();
    // Stays false when no preview opened at all, so this covers a missing window as well as a
    // wrong zoom.
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(dialog->reportOf(0)->warnings().isEmpty()) << dialog->reportOf(0)->warnings().join("|").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    // A QPointer becomes null when its object is destroyed, so it can be tested after the close
    // without touching freed memory.
    QPointer<TdlgCheckDouble> guard = dialog;
    dialog->BitBtn1->click();
    // No event loop runs in the test, so a deferred delete has to be delivered by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);  // closing frees it, and its connection with it
}

TEST_F(CheckDouble, MissingTemplateStopsCreationWithTheLoadersError)
{
    // Changes one field in a copy of the current settings and puts the copy back, so the other
    // settings keep their values. It must happen before the dialog is created, as the constructor
    // loads the templates.
    session::AppSettings settings = session::appSettings();
    settings.ListingFolder = dir.file("nowhere");
    session::setAppSettings(settings);
    // A try block instead of a throw assertion, because the message is examined too: it has to
    // name the template that was not found.
    try {
        TdlgCheckDouble dialog;
        FAIL() << "created without templates";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString(e.what()).contains("Double Entry Of Plu Code.rtm")) << e.what();
    }
    // The catalogue's opener lets the error through to the catalogue, which shows it.
    RegisterCatalogueEntries();
    const session::CatalogueOpener open = session::catalogueOpener("Double Entry Of Sku Code / Barcode / ALU Listing");
    // Checked first, because an empty opener that threw when called would satisfy the next check
    // for the wrong reason.
    ASSERT_TRUE(open);
    EXPECT_ANY_THROW(open({"Double Entry Of Sku Code / Barcode / ALU Listing", ""}));
}
