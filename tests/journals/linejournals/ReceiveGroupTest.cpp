// The receiving journal by grouping on its fixture: the back-fill fills only
// the lines without description, in one transaction and only for users who
// may write; the report's groups, totals and percentages; a restricted
// user's own range and codes.

#include "DatasetRows.h"
#include "LineJournalsFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/receivegroup/ReceiveGroupBackfill.h"
#include "journals/receivegroup/dlg_ReceiveGroupFilter.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;
using line_test::LineEnv;

namespace {

// Gives one text per receiving line, so a whole ledger state can be compared as a list. Only the
// description is guarded by Coalesce: joining a null with || makes the entire text null, so a null
// colour, brand or group would hide the line's other values.
const QString descriptions = QStringLiteral(
    "Select S_ID || '/' || S_SEQNO || ':' || Coalesce(S_DESC, '') || ',' || S_COLOR || ',' || S_BRAND || ',' || "
    "S_GROUP From Stk_SLedger Where S_Document = 'R' Order By S_ID, S_SEQNO");

ReceiveGroupChoices fixtureChoices()
{
    ReceiveGroupChoices c;
    c.status = 2;
    c.dateFrom = QDate(2026, 3, 5);
    c.dateTo = QDate(2026, 3, 5);
    return c;  // all stores
}

// The item master as the filter reads it.
struct Items {
    // The connection is declared before the dataset that uses it, so it is destroyed after it.
    data::Connection app{QStringLiteral("TestApp"), QStringLiteral("POSAPP"), true, true};
    data::Dataset items;
    // Passing false leaves the item master closed, which lets a test see whether the back-fill
    // opens it.
    explicit Items(bool open = true)
    {
        items.setConnection(&app);
        items.setSql(QStringLiteral("Select M_LinkCode, M_Desc, M_Color, M_Size, M_Brand, M_Category, "
                                    "M_Department, M_Group From Mas_Stock Order By M_PluLinkID"));
        if (open)
            items.open();
    }
};

void setFixtureDates(TdlgReceiveGroupFilter &f)
{
    f.wwDBDateTimePicker1->setDate(QDate(2026, 3, 5));
    f.wwDBDateTimePicker2->setDate(QDate(2026, 3, 5));
}

}  // namespace

TEST(ReceiveGroupBackfill, FillsTheEmptyLinesOfBothStoresAndLeavesFilledOnesAlone)
{
    LineEnv env;
    const QStringList before = env.stockValues(descriptions);
    // Declared outside the block, because the result is still needed after the item master and the
    // stock connection are gone and the lines are read again.
    BackfillResult result;
    {
        Items master;
        data::Connection stock(QStringLiteral("TestStk"), QStringLiteral("POSSTK"), false, true);
        QList<int> progress;
        result = backfillReceivingLines(stock, master.items, fixtureChoices(),
                                        [&progress](int done, int) { progress << done; });
        // Three calls for four link codes: the code without an item does not advance the count.
        EXPECT_EQ(progress, QList<int>({1, 2, 3}));
    }
    EXPECT_EQ(result.linkCodes, 4);  // K1, K2, K3 and K9, which no item carries
    // Counts link codes, not lines. Green Tea's code fills one line in each store, so four lines
    // change for a count of three.
    EXPECT_EQ(result.filled, 3);
    // RC1/4 had its description already and keeps its empty colour and group: a filled line is not
    // completed in its other columns. RC2/2 stays empty because its code has no item.
    EXPECT_EQ(env.stockValues(descriptions),
              QStringList({"RC1/1:Green Tea,RED,B1,G1", "RC1/2:Rice Bag,WHITE,B1,G1", "RC1/3:Free Sample,,B2,G2",
                           "RC1/4:Old Rice,,B1,", "RC2/1:Green Tea,RED,B1,G1", "RC2/2:,,,"}))
        << before.join(" | ").toStdString();
}

// The first call finds no line to fill and must leave the dataset closed; the second, on the same
// objects, opens it on demand.
TEST(ReceiveGroupBackfill, TheItemMasterIsReadOnlyForLinesToFill)
{
    LineEnv env;
    Items master(false);
    data::Connection stock(QStringLiteral("TestStk"), QStringLiteral("POSSTK"), false, true);
    ReceiveGroupChoices none = fixtureChoices();
    none.dateFrom = none.dateTo = QDate(2025, 1, 6);  // a day without receiving lines
    EXPECT_EQ(backfillReceivingLines(stock, master.items, none).linkCodes, 0);
    EXPECT_FALSE(master.items.isOpen());
    const BackfillResult result = backfillReceivingLines(stock, master.items, fixtureChoices());
    EXPECT_TRUE(master.items.isOpen());
    EXPECT_EQ(result.filled, 3);
}

