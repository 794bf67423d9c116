// The five sales entries end to end on the fixture: catalogue entry, filter,
// Extract, OK, report dialog, preview, PDF through the shipped templates.

#include "DatasetRows.h"
#include "SalesFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/ARSalesReports.h"
#include "sales/SalesSql.h"
#include "sales/bysku/DeliveryPluC.h"
#include "sales/dlg_ARSalesFilter.h"
#include "sales/dlg_DeliveryCustFilter.h"
#include "sales/dm_ARSalesFilter.h"
#include "sales/dm_DeliveryCustFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sales;
using namespace sales_fixture;
using framework::filter::StoreOption;
using testing_support::AppEnvironment;

namespace {

using testing_support::rows;

#define EXPECT_IN_ORDER(text, ...) EXPECT_TRUE(inOrder(text, __VA_ARGS__)) << (text).toStdString()

}  // namespace

TEST(DeliveryCust, ByClassWithLinesSumsMarginAndGrandTotal)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf<TdlgDeliveryCustFilter>(env, DeliveryCustTitle, "cust.pdf", [](TdlgDeliveryCustFilter &f) {
        f.rebate->setText("10");
    });
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgDeliveryCustFilter", "dlgDeliveryCustC", "PreviewWindow", "PrintDialog"}));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    // S01, posted: C9 is missing from the customer master and still listed with its line; C2 has
    // only a held delivery: listed without lines. Ada: two lines of P1, a zero-quantity line, an
    // item missing from the item master; profit 5 of 22 (22.73 %).
    EXPECT_IN_ORDER(text, {"Kivo Retail", "SALES/DELIVERY REPORT BY CUSTOMER - CLASS", "S01 (Harbour)", "Code",
                           "Customer :", "C9", "20.00", "10.00", "10.00", "1.00",
                           "K1", "Retail", "C1", "Ada Stores", "P1", "5.00", "10.00", "8.00", "2.00", "0.20",
                           "PX", "7.00", "TOTAL :", "4.000", "22.00", "17.00", "5.00", "22.73",
                           "K2", "Trade", "C2", "Bo Mart", "GRANDTOTAL :", "5.000", "42.00", "27.00", "15.00", "1.50"});
}

// The presence check reads one ledger row at most, however many the stores hold.
TEST(DeliveryCust, PresenceCheckReadsOneRowAtMost)
{
    AppEnvironment env(fixture());
    data::Connection stk("tStk", "POSSTK", true, true);
    using framework::filter::StoreScope;
    const struct {
        framework::filter::StoreChoice store;
        int rows;
    } cases[] = {{{}, 1},
                 {{StoreScope::Store, "S01", {}}, 1},
                 {{StoreScope::Region, "NORTH", {"S02", "S01"}}, 1},
                 {{StoreScope::Store, "S9", {}}, 0}};
    for (const auto &c : cases) {
        data::Dataset check;
        check.setDatabaseName("tStk");
        check.setSql(custCheckSql(c.store));
        check.open();
        EXPECT_EQ(check.recordCount(), c.rows) << check.sqlText().toStdString();
    }
}

// The dates and the rate are checked before the stores are looked at; stores
// without lines say so and leave nothing extracted.
TEST(DeliveryCust, ChoicesCheckedBeforeNoDataFound)
{
    AppEnvironment env(fixture());
    TdlgDeliveryCustFilter f;
    f.storeBox()->radio(StoreOption::Store)->setChecked(true);
    f.storeBox()->combo(StoreOption::Store)->setText("S9");
    f.dateFrom->setDate(f.dateTo->date().addDays(1));
    f.BitBtn3->click();
    f.dateFrom->setDate(f.dateTo->date());
    f.BitBtn3->click();
    EXPECT_EQ(env.messages.texts(),
              (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nDocument Date : Error !\r\n",
                           "Stock Inventory : No Data Found !"}));
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
}

