// The monthly stock balance over a small fixture: each movement kind written
// into July 2026 (all stores and one store), re-runs, stale figures, a failing
// statement, the carry forward, the CSV bytes and the printed statement.

#include "AppEnvironment.h"
#include "PdfText.h"

#include "session/ReportCatalogue.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/BalanceCatalogue.h"
#include "stockbalance/monthly/MonthCalcSql.h"
#include "stockbalance/monthly/dlg_StkBal_MTHCalc.h"
#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stockbalance::monthly;
using testing_support::AppEnvironment;

namespace {

// id, store, store to, document, status, date, supplier, qty, total, cost total
const char *const LedgerLines[] = {
    "('R1', 'S1', '', 'R', 'P', '2026-07-05 10:00', 'SUP1', 10, 150, 100)",
    "('R2', 'S2', '', 'R', 'P', '2026-07-06 10:00', 'SUP1', 5, 80, 50)",
    "('R3', 'S1', '', 'R', 'H', '2026-07-06 10:00', 'SUP1', 1, 999, 999)",   // not posted
    "('R4', 'S1', '', 'R', 'P', '2026-08-01 00:00', 'SUP1', 1, 999, 999)",   // next month
    "('R5', 'S1', '', 'R', 'P', '2026-07-31 18:30', 'SUP1', 2, 30, 20)",     // late on the last day
    "('B1', 'HQ01', 'S1', 'B', 'P', '2026-07-07 10:00', '', 4, 44, 40)",     // head-office billing
    "('B2', 'S2', 'S1', 'B', 'P', '2026-07-08 10:00', '', 3, 33, 30)",
    "('O1', 'S1', 'S2', 'O', 'P', '2026-07-09 10:00', '', 2, 22, 20)",
    "('A1', 'S2', '', 'A', 'P', '2026-07-10 10:00', '', -1, -10, -8)",
    "('D1', 'S1', '', 'D', 'P', '2026-07-11 10:00', '', 6, 90, 60)",
    "('E1', 'S1', '', 'E', 'P', '2026-07-12 10:00', 'SUP1', 1, 12, 10)",
    "('E2', 'S1', '', 'E', 'P', '2026-07-12 10:00', '007', 2, 0, 7)",       // own use
    "('E3', 'S2', '', 'E', 'P', '2026-07-12 10:00', '008', 1, 0, 5)",       // damage
    "('E4', 'S2', '', 'E', 'P', '2026-07-12 10:00', 'SUP1', 1, 9, 6)",
};

// link, store, close date, qty, unit cost, net price, status, discount
const char *const SalesLines[] = {
    "('T1', 'S1', '2026-07-15 12:00', 2, 5, 30, 'NS', 3)",
    "('T2', 'S1', '2026-07-31 20:00', 1, 4, 9, 'NS', 0)",
    "('T3', 'S1', '2026-07-15 12:00', 9, 9, 99, 'VS', 0)",  // void
    "('T4', 'S2', '2026-07-16 12:00', 4, 2.5, 20, 'NS', 1)",
};

// S2's July row: an opening value, a stale delivery figure and the grid's own discount and voucher.
void seedMonthTable(testing_support::Seed &seed)
{
    // Only S2 has a row at first, so a kind that finds figures for another store has to insert a
    // row, while for S2 it has to update one. The columns left out here start unset.
    seed.rows("POSSTK", "STK_MOVEMENT_MONTH", {"S_STORE", "S_CTRNO", "S_MONTH", "S_YEAR", "S_OPENBAL_COST",
                                               "S_DELIVERY", "S_DELIVERY_COST", "S_SALE_DISC", "S_VOUCHER"},
              {{"S2", "ALL", 7, 2026, 500, 9, 99, 12.5, 3}});
}

// Puts the month table back as the fixture wrote it, so that the kinds of a
// test share one environment and each still starts from the seeded month.
void resetMonthTable(AppEnvironment &env)
{
    testing_support::Seed seed;
    // The delete has to be queued before the row, or it would remove what the seed has just
    // written.
    seed.sql("POSSTK", "DELETE FROM STK_MOVEMENT_MONTH");
    seedMonthTable(seed);
    seed.writeTo(env.dbs);
}

// Returns a builder that has not started anything yet, so a test can still add to it, as the
// restricted user test does. The extra statements run after the seeded rows, which lets a test add
// a trigger that the seeding itself does not meet.
AppEnvironment::Builder fixture(const QStringList &rights = {"BALMTH"}, const QStringList &extraSeed = {})
{
    AppEnvironment::Builder b;
    // HQ01 is the main store, and the expected figures depend on it: billing from HQ01 counts as a
    // receipt for the receiving store, and billing from S2 counts as a transfer in.
    b.file("Register.ini", "[GENERAL]\r\nMAIN_STORE_CLOSE=HQ01\r\n");
    // The real template is copied into the folder that AnalysisFolder points to below, so the
    // print test uses the layout that ships.
    QFile tpl(testing_support::sourceDir() + "/templates/analysis/Stock Balance Report-MONTHLY.rtm");
    tpl.open(QIODevice::ReadOnly);
    b.file("Analysis/Stock Balance Report-MONTHLY.rtm", tpl.readAll());
    // Both lists are captured by value because the lambda stays in the returned builder, after
    // this function's parameters are gone.
    b.seed([rights, extraSeed](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        seed.rights("MGR", rights);
        // The comma in S2's name is there for the CSV test, where the field must be quoted.
        seed.stores({"M_CODE", "M_DESC"}, {{"HQ01", "Head Office"}, {"S1", "Harbour"}, {"S2", "Hill, East"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        // Each line ends in a closing parenthesis. chopped(1) takes it off so that the sequence
        // number can follow: "..., 100)" becomes "..., 100, 1)".
        for (const char *line : LedgerLines)
            seed.sql("POSSTK", QString("INSERT INTO STK_SLEDGER (S_ID, S_STORE, S_STORE_TO, S_DOCUMENT, S_STATUS, S_DATE, "
                                       "S_SUPPLIER, S_QTY, S_TOTAL, S_COSTTOTAL, S_SEQNO) VALUES ") +
                                   QString(line).chopped(1) + ", 1)");
        for (const char *line : SalesLines)
            seed.sql("POSSTK", QString("INSERT INTO POS_SALESDTL (SDTL_DTLLINK, SDTL_STORE, SDTL_CLOSEDATE, SDTL_QTY, "
                                       "SDTL_UNITCOST, SDTL_NETPRICE, SDTL_STATUS, SDTL_DISCAMT, SDTL_SEQNO) VALUES ") +
                                   QString(line).chopped(1) + ", 1)");
        seedMonthTable(seed);
        for (const QString &sql : extraSeed)
            seed.sql("POSSTK", sql);
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S1";
    });
    b.user("ANN", "Ann Lee", "MGR");
    return b.rights();
}

void chooseJuly(TdlgStkBal_MTHCalc &calc, const QString &store = {})
{
    calc.wwDBDateTimePicker1->setDate(QDate(2026, 7, 1));
    // The last day counts in full: the receipt at 18:30 and the sale at 20:00 on July 31 are in
    // the figures, and the receipt at midnight on August 1 is not.
    calc.wwDBDateTimePicker2->setDate(QDate(2026, 7, 31));
    // With no store given the box is unticked and the combo keeps its old text, so a test can go
    // from one store to all stores in the same dialog.
    calc.cbStore->setChecked(!store.isEmpty());
    if (!store.isEmpty())
        calc.wwDBLookupCombo1->setCurrentText(store);
}

void showJuly(TdlgStkBal_MTHFilter &f)
{
    // The month list counts from 0, so 6 is July. The year goes in as text, and nothing is
    // filtered until the button is clicked.
    f.wwDBComboBox1->setCurrentIndex(6);
    f.wwDBComboBox2->setCurrentText("2026");
    f.cxButton1->click();
}

// The month's rows as store -> the named columns.
QMap<QString, QList<double>> monthRows(data::Connection &c, const QStringList &columns, int month = 7)
{
    // Reads the table through a dataset of its own, so the tests see what was stored and not what
    // the grid still holds. The result is keyed by store, so it suits one row per store and month.
    data::Dataset q;
    q.setConnection(&c);
    q.setSql("select S_STORE, " + columns.join(',') + " from STK_MOVEMENT_MONTH where S_YEAR=2026 and S_MONTH=" +
             QString::number(month));
    q.open();
    QMap<QString, QList<double>> rows;
    for (q.first(); !q.eof(); q.next()) {
        QList<double> values;
        for (const QString &column : columns)
            values << q.fieldByName(column).asFloat();
        rows.insert(q.fieldByName("S_STORE").asString(), values);
    }
    return rows;
}

using Rows = QMap<QString, QList<double>>;

// The values stand in the order of the columns. Whole maps are compared, so a store left out of an
// expected map must have no row at all, which is not the same as a row of zeros.
struct KindCase {
    const char *kind;
    QStringList columns;
    Rows all;    // every store
    // The stores that were not chosen must keep what they had, so S2's delivery figures stay at 9
    // and 99 when S1 alone is calculated.
    Rows store;  // "Select Store" S1 (the receiver for the kinds that count what comes in)
};

// Receipts for S1 add R1, R5 and B1: quantity 10 + 2 + 4 = 16, cost 100 + 20 + 40 = 160, amount
// 150 + 30 + 44 = 224. Supplier codes 007 and 008 send a return's cost to own use or broken stock
// and keep it out of the return columns. Sales multiply quantity by unit cost but take the net
// price as it stands: S1 costs 2 x 5 + 1 x 4 = 14 and sells for 30 + 9 = 39.
const QList<KindCase> &kindCases()
{
    static const QList<KindCase> cases = {
        // Receivings plus the head office's billing, whichever button runs.
        {"RECEIVE", {"S_RECEIVE", "S_RECEIVE_COST", "S_RECEIVE_AMT"},
         {{"S1", {16, 160, 224}}, {"S2", {5, 50, 80}}}, {{"S1", {16, 160, 224}}, {"S2", {0, 0, 0}}}},
        {"HQ->PURCHASE", {"S_RECEIVE", "S_RECEIVE_COST", "S_RECEIVE_AMT"},
         {{"S1", {16, 160, 224}}, {"S2", {5, 50, 80}}}, {{"S1", {16, 160, 224}}, {"S2", {0, 0, 0}}}},
        {"RETURN", {"S_RETURN", "S_RETURN_COST", "S_RETURN_AMT", "S_OWNUSE_AMT", "S_BROKEN_STOCK"},
         {{"S1", {1, 10, 12, 7, 0}}, {"S2", {1, 6, 9, 0, 5}}}, {{"S1", {1, 10, 12, 7, 0}}, {"S2", {0, 0, 0, 0, 0}}}},
        {"ADJUST", {"S_ADJUST", "S_ADJUST_COST", "S_ADJUST_AMT"}, {{"S2", {-1, -8, -10}}}, {{"S2", {0, 0, 0}}}},
        // S2 has no deliveries: its stale 99 goes.
        {"DELIVERY", {"S_DELIVERY", "S_DELIVERY_COST", "S_DELIVERY_AMT"},
         {{"S1", {6, 60, 90}}, {"S2", {0, 0, 0}}}, {{"S1", {6, 60, 90}}, {"S2", {9, 99, 0}}}},
        // Billing from the head office is no transfer in.
        {"TRANSFER IN", {"S_TRANSFER_IN", "S_TRANSFER_IN_COST", "S_TRANSFER_IN_AMT"},
         {{"S1", {3, 30, 33}}, {"S2", {0, 0, 0}}}, {{"S1", {3, 30, 33}}, {"S2", {0, 0, 0}}}},
        {"TRANSFER OUT", {"S_TRANSFER_OUT", "S_TRANSFER_OUT_COST", "S_TRANSFER_OUT_AMT"},
         {{"HQ01", {4, 40, 44}}, {"S2", {3, 30, 33}}}, {{"S2", {0, 0, 0}}}},
        {"BILLING IN", {"S_BILLING_IN", "S_BILLING_IN_COST", "S_BILLING_IN_AMT"}, {{"S2", {2, 20, 22}}},
         {{"S2", {0, 0, 0}}}},
        {"BILLING OUT", {"S_BILLING_OUT", "S_BILLING_OUT_COST", "S_BILLING_OUT_AMT"},
         {{"S1", {2, 20, 22}}, {"S2", {0, 0, 0}}}, {{"S1", {2, 20, 22}}, {"S2", {0, 0, 0}}}},
        // The discount is the grid's: the calculation leaves S2's 12.5.
        {"SALE", {"S_SALE", "S_SALE_COST", "S_SALE_AMT", "S_SALE_DISC"},
         {{"S1", {3, 14, 39, 0}}, {"S2", {4, 10, 20, 12.5}}}, {{"S1", {3, 14, 39, 0}}, {"S2", {0, 0, 0, 12.5}}}},
    };
    return cases;
}

}  // namespace

// Per kind: "Select Store" S1 first, then every store over what it left.
TEST(MonthlyBalanceFixture, EachKindForOneStoreThenAllStores)
{
    AppEnvironment env(fixture());
    for (const KindCase &c : kindCases()) {
        // The environment is shared to spare a database for each kind, so the month has to go back
        // to its seeded state before the next kind runs.
        resetMonthTable(env);
        TdlgStkBal_MTHFilter f;
        TdlgStkBal_MTHCalc calc(f);
        // The order matters: the run over all stores starts from what the single-store run left
        // behind and must still reach the full figures.
        for (const bool oneStore : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (oneStore ? " store S1" : " all stores"));
            chooseJuly(calc, oneStore ? "S1" : "");
            ASSERT_TRUE(calc.runKind(*findMonthKind(c.kind))) << env.messages.texts().join('|').toStdString();
            EXPECT_EQ(monthRows(*f.CoData2, c.columns), oneStore ? c.store : c.all);
            // A second run replaces the figures: nothing counts twice.
            ASSERT_TRUE(calc.runKind(*findMonthKind(c.kind)));
            EXPECT_EQ(monthRows(*f.CoData2, c.columns), oneStore ? c.store : c.all);
        }
        // A successful run leaves both its SQL and a log entry. The log staying empty is how the
        // failing-statement test tells the two outcomes apart.
        EXPECT_FALSE(calc.MemoSQL->toPlainText().isEmpty());
        EXPECT_FALSE(calc.MemoLOG->toPlainText().isEmpty());
    }
}

// A kind replaces the month's columns, so whatever day From names it sums the
// month from its first day: run from the last day, then from the first, the
// row is the whole month's both times.
TEST(MonthlyBalanceFixture, AKindFromAnyDayOfTheMonthLeavesTheWholeMonth)
{
    AppEnvironment env(fixture());
    for (const KindCase &c : kindCases()) {
        resetMonthTable(env);
        TdlgStkBal_MTHFilter f;
        TdlgStkBal_MTHCalc calc(f);
        const QDate today = QDate::currentDate();
        EXPECT_EQ(calc.wwDBDateTimePicker1->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(calc.wwDBDateTimePicker2->date(), today);
        calc.wwDBDateTimePicker2->setDate(QDate(2026, 7, 31));
        // Taken literally, a start on July 31 would leave S1 with the 2 items of R5 as its
        // receipts. The expected 16 shows that the sum goes back to the first of the month.
        for (const int day : {31, 1}) {
            SCOPED_TRACE(std::string(c.kind) + " from July " + std::to_string(day));
            calc.wwDBDateTimePicker1->setDate(QDate(2026, 7, day));
            ASSERT_TRUE(calc.runKind(*findMonthKind(c.kind))) << env.messages.texts().join('|').toStdString();
            EXPECT_EQ(monthRows(*f.CoData2, c.columns), c.all);
        }
    }
}

TEST(MonthlyBalanceFixture, ReceiveAndHeadOfficeBillingTogetherNeverDoubleCount)
{
    AppEnvironment env(fixture());
    TdlgStkBal_MTHFilter f;
    TdlgStkBal_MTHCalc calc(f);
    chooseJuly(calc);
    // Both kinds write the same receive columns, and both write the full sum. If the billing were
    // added on top of what is there, S1's cost would grow from 160 to 200 on the second run.
    for (const char *kind : {"RECEIVE", "HQ->PURCHASE", "RECEIVE"})
        ASSERT_TRUE(calc.runKind(*findMonthKind(kind)));
    EXPECT_EQ(monthRows(*f.CoData2, {"S_RECEIVE_COST"}), (Rows{{"S1", {160}}, {"S2", {50}}}));
    EXPECT_EQ(env.messages.texts(), (QStringList{"Done [RECEIVE]!", "Done [PURCHASE->HQ]!", "Done [RECEIVE]!"}));
}

// Weighed items return fractional quantities: the quantity columns take the
// lines' quantities to the hundredth, never their cost or amount.
TEST(MonthlyBalanceFixture, WeighedReturnsKeepTheirQuantityApartFromTheirCost)
{
    AppEnvironment env(fixture({"BALMTH"}, {"INSERT INTO STK_SLEDGER (S_ID, S_STORE, S_STORE_TO, S_DOCUMENT, S_STATUS, "
                                            "S_DATE, S_SUPPLIER, S_QTY, S_TOTAL, S_COSTTOTAL, S_SEQNO) VALUES ('E5', "
                                            "'S1', '', 'E', 'P', '2026-07-13 10:00', 'SUP1', 2.35, 30.55, 21.15, 1)"}));
    TdlgStkBal_MTHFilter f;
    TdlgStkBal_MTHCalc calc(f);
    chooseJuly(calc);
    ASSERT_TRUE(calc.runKind(*findMonthKind("RETURN"))) << env.messages.texts().join('|').toStdString();
    const Rows rows = monthRows(*f.CoData2, {"S_RETURN", "S_RETURN_COST", "S_RETURN_AMT"});
    // Stops the test if S1 has no row, because the index expressions below would then read from an
    // empty list.
    ASSERT_TRUE(rows.contains("S1"));
    // Fractions such as 2.35 have no exact binary form, so these sums are compared within a
    // tolerance and not for equality. The 2 own-use items of E2 are not part of the quantity.
    EXPECT_NEAR(rows["S1"][0], 3.35, 1e-9) << "1 + 2.35";
    EXPECT_NEAR(rows["S1"][1], 31.15, 1e-9) << "10 + 21.15";
    EXPECT_NEAR(rows["S1"][2], 42.55, 1e-9) << "12 + 30.55";
}

TEST(MonthlyBalanceFixture, RefusedRangesYearsAndUsersWriteNothing)
{
    {
        AppEnvironment env(fixture());
        TdlgStkBal_MTHFilter f;
        TdlgStkBal_MTHCalc calc(f);
        // June 20 to July 31 touches two months, and a kind writes the columns of one month, so
        // the run is refused before anything is written.
        calc.wwDBDateTimePicker1->setDate(QDate(2026, 6, 20));
        calc.wwDBDateTimePicker2->setDate(QDate(2026, 7, 31));
        EXPECT_FALSE(calc.runKind(*findMonthKind("DELIVERY")));
        EXPECT_TRUE(env.messages.lastText().contains("spans more than one month"));
        // Both dates now lie in July, so the order of the two is the one thing left to refuse.
        calc.wwDBDateTimePicker1->setDate(QDate(2026, 7, 31));
        calc.wwDBDateTimePicker2->setDate(QDate(2026, 7, 1));
        EXPECT_FALSE(calc.runKind(*findMonthKind("DELIVERY")));
        EXPECT_TRUE(env.messages.lastText().contains("is after the date TO"));

        // The year is free text in the combo, so it has to pass as a number before it is used. The
        // carry forward has its own year box and makes the same check.
        f.wwDBComboBox2->setCurrentText("2026 or 1=1");
        f.cxButton1->click();
        EXPECT_EQ(env.messages.lastText(), "'2026 or 1=1' is not a valid year.");
        f.wwDBComboBox3->setCurrentIndex(7);
        f.wwDBComboBox4->setCurrentText("20x6");
        f.cxButton6->click();
        EXPECT_EQ(env.messages.lastText(), "'20x6' is not a valid year.");
        // The stale 99 is the proof: a delivery run that got through would have set S2 to 0.
        EXPECT_EQ(monthRows(*f.CoData2, {"S_DELIVERY_COST"}), (Rows{{"S2", {99}}}));
    }
    {
        AppEnvironment env(fixture({}));  // the group lacks BALMTH
        TdlgStkBal_MTHFilter f;
        TdlgStkBal_MTHCalc calc(f);
        chooseJuly(calc);
        EXPECT_FALSE(calc.runKind(*findMonthKind("DELIVERY")));
        EXPECT_TRUE(env.messages.lastText().startsWith("Access Denied !"));
        // Without the right the box springs back to unticked. The direct call to saveFigure is
        // refused as well, so the check does not depend on the box.
        f.cbEdit->setChecked(true);
        EXPECT_FALSE(f.cbEdit->isChecked());
        EXPECT_FALSE(f.saveFigure(0, "S_VOUCHER", "5"));
        f.wwDBComboBox3->setCurrentIndex(7);
        // Month and year are valid this time, so the refusal can come only from the missing right.
        f.wwDBComboBox4->setCurrentText("2026");
        f.cxButton6->click();
        EXPECT_TRUE(env.messages.lastText().startsWith("Access Denied !"));
        EXPECT_EQ(monthRows(*f.CoData2, {"S_DELIVERY_COST"}), (Rows{{"S2", {99}}}));
        EXPECT_TRUE(monthRows(*f.CoData2, {"S_OPENBAL_COST"}, 8).isEmpty());
    }
}

TEST(MonthlyBalanceFixture, FailingStatementLeavesNoRowWritten)
{
    // S2's row refuses sales figures; S1's row is written before S2's fails.
    AppEnvironment env(fixture({"BALMTH"},
                               {"CREATE EXCEPTION STK_MONTH_CLOSED 'The month is closed for changes'",
                                "CREATE TRIGGER STK_MONTH_LOCKED FOR STK_MOVEMENT_MONTH BEFORE INSERT OR UPDATE AS "
                                "BEGIN IF (NEW.S_STORE = 'S2' AND NEW.S_SALE_COST > 0) THEN EXCEPTION "
                                "STK_MONTH_CLOSED; END"}));
    TdlgStkBal_MTHFilter f;
    TdlgStkBal_MTHCalc calc(f);
    chooseJuly(calc);
    EXPECT_FALSE(calc.runKind(*findMonthKind("SALE")));
    EXPECT_TRUE(env.messages.lastText().contains("SALE was not calculated; nothing was written"));
    EXPECT_TRUE(env.messages.lastText().contains("closed for changes")) << env.messages.lastText().toStdString();
    EXPECT_FALSE(env.messages.texts().contains("Done [SALE]!"));
    // The trigger lets S2 through as long as its sales cost is not above 0, so it is the sales
    // figure itself that fails. S1 having no row shows that the stores are written in one
    // transaction.
    EXPECT_EQ(monthRows(*f.CoData2, {"S_SALE_COST"}), (Rows{{"S2", {0}}})) << "S1's row was rolled back";
    EXPECT_TRUE(calc.MemoLOG->toPlainText().isEmpty());
}

TEST(MonthlyBalanceFixture, CarryForwardKeepsTheTargetsOtherColumns)
{
    AppEnvironment env(fixture());
    TdlgStkBal_MTHFilter f;
    // The August row exists before the carry forward. Its opening value of 1 must be replaced, and
    // the receipt of 5 and voucher of 7 must survive.
    f.CoData2->exec("INSERT INTO STK_MOVEMENT_MONTH (S_STORE, S_CTRNO, S_MONTH, S_YEAR, S_OPENBAL_COST, "
                    "S_RECEIVE_COST, S_VOUCHER) VALUES ('S2', 'ALL', 8, 2026, 1, 5, 7)");
    {
        TdlgStkBal_MTHCalc calc(f);
        chooseJuly(calc);
        for (const char *kind : {"RECEIVE", "SALE", "DELIVERY"})
            ASSERT_TRUE(calc.runKind(*findMonthKind(kind)));
    }
    // The kinds wrote through SQL of their own, so the filter dialog's table has to read the rows
    // again before the closing is worked out from them.
    f.tblMoveMONTH->refresh();
    showJuly(f);
    // S1's row did not exist in the seed; the calculation added it next to S2's.
    ASSERT_EQ(f.tblMoveMONTH->recordCount(), 2);
    f.wwDBComboBox3->setCurrentIndex(7);
    f.wwDBComboBox4->setCurrentText("2026");
    // Drops the messages of the three runs, so that the list below holds the carry forward's
    // question and its result.
    env.messages.clear();
    f.cxButton6->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Are you sure bring [CLOSING] forward to AUGUST/2026", "Done."}));
    EXPECT_EQ(f.LabelMsg->text(), "Done!");
    // S1: 160 in, 14 + 60 out; S2: 500 + 50 - 10 (the stale delivery was zeroed).
    EXPECT_EQ(monthRows(*f.CoData2, {"S_OPENBAL_COST", "S_RECEIVE_COST", "S_VOUCHER"}, 8),
              (Rows{{"S1", {86, 0, 0}}, {"S2", {540, 5, 7}}}));

    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled. Index 8 is September.
    env.messages.answerNext(false);
    f.wwDBComboBox3->setCurrentIndex(8);
    f.cxButton6->click();
    EXPECT_TRUE(monthRows(*f.CoData2, {"S_OPENBAL_COST"}, 9).isEmpty()) << "No writes nothing";
}

TEST(MonthlyBalanceFixture, GridEditWritesOneFigure)
{
    AppEnvironment env(fixture());
    TdlgStkBal_MTHFilter f;
    // saveFigure takes a row number of the month on display, so the month must be filtered first.
    // With S2 as its one row, row 0 is S2.
    showJuly(f);
    ASSERT_EQ(f.tblMoveMONTH->recordCount(), 1);
    f.cbEdit->setChecked(true);
    // Text that is not wholly a number is refused and not cut down to the part that could be read.
    EXPECT_FALSE(f.saveFigure(0, "S_VOUCHER", "12,5x"));
    EXPECT_EQ(env.messages.lastText(), "'12,5x' is not a valid number.");
    EXPECT_FALSE(f.saveFigure(0, "S_STORE", "S9")) << "only stored figures are edited";
    EXPECT_TRUE(f.saveFigure(0, "S_SALE_DISC", "7.25"));
    // The voucher is still 3, so saving one figure leaves its neighbours in the row alone.
    EXPECT_EQ(monthRows(*f.CoData2, {"S_SALE_DISC", "S_VOUCHER"}), (Rows{{"S2", {7.25, 3}}}));
    EXPECT_FALSE(f.tblMoveMONTH->fieldByName("S_UPDATE").isNull());
}

TEST(MonthlyBalanceFixture, CsvBytesOfTheMonth)
{
    // S1's totals follow from this row: in 262.5 + 100 = 362.5, out 112.5, balance 1000 + 362.5 -
    // 112.5 = 1250. At cost, the transfer would have given 1280. The price increase of 4 is listed
    // but stays out of the total and the balance, as do S2's discount and voucher: 500 - 99 = 401.
    AppEnvironment env(fixture({"BALMTH"}, {"INSERT INTO STK_MOVEMENT_MONTH (S_STORE, S_CTRNO, S_MONTH, S_YEAR, "
                                           "S_OPENBAL_COST, S_RECEIVE_COST, S_TRANSFER_IN_COST, S_TRANSFER_IN_AMT, "
                                           "S_SALE_COST, S_PRICE_INCREASED) VALUES ('S1', 'ALL', 7, 2026, 1000, "
                                           "262.5, 130, 100, 112.5, 4)"}));
    TdlgStkBal_MTHFilter f;
    showJuly(f);
    const QString file = env.dir.file("month.csv");
    // The handler is queued before the click because the file dialog is modal and the click does
    // not return until it is closed. The file name is captured by value for that later call.
    env.messages.onNextModal([file](QDialog *d) {
        auto *save = qobject_cast<QFileDialog *>(d);
        EXPECT_NE(save, nullptr);
        if (save)
            save->selectFile(file);
        return int(QDialog::Accepted);
    });
    f.cxButton2->click();
    EXPECT_EQ(env.messages.lastText(), "Excel Out Done.");
    // S1's transfers in: cost 130, amount 100; the grid and the cost total take the amount.
    QFile csv(file);
    // Opened without text mode, so the \r\n line ends are compared as they were written.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(),
              "Store,StoreDesc,Month,Year,OpenBalCost,ReceiveCost,TransferInTotl,BillingInCost,ChangeCost,"
              "PriceIncrease,CostTotl_In,DeliveryCost,ReturnCost,TransferOutCost,BillingOutCost,SalesDisc,SalesCost,"
              "OwnUseTotl,BrokenStock,CostTotl_Out,PriceDecrease,Voucher,BalCOST\r\n"
              "S1,Harbour,7,2026,1000,262.5,100,0,0,4,362.5,0,0,0,0,0,112.5,0,0,112.5,0,0,1250\r\n"
              "S2,\"Hill, East\",7,2026,500,0,0,0,0,0,0,99,0,0,0,12.5,0,0,0,99,0,3,401\r\n");
}

TEST(MonthlyBalanceFixture, CatalogueEntryPrintsTheStatementPerStore)
{
    AppEnvironment env(fixture());
    const QString pdf = env.dir.file("month.pdf");
    // The three handlers are used in the order the dialogs open, and they nest: the print button
    // in the first opens the preview, whose button opens the print dialog. All three must be
    // queued before the catalogue entry is opened, since that call returns only after the last of
    // them has closed.
    env.messages.onNextModal([](QDialog *d) {
        auto *f = qobject_cast<TdlgStkBal_MTHFilter *>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        {
            TdlgStkBal_MTHCalc calc(*f);
            chooseJuly(calc);
            // Runs the whole list of kinds, both receive kinds among them, so the printed receipts
            // would show any double count.
            for (const MonthKind &kind : monthKinds())
                EXPECT_TRUE(calc.runKind(kind));
        }
        // The calculation wrote past the open table, so it is read again before July is filtered
        // and printed.
        f->tblMoveMONTH->refresh();
        showJuly(*f);
        // Chosen but not filtered: the print stays with the grid's month.
        f->wwDBComboBox1->setCurrentIndex(7);
        f->wwDBComboBox2->setCurrentText("2027");
        f->cxButton3->click();
        return int(QDialog::Rejected);
    });
    env.messages.onNextModal([](QDialog *preview) {
        if (auto *toFile = preview->findChild<QPushButton *>("btnPrintToFile"))
            toFile->click();
        return int(QDialog::Rejected);
    });
    env.messages.onNextModal([pdf](QDialog *dialog) {
        // Sends the output to a PDF file, whose text can then be read back and searched.
        dialog->findChild<QCheckBox *>("chkPrintToFile")->setChecked(true);
        dialog->findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
        dialog->findChild<QLineEdit *>("edtFileName")->setText(pdf);
        dialog->accept();
        return int(QDialog::Accepted);
    });
    // Registering comes first, because the opener is looked up by title among the registered
    // entries.
    stockbalance::RegisterCatalogueEntries();
    session::catalogueOpener(MonthlyTitle)({MonthlyTitle, {}});
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkBal_MTHFilter", "PreviewWindow", "PrintDialog"}));
    const QStringList lines = testing_support::pdfLines(pdf);
    // The lines are joined with a bar, so a label and its figure match only when they were printed
    // on the same line.
    const QString text = lines.join('|');
    // HQ01 (transfer out only), S1 and S2, each on its own page with its statement.
    // S1: in 160 + 33 (the transfer in at its amount; cost 30) = 193;
    // out 60 + 10 + 20 + 14 + 7 = 111; closing 82.
    for (const char *piece : {"Kivo Retail", "Stock Balance Report-MONTHLY", "JULY", "2026", "HQ01", "Head Office",
                              "S1", "Harbour", "PURCHASE 160.00", "TRANSFER IN NOTE 33.00", "TOTAL STOCK IN 193.00",
                              "DELIVERY 60.00", "RETURN TO SUPPLIER 10.00", "SHOP-OWN USED 7.00",
                              "NET SALES - COST 14.00", "TOTAL STOCK OUT 111.00", "STOCK BALANCE C/FORWARD 82.00",
                              "Hill, East", "STOCK BRING FORWARD 500.00", "PREPARE BY:"})
        EXPECT_TRUE(text.contains(piece)) << piece << "\n" << text.toStdString();
    // August was picked in the month box but not filtered. Its absence shows that the print
    // follows the filtered month.
    EXPECT_FALSE(text.contains("AUGUST"));
}

TEST(MonthlyBalanceFixture, RestrictedUsersAreRefused)
{
    AppEnvironment::Builder b = fixture();
    // The group still holds the BALMTH right, so the refusal comes from the supplier restriction
    // and not from a missing right.
    b.user("SUP1", "Leaf Co", "MGR", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    AppEnvironment env(b);
    stockbalance::RegisterCatalogueEntries();
    session::catalogueOpener(MonthlyTitle)({MonthlyTitle, {}});
    // The entry refuses before it creates the dialog. No modal was opened, and the message is all
    // the user sees.
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    EXPECT_TRUE(env.messages.lastText().contains("not available to a user who is restricted"));
}
