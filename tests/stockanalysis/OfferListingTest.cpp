// The on-offer listing: its checks, statement, criteria, mix-and-match texts
// and offer figures as tables, and the entry printed through its template.
#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "db/ScratchDatabases.h"
#include "framework/ItemTexts.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/listings/OfferListingSql.h"
#include "stockanalysis/listings/dlg_OfferFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stockanalysis::listings;
using testing_support::TempAppDir;

// These functions work on plain values, so neither a dialog nor a database is needed to test them.
TEST(OfferListingSql, ChecksStatementsAndCriteria)
{
    // The fields in order are price level ticked, level, date, time, mix and match, first and last
    // PLU code, and sort order.
    OfferChoices levelDate{true, "L'1", true, false, false, "", "P9", OfferSort::SkuCode};
    OfferChoices mixOnly{false, "", false, false, true, "A", "B", OfferSort::PriceLevel};
    OfferChoices both{false, "", true, true, false, "A", "A", OfferSort::OfferTime};
    // The error flag is true just for the bad range. The other refusals carry a message with the
    // flag false, so only an empty text means the choices passed. A price level alone does not
    // count as a selection. P2 to P10 is refused because codes compare as text, where "P2" comes
    // after "P10".
    const struct {
        OfferChoices choices;
        bool error;
        QString message;
    } checks[] = {
        {{true, "L1", false, false, false, "", "Z", OfferSort::SkuCode}, false,
         "No Selection !\r\nPlease tick at least one from the list."},
        {{true, "", true, false, false, "", "Z", OfferSort::SkuCode}, false,
         "No Price Level !\r\nPlease define the price level."},
        {{false, "", false, true, false, "P2", "P10", OfferSort::SkuCode}, true,
         "Filter Range Defined Error !\r\nPlease re-define the filter range again.\r\n\r\nPlu Code : Error !\r\n"},
        {levelDate, false, ""},
        {mixOnly, false, ""},
    };
    for (const auto &c : checks) {
        const OfferCheck check = offerCheck(c.choices);
        EXPECT_EQ(check.text, c.message);
        EXPECT_EQ(check.error, c.error) << c.message.toStdString();
    }
    // A single offer kind stands as a bare condition. Date and time together are joined by "or"
    // inside brackets, without which the PLU range would bind to the time condition alone. The
    // restriction comes last, before the order.
    const struct {
        OfferChoices choices;
        QString restriction, tail;
    } statements[] = {
        {levelDate, {},
         "From Mas_Stock_Price Where M_Level = 'L''1' and M_DateActive = 'T' and M_PluCode >= '' and "
         "M_PluCode <= 'P9' Order By M_PluLinkID,M_Level,M_Qty,M_OfQty"},
        {mixOnly, "(M_Brand In ('B1'))",
         "Where M_Mix_Match <> 'N' and M_PluCode >= 'A' and M_PluCode <= 'B' and (M_Brand In ('B1')) "
         "Order By M_Level,M_PluLinkID,M_Qty,M_OfQty"},
        {both, {},
         "Where (M_DateActive = 'T' or M_TimeActive = 'T') and M_PluCode >= 'A' and M_PluCode <= 'A' "
         "Order By M_TimeActive,M_TimeFrom,M_PluLinkID,M_Level,M_Qty,M_OfQty"},
    };
    for (const auto &s : statements) {
        // Only the end of the statement is compared. The mixOnly tail starts at Where, which shows
        // that no level condition is added when the price level is unticked.
        const QString sql = offerSql(s.choices, s.restriction);
        EXPECT_TRUE(sql.endsWith(s.tail)) << sql.toStdString();
    }
    // This text is for reading, so the quote in L'1 stays single, unlike in the statement. An
    // empty first code leaves a blank before "To".
    EXPECT_EQ(offerCriteria(levelDate),
              "Filter Criteria :-\r\nPlu Code       :  To P9\r\nPrice Level    : L'1\r\nDate Activated : Yes\r\n"
              "Time Activated : No\r\nMix & Match    : No");
    // An unticked price level is printed as No instead of an empty level.
    EXPECT_TRUE(offerCriteria(mixOnly).contains("Price Level    : No\r\nDate Activated : No\r\nTime Activated : No\r\n"
                                                "Mix & Match    : Yes"));
}