TEST(DeliveryCust, ByTypeCustomerRangeAndMessages)
{
    AppEnvironment env(fixture());
    TdlgDeliveryCustFilter f;
    f.dateFrom->setDate(f.dateTo->date().addDays(1));
    f.BitBtn3->click();
    f.dateFrom->setDate(f.dateTo->date());
    f.rebate->setText("1.2.3");
    f.BitBtn3->click();
    EXPECT_EQ(env.messages.texts(),
              (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nDocument Date : Error !\r\n",
                           "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nRebate Rate % : Error !\r\n"}));
    EXPECT_EQ(f.extracted(), nullptr);
    env.messages.clear();

    f.rebate->setText("0");
    f.grouping->setCurrentIndex(1);
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.cbFilter->click();
    f.cbCustOnly->click();
    EXPECT_EQ(framework::filter::rangeControlValue(f.ranges()->to(0)).toString(), "C2") << "the last customer";
    framework::filter::setRangeControlText(f.ranges()->from(0), "C3");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), (QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range "
                                                 "again.\r\n\r\nCode : Error !\r\n"}));
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    framework::filter::setRangeControlText(f.ranges()->from(0), "C2");
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.module().tblCustomer, {"M_CODE", "TypeDesc"}), (QList<QStringList>{{"C2", "Cash"}}));
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria :-\r\nCode        : C2 To C2");
    // The grand totals cover every posted line of all stores, whatever the customer range.
    EXPECT_DOUBLE_EQ(f.module().tblSLedgerT->fieldByName("S_TOTAL").asFloat(), 52);
    EXPECT_EQ(rows(*f.module().tblSLedger, {"S_PLUCODE", "NetPrice", "ProfitMgn"}),
              (QList<QStringList>{{"P2", "3.3333", "30"}, {"P3", "0", "0"}}));
}

namespace {

// The document of the report dialog OK shows, which is closed at once.
QString documentOnOk(AppEnvironment &env, QPushButton *ok)
{
    QString document;
    env.messages.onNextModal([&document](QDialog *report) {
        document = qobject_cast<framework::TdlgReport *>(report)->DocName();
        return int(QDialog::Rejected);
    });
    ok->click();
    return document;
}

}  // namespace

// A choice changed after Extract (locked on screen, set here all the same)
// changes nothing of the report OK makes: it reports what was extracted.
TEST(DeliveryCust, TheReportIsMadeFromWhatWasExtracted)
{
    AppEnvironment env(fixture());
    TdlgDeliveryCustFilter f;
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.grouping->setCurrentIndex(1);
    EXPECT_EQ(documentOnOk(env, f.BitBtn1), "Delivery By Customer - Class");
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgDeliveryCustC"});
}