TEST(ReceiveGroupBackfill, AFailureMidwayLeavesNoLineChanged)
{
    LineEnv env;
    // The third link code's update fails in the database.
    env.dbs.exec("POSSTK", "CREATE EXCEPTION E_LINE_LOCKED 'line locked'");
    // The lines are read in link code order, so the updates for K1 and K2 have already run when K3
    // raises the exception. Finding the ledger unchanged afterwards therefore shows that they were
    // rolled back.
    env.dbs.exec("POSSTK", "CREATE TRIGGER T_LINE_LOCKED FOR STK_SLEDGER BEFORE UPDATE AS BEGIN "
                           "IF (NEW.S_LINKCODE = 'K3') THEN EXCEPTION E_LINE_LOCKED; END");
    const QStringList before = env.stockValues(descriptions);
    {
        Items master;
        data::Connection stock(QStringLiteral("TestStk"), QStringLiteral("POSSTK"), false, true);
        try {
            backfillReceivingLines(stock, master.items, fixtureChoices());
            // Reached only if no exception was thrown, which would otherwise let the test pass
            // unnoticed.
            ADD_FAILURE() << "the failing update was not reported";
        } catch (const data::DatabaseError &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains("line locked")) << e.what();
        }
    }
    EXPECT_EQ(env.stockValues(descriptions), before);
}

// Follows the user's path through the catalogue: Extract fills the lines, then OK builds the
// report from the ledger, so the brand groups include the codes that were just filled in.
TEST(ReceiveGroupFilter, ExtractThenOkPrintsGroupsWithTheirSharesOfCost)
{
    LineEnv env;
    journals::RegisterCatalogueEntries();
    const QString text = env.catalogueToPdf("Stock Receive Journal By Grouping", [](QDialog *d) {
        auto *f = qobject_cast<TdlgReceiveGroupFilter *>(d);
        // A failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_NE(f, nullptr);
        setFixtureDates(*f);
        f->storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
        f->bbtnExtract->click();
        // Filled link codes out of those found, the same counts that the back-fill returns for
        // these choices.
        EXPECT_EQ(f->LabelCount->text(), "3 of 4");
        EXPECT_FALSE(f->bbtnExtract->isEnabled());
        f->bbtnOK->click();
        // The report's rows: S1's brand B1 costs 280, its brand B2 nothing.
        data::Dataset &rows = *f->tblSLedger;
        QStringList shares;
        for (rows.first(); !rows.eof(); rows.next())
            shares << rows.fieldByName("S_STORE").asString() + "/" + rows.fieldByName("S_SUBGROUP").asString() + "/" +
                          rows.fieldByName("S_DESC").asString() + "=" +
                          QString::number(rows.fieldByName("Percentage").asFloat(), 'f', 2) + "/" +
                          QString::number(rows.fieldByName("S_CostTotalSum").asFloat(), 'f', 0);
        // Shares are taken within one store and group. In S1/B1 the costs 200, 30 and 50 make 280,
        // so Green Tea has 200/280 = 71.43. The line without an item has an empty group and sorts
        // first; the free sample's group costs nothing and gets 0.
        EXPECT_EQ(shares, QStringList({"S2//=100.00/10", "S1/B1/Green Tea=71.43/280", "S1/B1/Old Rice=10.71/280",
                                       "S1/B1/Rice Bag=17.86/280", "S2/B1/Green Tea=100.00/80",
                                       "S1/B2/Free Sample=0.00/0"}));
    });
    // The printed subtotal of B1 spans both stores, 280 + 80 = 360, although the shares are per
    // store. The grand total adds the 10 of the line without a brand.
    EXPECT_TRUE(line_test::inOrder(text, {"Stock Receiving Report by Group", "All Store", "05/03/2026 to 05/03/2026",
                                          "GROUP BY BRAND", "POST", "B1", "Bright", "P1", "Green Tea", "10", "200.00",
                                          "71.43", "SUB TOTAL", "B1", "22", "360.00", "B2", "Basic", "Free Sample",
                                          "GRAND TOTAL", "370.00"}))
        << text.toStdString();
}

