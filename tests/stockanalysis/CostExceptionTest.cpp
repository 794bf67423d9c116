// The cost over price and negative cost windows on a small fixture: what is
// listed, which cells are red, the level term and the printed report.
#include "AppEnvironment.h"
#include "PdfText.h"
#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "db/ScratchDatabases.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Message.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "stockanalysis/listings/CostExceptionSql.h"
#include "stockanalysis/listings/dlg_CostException.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stockanalysis::listings;
using testing_support::TempAppDir;

namespace {

// EQ: every cost equal to its price (never listed, never red); AVG: only the
// average cost of store S1 above the L1 price; ORD: the order cost above both
// levels' prices in two stores; NOP: no unit-price row (2 for 1 only); NEG: a
// unit cost below zero; ZRO: every cost 0.
class CostException : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // The templates come from the source tree's misc folder, and the company name heads the
    // printed text compared below.
    CostException()
        : AppEnvironment(Builder().settings([](session::AppSettings &settings, const TempAppDir &) {
              settings.MiscFolder = testing_support::sourceDir() + "/templates/misc";
              settings.CompanyName = "Demo Co";
          }))
    {
    }

    void SetUp() override
    {
        testing_support::Seed seed;
        // The costs here belong to the item and are the same in every store; the average cost is
        // seeded per store further down. ORD has an order cost of 11 but a unit cost of only 2, so
        // just one of its costs offends.
        struct Item {
            const char *id;
            double order, unit;
        } items[] = {{"EQ", 10, 10}, {"AVG", 5, 5}, {"ORD", 11, 2}, {"NOP", 50, 50}, {"NEG", 0, -1}, {"ZRO", 0, 0}};
        // The id also serves as the code and as part of the description, so one argument fills
        // three places. The two numbers are chained after it and take the next free markers.
        for (const Item &i : items)
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_ORDERCOST, "
                                              "M_UNITCOST) VALUES ('%1', '%1', 'Item %1', %2, %3)")
                                   .arg(QLatin1String(i.id)).arg(i.order).arg(i.unit));
        for (const char *level : {"L1", "L2"})
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_PRICELEVEL (M_CODE, M_DESC) VALUES ('%1', 'Level')")
                                   .arg(QLatin1String(level)));
        // NEG and ZRO have no price row at all, and NOP has only a price for a quantity of 2. AVG
        // has two levels so that its average cost of 12 lies above one price, 10, and below the
        // other, 20.
        struct Price {
            const char *id, *level;
            int qty;
            double price;
        } prices[] = {{"EQ", "L1", 1, 10}, {"AVG", "L1", 1, 10}, {"AVG", "L2", 1, 20},
                      {"ORD", "L1", 1, 10}, {"ORD", "L2", 1, 5},  {"NOP", "L1", 2, 1}};
        for (const Price &p : prices)
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK_PRICE (M_PLULINKID, M_PLUCODE, M_LEVEL, M_QTY, "
                                              "M_OFQTY, M_PRICE) VALUES ('%1', '%1', '%2', %3, 1, %4)")
                                   .arg(QLatin1String(p.id), QLatin1String(p.level))
                                   .arg(p.qty)
                                   .arg(p.price));
        // ORD gets its S2 row before its S1 row, so the store order expected later does not simply
        // follow the order of insertion.
        struct Balance {
            const char *id, *store;
            double avg;
        } balances[] = {{"EQ", "S1", 10}, {"AVG", "S1", 12}, {"AVG", "S2", 3}, {"ORD", "S2", 0},
                        {"ORD", "S1", 0}, {"NOP", "S1", 50}, {"NEG", "S1", 0}, {"ZRO", "S1", 0}};
        for (const Balance &b : balances)
            seed.sql("POSSTK", QStringLiteral("INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_AVGCOST) "
                                              "VALUES ('%1', '%2', '%2', %3)")
                                   .arg(QLatin1String(b.store), QLatin1String(b.id))
                                   .arg(b.avg));
        seed.writeTo(dbs);
    }

    // Builds one "code/store" or "code/store/level" text per record and leaves the query at its
    // end. The store is trimmed so that padding does not affect the comparison. M_LEVEL is read
    // only when withLevel is true, which lets the negative listing use the helper without that
    // field.
    static QStringList rows(data::Dataset *query, bool withLevel)
    {
        QStringList out;
        for (query->first(); !query->eof(); query->next())
            out << query->fieldByName("M_PLUCODE").asString() + u'/' + query->fieldByName("S_STORE").asString().trimmed() +
                       (withLevel ? u'/' + query->fieldByName("M_LEVEL").asString() : QString());
        return out;
    }
};

}  // namespace