TEST(ArShape, TheReportIsMadeFromWhatWasExtracted)
{
    AppEnvironment env(fixture());
    const auto summary = [](TdlgARSalesFilter &f) { f.rbSummary->setChecked(true); };
    const struct {
        const char *name;
        std::function<std::unique_ptr<TdlgARSalesFilter>()> make;
        std::function<void(TdlgARSalesFilter &)> change;
        const char *dialog, *document;
    } cases[] = {
        {"consolidated", [] { return std::make_unique<TdlgARSalesConsoleFilter>(); }, summary, "dlgARSalesConsoleRD",
         "AR Consolidate Sales Analysis Report by Sku"},
        {"summary by SKU", [] { return std::make_unique<TdlgARSalesSumPLUFilter>(); }, summary, "dlgARSalesSumPLURD",
         "AR Sales Analysis Summary Report by Sku"},
        {"consignment", [] { return std::make_unique<bysku::TdlgDeliveryPLUCFilter>(); },
         [](TdlgARSalesFilter &f) { f.groupBy->setCurrentIndex(1); }, "dlgDeliveryPLUConsign",
         "Delivery By Sku Consignment - Brand"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        env.messages.clear();
        std::unique_ptr<TdlgARSalesFilter> f = c.make();
        f->BitBtn3->click();
        ASSERT_NE(f->extracted(), nullptr);
        c.change(*f);
        EXPECT_EQ(documentOnOk(env, f->BitBtn1), c.document);
        EXPECT_EQ(env.messages.modalNames(), QStringList{c.dialog});
    }
}

TEST(ArConsolidate, SkuDetailOfTheStoreAndSummaryOfAllStores)
{
    AppEnvironment env(fixture());
    QString text = printToPdf<TdlgARSalesFilter>(env, ArConsoleTitle, "console.pdf");
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgARSalesConsoleFilter", "dlgARSalesConsoleRD", "PreviewWindow", "PrintDialog"}));
    // P1: two lines of one delivery and one line of another, 4 for 35.00; the item missing from the
    // item master drops out (inner join).
    EXPECT_IN_ORDER(text, {"AR CONSOLIDATE SALES ANALYSIS REPORT BY SKU", "Store : S01", "Group By : Brand",
                           "Sort By : PLU Code", "Status : Posted", "B1", "Teas", "P1", "Green Tea", "4.000", "35.00",
                           "SUB TOTAL :", "B2", "Grains", "P2", "0.000", "0.00", "GRAND TOTAL :", "4.000", "35.00"});
    EXPECT_FALSE(text.contains("PX"));
    env.messages.clear();

    text = printToPdf<TdlgARSalesFilter>(env, ArConsoleTitle, "summary.pdf", [](TdlgARSalesFilter &f) {
        f.rbSummary->click();
        EXPECT_FALSE(f.cbPluOnly->isEnabled());
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
    });
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgARSalesConsoleRS");
    EXPECT_IN_ORDER(text, {"AR CONSOLIDATE SALES ANALYSIS REPORT", "Store : All Store", "B1", "Teas", "4.000", "35.00",
                           "B2", "Grains", "3.000", "10.00", "B9", "<blank>", "1.000", "0.00", "GRAND TOTAL :", "8.000",
                           "45.00"});
}

TEST(ArConsolidate, SummaryRangeOfTheGroupingOnly)
{
    AppEnvironment env(fixture());
    TdlgARSalesConsoleFilter f;
    f.rbSummary->click();
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.cbFilter->click();
    framework::filter::setRangeControlText(f.ranges()->from(0), "B2");
    framework::filter::setRangeControlText(f.ranges()->to(0), "B9");
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_GROUPBY", "M_GROUPBY_NAME"}), (QList<QStringList>{{"B2", "Grains"}, {"B9", "<blank>"}}));
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria:-\rBrand       : B2 To B9\r\n");
}

TEST(ArSalesBySku, DocumentsWithSalesOrderAndCustomerNames)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf<TdlgARSalesFilter>(env, ArPluTitle, "plu.pdf");
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgARSalesPLU");
    // Two lines of P1 on DO001 make one row (3 for 15.00); DO001 was called from the posted SO001;
    // C9 is not in the customer master: an empty name, its figures kept.
    EXPECT_IN_ORDER(text, {"AR SALES ANALYSIS REPORT BY SKU", "Group By : PLU Code", "P1", "Green Tea", "C1",
                           "Ada Stores", "02/03/2026", "SO001", "S01", "DO001", "3.000", "15.00", "C9", "DO003",
                           "1.000", "20.00", "SUB TOTAL :", "4.000", "35.00", "P2", "Rice Bag", "DO001", "0.000",
                           "GRAND TOTAL :", "4.000", "35.00"});
}

