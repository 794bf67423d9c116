// The sales fixture's rows and the catalogue-to-PDF helper.

#include "SalesFixture.h"

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "sales/SalesCatalogue.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace sales_fixture {

using testing_support::AppEnvironment;

namespace {

// The point-of-sale lines: codes with forecasts, movement rows and the sales
// lines of February 2028 the forecasts and the daily sales report read.
void posSales(testing_support::Seed &seed)
{
    // This is the code that every sales line below carries as its price level, so a report limited
    // to RETAIL still finds them all.
    seed.codes("MAS_PRICELEVEL", {{"RETAIL", "Retail"}});
    // table, then code, description and forecast; brand B9 is missing from the brand list
    const char *codes[][2] = {{"MAS_BRAND", "'B1', 'Teas', 100"},        {"MAS_BRAND", "'B2', 'Grains', 50"},
                              {"MAS_CATEGORY", "'C1', 'Drinks', 10"},    {"MAS_CATEGORY", "'C2', 'Dry', 80"},
                              {"MAS_GROUP", "'G1', 'Beverage', 45"},     {"MAS_GROUP", "'G2', 'Food', 90"},
                              {"MAS_DEPARTMENT", "'D1', 'Front', 0"},    {"MAS_DEPARTMENT", "'D2', 'Back', 81"},
                              {"MAS_SUPPLIER", "'SUP1', 'Leaf Co', 46"}, {"MAS_SUPPLIER", "'SUP2', 'Grain Co', 0"}};
    // Each pair is a table name and a ready list of values, pasted in unchanged; the texts carry
    // their own quotes.
    for (const auto &c : codes)
        seed.sql("POSAPP", QString("INSERT INTO %1 (M_CODE, M_DESC, M_FORECAST) VALUES (%2)").arg(c[0], c[1]));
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
    // The price level is appended to all the lines alike as the last value. Lines R6 to R9 each
    // differ from the reported ones in one respect: status, posting, store or month. R2 has a
    // lower-case posted flag and must still count.
    for (const char *l : lines)
        seed.sql("POSSTK", QString("INSERT INTO POS_SALESDTL (SDTL_DTLLINK, SDTL_SEQNO, SDTL_STORE, SDTL_CLOSEDATE, "
                                   "SDTL_PLUNO, SDTL_PLULINKID, SDTL_QTY, SDTL_SELLPRICE, SDTL_NETPRICE, "
                                   "SDTL_DISCAMT, SDTL_DISCSUBTOTAL, SDTL_UNITCOST, SDTL_STATUS, SDTL_UPDATE, "
                                   "SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, SDTL_STK_BRAND, "
                                   "SDTL_STK_SUPPLIER, SDTL_SALES_PRICELVL) VALUES (") +
                               QString(l) + ", 'RETAIL')");
}

// The customers and this month's deliveries of the AR reports.
void deliveries(testing_support::Seed &seed)
{
    // K1 and K2 are given to one customer each, while both customers share the type T1, so
    // grouping by class splits them and grouping by type does not.
    seed.codes("MAS_CLASS", {{"K1", "Retail"}, {"K2", "Trade"}});
    seed.codes("MAS_TYPE", {{"T1", "Cash"}});
    // C9, the customer of DO003, is deliberately not among these rows: a report has to cope with a
    // delivery whose customer is unknown.
    seed.rows("POSAPP", "MAS_CUSTOMER", {"M_CODE", "M_DESC", "M_CLASS", "M_TYPE"},
              {{"C1", "Ada Stores", "K1", "T1"},
               {"C2", "Bo Mart", "K2", "T1"}});
    // Consignment: the green tea at its own rate 25, the gift cup at its supplier's 10.
    seed.sql("POSAPP", "UPDATE MAS_SUPPLIER SET M_CONS_RATE = 10 WHERE M_CODE = 'SUP1'");
    // The updates change rows that exist already, so the items and suppliers must have been seeded
    // before this function runs. The ALU and the barcode differ, so a test can tell which of the
    // two a report prints.
    seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_CONS_FLAG = 'T', M_CONS_RATE = 25, M_ALU = 'ALU-1', "
                       "M_BARCODE = 'BC-1' WHERE M_PLULINKID = 'L1'");
    // The gift cup gets the flag but no rate, which is what sends it to its supplier's 10. The
    // rice bag, L2, is not flagged and so is no consignment item.
    seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_CONS_FLAG = 'T' WHERE M_PLULINKID = 'L3'");
    // The deliveries are dated today, so they fall within a default period that includes the
    // current day. The text is made once and used for headers and lines, which keeps the two on
    // the same date even if midnight passes in between.
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    // id, store, customer, status, reference, sales order called from
    const char *headers[] = {"('D1', 'S01', 'C1', 'P', 'DO001', 'SO001')", "('D2', 'S02', 'C2', 'P', 'DO002', '')",
                             "('D3', 'S01', 'C9', 'P', 'DO003', '')", "('D4', 'S01', 'C2', 'H', 'DO004', '')"};
    // chopped(1) takes off the closing bracket so that the document type and date can be added:
    // "('D1', ..., 'SO001')" becomes "('D1', ..., 'SO001', 'D', today)".
    for (const char *h : headers)
        seed.sql("POSSTK", QString("INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_CUSTOMER, S_STATUS, S_REFNO, "
                                   "S_REFNO_CALL, S_DOCUMENT, S_DATE) VALUES ") +
                               QString(h).chopped(1) + ", 'D', '" + today + "')");
    // This is the order that DO001 names as its source. Its document type is 'S' and not 'D', so a
    // statement that asks for deliveries passes it by, and it has no item lines.
    seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_STATUS", "S_REFNO", "S_DOCUMENT", "S_DATE"},
              {{"S1", "S01", "P", "SO001", "S", "03/02/2026"}});
    // id, seq, link, code, qty, price, discount, total, cost total, store, customer, status, reference
    const char *lines[] = {
        "('D1', 1, 'L1', 'P1', 2, 5, 1, 10, 8, 'S01', 'C1', 'P', 'DO001')",
        "('D1', 2, 'L1', 'P1', 1, 5, 0, 5, 4, 'S01', 'C1', 'P', 'DO001')",
        "('D1', 3, 'L2', 'P2', 0, 0, 0, 0, 0, 'S01', 'C1', 'P', 'DO001')",
        "('D1', 4, 'LX', 'PX', 1, 7, 0, 7, 5, 'S01', 'C1', 'P', 'DO001')",
        "('D2', 1, 'L2', 'P2', 3, 3.5, 0.5, 10, 7, 'S02', 'C2', 'P', 'DO002')",
        "('D2', 2, 'L3', 'P3', 1, 0, 0, 0, 2, 'S02', 'C2', 'P', 'DO002')",
        "('D3', 1, 'L1', 'P1', 1, 20, 0, 20, 10, 'S01', 'C9', 'P', 'DO003')",
        "('D4', 1, 'L1', 'P1', 5, 10, 0, 50, 40, 'S01', 'C2', 'H', 'DO004')"};
    // Store, customer, status and reference repeat the header's values on every line, so a change
    // to a delivery must be made in both lists. LX has no item row, which tests a line whose item
    // is unknown, and D4 is held. The posted quantities are 2 + 1 + 0 + 1 + 1 = 5 in S01 and 3 + 1
    // = 4 in S02.
    for (const char *l : lines)
        seed.sql("POSSTK", QString("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_QTY, "
                                   "S_PRICE, S_DISCOUNT, S_TOTAL, S_COSTTOTAL, S_STORE, S_CUSTOMER, S_STATUS, "
                                   "S_REFNO, S_DOCUMENT, S_DATE) VALUES ") +
                               QString(l).chopped(1) + ", 'D', '" + today + "')");
}

}  // namespace