// An empty level must add no condition at all. A given level is put in quotes with each inner
// quote doubled, so the whole text stays a single SQL literal.
TEST(CostExceptionSql, LevelTermIsQuotedAndOptional)
{
    EXPECT_FALSE(costOverPriceSql(QString()).contains("M_Level="));
    const QString sql = costOverPriceSql("A' or 'x'='x");
    EXPECT_TRUE(sql.contains(" And Map.M_Level='A'' or ''x''=''x' Order By Mas.M_PluCode")) << sql.toStdString();
    // Only the price of one piece counts as a unit price; this condition keeps rows such as 2 for
    // 1 out of the comparison.
    EXPECT_TRUE(sql.contains("(Map.M_Qty=1) and (Map.M_OfQty=1)"));
}

TEST(CostExceptionSql, OffendingCostsComparedAsCurrency)
{
    struct Case {
        double cost, price;
        bool above;
    } cases[] = {{10, 10, false}, {10.0001, 10, true}, {10.00004, 10, false}, {0, 0, false}, {-1, 0, false}};
    for (const Case &c : cases)
        EXPECT_EQ(costAbovePrice(c.cost, c.price), c.above) << c.cost << " vs " << c.price;
    // The limit itself is not negative, so a cost of exactly 0 is not reported.
    EXPECT_FALSE(costBelowZero(0));
    EXPECT_FALSE(costBelowZero(-0.00004));  // rounds to 0 as a currency
    // One ten-thousandth is the smallest step a currency value can hold, so this is the negative
    // cost closest to 0 that still counts.
    EXPECT_TRUE(costBelowZero(-0.0001));
}

TEST_F(CostException, CostOverPriceListsEveryLevelThenTheChosenOne)
{
    auto *dialog = new TdlgCostException(CostListing::OverPrice);
    EXPECT_EQ(dialog->windowTitle(), "Cost Over Price Listing");
    // The box already shows L1, yet the first listing below covers both levels. The shown level
    // takes effect with the click on BitBtn4.
    EXPECT_EQ(dialog->cboPriceLevel->text(), "L1");
    // Equal costs, the item without a unit price and the average cost of S2
    // (below the price) are not listed; an item in two stores prints per store.
    QStringList all = rows(dialog->query(), true);
    // Sorted because the order of the levels within one item and store is not part of what is
    // checked here.
    std::sort(all.begin(), all.end());
    // AVG appears once, as 12 is above the L1 price of 10 but not the L2 price of 20. ORD appears
    // four times: its order cost of 11 is above both 10 and 5, in each of two stores.
    EXPECT_EQ(all, QStringList({"AVG/S1/L1", "ORD/S1/L1", "ORD/S1/L2", "ORD/S2/L1", "ORD/S2/L2"}));

    dialog->BitBtn4->click();
    // Not sorted this time, so the order by code and then by store is checked as well.
    EXPECT_EQ(rows(dialog->query(), true), QStringList({"AVG/S1/L1", "ORD/S1/L1", "ORD/S2/L1"}));
    // Listed for its average cost: the order and unit costs stay black.
    EXPECT_TRUE(dialog->isRed(0, "S_AVGCOST"));
    // Row 0 is AVG in S1: its order and unit costs are both 5, below the price of 10, so only the
    // average cost of 12 is marked.
    EXPECT_FALSE(dialog->isRed(0, "M_ORDERCOST"));
    EXPECT_FALSE(dialog->isRed(0, "M_UNITCOST"));
    // Row 1 is ORD in S1: the order cost of 11 is above 10 and its average cost is 0. The price is
    // what costs are measured against and is not marked itself.
    EXPECT_TRUE(dialog->isRed(1, "M_ORDERCOST"));
    EXPECT_FALSE(dialog->isRed(1, "S_AVGCOST"));
    EXPECT_FALSE(dialog->isRed(1, "M_PRICE"));

    // A level holding a quote is data, not SQL.
    dialog->cboPriceLevel->setText("L1' or 'a'='a");
    dialog->BitBtn4->click();
    // No message means the statement ran without an error; the empty listing that follows means
    // the odd text was compared as a level and matched none.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(rows(dialog->query(), true), QStringList());
    delete dialog;
}