TEST(ArSalesBySku, TheCustomerRangeNarrowsTheQuery)
{
    AppEnvironment env(fixture());
    TdlgARSalesPLUFilter f;
    EXPECT_TRUE(f.cbPluOnly->isChecked());
    f.CbCustomer->click();
    EXPECT_EQ(f.LookupCboCustomer2->text(), "C2") << "the last customer";
    f.LookupCboCustomer1->setText("C2");
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"S_PLUCODE", "S_CUSTOMER_NAME", "S_REFNO_CALL"}),
              (QList<QStringList>{{"P2", "Bo Mart", ""}, {"P3", "Bo Mart", ""}}));
    EXPECT_TRUE(f.Memo1->toPlainText().contains(" AND S.S_Customer>='C2' AND S.S_Customer<='C2' "));
}

TEST(ArSalesSummaryBySku, DetailRowsPerDocumentAndSummaryProfit)
{
    AppEnvironment env(fixture());
    QString text = printToPdf<TdlgARSalesFilter>(env, ArSumPluTitle, "sumplu.pdf");
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgARSalesSumPLURD");
    // P1 to C1 on DO001: 15.00 at cost 12.00, profit 3.00 (20 %); to C9 on DO003: 20.00, 10.00, 50 %.
    EXPECT_IN_ORDER(text, {"AR SALES ANALYSIS SUMMARY REPORT BY SKU", "PLU Sort By : PLU Code", "Sort By : Customer",
                           "B1", "Teas", "P1", "3.000", "15.00", "12.00", "3.00", "20.00", "P1", "1.000", "20.00",
                           "10.00", "10.00", "50.00", "SUB TOTAL :", "4.000", "35.00", "22.00", "13.00", "B2", "P2",
                           "0.00", "GRAND TOTAL :"});
    env.messages.clear();
    text = printToPdf<TdlgARSalesFilter>(env, ArSumPluTitle, "sumplu-s.pdf", [](TdlgARSalesFilter &f) {
        f.rbSummary->click();
        EXPECT_FALSE(f.CbCustomer->isEnabled());
        EXPECT_FALSE(f.ComboBoxSort2->isEnabled());
    });
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgARSalesSumPLUDS");
    // A group of total 0 shows 0 %.
    EXPECT_IN_ORDER(text, {"AR SALES ANALYSIS SUMMARY REPORT", "B1", "Teas", "4.000", "35.00", "22.00", "13.00",
                           "37.14", "B2", "Grains", "0.000", "0.00", "0.00", "0.00", "0.00", "GRAND TOTAL :"});
}

TEST(DeliveryFoc, FreeLinesOfAllStoresWithTheMissingGroupName)
{
    AppEnvironment env(fixture());
    const QString text = printToPdf<TdlgARSalesFilter>(env, FocTitle, "foc.pdf", [](TdlgARSalesFilter &f) {
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
    });
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgDeliveryFoc");
    // Price 0 only: the zero-quantity P2 line of DO001 and the gift cup of DO002 (brand B9 unknown).
    EXPECT_IN_ORDER(text, {"SALES/DELIVERY REPORT BY FOC SKU", "Store : All Store", "Ledger Sort By : Reference No.",
                           "Stock Sort By : PLU Code", "B2", "Grains", "DO001", "S01", "C1", "P2", "Rice Bag", "0.000",
                           "B9", "<Not Found>", "DO002", "S02", "C2", "P3", "Gift Cup", "1.000", "SUB TOTAL :",
                           "1.000", "GRAND TOTAL :", "1.000"});
    EXPECT_FALSE(text.contains("Green Tea"));
}

