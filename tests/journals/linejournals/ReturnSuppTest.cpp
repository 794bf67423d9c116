// Returns by supplier from the catalogue: Extract, OK with and without the
// supplier range, and a supplier login's own lines only.

#include "LineJournalsFixture.h"

#include "journals/JournalCatalogue.h"
#include "journals/returnsupp/dlg_ReturnSuppFilter.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;

namespace {

// Both dates are the same day, 5 March 2026, so the extraction covers that single day over all
// stores. The tests that call this rely on it to leave the extracted rows ready for OK or for
// reading directly.
void extractFixture(TdlgReturnSuppFilter &f)
{
    f.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2026, 3, 5));
    f.findChild<QDateEdit *>("DateTimePicker2")->setDate(QDate(2026, 3, 5));
    // click() is used rather than setChecked() because it also emits clicked, as a user's press
    // would; setChecked() emits only toggled.
    f.storeBox()->radio(framework::filter::StoreOption::All)->click();
    f.BitBtn3->click();
}

}  // namespace

TEST(ReturnSupp, ExtractGroupsThePostedReturnsBySupplierAndOkNarrowsThem)
{
    line_test::LineEnv env;
    journals::RegisterCatalogueEntries();
    // The lambda plays the user on the filter dialog: it extracts, then presses OK, and the text
    // that comes back is that of the printed report.
    QString text = env.catalogueToPdf("Stock Return Journal By Supplier", [](QDialog *d) {
        auto *f = qobject_cast<TdlgReturnSuppFilter *>(d);
        ASSERT_NE(f, nullptr);
        extractFixture(*f);
        // Once rows are extracted the Extract button is expected to be disabled, so a second
        // extraction can't be started by pressing it again.
        EXPECT_FALSE(f->BitBtn3->isEnabled());
        f->BitBtn1->click();
    });
    // Items by quantity, descending, within each supplier; the held return is left out.
    EXPECT_TRUE(line_test::inOrder(text, {"Stock Return by Supplier", "Store : All Store / Post",
                                          "Date Range : 05/03/2026 to 05/03/2026", "Sort Order : Quantity / Descending",
                                          "V1", "Vale Supplies", "1", "P2", "Rice Bag", "6", "60.00", "2", "P1",
                                          "Green Tea", "2", "40.00", "Vale Supplies", "8", "100.00", "V2", "Wide Goods",
                                          "P1", "Green Tea", "1", "20.00", "9", "120.00"}))
        << text.toStdString();

    // The same extraction is run again, but a supplier range is set between Extract and OK. The
    // narrowing therefore has to act on rows that were already extracted for both suppliers.
    text = env.catalogueToPdf("Stock Return Journal By Supplier", [](QDialog *d) {
        auto *f = qobject_cast<TdlgReturnSuppFilter *>(d);
        ASSERT_NE(f, nullptr);
        extractFixture(*f);
        f->cbFilter->click();
        // Both ends are V2, and since the ends belong to the range, exactly one supplier is left.
        f->ranges()->setCodes(TdlgReturnSuppFilter::SupplierRange, "V2", "V2");
        f->BitBtn1->click();
    });
    EXPECT_TRUE(line_test::inOrder(text, {"V2", "Wide Goods", "Green Tea", "20.00"})) << text.toStdString();
    // An ordered search only proves that texts are present, so the absence of the other supplier
    // needs its own check.
    EXPECT_FALSE(text.contains("Vale Supplies")) << text.toStdString();
}

TEST(ReturnSupp, ASupplierLoginSeesOnlyItsOwnReturns)
{
    // This environment logs in as a supplier user. The dialog is built after it, because the login
    // decides how the supplier controls start.
    line_test::LineEnv env(line_test::UserKind{true, 0});
    TdlgReturnSuppFilter f;
    extractFixture(f);
    QStringList suppliers;
    // The dataset is walked from its first row to the end, collecting one supplier code for each
    // row, so duplicates stay visible.
    for (f.extracted()->first(); !f.extracted()->eof(); f.extracted()->next())
        suppliers << f.extracted()->fieldByName("S_SUPPLIER").asString();
    // V1 appears twice because it has two returned items, P2 and P1. The V2 row that an ordinary
    // login also extracts is missing.
    EXPECT_EQ(suppliers, QStringList({"V1", "V1"}));
    // The filter is ticked without the test touching it, and the range end is disabled, so the
    // login can't widen the range to other suppliers.
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.ranges()->from(TdlgReturnSuppFilter::SupplierRange)->isEnabled());
}

TEST(ReturnSupp, AStoreRangeExtractsTheReturnsOfItsStores)
{
    line_test::LineEnv env;
    TdlgReturnSuppFilter f;
    framework::filter::StoreBox &box = *f.storeBox();
    // Select by Store (ticked, at the default store), Select All Store, Store Range From.
    using framework::filter::StoreOption;
    EXPECT_EQ(box.objectName(), "GroupBox3");
    const struct {
        StoreOption option;
        const char *name, *text;
    } radios[] = {{StoreOption::Store, "RadioButton1", "Select by Store"},
                  {StoreOption::All, "RadioButton2", "Select All Store"},
                  {StoreOption::Range, "RadioButton3", "Store Range From"}};
    for (const auto &r : radios) {
        ASSERT_NE(box.radio(r.option), nullptr) << r.name;
        EXPECT_EQ(box.radio(r.option)->objectName(), r.name);
        EXPECT_EQ(box.radio(r.option)->text(), r.text);
    }
    // Before anything is clicked the single-store choice is active with S1 filled in, and the
    // range ends are disabled.
    EXPECT_TRUE(box.radio(StoreOption::Store)->isChecked());
    auto *from = f.findChild<QLineEdit *>("wwDBLookupCombo1");
    auto *to = f.findChild<QLineEdit *>("wwDBLookupCombo2");
    ASSERT_TRUE(from && to);
    EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupComboStore")->text(), "S1");
    EXPECT_FALSE(from->isEnabled()) << "only the ticked choice's combos";

    // Choosing the range swaps which fields can be edited: both ends become enabled and the
    // single-store field is disabled.
    box.radio(StoreOption::Range)->click();
    EXPECT_TRUE(from->isEnabled());
    EXPECT_TRUE(to->isEnabled());
    EXPECT_FALSE(f.findChild<QLineEdit *>("wwDBLookupComboStore")->isEnabled());
    f.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2026, 3, 5));
    f.findChild<QDateEdit *>("DateTimePicker2")->setDate(QDate(2026, 3, 5));
    const struct {
        const char *from, *to;
        int rows;
    } cases[] = {{"S1", "S2", 3}, {"S2", "S9", 0}, {"S2", "S1", 0}};
    // S1 to S2 covers all three returned items. S2 to S9 finds none, since S2 has no returns that
    // day, and the reversed S2 to S1 also gives an empty result rather than having its ends
    // swapped.
    for (const auto &c : cases) {
        from->setText(c.from);
        to->setText(c.to);
        f.BitBtn3->click();
        // Even a range without rows must leave a dataset behind; the count on the next line needs
        // it.
        ASSERT_NE(f.extracted(), nullptr) << c.from;
        EXPECT_EQ(f.extracted()->recordCount(), c.rows) << c.from << ".." << c.to;
        // The caption repeats the ends as typed, reversed or not, and has two spaces before Post.
        EXPECT_EQ(f.inputs().captions.store, QStringLiteral("Store From %1 to %2 /  Post").arg(c.from, c.to));
        // Extract is disabled after a run, and click() does nothing on a disabled button. This
        // press has to come between rounds, or the next range would not be extracted and the old
        // row count would remain.
        f.BitBtn4->click();
    }
}
