// The inactive, expire and package listings: statements and criteria, a
// restricted user's rows, and each entry printed through its template.
#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "db/ScratchDatabases.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "stockanalysis/StockAnalysisCatalogue.h"
#include "stockanalysis/dlg_CheckDouble.h"
#include "stockanalysis/listings/MasterListingSql.h"
#include "stockanalysis/listings/dlg_MasterListing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace stockanalysis::listings;
using testing_support::TempAppDir;

// Statements and criteria are plain functions of their arguments, so this test needs no database
// and no dialog.
TEST(MasterListingSql, StatementsByChoice)
{
    // A given date keeps the expected texts constant. Thirty days from 10 March 2026 is 9 April:
    // 21 days to the end of March and 9 more, written as '04/09/2026' with the month first.
    const QDate today(2026, 3, 10);
    // The restriction arrives as a finished condition in its own brackets and is joined with
    // "and". An empty one adds nothing, not even the "and".
    const QString link = "(M_Brand In ('B1'))";
    // Including expired stock removes the lower date bound and keeps the upper one. With 0 days
    // the upper bound is today itself. The package choice that covers both types puts its "or" in
    // brackets, so a restriction added after it applies to both.
    struct Case {
        QString sql, tail;
    } cases[] = {
        {inactiveSql(ListingSort::SkuCode, {}), "From Mas_Stock Where M_Active='F' Order By M_PluLinkID"},
        {inactiveSql(ListingSort::Description, link), "Where M_Active='F' and (M_Brand In ('B1')) Order By M_Desc"},
        {expireSql({30, false, ListingSort::ExpiryDate, today}, {}),
         "From Mas_Stock Where M_Expire >= '03/10/2026' and M_Expire <= '04/09/2026' Order By M_Expire"},
        {expireSql({0, true, ListingSort::SkuCode, today}, link),
         "Where M_Expire <= '03/10/2026' and (M_Brand In ('B1')) Order By M_PluLinkID"},
        {packageSql("1. Un-Countable Package", ListingSort::SkuCode, {}), "Where M_Type = 'HM' Order By M_PluLinkID"},
        {packageSql("2. Countable Package", ListingSort::Description, link),
         "Where M_Type = 'CP' and (M_Brand In ('B1')) Order By M_Desc"},
        {packageSql("3. All Package", ListingSort::SkuCode, {}),
         "Where (M_Type = 'HM' or M_Type = 'CP') Order By M_PluLinkID"},
    };
    // Only the end of each statement is compared, which leaves the list of selected fields free to
    // change.
    for (const Case &c : cases)
        EXPECT_TRUE(c.sql.endsWith(c.tail)) << c.sql.toStdString();
    // The whole text is compared: parts are separated by CR LF, nothing follows the last one, and
    // the sentence on expired stock appears only when that choice is on.
    EXPECT_EQ(expireCriteria({7, true, ListingSort::SkuCode, today}),
              "Filter Criteria :-\r\nStock Expiry Date Within 7 Days\r\nInclude Expired Stock.");
    EXPECT_EQ(expireCriteria({30, false, ListingSort::SkuCode, today}),
              "Filter Criteria :-\r\nStock Expiry Date Within 30 Days");
    // The choice is repeated exactly as it reads in the box, its leading number included.
    EXPECT_EQ(packageCriteria("3. All Package"), "Filter Criteria :-\r\nPackage Type : 3. All Package");
}

namespace {

// IN1 (brand B1) and IN2 (B2) inactive; EXP0 expires today, EXPOLD expired,
// EXP40 in 40 days; PK1 an HM package of two components, PK2 a CP package
// without components.
class MasterListings : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    // The criteria setting is on because the expire report is checked below for its criteria text,
    // not only for its rows.
    MasterListings()
        : AppEnvironment(Builder().settings([](session::AppSettings &settings, const TempAppDir &) {
              settings.MiscFolder = testing_support::sourceDir() + "/templates/misc";
              settings.CompanyName = "Demo Co";
              settings.ReportWithFilterCriteria = "T";
          }))
    {
    }

