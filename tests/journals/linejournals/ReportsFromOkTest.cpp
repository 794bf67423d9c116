// The line journals' reports print what OK chose: controls changed while the
// report dialog is open change nothing of it.

#include "JournalFixture.h"
#include "LineJournalsFixture.h"

#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/adjustreason/dlg_AdjustFilter2.h"
#include "journals/receivegroup/dlg_ReceiveGroupFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;
using framework::filter::StoreOption;

namespace {

// The item is a position among the group's radio buttons as Qt lists its children, counted from 0,
// so check(f.rgSort, 1) ticks the second button. Adding or reordering buttons in a dialog's group
// shifts what these numbers select.
void check(QGroupBox *group, int item)
{
    group->findChildren<QRadioButton *>().at(item)->setChecked(true);
}

void chooseAll(framework::filter::StoreBox &stores)
{
    stores.radio(StoreOption::All)->setChecked(true);
}

void chooseStore(framework::filter::StoreBox &stores)
{
    stores.radio(StoreOption::Store)->setChecked(true);
}

}  // namespace

TEST(LineJournalReports, PrintWhatOkChose)
{
    line_test::LineEnv env;
    journals::RegisterCatalogueEntries();
    // One journal in two steps: choose sets the controls and ends by clicking OK, change then
    // moves the same controls elsewhere, and pieces are the texts the report must still show, in
    // this order.
    struct Case {
        const char *title;
        std::function<void(QDialog &)> choose, change;
        QStringList pieces;
    };
    const Case cases[] = {
        {"Stock Adjustment Journal By Reason",
         [](QDialog &d) {
             auto &f = *qobject_cast<TdlgAdjustFilter2 *>(&d);
             chooseAll(*f.storeBox);
             // Status and sub-document are left at their defaults here, which is why the report is
             // expected to say Inbox and All. The second step moves all four choices, so a report
             // reading the live controls would print other words.
             check(f.rgSort, 1);
             f.BitBtn1->click();
         },
         [](QDialog &d) {
             auto &f = *qobject_cast<TdlgAdjustFilter2 *>(&d);
             chooseStore(*f.storeBox);
             check(f.rgSort, 2);
             check(f.rgStatus, 2);
             check(f.rgSubDocument, 1);
         },
         {"Store : All Store", "Sort Order by : Date", "Sub-Document : All", "Status : Inbox"}},
        {"Stock Receive Journal By Grouping",
         [](QDialog &d) {
             auto &f = *qobject_cast<TdlgReceiveGroupFilter *>(&d);
             f.wwDBDateTimePicker1->setDate(QDate(2026, 3, 5));
             f.wwDBDateTimePicker2->setDate(QDate(2026, 3, 5));
             chooseAll(*f.storeBox);
             // Extract comes before OK, so the report has extracted rows to print.
             f.bbtnExtract->click();
             f.bbtnOK->click();
         },
         [](QDialog &d) {
             auto &f = *qobject_cast<TdlgReceiveGroupFilter *>(&d);
             // If the report read the picker again, its date line would no longer be 05/03/2026 to
             // 05/03/2026.
             f.wwDBDateTimePicker2->setDate(QDate(2026, 3, 31));
             chooseStore(*f.storeBox);
             f.wwDBComboBox1->setCurrentIndex(1);
             check(f.rgStatus, 0);
         },
         {"All Store", "05/03/2026 to 05/03/2026", "GROUP BY BRAND", "POST", "B1", "Green Tea"}},
    };
    for (const Case &c : cases) {
        // Messages of an earlier journal are dropped, so the emptiness check below speaks for this
        // one alone.
        env.messages.clear();
        const QString text = journal_fixture::previewAfterChange(env, c.title, c.choose, c.change);
        EXPECT_TRUE(line_test::inOrder(text, c.pieces)) << c.title << ": " << text.toStdString();
        EXPECT_TRUE(env.messages.texts().isEmpty())
            << c.title << ": " << env.messages.texts().join(" | ").toStdString();
    }
}
