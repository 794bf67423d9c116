// The wholesales analysis end to end on the sales fixture (work-table
// refill, cash / credit / return split, summary and detail reports through
// the shipped templates), its work table shared by two users, and a supplier
// login's rows.

#include "DatasetRows.h"
#include "SalesFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/StatementCount.h"
#include "sales/wholesales/WorkTable.h"
#include "sales/wholesales/dlg_WholeSalesPLUFilter.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace sales::wholesales;
using namespace sales_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

#define EXPECT_IN_ORDER(text, ...) EXPECT_TRUE(inOrder(text, __VA_ARGS__)) << (text).toStdString()

// The sales fixture with payment terms, a header with padded cash terms, a
// customer whose terms stand in for an empty header and a posted return.
AppEnvironment::Builder wholesalesFixture(const QString &supplierLogin = {})
{
    AppEnvironment::Builder b = fixture(supplierLogin);
    addTemplates(b, "journal", "Journal", {"Wholesales *.rtm"});
    b.seed([](testing_support::Seed &seed) {
        seed.codes("MAS_TERMS", {{"COD", "Cash On Delivery"}, {"NET30", "Thirty Days"}});
        // Rice Bag's supplier is missing from the supplier list, as the gift cup's brand is from the brand list.
        seed.sql("POSAPP", "DELETE FROM MAS_SUPPLIER WHERE M_CODE='SUP2'");
        seed.sql("POSAPP", "UPDATE MAS_CUSTOMER SET M_TERMS='COD' WHERE M_CODE='C2'");
        seed.sql("POSSTK", "UPDATE STK_MLEDGER SET S_TERMS='NET30' WHERE S_ID='D1'");
        seed.sql("POSSTK", "UPDATE STK_MLEDGER SET S_TERMS='COD  ' WHERE S_ID='D3'");
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        seed.sql("POSSTK", "INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_CUSTOMER, S_STATUS, S_REFNO, S_DOCUMENT, "
                           "S_SUB_DOCUMENT, S_TERMS, S_DATE) VALUES ('D5', 'S01', 'C1', 'P', 'DO005', 'D', 'DR', "
                           "'COD', '" + today + "')");
        seed.sql("POSSTK", "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_QTY, S_PRICE, "
                           "S_TOTAL, S_COSTTOTAL, S_STORE, S_CUSTOMER, S_STATUS, S_REFNO, S_DOCUMENT, S_DATE) "
                           "VALUES ('D5', 1, 'L1', 'P1', 2, 25, 50, 30, 'S01', 'C1', 'P', 'DO005', 'D', '" + today + "')");
    });
    return b;
}

QList<QStringList> query(data::Connection &c, const QString &sql, const QStringList &fields)
{
    data::Dataset d;
    d.setConnection(&c);
    d.setSql(sql);
    d.open();
    return rows(d, fields);
}

}  // namespace