TEST(OfferListingSql, MixMatchTextsAndOfferFigures)
{
    // Just the four capital letters have a text. An unknown code, an empty one and a lower-case n
    // all give an empty text, so the match depends on case.
    const struct {
        const char *code, *text;
    } texts[] = {{"N", "None"}, {"R", "Every Required Qty"}, {"O", "Once Only"}, {"C", "Continuously"},
                 {"Y", ""},     {"", ""},                    {"n", ""}};
    for (const auto &t : texts)
        EXPECT_EQ(framework::mixMatchText(t.code), t.text) << t.code;
    // Cost is quantity × unit cost and profit is the offer price less that cost: 3 × 1.5 = 4.5 and
    // 8 - 4.5 = 3.5. In the third case 2 × 1.23456 = 2.46912 becomes 2.4691, and the profit may go
    // below zero.
    const struct {
        double qty, unitCost, discPrice, cost, profit;
    } figures[] = {
        {3, 1.5, 8, 4.5, 3.5},
        {3, 0, 8, 0, 8},                     // no master row: no unit cost
        {2, 1.23456, 2, 2.4691, -0.4691},    // four decimals
        {0, 5, 0, 0, 0},
    };
    for (const auto &f : figures) {
        const OfferFigures o = offerFigures(f.qty, f.unitCost, f.discPrice);
        EXPECT_DOUBLE_EQ(o.qtyOfQtyCost, f.cost);
        EXPECT_DOUBLE_EQ(o.offerProfit, f.profit);
    }
}

namespace {

// Two price levels, the default store on RETAIL; P1 a dated "3 for 2" offer
// on both levels, P2 a mix-and-match offer, P3 a plain price, ORPHAN a price row
// without an item.
class OfferListing : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    OfferListing()
        : AppEnvironment(Builder().settings([](session::AppSettings &settings, const TempAppDir &) {
              // The listing is printed from the templates in the source tree, so a change to a
              // template there shows up in the printing test.
              settings.MiscFolder = testing_support::sourceDir() + "/templates/misc";
              settings.CompanyName = "Demo Co";
              settings.DefaultStore = "S01";
              // The printing test looks for the filter criteria inside the PDF with this setting
              // on.
              settings.ReportWithFilterCriteria = "T";
          }))
    {
    }

    void SetUp() override
    {
        testing_support::Seed seed;
        // The two stores have different price levels, so finding RETAIL in the dialog shows that
        // it came from the default store S01 and not from the first store.
        seed.stores({"M_CODE", "M_DESC", "M_DEFAULTPRICE"}, {{"S00", "Depot", "STAFF"}, {"S01", "Shop", "RETAIL"}});
        seed.codes("MAS_PRICELEVEL", {{"RETAIL", "Retail Price"}, {"STAFF", "Staff Price"}});
        // ORPHAN is left out of the items on purpose; it exists only as a price row and so has no
        // unit cost to join.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_UNITCOST"},
                   {{"P1", "P1", "Green Tea", 1.5}, {"P2", "P2", "Rice Bag", 2}, {"P3", "P3", "Oolong", 3}});
        // item, code, level, qty, of qty, price, offer price, date active, time active, mix and match
        const char *prices[] = {"'P1', 'P1', 'RETAIL', 3, 2, 3, 8, 'T', 'F', 'N'", "'P1', 'P1', 'STAFF', 3, 2, 3, 7, 'T', 'F', 'N'",
                                "'P2', 'P2', 'RETAIL', 2, 1, 5, 9, 'F', 'F', 'R'", "'P3', 'P3', 'RETAIL', 1, 1, 4, 4, 'F', 'F', 'N'",
                                "'ORPHAN', 'ORPHAN', 'RETAIL', 1, 1, 2, 2, 'T', 'F', 'N'"};
        // Each string supplies the first ten columns and the statement adds the same two dates to
        // all rows. P2 and P3 therefore have dates as well, and only the active flags tell whether
        // an offer is dated.
        for (const char *p : prices)
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK_PRICE (M_PLULINKID, M_PLUCODE, M_LEVEL, M_QTY, "
                                              "M_OFQTY, M_PRICE, M_DISCPRICE, M_DATEACTIVE, M_TIMEACTIVE, M_MIX_MATCH, "
                                              "M_DATEFROM, M_DATETO) VALUES (%1, '2026-03-01', '2026-03-31')")
                                   .arg(QLatin1String(p)));
        seed.writeTo(dbs);
    }
};

// Gives one "code/level" text per row in query order. The walk leaves the query past its last row,
// so a caller must go back to the first before reading fields.
QStringList codes(data::Dataset *query)
{
    QStringList out;
    for (query->first(); !query->eof(); query->next())
        out << query->fieldByName("M_PLUCODE").asString() + '/' + query->fieldByName("M_LEVEL").asString();
    return out;
}

}  // namespace

