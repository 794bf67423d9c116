// The quotation journal from catalogue entry to previewed PDF, per mode and user.

#include "CatalogueToPdf.h"
#include "JournalFixture.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "session/dm_MMGroupAccess.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/dm_StockJournal.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "platform/data/Dataset.h"
#include "platform/report/PreviewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journal_fixture;
using framework::filter::StoreOption;
using testing_support::MessageRecorder;

namespace {

// The chain of modal windows from the catalogue to a PDF: the filter (set
// up by `choose`, then OK), the report dialog (Preview), the preview window
// (print to file) and the print dialog (PDF file).
void toPdf(QuotationEnv &env, const QString &title, const QString &pdf,
           std::function<void(journals::TdlgQuotationFilter &)> choose)
{
    // The chain runs modally inside this call, so the lambda is invoked while the filter dialog is
    // open. OK is clicked last because it is the click that takes over what `choose` has set. The
    // lambda holds its own copy of `choose`.
    const bool opened = testing_support::catalogueToPdf(
        env.messages, title, pdf,
        testing_support::asFilter<journals::TdlgQuotationFilter>([choose](journals::TdlgQuotationFilter &f) {
            choose(f);
            f.cxButton1->click();
        }));
    // A failed opening is reported but does not end the test, so the caller's checks of window
    // names and PDF text still run and show how far the chain came.
    EXPECT_TRUE(opened) << title.toStdString();
}

}  // namespace

// The plain path with default choices: store scope set to all, no item details, posted documents
// only. The later tests change one choice at a time against this one.
TEST(QuotationJournal, CatalogueEntryToPreviewedJournalWithoutItemDetails)
{
    QuotationEnv env;
    // Registration comes before the lookup below and before the chain in toPdf, since both find
    // the journal by its catalogue title.
    journals::RegisterCatalogueEntries();
    EXPECT_TRUE(session::VisibleEntries("Stock AR Journal", session::currentUser(), session::UserHasAccess)
                    .contains("Quotation Journal"));

    const QString pdf = env.dir.file("journal.pdf");
    toPdf(env, "Quotation Journal", pdf, allStores);

    // The whole list is compared, so an extra window, a missing one or another order fails just as
    // a wrong name does.
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgQuotationFilter", "dlgQuotationRpt", "PreviewWindow", "PrintDialog"}));
    // Message boxes are recorded rather than shown. Joining the texts puts what the program
    // complained about into the failure output.
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // Posted documents by store, date and number; the total of the two.
    const QString text = pdfText(pdf);
    // Each piece is searched after the one before, so the amounts are tied to their documents:
    // 270.00 has to follow Acme Trading and 120.00 Best Foods. The last figure is their sum,
    // 270.00 + 120.00 = 390.00.
    EXPECT_TRUE(inOrder(text, {"Kivo Retail 123-X", "QUOTATION JOURNAL", "All Store", "Store",
                               "0000000001", "P", "05/03/2026", "Acme Trading", "270.00",
                               "0000000003", "P", "07/03/2026", "Best Foods", "120.00", "TOTAL :", "390.00",
                               "* [ SALES ] Ann Lee *"}))
        << text.toStdString();
    // inOrder accepts other text between its pieces, so a document that must not appear needs a
    // check of its own.
    EXPECT_FALSE(text.contains("0000000002")) << "the held document is not posted";
    // toPdf has returned and its filter dialog is gone, so the global pointer must be null again.
    // A module left behind would be picked up by the next filter's user.
    EXPECT_EQ(journals::dmStockJournal(), nullptr) << "the data module ends with its filter";
}