TEST(ReceiveGroupFilter, ASupplierLoginNeitherFillsNorSeesOtherSuppliersLines)
{
    LineEnv env(line_test::UserKind{true, 0});
    const QStringList before = env.stockValues(descriptions);
    TdlgReceiveGroupFilter f;
    setFixtureDates(f);
    f.storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
    f.bbtnExtract->click();
    // Extract runs for this user but writes nothing; the memo says so, and OK is still enabled,
    // since reading the report needs no back-fill.
    EXPECT_EQ(env.stockValues(descriptions), before);
    EXPECT_TRUE(f.Memo1->toPlainText().contains("not filled"));
    EXPECT_TRUE(f.bbtnOK->isEnabled());
    // The answer must be set before the click, because OK opens a modal dialog that would
    // otherwise wait for input.
    env.messages.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
    f.bbtnOK->click();
    QStringList stores;
    for (f.tblSLedger->first(); !f.tblSLedger->eof(); f.tblSLedger->next())
        stores << f.tblSLedger->fieldByName("S_STORE").asString();
    EXPECT_EQ(stores, QStringList({"S1", "S1", "S1", "S1"}));  // RC1's lines of V1 only
}

// A supplier login and a brand-linked user: the grouping of the restriction,
// "Filter" ticked and locked before and after Extract, the user's own range
// fixed to its code (locked for the supplier, the only one open for the
// link) and its look-up listing only the user's codes; the report keeps to
// the user's lines, however null their other codes are.
TEST(ReceiveGroupFilter, ARestrictedUserIsFixedToItsOwnRangeAndCodes)
{
    // range and open are row positions in Panel2, not positions in the choices' code list: the
    // supplier is row 5 here but code 4 there.
    const struct {
        const char *name;
        line_test::UserKind user;
        int range;  // in Panel2
        QList<int> open;
        QString grouping, code;
        QStringList rows;
    } cases[] = {
        {"supplier login", {true, 0}, 5, {}, "Group by Supplier", "V1",
         {"S1/V1/", "S1/V1/", "S1/V1/Old Rice", "S1/V1/"}},
        {"brand link", {false, 1}, 1, {1}, "Group by Brand", "B1", {"S1/B1/Old Rice"}},
    };
    for (const auto &k : cases) {
        LineEnv env(k.user);
        TdlgReceiveGroupFilter f;
        EXPECT_EQ(f.wwDBComboBox1->currentText(), k.grouping) << k.name;
        EXPECT_FALSE(f.wwDBComboBox1->isEnabled()) << k.name;
        EXPECT_FALSE(f.cbPluOnly->isEnabled()) << k.name;
        QList<int> open;
        // isEnabledTo asks about the control relative to Panel2, so the result does not depend on
        // whether the panel itself is disabled at that moment.
        for (int i = 0; i < f.Panel2->count(); ++i)
            if (f.Panel2->from(i)->isEnabledTo(f.Panel2))
                open << i;
        EXPECT_EQ(open, k.open) << k.name;
        EXPECT_EQ(framework::filter::rangeControlValue(f.Panel2->from(k.range)).toString(), k.code) << k.name;
        EXPECT_EQ(framework::filter::rangeControlValue(f.Panel2->to(k.range)).toString(), k.code) << k.name;
        // The static_cast checks nothing at run time; it relies on this row's control being a
        // look-up combo.
        data::Dataset *list = static_cast<framework::TLookupComboDg *>(f.Panel2->from(k.range))->LookupTable();
        ASSERT_NE(list, nullptr) << k.name;
        EXPECT_EQ(testing_support::column(*list, "M_CODE"), QStringList{k.code}) << k.name;

        setFixtureDates(f);
        f.storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
        f.bbtnExtract->click();
        EXPECT_TRUE(f.cbFilter->isChecked()) << k.name;
        EXPECT_FALSE(f.cbFilter->isEnabled()) << k.name;
        env.messages.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
        f.bbtnOK->click();
        QStringList rows;
        for (f.tblSLedger->first(); !f.tblSLedger->eof(); f.tblSLedger->next())
            rows << f.tblSLedger->fieldByName("S_STORE").asString() + "/" +
                        f.tblSLedger->fieldByName("S_SUBGROUP").asString() + "/" +
                        f.tblSLedger->fieldByName("S_DESC").asString();
        // The descriptions stay empty because restricted users do not fill lines. The brand user
        // gets a single row for the same reason: the unfilled lines do not carry B1 yet, so its
        // restriction does not match them.
        EXPECT_EQ(rows, k.rows) << k.name;
    }
}
