// The point-of-sale fixture's rows and the catalogue-to-PDF helper.

#include "PosSalesFixture.h"

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "sales/SalesCatalogue.h"

#include <QDir>
#include <QFile>

namespace pos_sales_fixture {

using testing_support::AppEnvironment;

namespace {

// Builds a small point-of-sale environment and turns one catalogue entry into text. fixture()
// collects on a Builder the report templates, the seeded rows, the settings and the login, and
// returns it so that a test can adjust it before creating the environment. The folder names used
// for the templates must match those in the settings, as that is how the two are tied together.
// runEntry() then works on the finished environment: it registers the entries, prints the named
// one to a PDF in the temporary directory and reads the lines back.
void addTemplates(AppEnvironment::Builder &b, const QString &kind, const QString &folder, const QString &pattern)
{
    const QDir source(testing_support::sourceDir() + "/templates/" + kind);
    // entryList returns bare names, so the path is rebuilt for reading while the name is kept for
    // the target. A pattern that matches nothing adds no file.
    for (const QString &name : source.entryList({pattern}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file(folder + "/" + name, file.readAll());
    }
}

}  // namespace

AppEnvironment::Builder fixture(const QString &supplierLogin)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    // The pattern takes in every forecast template at once, while the daily report's template is
    // named in full.
    addTemplates(b, "misc", "Misc", "* Sales Forecast.rtm");
    addTemplates(b, "analysis", "Analysis", "Daily Sales And Stock Balance Report.rtm");
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        seed.stores({"M_CODE", "M_DESC", "M_SHORTDESC"}, {{"S01", "Harbour", "HB"}, {"S02", "Hill", "HL"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_PRICELEVEL", {{"RETAIL", "Retail"}});
        // table, then code, description and forecast; brand B9 is missing from the brand list
        const char *codes[][2] = {{"MAS_BRAND", "'B1', 'Teas', 100"},        {"MAS_BRAND", "'B2', 'Grains', 50"},
                                  {"MAS_CATEGORY", "'C1', 'Drinks', 10"},    {"MAS_CATEGORY", "'C2', 'Dry', 80"},
                                  {"MAS_GROUP", "'G1', 'Beverage', 45"},     {"MAS_GROUP", "'G2', 'Food', 90"},
                                  {"MAS_DEPARTMENT", "'D1', 'Front', 0"},    {"MAS_DEPARTMENT", "'D2', 'Back', 81"},
                                  {"MAS_SUPPLIER", "'SUP1', 'Leaf Co', 46"}, {"MAS_SUPPLIER", "'SUP2', 'Grain Co', 0"}};
        // The values are pasted into the statement as they stand, so each text brings its own
        // quotes and must list code, description and forecast in that order.
        for (const auto &c : codes)
            seed.sql("POSAPP", QString("INSERT INTO %1 (M_CODE, M_DESC, M_FORECAST) VALUES (%2)").arg(c[0], c[1]));
        // The link ids L1 to L3 tie an item to its movement rows and sales lines, so a change here
        // has to be made in all three places.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC"}, {{"L1", "P1", "Green Tea"},
                                                            {"L2", "P2", "Rice Bag"},
                                                            {"L3", "P3", "Gift Cup"}});
        // Gift Cup has no movement row in S01.
        seed.movements({"S_STORE", "S_PLULINKID", "S_PLUCODE", "S_BALANCE"},
                       {{"S01", "L1", "P1", 7},
                        {"S01", "L2", "P2", 3},
                        {"S02", "L1", "P1", 9}});
        // link, seq, store, close date, item, qty, price, net, discount, subtotal discount, unit cost, status,
        // posted, group, department, category, brand, supplier
        const char *lines[] = {
            "'R1', 1, 'S01', '02/29/2028', 'P1', 'L1', 2, 10, 18, 2, 0, 4, 'NS', 'T', 'G1', 'D1', 'C1', 'B1', 'SUP1'",
            "'R2', 1, 'S01', '02/10/2028', 'P1', 'L1', 1, 10, 10, 0, 0, 4, 'NS', 't', 'G1', 'D1', 'C1', 'B1', 'SUP1'",
            "'R3', 1, 'S01', '02/10/2028', 'P1', 'L1', 1, 12, 12, 0, 0, 4, 'NS', 'T', 'G1', 'D1', 'C1', 'B1', 'SUP1'",
            "'R4', 1, 'S01', '02/10/2028', 'P3', 'L3', 1, 5, 5, 0, 0, 2, 'NS', 'T', 'G1', 'D1', 'C1', 'B9', 'SUP1'",
            "'R5', 1, 'S01', '02/10/2028', 'P2', 'L2', 3, 20, 60, 0, 0, 15, 'NS', 'T', 'G2', 'D2', 'C2', 'B2', 'SUP2'",
            "'R6', 1, 'S01', '02/10/2028', 'P2', 'L2', 9, 20, 180, 0, 0, 15, 'VD', 'T', 'G2', 'D2', 'C2', 'B2', 'SUP2'",
            "'R7', 1, 'S01', '02/10/2028', 'P2', 'L2', 1, 20, 20, 0, 0, 15, 'NS', 'F', 'G2', 'D2', 'C2', 'B2', 'SUP2'",
            "'R8', 1, 'S02', '02/10/2028', 'P1', 'L1', 5, 10, 50, 0, 0, 4, 'NS', 'T', 'G1', 'D1', 'C1', 'B1', 'SUP1'",
            "'R9', 1, 'S01', '03/01/2028', 'P1', 'L1', 1, 10, 10, 0, 0, 4, 'NS', 'T', 'G1', 'D1', 'C1', 'B1', 'SUP1'"};
        // Each text holds 19 values in column order, and the price level is added as the 20th. R1
        // to R5 are the posted February lines of S01, with a net of 18 + 10 + 12 + 5 + 60 = 105.
        // R6 has another status, R7 is not posted, R8 belongs to S02 and R9 falls in March, so
        // each tests one condition by itself.
        for (const char *l : lines)
            seed.sql("POSSTK", QString("INSERT INTO POS_SALESDTL (SDTL_DTLLINK, SDTL_SEQNO, SDTL_STORE, SDTL_CLOSEDATE, "
                                       "SDTL_PLUNO, SDTL_PLULINKID, SDTL_QTY, SDTL_SELLPRICE, SDTL_NETPRICE, "
                                       "SDTL_DISCAMT, SDTL_DISCSUBTOTAL, SDTL_UNITCOST, SDTL_STATUS, SDTL_UPDATE, "
                                       "SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, SDTL_STK_BRAND, "
                                       "SDTL_STK_SUPPLIER, SDTL_SALES_PRICELVL) VALUES (") +
                                   QString(l) + ", 'RETAIL')");
    });
    // The folders are resolved against the temporary directory handed to this step, so the paths
    // are not fixed in advance.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.MiscFolder = dir.file("Misc");
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S01";
    });
    // An empty argument gives the ordinary user. Any other value becomes the user's code, and the
    // supplier flag is set on the user directly, as SUPPLY is not among the seeded groups.
    if (supplierLogin.isEmpty())
        b.user("ANN", "Ann Lee", "MGR");
    else
        b.user(supplierLogin, "Grain Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    return b.rights();
}

QString runEntry(AppEnvironment &env, const QString &title, const QString &file, std::function<void(QDialog *)> step)
{
    // Registration comes first, because the entry is looked up by its title in the next step.
    sales::RegisterCatalogueEntries();
    const QString pdf = env.dir.file(file);
    // A failed run gives a marker text and no exception, so the caller's own comparison fails and
    // shows the marker. A test therefore needs at least one text it expects to find.
    if (!testing_support::catalogueToPdf(env.messages, title, pdf, step))
        return QStringLiteral("<entry not found>");
    // The separator keeps the line borders visible, so a test can match a whole line and not just
    // a part of it.
    return testing_support::pdfLines(pdf).join('|');
}

}  // namespace pos_sales_fixture