TEST(WholeSales, DetailOfTheStoreSplitsCashCreditAndReturns)
{
    AppEnvironment env(wholesalesFixture());
    const QString text = printToPdf<TdlgWholeSalesPLUFilter>(env, WholeSalesTitle, "ws-detail.pdf",
                                                             [](TdlgWholeSalesPLUFilter &f) {
        f.wwDBLookupCboTerms->setText("COD");
    });
    EXPECT_EQ(env.messages.modalNames(),
              (QStringList{"dlgWholeSalesPLUFilter", "dlgWholeSalesPLUD", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // S01: P1 on DO001 with NET30 is credit (15), on DO003 with padded "COD  " cash (20), the return
    // DO005 a credit note of -50 whatever its terms. The item missing from the item master (PX)
    // keeps its figures under the missing group name.
    EXPECT_IN_ORDER(text, {"WHOLESALES ANALYSIS SUMMARY REPORT BY SKU", "Store : S01", "Group By : Brand",
                           "Cash Code : COD", "<blank>", "PX", "7.00", "0.00", "0.00", "0.00", "7.00", "SUB TOTAL :",
                           "B1", "Teas", "P1", "Green Tea", "15.00", "20.00", "-50.00", "0.00", "85.00",
                           "SUB TOTAL :", "B2", "Grains", "P2", "Rice Bag", "GRAND TOTAL :", "22.00", "20.00",
                           "-50.00", "0.00", "92.00"});
}

TEST(WholeSales, SummaryOfAllStoresAndRangesInTheQuery)
{
    AppEnvironment env(wholesalesFixture());
    const QString text = printToPdf<TdlgWholeSalesPLUFilter>(env, WholeSalesTitle, "ws-summary.pdf",
                                                             [](TdlgWholeSalesPLUFilter &f) {
        f.rbSummary->click();
        f.wwDBLookupCboTerms->setText("COD");
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
    });
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgWholeSalesPLUS");
    // C2's empty header terms take its COD: DO002 is cash. B9 is not in the brand list.
    EXPECT_IN_ORDER(text, {"WHOLESALES ANALYSIS SUMMARY REPORT", "Store : All Store", "<blank>", "7.00", "B1", "Teas",
                           "15.00", "20.00", "-50.00", "85.00", "B2", "Grains", "0.00", "10.00", "10.00", "B9",
                           "<blank>", "GRAND TOTAL :", "22.00", "30.00", "-50.00", "0.00", "102.00"});
    env.messages.clear();

    TdlgWholeSalesPLUFilter f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.CbCustomerFilter->click();
    EXPECT_EQ(f.LookupCboClass2->text(), "K2") << "the last class";
    f.LookupCboClass1->setText("K1");
    f.LookupCboClass2->setText("K1");
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().QueryTmpWQPRD);
    EXPECT_FALSE(f.choicesBox()->isEnabled()) << "format, dates, customer filter and cash code are fixed";
    f.cbFilter->click();
    framework::filter::setRangeControlText(f.ranges()->from(0), "B9");
    framework::filter::setRangeControlText(f.ranges()->to(0), "B1");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range "
                                                 "again.\r\n\r\nBrand : Error !\r\n"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    // Class K1 is C1 only (the unknown customer C9 has no class); the brand range leaves out the
    // item missing from the item master, the supplier range (to the last listed SUP1) Rice Bag of SUP2.
    framework::filter::setRangeControlText(f.ranges()->from(0), "B1");
    framework::filter::setRangeControlText(f.ranges()->to(0), "B2");
    f.BitBtn1->click();
    EXPECT_EQ(rows(*f.module().QueryTmpWQPRD,
                   {"M_GROUPBY", "M_GROUPBY_NAME", "M_PLUCODE", "M_CC_AMT", "M_CA_AMT", "M_CN_AMT"}),
              (QList<QStringList>{{"B1", "Teas", "P1", "15", "0", "-50"}}));
    EXPECT_TRUE(f.inputs().criteria.startsWith("Customer Filter:-\r\nC/Class     : K1 To K1\r\n"));
}

TEST(WholeSales, WithoutARangeTheReportShowsTheRowsTheExtractRead)
{
    AppEnvironment env(wholesalesFixture());
    TdlgWholeSalesPLUFilter f;
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().QueryTmpWQPRD);
    const quint64 sent = data::statementsSent();
    f.BitBtn1->click();
    EXPECT_EQ(data::statementsSent() - sent, 0u) << "the work table is not read again";
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgWholeSalesPLUD"});
}

// The format and the customer filter changed after Extract (locked on
// screen, set here all the same) change nothing of the report OK makes.
TEST(WholeSales, TheReportIsMadeFromWhatWasExtracted)
{
    AppEnvironment env(wholesalesFixture());
    TdlgWholeSalesPLUFilter f;
    f.BitBtn3->click();
    ASSERT_EQ(f.extracted(), f.module().QueryTmpWQPRD);
    f.rbSummary->setChecked(true);
    f.CbCustomerFilter->setChecked(true);
    f.LookupCboClass1->setText("K9");
    f.LookupCboClass2->setText("K9");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgWholeSalesPLUD"});
    EXPECT_EQ(f.module().QueryTmpWQPRD->recordCount(), 3) << "no class filter: P1, P2 and the unknown item";
    EXPECT_TRUE(f.inputs().criteria.isEmpty()) << f.inputs().criteria.toStdString();
}

TEST(WholeSales, TwoUsersKeepTheirOwnRowsAndAFailedRefillKeepsThePrevious)
{
    AppEnvironment env(wholesalesFixture());
    data::Connection stock("wsStock", "POSSTK");
    const QDate today = QDate::currentDate();
    auto refill = [&stock, today](const QString &user, const framework::filter::StoreChoice &store) {
        data::Dataset lines;
        lines.setConnection(&stock);
        lines.setSql(extractSql(today, today, store));
        lines.open();
        return refillWorkTable(stock, user, lines, {});
    };
    const QString counts = "SELECT M_USER, COUNT(*) N, MAX(M_SEQNO) LAST_SEQ FROM TMP_WQPLEDGER GROUP BY M_USER";
    using framework::filter::StoreScope;
    EXPECT_EQ(refill("ANN", {StoreScope::All, {}, {}}), 7);
    EXPECT_EQ(refill("BOB", {StoreScope::Store, "S02", {}}), 2);
    EXPECT_EQ(refill("ANN", {StoreScope::Store, "S01", {}}), 5);
    EXPECT_EQ(query(stock, counts, {"M_USER", "N", "LAST_SEQ"}),
              (QList<QStringList>{{"ANN", "5", "5"}, {"BOB", "2", "2"}}));

    // The second row's customer code is too long for the table: nothing of the refill stands.
    data::Dataset broken;
    broken.setConnection(&stock);
    const QString row = "SELECT '%1' S_ID, 'P1' S_PLUCODE, 'L1' S_PLULINKID, '%2' S_CUSTOMER, '' S_SUB_DOCUMENT, "
                        "'' S_TERMS, 1 S_QTY, 0 S_PRICE_DISC, 1 S_PRICE_UNIT, 1 S_PRICE_TOTAL, 0 S_COST_DISC, "
                        "1 S_COST_UNIT, 1 S_COST_TOTAL FROM RDB$DATABASE";
    broken.setSql(row.arg("X1", "C1") + " UNION ALL " + row.arg("X2", QString(30, 'C')));
    broken.open();
    EXPECT_THROW(refillWorkTable(stock, "BOB", broken, {}), data::DatabaseError);
    EXPECT_EQ(query(stock, counts, {"M_USER", "N", "LAST_SEQ"}),
              (QList<QStringList>{{"ANN", "5", "5"}, {"BOB", "2", "2"}}));
    EXPECT_EQ(query(stock, "SELECT M_ID FROM TMP_WQPLEDGER WHERE M_USER='BOB' ORDER BY M_SEQNO", {"M_ID"}),
              (QList<QStringList>{{"D2"}, {"D2"}}));
}

TEST(WholeSales, ASupplierLoginSeesOnlyItsOwnItems)
{
    AppEnvironment env(wholesalesFixture("SUP1").supplierItems({"P1", "P3"}));
    TdlgWholeSalesPLUFilter f;
    f.rbSummary->click();
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.BitBtn1->click();
    // Rice Bag (SUP2) and the item missing from the item master are left out; the locked brand
    // range ends at the last listed brand, so the gift cup of the unlisted B9 is left out too.
    EXPECT_EQ(rows(*f.module().QueryTmpWQPRS, {"M_GROUPBY", "M_PRICETOTAL"}), (QList<QStringList>{{"B1", "85"}}));
    EXPECT_TRUE(f.module().QueryTmpWQPRS->sqlText().contains("(Mas.M_SUPPLIER = 'SUP1')"));
}

TEST(WholeSales, AWorkTableWithoutTheUserColumnStopsExtractWithItsName)
{
    AppEnvironment env(wholesalesFixture());
    {
        data::Connection stock("wsStock", "POSSTK");
        stock.exec("DROP INDEX TMP_WQPLEDGER_USER");
        stock.exec("ALTER TABLE TMP_WQPLEDGER DROP M_USER");
    }
    TdlgWholeSalesPLUFilter f;
    f.BitBtn3->click();
    EXPECT_EQ(f.extracted(), nullptr);
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.texts().front().contains("TMP_WQPLEDGER with the user column M_USER"))
        << env.messages.texts().front().toStdString();
    EXPECT_TRUE(f.BitBtn3->isEnabled());
}
