// The stock detail fixture.

#include "StkDetailFixture.h"

#include "session/CurrentUser.h"

#include <QDir>
#include <QFile>

namespace stkdetail_fixture {

using testing_support::AppEnvironment;

// Prepares one environment for the stock detail tests: report templates, seeded master, ledger and
// stock tables, settings and a logged-in user. The result is still a Builder, so a test can chain
// supplierItems() or linkedTo() before it makes the AppEnvironment. The rows depend on each other
// and on the totals, orders and messages the tests expect, so changing one quantity, date or
// status can alter several expected reports. With a supplierLogin the user is a member of a
// supplier group and linkType is not used; otherwise ANN logs in with that link type.
AppEnvironment::Builder fixture(int linkType, const QString &supplierLogin)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    // The PDF tests print through these templates, copied from the source tree by name pattern; a
    // template whose name matches none of the patterns does not reach the test folder.
    for (const QString &name :
         source.entryList({"Stock Ledger*.rtm", "Stock Area Status*.rtm", "Stock Purchase Latest*.rtm",
                           "Latest Supplier Stock.rtm", "Daily Stock Receive*.rtm"},
                          QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        // The Analysis/ prefix has to agree with the AnalysisFolder set further down.
        b.file("Analysis/" + name, file.readAll());
    }
    // The ledger lines carry their own supplier: H1 belongs to SUP1, yet its Rice Bag line names
    // SUP2. The ledger report takes the supplier from the header, the daily receive from the line.
    // Posted receipts in S01 on 5 March add up to 10 + 5 + 2 + 6 = 23, the grand total the receive
    // tests expect; the held H5 is not in it.
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        seed.regions({{"NORTH", "Northern"}});
        // S09 has no ledger document, balance or purchase record, which makes it the store for the
        // "No Data Found" case.
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S01", "Harbour", "NORTH"},
                                                       {"S02", "Hill", "NORTH"},
                                                       {"S09", "Closed", "NORTH"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_BRAND", {{"B1", "Teas"}, {"B2", "Grains"}});
        // Two codes give the supplier range a lowest and a highest value, SUP1 and SUP2, which the
        // range tests count on.
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}, {"SUP2", "Hill Farms"}});
        // link id, code, description, brand, type, matrix row, unit cost, order cost
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND", "M_TYPE", "M_CS_ROW", "M_UNITCOST",
                    "M_ORDERCOST"},
                   {{"L1", "P1", "Green Tea", "B1", "NM", 0, 1.1, 1.25},
                    {"L2", "P2", "Rice Bag", "B2", "NM", 0, 1.8, 2},
                    {"L3", "P3", "Gift Set", "B1", "SI", 0, 1, 1},
                    {"L4", "P4", "Tea Matrix", "B1", "CS", -1, 1, 1},
                    {"L5", "P5", "Milk Tea", "B1", "NM", 0, 1, 1}});
        // Green Tea (L1) has two suppliers, so a report grouped by supplier shows it twice while
        // its total must count it once. L4 and L5 have no supplier row and drop out of a join with
        // this table.
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"},
                  {{"L1", "SUP1"},
                   {"L1", "SUP2"},
                   {"L2", "SUP2"},
                   {"L3", "SUP1"}});
        // store, item, balance, committed in, committed out, average cost
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "S_AVGCOST"},
                       {{"S01", "L1", 4, 2, 0, 1.2},
                        {"S02", "L1", 15, 0, 0, 1.2},
                        {"S01", "L2", 3, 0, 1, 1.9},
                        {"S01", "L3", 0, 0, 0, 1},
                        {"S01", "L4", 0, 0, 0, 1}});
        // id, store, document, reference, destination, supplier, customer, date, status
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_REFNO", "S_STORE_TO",
                                            "S_SUPPLIER", "S_CUSTOMER", "S_DATE", "S_STATUS"},
                  {{"H1", "S01", "R", "R001", "", "SUP1", "", "2026-03-05", "P"},
                   {"H2", "S01", "O", "T001", "S02", "", "", "2026-03-06", "P"},
                   {"H3", "S01", "R", "R002", "", "SUP2", "", "2026-03-07", "T"},
                   {"H4", "S01", "B", "B001", "", "", "CUST9", "2026-03-08", "P"},
                   {"H5", "S02", "R", "R003", "", "SUP1", "", "2026-03-05", "H"},
                   {"H6", "S01", "R", "R004", "", "SUP2", "", "2026-03-05", "P"},
                   {"H7", "S01", "R", "R005", "", "SUP1", "", "2026-02-20", "P"}});
        // id, seq, item, code, qty, store, destination, document, date, status, supplier
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_PLUCODE", "S_QTY", "S_STORE", "S_STORE_TO", "S_DOCUMENT",
                     "S_DATE", "S_STATUS", "S_SUPPLIER"},
                    {{"H1", 1, "L1", "P1", 10, "S01", "", "R", "2026-03-05", "P", "SUP1"},
                     {"H1", 2, "L2", "P2", 5, "S01", "", "R", "2026-03-05", "P", "SUP2"},
                     {"H1", 3, "L5", "P5", 2, "S01", "", "R", "2026-03-05", "P", "SUP1"},
                     {"H2", 1, "L1", "P1", -3, "S01", "S02", "O", "2026-03-06", "P", ""},
                     {"H3", 1, "L1", "P1", 7, "S01", "", "R", "2026-03-07", "T", "SUP2"},
                     {"H4", 1, "L2", "P2", 2, "S01", "", "B", "2026-03-08", "P", ""},
                     {"H5", 1, "L1", "P1", 4, "S02", "", "R", "2026-03-05", "H", "SUP1"},
                     {"H6", 1, "L1", "P1", 6, "S01", "", "R", "2026-03-05", "P", "SUP2"},
                     {"H7", 1, "L2", "P2", 9, "S01", "", "R", "2026-02-20", "P", "SUP1"}});
        // item, supplier, store, code, last purchase date, cost, reference, quantity
        seed.rows("POSSTK", "STK_STOCK_SUPP", {"S_PLULINKID", "S_SUPPLIER", "S_STORE", "S_PLUCODE", "S_LPDATE",
                                               "S_LPCOST", "S_REFNO", "S_QTY"},
                  {{"L1", "SUP1", "S01", "P1", "2026-03-05", 1.2, "R001", 10},
                   {"L1", "SUP2", "S01", "P1", "2026-03-05", 1.5, "R004", 6},
                   {"L2", "SUP2", "S01", "P2", "2026-03-05", 2, "R001", 5},
                   {"L1", "SUP1", "S02", "P1", "2026-03-01", 1.1, "R000", 4},
                   {"L3", "SUP1", "S02", "P3", "2026-03-01", 1, "R009", 1}});
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        // Tests that choose no store expect S01 (Harbour) in their reports.
        s.DefaultStore = "S01";
        s.ReportWithFilterCriteria = "T";
    });
    // The two logins exclude each other: a supplier login is restricted by its own code, ANN by
    // the link type, where 0 means no restriction.
    if (!supplierLogin.isEmpty())
        b.user(supplierLogin, "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    else
        b.user("ANN", "Ann Lee", "MGR", [linkType](session::CurrentUser &u) { u.UserLinkType = linkType; });
    return b.rights();
}

}  // namespace stkdetail_fixture