// Copies the templates that match any of the patterns into the environment, under the given folder
// and with their names unchanged. One listing serves all patterns, so a file that matches two of
// them is added once. The files are opened without text mode, which keeps their line ends as they
// are.
void addTemplates(AppEnvironment::Builder &b, const QString &kind, const QString &folder, const QStringList &patterns)
{
    const QDir source(testing_support::sourceDir() + "/templates/" + kind);
    for (const QString &name : source.entryList(patterns, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file(folder + "/" + name, file.readAll());
    }
}

// Returns the builder and not a finished environment, so a test can still chain a brand link or a
// list of supplier items onto it before the environment is created.
AppEnvironment::Builder fixture(const QString &supplierLogin)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    // The target folders Journal, Misc and Analysis are the names that the settings step below
    // resolves; a new folder needs an entry in both places.
    addTemplates(b, "journal", "Journal",
                 {"AR *.rtm", "Delivery By Customer*.rtm", "Delivery By Foc*.rtm", "Delivery By PLUC*.rtm",
                  "Stock Delivery By Sku*.rtm"});
    addTemplates(b, "misc", "Misc", {"* Sales Forecast.rtm"});
    addTemplates(b, "analysis", "Analysis", {"Daily Sales And Stock Balance Report.rtm"});
    // Order matters within this step: the items come before deliveries(), which updates them, and
    // posSales() comes before it too, as it inserts the suppliers.
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        // Both stores belong to NORTH. EMPTY has none, which gives a region choice that leads to
        // no store.
        seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
        seed.stores({"M_CODE", "M_DESC", "M_SHORTDESC", "M_REGION"},
                    {{"S01", "Harbour", "HB", "NORTH"}, {"S02", "Hill", "HL", "NORTH"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        // link id, code, description, brand, default supplier; B9 is not in the brand list
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND", "M_DEFAULT_SUPPLIER"},
                   {{"L1", "P1", "Green Tea", "B1", "SUP1"},
                    {"L2", "P2", "Rice Bag", "B2", "SUP2"},
                    {"L3", "P3", "Gift Cup", "B9", "SUP1"}});
        // Inserts the supplier rows, SUP1 among them, whose consignment rate the next call sets.
        // In the other order that update would match no row.
        posSales(seed);
        deliveries(seed);
    });
    // The folder paths are taken from the environment's temporary directory, the same place the
    // template files are written to.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.JournalFolder = dir.file("Journal");
        s.MiscFolder = dir.file("Misc");
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S01";
        s.ReportWithFilterCriteria = "T";
    });
    // Without a supplier the user is ANN of the seeded group MGR. With one, the name follows the
    // seeded supplier: SUP2 is Grain Co and any other code becomes Leaf Co, which fits SUP1 only.
    // The supplier flag is set on the user itself, as no SUPPLY group is seeded.
    if (supplierLogin.isEmpty())
        b.user("ANN", "Ann Lee", "MGR");
    else
        b.user(supplierLogin, supplierLogin == "SUP2" ? "Grain Co" : "Leaf Co", "SUPPLY",
               [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    return b.rights();
}

// Prints one catalogue entry and returns the text of its PDF. `step` receives the dialog and has
// to fill it in and accept it.
QString runEntry(AppEnvironment &env, const QString &title, const QString &file, std::function<void(QDialog *)> step)
{
    // This runs on every call, and one test may call more than once, so registering the entries
    // has to bear repetition.
    sales::RegisterCatalogueEntries();
    // The PDF goes into the environment's own directory, so the file name needs to be distinct
    // only among the runs that share an environment.
    const QString pdf = env.dir.file(file);
    // When the run fails the caller gets a marker and no PDF is read, so a comparison with
    // expected text fails with the marker shown.
    if (!testing_support::catalogueToPdf(env.messages, title, pdf, step))
        return QStringLiteral("<entry not found>");
    return testing_support::pdfText(pdf);
}

}  // namespace sales_fixture
