// The adjustment journal by reason from the catalogue to a previewed PDF.

#include "LineJournalsFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/adjustreason/dlg_AdjustFilter2.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;

// Runs the same catalogue entry twice on one environment, first unfiltered over all stores and
// then narrowed by date, reference number and reason. The seeded adjustments are AD1 in S1 with
// two lines and AD2 in S2 with one; their quantities of -2, 4 and 7 add up to the 9 expected last.
TEST(AdjustReasonJournal, ListsTheLinesOfTheChosenReasonsWithTheirCaptionsAndCriteria)
{
    line_test::LineEnv env;
    journals::RegisterCatalogueEntries();
    QString text = env.catalogueToPdf("Stock Adjustment Journal By Reason", [](QDialog *d) {
        auto *f = qobject_cast<TdlgAdjustFilter2 *>(d);
        // Inside the callback this leaves only the callback, not the test; it guards the pointer
        // used right after it.
        ASSERT_NE(f, nullptr);
        f->storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
        f->BitBtn1->click();
    });
    // Every adjustment line of every status, by store.
    EXPECT_TRUE(line_test::inOrder(text, {"Stock Adjustment Journal by Reason", "Store : All Store",
                                          "Sort Order by : Store", "Sub-Document : All", "Status : Inbox", "S1",
                                          "0000000051", "05/03/2026", "S2", "0000000052", "06/03/2026", "Rice Bag",
                                          "Expired", "7", "9"}))
        << text.toStdString();
    // Both lines belong to AD1 and are looked for separately, so their order within the document
    // is left open.
    for (const char *piece : {"P1 Green Tea Damaged -2", "P3 Free Sample Expired 4"})
        EXPECT_TRUE(text.contains(piece)) << piece << " in " << text.toStdString();

    // No store is chosen this time, so the default store S1 applies. Of the two Expired lines only
    // the one of AD1 remains, with quantity 4, as AD2 is in S2.
    text = env.catalogueToPdf("Stock Adjustment Journal By Reason", [](QDialog *d) {
        auto *f = qobject_cast<TdlgAdjustFilter2 *>(d);
        ASSERT_NE(f, nullptr);
        // click() also sends the clicked signal, which setChecked() would not.
        f->cbFilter->click();
        f->wwDBDateTimePicker1->setDate(QDate(2026, 3, 1));
        f->wwDBDateTimePicker2->setDate(QDate(2026, 3, 31));
        f->wwDBLookupCombo1->setText("Expired");
        f->wwDBLookupCombo2->setText("Expired");
        f->Edit1->setText("12");
        // Setting the text from code does not send this signal, so it is sent by hand to have 12
        // padded to ten digits. The upper bound is left untouched and prints as 9999999999.
        emit f->Edit1->editingFinished();
        EXPECT_EQ(f->Edit1->text(), "0000000012");
        f->BitBtn1->click();
    });
    EXPECT_TRUE(line_test::inOrder(text, {"Store : S1", "Free Sample", "Expired", "4", "Filter Criteria:-",
                                          "Date From '03/01/2026' to '03/31/2026'",
                                          "Reference No. From 0000000012 to 9999999999", "Reason From Expired to Expired"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea")) << text.toStdString();
}