    void SetUp() override
    {
        testing_support::Seed seed;
        // The dialogs work with the real date, so the rows are dated relative to today. It is read
        // once, giving all items the same base day.
        const QDate today = QDate::currentDate();
        // An expiry 400 days ahead keeps the items meant for the other listings out of the
        // zero-day expiry window used below. EXPOLD, at -5, lies before today.
        struct Item {
            const char *id, *type, *active, *brand;
            int expireIn;
        } items[] = {{"IN1", "NM", "F", "B1", 400}, {"IN2", "NM", "F", "B2", 400}, {"EXP0", "NM", "T", "B1", 0},
                     {"EXPOLD", "NM", "T", "B1", -5},  {"EXP40", "NM", "T", "B1", 40},  {"PK1", "HM", "T", "B1", 400},
                     {"PK2", "CP", "T", "B1", 400},    {"C1", "NM", "T", "B1", 400},   {"C2", "NM", "T", "B1", 400}};
        // The date marker %5 has no quotes around it, unlike the others, because the text from
        // sqlDate goes in as a complete SQL value.
        for (const Item &i : items)
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_TYPE, M_ACTIVE, "
                                              "M_BRAND, M_EXPIRE, M_COLOR) VALUES ('%1', '%1', 'Item %1', '%2', '%3', "
                                              "'%4', %5, 'RED')")
                                   .arg(QLatin1String(i.id), QLatin1String(i.type), QLatin1String(i.active),
                                        QLatin1String(i.brand), data::sqlDate(today.addDays(i.expireIn))));
        // Both rows belong to PK1 and have quantity 2, which the subreport prints as 2.000. PK2
        // gets none on purpose.
        for (const char *component : {"C1", "C2"})
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_STOCK_HM (M_PLULINKID, M_PLUCODE, M_HMPLULINKID, "
                                              "M_HMPLUCODE, M_QTY) VALUES ('PK1', 'PK1', '%1', '%1', 2)")
                                   .arg(QLatin1String(component)));
        seed.writeTo(dbs);
    }

    // Reads the codes in the query's order and leaves the query at its end.
    static QStringList codes(data::Dataset *query)
    {
        QStringList out;
        for (query->first(); !query->eof(); query->next())
            out << query->fieldByName("M_PLUCODE").asString();
        return out;
    }

    // Opens the listing by its catalogue title as a user would, lets choose set the controls of
    // the filter, then presses BitBtn1 and returns the text of the resulting PDF. Each call writes
    // to the same file, so the text must be taken before the next call.
    QString print(const QString &title, std::function<void(TdlgMasterListingFilter &)> choose)
    {
        const QString pdf = dir.file("listing.pdf");
        stockanalysis::RegisterCatalogueEntries();
        EXPECT_TRUE(testing_support::catalogueToPdf(messages, title, pdf, [choose](QDialog *dialog) {
            auto *f = qobject_cast<TdlgMasterListingFilter *>(dialog);
            // Inside the lambda a failed assertion leaves only the lambda, so the filter is then
            // left without choices and without the button press.
            ASSERT_NE(f, nullptr);
            choose(*f);
            // Must follow choose, since the report is made from what the controls hold at this
            // moment.
            f->BitBtn1->click();
        }));
        return testing_support::pdfText(pdf);
    }
};

}  // namespace

TEST_F(MasterListings, EachEntryPrintsItsRowsThroughItsTemplate)
{
    // The empty callback leaves every control alone, so this also pins the default order, by Sku
    // Code.
    const QString inactive = print("Inactive Stock Listing", [](TdlgMasterListingFilter &) {});
    EXPECT_TRUE(inactive.contains("Inactive Stock Listing|SORT BY : Sku Code|")) << inactive.toStdString();
    EXPECT_TRUE(inactive.contains("|IN1 Item IN1|IN2 Item IN2|")) << inactive.toStdString();

    // Zero days with expired stock included means everything up to today: EXP0 expires today,
    // EXPOLD five days ago, and EXP40 lies beyond the limit.
    const QString expire = print("Stock Expire Listing", [](TdlgMasterListingFilter &f) {
        f.SpinEdit1->setValue(0);
        f.CheckBox1->setChecked(true);
    });
    EXPECT_TRUE(expire.contains("INCLUDE EXPIRED : Yes")) << expire.toStdString();
    EXPECT_TRUE(expire.contains("Include Expired Stock.")) << expire.toStdString();
    EXPECT_TRUE(expire.contains("|EXP0 Item EXP0") && expire.contains("|EXPOLD Item EXPOLD")) << expire.toStdString();
    EXPECT_FALSE(expire.contains("EXP40")) << expire.toStdString();

    // Nothing is changed here; the callback only confirms that both package types are chosen by
    // default, which is why PK1 and PK2 are both expected.
    const QString package = print("Stock Package Listing", [](TdlgMasterListingFilter &f) {
        EXPECT_EQ(f.ComboBox1->currentText(), "3. All Package");
    });
    // PK1 with its two components, PK2 (no components) with an empty subreport.
    EXPECT_TRUE(package.contains("|PK1 Item PK1|")) << package.toStdString();
    // Each component line carries code, description, colour and quantity, all taken from the
    // seeded rows.
    EXPECT_TRUE(package.contains("|C1 Item C1 RED 2.000|C2 Item C2 RED 2.000|")) << package.toStdString();
    EXPECT_TRUE(package.contains("|PK2 Item PK2")) << package.toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();  // no SQL box by default
}

// Runs the statement built by the filter directly on the filter's own query, without printing, so
// the rows themselves can be compared.
TEST_F(MasterListings, ChoicesAndRestrictionChooseTheRows)
{
    {
        TdlgMasterListingFilter f(MasterListing::Expire);
        f.SpinEdit1->setValue(0);
        // The statement is built from the current state of the controls, so it has to be taken
        // after they are set.
        f.qryStock->setSql(f.statement());
        f.qryStock->open();
        EXPECT_EQ(codes(f.qryStock), QStringList({"EXP0"}));  // today only, without the box
    }
    {
        TdlgMasterListingFilter f(MasterListing::Package);
        // The first entry is the un-countable package, type HM, which matches PK1 and leaves out
        // PK2 of type CP.
        f.ComboBox1->setCurrentIndex(0);
        f.qryStock->setSql(f.statement());
        f.qryStock->open();
        EXPECT_EQ(codes(f.qryStock), QStringList({"PK1"}));
    }
    // A user linked by brand sees only the linked brands; the environment lifts the restriction.
    session::CurrentUser user = session::currentUser();
    user.UserLinkType = 1;
    session::setCurrentUser(user);
    // Both the user and the restriction are set before the filter is created and its statement
    // built, so that the restriction is part of that statement.
    session::setUserRestriction(session::BuildUserRestriction(user, {"B2"}, {}));
    TdlgMasterListingFilter f(MasterListing::Inactive);
    f.qryStock->setSql(f.statement());
    f.qryStock->open();
    // Both IN1 and IN2 are inactive, but IN1 has brand B1 and drops out, which shows that the
    // restriction is added to the listing's own condition.
    EXPECT_EQ(codes(f.qryStock), QStringList({"IN2"}));
}
