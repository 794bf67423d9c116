// The sales fixture's rows and the catalogue-to-PDF helper.

#include "SalesFixture.h"

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "session/ReportCatalogue.h"
#include "sales/SalesCatalogue.h"

#include <QDir>
#include <QFile>

namespace sales_fixture {

using testing_support::AppEnvironment;

AppEnvironment::Builder fixture(const QString &supplierLogin)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/journal");
    for (const QString &name : source.entryList({"AR *.rtm", "Delivery By Customer*.rtm", "Delivery By Foc*.rtm", "Delivery By PLUC*.rtm",
                                                 "Stock Delivery By Sku*.rtm"},
                                                QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Journal/" + name, file.readAll());
    }
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S01", "Harbour", "NORTH"}, {"S02", "Hill", "NORTH"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_BRAND", {{"B1", "Teas"}, {"B2", "Grains"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}});
        seed.codes("MAS_CLASS", {{"K1", "Retail"}, {"K2", "Trade"}});
        seed.codes("MAS_TYPE", {{"T1", "Cash"}});
        seed.rows("POSAPP", "MAS_CUSTOMER", {"M_CODE", "M_DESC", "M_CLASS", "M_TYPE"},
                  {{"C1", "Ada Stores", "K1", "T1"},
                   {"C2", "Bo Mart", "K2", "T1"}});
        // link id, code, description, brand, default supplier; B9 is not in the brand list
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND", "M_DEFAULT_SUPPLIER"},
                   {{"L1", "P1", "Green Tea", "B1", "SUP1"},
                    {"L2", "P2", "Rice Bag", "B2", "SUP2"},
                    {"L3", "P3", "Gift Cup", "B9", "SUP1"}});
        // Consignment: the green tea at its own rate 25, the gift cup at its supplier's 10.
        seed.sql("POSAPP", "UPDATE MAS_SUPPLIER SET M_CONS_RATE = 10 WHERE M_CODE = 'SUP1'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_CONS_FLAG = 'T', M_CONS_RATE = 25, M_ALU = 'ALU-1', "
                           "M_BARCODE = 'BC-1' WHERE M_PLULINKID = 'L1'");
        seed.sql("POSAPP", "UPDATE MAS_STOCK SET M_CONS_FLAG = 'T' WHERE M_PLULINKID = 'L3'");
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        // id, store, customer, status, reference, sales order called from
        const char *headers[] = {"('D1', 'S01', 'C1', 'P', 'DO001', 'SO001')", "('D2', 'S02', 'C2', 'P', 'DO002', '')",
                                 "('D3', 'S01', 'C9', 'P', 'DO003', '')", "('D4', 'S01', 'C2', 'H', 'DO004', '')"};
        for (const char *h : headers)
            seed.sql("POSSTK", QString("INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_CUSTOMER, S_STATUS, S_REFNO, "
                                       "S_REFNO_CALL, S_DOCUMENT, S_DATE) VALUES ") +
                                   QString(h).chopped(1) + ", 'D', '" + today + "')");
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
        for (const char *l : lines)
            seed.sql("POSSTK", QString("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_QTY, "
                                       "S_PRICE, S_DISCOUNT, S_TOTAL, S_COSTTOTAL, S_STORE, S_CUSTOMER, S_STATUS, "
                                       "S_REFNO, S_DOCUMENT, S_DATE) VALUES ") +
                                   QString(l).chopped(1) + ", 'D', '" + today + "')");
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.JournalFolder = dir.file("Journal");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S01";
        s.ReportWithFilterCriteria = "T";
    });
    if (supplierLogin.isEmpty())
        b.user("ANN", "Ann Lee", "MGR");
    else
        b.user(supplierLogin, "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    return b.rights();
}

QString runEntry(AppEnvironment &env, const QString &title, const QString &file, std::function<void(QDialog *)> step)
{
    sales::RegisterCatalogueEntries();
    const QString pdf = env.dir.file(file);
    if (!testing_support::catalogueToPdf(env.messages, title, pdf, step))
        return QStringLiteral("<entry not found>");
    return testing_support::pdfLines(pdf).join('|');
}

}  // namespace sales_fixture