TEST(SalesRestriction, ASupplierLoginSeesOnlyItsOwnItems)
{
    AppEnvironment env(fixture("SUP1").supplierItems({"P1", "P3"}));
    {
        TdlgDeliveryCustFilter f;
        f.storeBox()->radio(StoreOption::All)->setChecked(true);
        f.BitBtn3->click();
        ASSERT_NE(f.extracted(), nullptr);
        // Rice Bag (supplied by SUP2) is neither listed nor counted in the grand total.
        EXPECT_DOUBLE_EQ(f.module().tblSLedgerT->fieldByName("S_TOTAL").asFloat(), 35);
        f.ApplyFilterCriteria();
        EXPECT_EQ(rows(*f.module().tblCustomer, {"M_CODE"}), (QList<QStringList>{{"C9"}, {"C1"}, {"C2"}}));
        f.module().tblCustomer->last();
        EXPECT_EQ(rows(*f.module().tblSLedger, {"S_PLUCODE"}), (QList<QStringList>{{"P3"}})) << "C2's posted line";
    }
    TdlgARSalesConsoleFilter f;
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_FALSE(f.cbFilter->isEnabled());
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    f.ApplyFilterCriteria();
    // The query holds P1 and P3 only; the locked Filter's brand range ends at the last listed brand,
    // so the gift cup of the unlisted brand B9 is left out as well.
    EXPECT_EQ(rows(*f.extracted(), {"S_PLUCODE"}), (QList<QStringList>{{"P1"}})) << f.inputs().clientFilter.toStdString();
    EXPECT_TRUE(f.module().QueryRD->sqlText().contains("(MAS.M_Default_Supplier = 'SUP1')"));
}

// A brand-linked user (brands B1, B2) sees its first brand in From, no To
// and "All" unticked: each AR report prints that brand alone and says so,
// "All" prints both, and an emptied From asks for a code.
TEST(SalesRestriction, ABrandLinkedUserPrintsTheBrandItsFilterShows)
{
    AppEnvironment env(fixture().linkedTo(1, {"B1", "B2"}));
    auto extractAndOk = [](TdlgARSalesFilter &f) {
        f.storeBox()->radio(StoreOption::All)->setChecked(true);  // all stores: both brands sold
        f.BitBtn3->click();
        if (!f.extracted())
            return false;
        f.ApplyFilterCriteria();
        return true;
    };
    const struct {
        const char *name;
        std::function<std::unique_ptr<TdlgARSalesFilter>()> make;
        QList<QStringList> rows;
    } cases[] = {
        {"consolidated", [] { return std::make_unique<TdlgARSalesConsoleFilter>(); }, {{"P1"}}},
        {"by SKU", [] { return std::make_unique<TdlgARSalesPLUFilter>(); }, {{"P1"}, {"P1"}}},
        {"summary by SKU", [] { return std::make_unique<TdlgARSalesSumPLUFilter>(); }, {{"P1"}, {"P1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TdlgARSalesFilter> f = c.make();
        EXPECT_EQ(framework::filter::rangeControlValue(f->ranges()->from(0)).toString(), "B1");
        EXPECT_TRUE(f->ranges()->to(0)->isHidden());
        EXPECT_FALSE(f->CheckBox3->isChecked());
        ASSERT_TRUE(extractAndOk(*f));
        EXPECT_EQ(rows(*f->extracted(), {"S_PLUCODE"}), c.rows);
        EXPECT_EQ(f->inputs().criteria, "Filter Criteria:-\rBrand : B1\r\n");
    }

    TdlgARSalesSumPLUFilter f;
    f.rbSummary->click();
    ASSERT_TRUE(extractAndOk(f));
    EXPECT_EQ(rows(*f.extracted(), {"M_GROUPBY"}), (QList<QStringList>{{"B1"}}));
    f.CheckBox3->click();
    f.ApplyFilterCriteria();
    EXPECT_EQ(rows(*f.extracted(), {"M_GROUPBY"}), (QList<QStringList>{{"B1"}, {"B2"}}));
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria:-\rBrand : All\r\n");

    f.CheckBox3->click();
    framework::filter::setRangeControlText(f.ranges()->from(0), "");
    env.messages.clear();
    f.BitBtn1->click();
    const QString said = env.messages.texts().join("|");
    EXPECT_TRUE(said.contains("Brand : Please choose a code or tick \"All\".")) << said.toStdString();
    EXPECT_FALSE(said.contains("No Data Found")) << said.toStdString();
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no report";
}