TEST(QuotationJournal, ItemDetailsListEachDocumentsLinesUnderIt)
{
    QuotationEnv env;
    journals::RegisterCatalogueEntries();
    const QString pdf = env.dir.file("details.pdf");
    toPdf(env, "Quotation Journal", pdf, [](journals::TdlgQuotationFilter &f) {
        allStores(f);
        // Index 1 asks for item details, which switches the report dialog from dlgQuotationRpt to
        // dlgQuotationDRpt.
        f.ComboBox1->setCurrentIndex(1);
        f.rgStatus->findChildren<QRadioButton *>().at(0)->setChecked(true);  // Inbox: every status
    });

    // value(1) gives an empty string when fewer than two windows were opened, so a broken chain
    // fails here instead of reading past the list.
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgQuotationDRpt");
    const QString text = pdfText(pdf);
    // With every status chosen the held document 0000000002 is printed too. The grand total adds
    // the document totals, 270 + 50 + 120 = 440, and not the lines, which come to 120 + 180 + 50 +
    // 125 = 475. Pieces without decimals also match longer figures, as "120" does in "120.00".
    EXPECT_TRUE(inOrder(text, {"QUOTATION DETAILS", "0000000001", "Acme Trading", "P1", "Green Tea", "10.000",
                               "120", "P2", "Rice Bag", "3.000", "180", "270", "0000000002", "Best Foods", "P1",
                               "5.000", "50", "0000000003", "P2", "2.000", "125", "120", "GRAND TOTAL :", "440"}))
        << text.toStdString();
}