TEST_F(OfferListing, DatedOffersOfTheDefaultLevelPrintThroughTheTemplate)
{
    const QString pdf = dir.file("offer.pdf");
    // The entries must be registered before the listing can be opened by its catalogue name.
    stockanalysis::RegisterCatalogueEntries();
    ASSERT_TRUE(testing_support::catalogueToPdf(messages, "Stock On Offer Listing", pdf, [](QDialog *dialog) {
        auto *f = qobject_cast<TdlgOfferFilter *>(dialog);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->choices().level, "RETAIL");
        EXPECT_EQ(f->choices().pluTo, "P3");
        // The preset price level alone would be refused as no selection, so an offer kind has to
        // be ticked before OK.
        f->cbDateRange->setChecked(true);
        f->BitBtn1->click();
    }));
    const QString text = testing_support::pdfText(pdf);
    // 3 for 2 at 8: cost 3 × 1.5 = 4.50, profit 3.50.
    EXPECT_TRUE(text.contains("PRICE LEVEL : RETAIL (Retail Price)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Date Activated : Yes")) << text.toStdString();
    // Quantities print with three decimals, prices with two, and dates with the day first;
    // mix-and-match code N appears as None.
    EXPECT_TRUE(text.contains("P1 Green Tea RETAIL 3.000 2.000 3.00 None 01/03/2026 31/03/2026")) << text.toStdString();
    EXPECT_TRUE(text.contains("4.50 3.50")) << text.toStdString();
    // P1 has the same offer on STAFF, so its absence shows the effect of the level filter. Rice
    // Bag is missing because its date flag is off.
    EXPECT_FALSE(text.contains("STAFF 3.000")) << text.toStdString();
    EXPECT_FALSE(text.contains("Rice Bag")) << text.toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(OfferListing, ChecksStopOkAndChoicesPickTheRows)
{
    TdlgOfferFilter f;
    // Nothing but the preset price level is chosen, so OK reports the problem and leaves the query
    // closed.
    f.BitBtn1->click();
    EXPECT_EQ(messages.texts(), QStringList{"No Selection !\r\nPlease tick at least one from the list."});
    EXPECT_FALSE(f.qryStockPrice->isOpen());
    // Mix and match on every level.
    f.cbMixMatch->setChecked(true);
    f.cbPriceLevel->setChecked(false);
    // The statement is set by hand with an empty restriction, which tests the choices without
    // printing.
    f.qryStockPrice->setSql(offerSql(f.choices(), {}));
    f.qryStockPrice->open();
    EXPECT_EQ(codes(f.qryStockPrice), QStringList{"P2/RETAIL"});
    // Sorting by offer date ticks the date box.
    f.cbSort->setCurrentIndex(int(OfferSort::OfferDate));
    // The handler is called directly after the index is set, and it ticks the date box to match
    // the sort order.
    f.cbSortChange();
    EXPECT_TRUE(f.cbDateRange->isChecked());
    // Offer kinds other than date and time narrow each other, so leaving this ticked would ask for
    // rows that are both dated and mix and match, and there are none.
    f.cbMixMatch->setChecked(false);
    f.qryStockPrice->close();
    f.qryStockPrice->setSql(offerSql(f.choices(), {}));
    f.qryStockPrice->open();
    // The three rows share the same dates, so their order comes from the later keys: ORPHAN before
    // P1, then RETAIL before STAFF.
    EXPECT_EQ(codes(f.qryStockPrice), (QStringList{"ORPHAN/RETAIL", "P1/RETAIL", "P1/STAFF"}));
    // The orphan price row has no unit cost: its offer cost is 0.
    f.qryStockPrice->first();
    EXPECT_EQ(f.qryStockPrice->fieldByName("QtyOfQtyCost").asFloat(), 0.0);
    // With a cost of 0 the whole offer price of 2 is left as profit.
    EXPECT_EQ(f.qryStockPrice->fieldByName("Offer Profit").asFloat(), 2.0);
}

TEST_F(OfferListing, ASupplierLoginSeesOnlyItsItems)
{
    // P2 is the one item linked to SUP1, the code the user logs in with below.
    dbs.exec("POSAPP", "INSERT INTO MAS_STOCK_SUPP (M_PLULINKID, M_SUPPLIER) VALUES ('P2', 'SUP1')");
    session::CurrentUser user = session::currentUser();
    user.UserCode = "SUP1";
    user.GroupIsSupplier = "T";
    // The login has to be in place before offerRestrictionTerm() is called, since the term follows
    // the current user.
    session::setCurrentUser(user);
    TdlgOfferFilter f;
    f.cbMixMatch->setChecked(true);
    f.cbDateRange->setChecked(true);
    f.cbPriceLevel->setChecked(false);
    // The supplier term is passed as the restriction and is joined to the choices made in the
    // dialog.
    f.qryStockPrice->setSql(offerSql(f.choices(), offerRestrictionTerm()));
    f.qryStockPrice->open();
    EXPECT_EQ(codes(f.qryStockPrice), QStringList{});  // P2 is mix and match but not dated
    f.cbDateRange->setChecked(false);
    f.qryStockPrice->close();
    // The statement is built again because it holds the choices as they were when offerSql ran;
    // unticking the box does not change an open query.
    f.qryStockPrice->setSql(offerSql(f.choices(), offerRestrictionTerm()));
    f.qryStockPrice->open();
    EXPECT_EQ(codes(f.qryStockPrice), QStringList{"P2/RETAIL"});
}