TEST_F(CostException, NegativeCostListsCostsBelowZeroOnly)
{
    auto *dialog = new TdlgCostException(CostListing::Negative);
    EXPECT_EQ(dialog->windowTitle(), "Negative Cost Listing");
    // This listing has no price level to choose, so the box is not created and the pointer stays
    // null. Code shared by both listings has to allow for that.
    EXPECT_EQ(dialog->cboPriceLevel, nullptr);
    EXPECT_EQ(rows(dialog->query(), false), QStringList({"NEG/S1"}));  // costs of 0 are not negative
    // NEG has a unit cost of -1 while its order and average costs are 0, so just the one cell is
    // red.
    EXPECT_TRUE(dialog->isRed(0, "M_UNITCOST"));
    EXPECT_FALSE(dialog->isRed(0, "M_ORDERCOST"));
    EXPECT_FALSE(dialog->isRed(0, "S_AVGCOST"));
    // Every caption keeps its whole width ("Order Cost", not "Order Cos").
    dialog->show();
    // Pending layout and resize events have to run first, otherwise the widths read below could be
    // those from before the grid was laid out.
    QCoreApplication::processEvents();
    const QTableView *grid = dialog->wwDBGrid1;
    // The header's size hint is the room a caption needs. A wider column is fine, so the check is
    // a lower bound and not an equality.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
            << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    delete dialog;
}

TEST_F(CostException, PrintsThroughTheFixedTemplateAndClosesTheWaitBox)
{
    // The negative listing prints no UNIT PRICE column, hence the shorter heading. Each expected
    // text ends after the first record, so it also pins which record comes first: AVG by code in
    // one case, NEG in the other.
    struct Case {
        CostListing listing;
        const char *expected;
    } cases[] = {
        {CostListing::OverPrice, "Demo Co|Cost Over Price Listing|SKU CODE DESCRIPTION ATTR SIZE ORDER COST UNIT "
                                 "COST AVG. COST UNIT PRICE STORE|AVG Item AVG 5.00 5.00 12.00 10.00 S1|"},
        {CostListing::Negative, "Demo Co|Negative Cost Listing|SKU CODE DESCRIPTION ATTR SIZE ORDER COST UNIT "
                                "COST AVG. COST STORE|NEG Item NEG 0.00 -1.00 0.00 S1|"},
    };
    for (const Case &c : cases) {
        auto *dialog = new TdlgCostException(c.listing);
        // Opened after the dialog is built and before it is shown, because it is the showing that
        // closes the wait box.
        framework::ShowWaitBox("Please Wait...");
        dialog->show();
        EXPECT_EQ(framework::dlgMessage(), nullptr);
        // Both passes write to the same path. If the second print produced nothing, the text of
        // the first would still be there and its different title would fail the comparison.
        const QString pdf = dir.file("cost.pdf");
        // The answer must be waiting before the click, since the print dialog blocks until it is
        // closed.
        messages.onNextModal([&](QDialog *d) {
            d->findChild<QCheckBox *>("chkPrintToFile")->setChecked(true);
            d->findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
            d->findChild<QLineEdit *>("edtFileName")->setText(pdf);
            d->accept();
            return int(QDialog::Accepted);
        });
        dialog->BitBtn2->click();
        const QString text = testing_support::pdfText(pdf);
        EXPECT_TRUE(text.startsWith(c.expected)) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Page 1 of 1")) << text.toStdString();
        // A report can print and still have met problems in its template, so the warnings are
        // checked apart from the text.
        EXPECT_TRUE(dialog->report()->warnings().isEmpty()) << dialog->report()->warnings().join("|").toStdString();
        delete dialog;
    }
}

TEST_F(CostException, MissingTemplateStopsCreationWithTheLoadersError)
{
    // Only the template folder changes. The new settings must be in place before the constructor
    // runs, because that is where a missing template is reported.
    session::AppSettings settings = session::appSettings();
    settings.MiscFolder = dir.file("nowhere");
    session::setAppSettings(settings);
    EXPECT_THROW(TdlgCostException{CostListing::Negative}, std::exception);  // braces: an expression, never a declaration
}