TEST(QuotationJournal, OutstandingPartialPrintsTheOutstandingFormOfItsOwnDocument)
{
    QuotationEnv env;
    journals::RegisterCatalogueEntries();
    const QString pdf = env.dir.file("partial.pdf");
    toPdf(env, "Outstanding Quotation Journal", pdf, [](journals::TdlgQuotationFilter &f) {
        // These checks sit in the callback because the filter dialog exists only while the chain
        // is inside it.
        EXPECT_EQ(f.windowTitle(), "Outstanding Quotation Filter");
        // isHidden tells whether the combo itself was hidden, independent of whether its parents
        // are on screen.
        EXPECT_FALSE(f.ComboBox2->isHidden());
        allStores(f);
        f.ComboBox2->setCurrentIndex(2);  // Partial
    });

    const QString text = pdfText(pdf);
    // Document 0000000003 is the one that index 2 selects. The heading also shows that the
    // outstanding form was taken and not the plain one.
    EXPECT_TRUE(inOrder(text, {"OUTSTANDING QUOTATION JOURNAL", "0000000003", "Best Foods", "120.00"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("0000000001")) << "an unsettled document is not partly settled";
}

TEST(QuotationJournal, ReportDialogNamesFollowTheMode)
{
    QuotationEnv env;
    // The report dialogs below work on this filter's data module, so the filter has to outlive
    // them. It is never executed here.
    journals::TdlgQuotationFilter filter;
    journals::JournalChoices choices;
    struct Case {
        const char *mode, *caption, *docName, *templ;
    };
    // HOLD expects the same three names as NORM: only the OUT modes put a prefix before the name.
    // Document names say "Sku" where the template files say "PLU", so the two columns cannot be
    // derived from each other.
    const Case cases[] = {
        {"NORM", "Journal", "Quotation Journal Without Sku Details", "Quotation Journal Without PLU Details.rtm"},
        {"OUT", "Outstanding Journal", "OS Quotation Journal Without Sku Details",
         "OS Quotation Journal Without PLU Details.rtm"},
        {"OUT_UN-RETRIEVE", "Un-Retrieve Outstanding Journal", "Un-Retrieve OS Quotation Journal Without Sku Details",
         "Un-Retrieve OS Quotation Journal Without PLU Details.rtm"},
        {"OUT_CANCELLED", "Cancelled Outstanding Journal", "Cancelled OS Quotation Journal Without Sku Details",
         "Cancelled OS Quotation Journal Without PLU Details.rtm"},
        {"HOLD", "Journal", "Quotation Journal Without Sku Details", "Quotation Journal Without PLU Details.rtm"},
    };
    for (const Case &c : cases) {
        choices.reportMode = c.mode;
        // A new dialog is built for each mode, after the mode is set, because the names are
        // checked right after construction without running the dialog.
        journals::TdlgQuotationRpt rpt(filter.module(), choices, {});
        EXPECT_EQ(rpt.windowTitle(), c.caption) << c.mode;
        EXPECT_EQ(rpt.DocName(), c.docName) << c.mode;
        // The slash pins the start of the file name. Without it "OS Quotation Journal Without PLU
        // Details.rtm" would also pass for NORM, since it ends with the plain name.
        EXPECT_TRUE(rpt.DefaultTemplate().endsWith(QStringLiteral("/") + c.templ)) << c.mode;
    }
    choices.reportMode = "OUT_PARTIAL";
    journals::TdlgQuotationDRpt drpt(filter.module(), choices, {});
    EXPECT_EQ(drpt.DocName(), "Partial OS Quotation Journal With Sku Details");
    // The prefix ends with a blank, which separates it from whatever is appended to form a
    // layout's file name.
    EXPECT_TRUE(drpt.LayoutPrefix().endsWith("/Partial OS Quotation Journal With PLU Details "));
}

TEST(QuotationJournal, CreationDefaultsAndRangeErrorsStopBeforeAnyQuery)
{
    QuotationEnv env;
    journals::TdlgQuotationFilter f;
    const QDate today = QDate::currentDate();
    // The "from" ends of both date ranges start on the first of the current month, so the expected
    // value is worked out from today instead of being fixed.
    const QDate first(today.year(), today.month(), 1);
    EXPECT_EQ(f.storeBox().combo(StoreOption::Store)->text(), "S1");
    EXPECT_EQ(f.storeBox().combo(StoreOption::Region)->text(), "NORTH");
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker1")->date(), first);
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker2")->date(), today);
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker3")->date(), first);
    // The second date range reaches 30 days ahead: on 10 March its end is 9 April.
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker4")->date(), today.addDays(30));

    // Ticking "Filter" loads the last codes into the "to" ends once.
    f.cbFilter->click();
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo8")->text(), "C2");
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo2")->text(), "BOB");
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo4")->text(), "BOB");

    // One day past the "to" end, which still holds today, is the smallest step that reverses the
    // range.
    f.findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(today.addDays(1));
    // "ZZ" sorts after the loaded end "C2", so the customer range is reversed as well.
    f.findChild<QLineEdit *>("wwDBLookupCombo7")->setText("ZZ");
    f.cxButton1->click();
    // Both faults arrive in a single message, in the order of the ranges. Stopping at the first
    // would make the user press OK again to learn of the second.
    EXPECT_EQ(env.messages.texts(),
              QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\n"
                          "Document Date : Error !\r\nCustomer : Error !\r\n"});
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    // The module exists because the filter is still alive, but its header query was not opened:
    // the range check comes before any data access.
    EXPECT_FALSE(journals::dmStockJournal()->tblMLedger->isOpen());
    // The rejected entry stays in the field, so the user can correct it instead of typing
    // everything again.
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo7")->text(), "ZZ");
}

TEST(QuotationJournal, LinkRestrictedUserHasTheSalesPersonRangeLockedToItself)
{
    QuotationEnv env(/*linkType*/ 2);
    journals::TdlgQuotationFilter f;
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    // The dialog is never shown here, so isVisible would be false in any case; isHidden still
    // tells whether the panel was switched on.
    EXPECT_FALSE(f.Panel1->isHidden());
    // Both ends carry the user's own code, which narrows the range to one person, and both are
    // disabled so that it cannot be widened.
    for (const char *name : {"wwDBLookupCombo3", "wwDBLookupCombo4"}) {
        auto *combo = f.findChild<QLineEdit *>(name);
        EXPECT_EQ(combo->text(), "ANN") << name;
        EXPECT_FALSE(combo->isEnabled()) << name;
    }
    // Only the sales person pair is locked; this other range stays open to the user.
    EXPECT_TRUE(f.findChild<QLineEdit *>("wwDBLookupCombo1")->isEnabled());
    // The defaults count as loaded although nobody clicked the box: setting the tick for a
    // restricted user loads them too.
    EXPECT_TRUE(f.rangeDefaultsLoaded());
}

TEST(QuotationJournal, SupplierLoginLocksTheSupplierRangeOfAJournalThatHasOne)
{
    // The quotation journal has no supplier range: nothing is locked.
    QuotationEnv env(0, /*supplierGroup*/ true);
    {
        // The block ends this filter, and its data module with it, before the second dialog is
        // built.
        journals::TdlgQuotationFilter f;
        EXPECT_TRUE(f.cbFilter->isEnabled());
        EXPECT_FALSE(f.cbFilter->isChecked());
    }
    // A journal whose customer range stands in for a supplier range.
    journals::JournalDefinition j = journals::quotationJournal();
    // `j` is a copy, so the change does not reach the quotation journal's own definition. The
    // value 3 points at the customer range, whose ends are combos 7 and 8 below.
    j.supplierRange = 3;
    journals::TdlgJournalFilter f(j);
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo7")->text(), "ANN");
    EXPECT_FALSE(f.findChild<QLineEdit *>("wwDBLookupCombo8")->isEnabled());
    EXPECT_TRUE(f.findChild<QLineEdit *>("wwDBLookupCombo3")->isEnabled());
}

TEST(QuotationJournal, DefaultTemplatesPreviewEveryFormWithoutAMissingName)
{
    QuotationEnv env;
    // The default templates have to be in place before the first preview, as they replace the
    // small fixture ones under the same journal.
    env.installDefaultTemplates();
    journals::RegisterCatalogueEntries();
    struct Case {
        const char *title;
        // `outstanding` is the index for ComboBox2; -1 leaves that combo untouched for the plain
        // journal.
        int type, outstanding;
        QStringList pieces;
    };
    const Case cases[] = {
        {"Quotation Journal", 0, -1, {"Quotation Journal Without PLU Details", "0000000001", "Acme Trading", "270.00",
                                      "0000000003", "Best Foods", "120.00", "390.00"}},
        {"Quotation Journal", 1, -1, {"Quotation Journal With PLU", "0000000001", "Green Tea", "10.000", "120.00",
                                      "0000000003", "Rice Bag", "2.000", "125.00"}},
        {"Outstanding Quotation Journal", 0, 2, {"Outstanding Quotation Journal Without PLU", "0000000003", "120.00"}},
        {"Outstanding Quotation Journal", 1, 1, {"Outstanding Quotation Journal With PLU", "0000000001", "Green Tea"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case prints to its own file, so the text of an earlier run can never satisfy a
        // later case.
        const QString pdf = env.dir.file(QStringLiteral("default%1.pdf").arg(++n));
        // The case is captured by reference, which holds because the modal chain is over before
        // toPdf returns and the loop moves on.
        toPdf(env, c.title, pdf, [&c](journals::TdlgQuotationFilter &f) {
            allStores(f);
            f.ComboBox1->setCurrentIndex(c.type);
            if (c.outstanding >= 0)
                f.ComboBox2->setCurrentIndex(c.outstanding);
        });
        const QString text = pdfText(pdf);
        EXPECT_TRUE(inOrder(text, c.pieces)) << c.title << " " << c.type << ": " << text.toStdString();
    }
    // Messages are not cleared between the cases, so one complaint in any of the four runs fails
    // here.
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

TEST(QuotationJournal, OkRunsTheControlsRangesAndCriteriaOnlyWithTheCriteriaSetting)
{
    QuotationEnv env;
    for (const char *setting : {"T", "F"}) {
        // The current settings are copied and one field is changed, which leaves the others, such
        // as rounding, as the fixture set them.
        session::AppSettings settings = session::appSettings();
        settings.ReportWithFilterCriteria = setting;
        session::setAppSettings(settings);
        journals::TdlgQuotationFilter f;
        // The tick comes first because it loads default codes into the range ends; the values
        // typed below then replace the ones this test needs.
        f.cbFilter->click();
        f.findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(QDate(2026, 3, 1));
        f.findChild<QDateEdit *>("wwDBDateTimePicker2")->setDate(QDate(2026, 3, 6));
        f.findChild<QDateEdit *>("wwDBDateTimePicker3")->setDate(QDate(2026, 1, 1));
        f.findChild<QDateEdit *>("wwDBDateTimePicker4")->setDate(QDate(2026, 12, 31));
        // The plain "2" becomes '0000000002' in the SQL. The column holds ten-digit text, and
        // without the padding the comparison would go by characters and not by number.
        f.findChild<QLineEdit *>("CEdit6")->setText("2");
        f.findChild<QLineEdit *>("wwDBLookupCombo7")->setText("C1");
        f.cxButton1->click();  // Select By Store: the default store S1

        EXPECT_EQ(env.messages.modalNames().value(0), "dlgQuotationRpt") << setting;
        data::Dataset &headers = *journals::dmStockJournal()->tblMLedger;
        // SQL dates are written month first, while the report prints day first. The store term
        // precedes the ranges.
        EXPECT_TRUE(headers.sqlText().contains("(S_Store_From = 'S1') and \r\n(S_Date >= '03/01/2026') and "
                                               "(S_Date <= '03/06/2026') and \r\n"))
            << headers.sqlText().toStdString();
        EXPECT_TRUE(headers.sqlText().contains("(S_RefNo >= '0000000000') and (S_RefNo <= '0000000002')"));
        EXPECT_EQ(headers.recordCount(), 1) << "Q1 only: Q2 is on hold";
        EXPECT_EQ(f.inputs().stores.caption, "S1 (Harbour)");
        EXPECT_EQ(f.inputs().captions.sort, "Store");
        // Only "T" builds the criteria text; with "F" it stays empty although the same ranges
        // narrow the query.
        if (QLatin1String(setting) == "T")
            EXPECT_TRUE(f.inputs().criteria.startsWith("Filter Criteria :-\r\nDocument Date : 03/01/2026 To 03/06/2026"));
        else
            EXPECT_EQ(f.inputs().criteria, "");
        // The recorder lives across both passes. Without clearing, value(0) would still name the
        // first pass's dialog in the second.
        env.messages.clear();
    }
}

TEST(QuotationJournal, TheReportIsMadeFromWhatOkChose)
{
    QuotationEnv env;
    journals::RegisterCatalogueEntries();
    // The explicit reference return type makes the choices land on the open dialog itself. The
    // cast expects that the window handed in is the quotation filter.
    auto filterOf = [](QDialog &d) -> journals::TdlgQuotationFilter & {
        return *qobject_cast<journals::TdlgQuotationFilter *>(&d);
    };
    const QString text = previewAfterChange(
        env, "Outstanding Quotation Journal",
        [&filterOf](QDialog &d) {
            journals::TdlgQuotationFilter &f = filterOf(d);
            allStores(f);
            f.rgSort->findChildren<QRadioButton *>().at(3)->setChecked(true);  // Reference No.
            f.ComboBox2->setCurrentIndex(2);                                    // Partial
            f.cxButton1->click();
        },
        // Every choice changed while the report is open changes nothing of it.
        [&filterOf](QDialog &d) {
            journals::TdlgQuotationFilter &f = filterOf(d);
            f.storeBox().radio(StoreOption::Store)->setChecked(true);
            f.rgSort->findChildren<QRadioButton *>().at(0)->setChecked(true);
            f.ComboBox2->setCurrentIndex(0);
            // Index 1 would call for the report with item details, so had the choices been read
            // again, the window names below and the printed text would differ.
            f.ComboBox1->setCurrentIndex(1);
        });
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgQuotationFilter", "dlgQuotationRpt", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(inOrder(text, {"OUTSTANDING QUOTATION JOURNAL", "All Store", "Reference No", "0000000003", "120.00"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("0000000001")) << "the partial documents only";
}
