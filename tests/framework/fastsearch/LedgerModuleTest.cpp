// The shared lookup data module: its connections, lookups and ledger datasets.

#include "db/ScratchDatabases.h"
#include "framework/dm_StkLedgerFilter.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "AppEnvironment.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using framework::TdmStkLedgerFilter;
using data::sqlDate;

namespace {

// Tests the data module against scratch databases seeded by the fixture. A test creates the
// module, which opens its lookups at once, and extractStoreS01 then completes the SQL of the item,
// header and line queries and opens them. From there the ledger lines follow the current row of
// their master, first the items and later the item-supplier rows, and pick up header fields by
// document. The module claims fixed connection names, so one must be released before the next can
// be created.
const QDate From(2026, 12, 1);
// Both ends belong to the period, since the queries compare with >= and <=; the seeded line of
// 2026-11-30 falls just outside.
const QDate To(2026, 12, 31);

// Scratch databases with a few codes, four items and the ledger lines of
// three documents (one line's header missing). Item L3 has no lines; L4 has
// lines only in store S03.
class LedgerModule : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    LedgerModule() : AppEnvironment(Builder().appFolder())
    {
        testing_support::Seed seed;
        seed.regions({{"R2", "North"}, {"R1", "South"}});
        // Codes are seeded in descending order, here and in the loop below, so the ascending lists
        // the tests expect cannot come from storage order.
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S02", "Harbour", "R1"}, {"S01", "Central", "R1"}});
        for (const QString table : {"MAS_BRAND", "MAS_CATEGORY", "MAS_GROUP", "MAS_DEPARTMENT", "MAS_SUPPLIER"})
            seed.codes(table, {{"X2", table + " two"}, {"X1", table + " one"}});
        // The codes of L1 and L2 are crossed: L2 has brand X1 and L1 has X2, so sorting by brand
        // reverses the link id order, and a description taken from the wrong table or code shows
        // up.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BARCODE", "M_BRAND", "M_CATEGORY", "M_GROUP",
                    "M_DEPARTMENT"},
                   {{"L1", "A001", "First", "111", "X2", "X1", "X2", "X1"},
                    {"L2", "A002", "Second", "222", "X1", "X2", "X1", "X2"}});
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND"}, {{"L3", "A003", "Third", "X1"},
                                                                       {"L4", "A004", "Fourth", "X1"}});
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER", "M_PLUCODE"},
                  {{"L1", "X2", "A001"},
                   {"L2", "X1", "A002"}});
        // The headers are seeded in two calls because they fill different columns: H1 has a
        // supplier but no customer, H2 a customer but no supplier.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_REFNO", "S_SUPPLIER", "S_DATE"},
                  {{"H1", "S01", "R0001", "X1", "2026-12-01"}});
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_STORE_TO", "S_REFNO", "S_CUSTOMER", "S_DATE"},
                  {{"H2", "S01", "S02", "T0001", "CUST1", "2026-12-05"}});
        // For store S01 in December this leaves L1 with three lines (5, -2 and 1) and L2 with one
        // (3). H2 is stored before H1 although it is dated later, so date order has to come from
        // the query.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLULINKID", "S_QTY", "S_STORE", "S_STORE_TO", "S_DATE", "S_DOCUMENT"},
                    {{"H2", 1, "L1", -2, "S01", "S02", "2026-12-05", "O"},
                     {"H1", 1, "L1", 5, "S01", "", "2026-12-01", "R"},
                     {"H1", 2, "L2", 3, "S01", "", "2026-12-01", "R"},
                     {"H9", 1, "L1", 1, "S01", "", "2026-12-09", "A"},    // its header is not in Stk_MLedger
                     {"H1", 3, "L1", 7, "S01", "", "2026-11-30", "R"},    // before the period
                     {"H8", 1, "L4", 4, "S03", "", "2026-12-02", "A"}});
        seed.writeTo(dbs);
    }
    ~LedgerModule() override { module.reset(); }

    // Looks the dataset up by object name; findChild gives null for an unknown name, so callers
    // assert on the pointer before using it.
    data::Dataset *dataset(const char *name) const
    {
        return module->findChild<data::Dataset *>(QLatin1String(name));
    }

    // Reads by record number without calling first() or next(), and returns the values in the
    // dataset's own order.
    static QStringList column(data::Dataset *d, const QString &field)
    {
        QStringList out;
        for (int i = 0; i < d->recordCount(); ++i)
            out << d->valueAtRecord(i, d->fieldByName(field).index()).toString();
        return out;
    }

    // Completes and opens the item, header and line queries for store S01 in
    // December as the stock ledger filter does ("Group By Brand", by date).
    void extractStoreS01()
    {
        // The conditions are appended to whatever text the queries hold, so a second call on the
        // same module would add them twice.
        const QString F = sqlDate(From), T = sqlDate(To), S = data::quotedStr("S01");
        module->tblMLedger->setSql(module->tblMLedger->sqlText() + "\r\nWhere (S_Store_From = " + S +
                                   " or S_Store_To = " + S + ") and S_Date >= " + F + " and S_Date <= " + T);
        // Starts with "and" because this query's text already ends in a condition, unlike the
        // header query above, which gets its own Where.
        module->tblSLedger->setSql(module->tblSLedger->sqlText() + "\r\nand (S_Store = " + S + " or S_Store_To = " +
                                   S + ") and S_Date >= " + F + " and S_Date <= " + T +
                                   "\r\nOrder By \r\nS_Date, S_Store, S_Document");
        // The closing bracket after the dates ends one that the module's own text leaves open, so
        // this text is complete only once the condition is added.
        module->tblStock->setSql(module->tblStock->sqlText() + "\r\nWhere \r\n(Stk.S_Store = " + S +
                                 " or Stk.S_Store_To = " + S + ") and Stk.S_Date >= " + F +
                                 " and Stk.S_Date <= " + T + ")\r\nOrder By \r\nMas.M_Brand,Mas.M_PluLinkID");
        // Items and headers are opened before the lines, which depend on the current item and on
        // the header rows.
        module->tblStock->open();
        module->tblMLedger->open();
        module->tblSLedger->open();
    }

    // Empty until a test creates it, so a test can alter the databases first.
    std::unique_ptr<TdmStkLedgerFilter> module;
};

TEST_F(LedgerModule, CreationConnectsTwoDatabasesAndOpensTheLookupsOnly)
{
    module = std::make_unique<TdmStkLedgerFilter>();
    EXPECT_EQ(framework::dmStkLedgerFilter(), module.get());

    const struct {
        const char *name;
        bool open;
    } connections[] = {{"dbSys", true}, {"dbApp", true}, {"dbStk", false}};
    for (const auto &c : connections) {
        auto *connection = module->findChild<data::Connection *>(QLatin1String(c.name));
        ASSERT_NE(connection, nullptr) << c.name;
        EXPECT_EQ(connection->isOpen(), c.open) << c.name;
        EXPECT_TRUE(connection->isReadOnly()) << c.name;
    }
    for (const char *name : {"tblRegion", "tblStore", "tblBrand", "tblCategory", "tblGroup", "tblDepartment",
                             "tblSupplier", "qqryStock", "tblStkSearch"}) {
        ASSERT_NE(dataset(name), nullptr) << name;
        EXPECT_TRUE(dataset(name)->isOpen()) << name << " opens at creation";
    }
    for (const char *name : {"tblStock", "tblStockSupp", "tblSLedger", "tblMLedger", "qryCheckStk", "qryStore"}) {
        ASSERT_NE(dataset(name), nullptr) << name;
        EXPECT_FALSE(dataset(name)->isOpen()) << name << " waits for the filter";
    }

    EXPECT_EQ(column(module->tblRegion, "M_CODE"), QStringList({"R1", "R2"}));
    EXPECT_EQ(column(module->tblStore, "M_CODE"), QStringList({"S01", "S02"}));
    EXPECT_EQ(column(module->tblStore, "M_REGION"), QStringList({"R1", "R1"}));
    EXPECT_EQ(column(module->tblSupplier, "M_DESC"), QStringList({"MAS_SUPPLIER one", "MAS_SUPPLIER two"}));
    // All four items are listed, including L3, which has no ledger lines.
    EXPECT_EQ(module->qqryStock->recordCount(), 4);
    EXPECT_EQ(module->qqryStock->fieldByName("M_PLUCODE").displayLabel(), "Sku Code");
    EXPECT_EQ(module->qqryStock->fieldByName("M_ODESC").displayWidth(), 35);
    EXPECT_EQ(column(module->tblStkSearch, "M_PLULINKID"), QStringList({"L1", "L2", "L3", "L4"}));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Released here rather than by the fixture, so that the cleared instance pointer and the freed
    // connection name can be checked.
    module.reset();
    EXPECT_EQ(framework::dmStkLedgerFilter(), nullptr);
    EXPECT_EQ(data::Connection::find("CoStkLedgerFilterApp"), nullptr) << "its connection names are free again";
}

TEST_F(LedgerModule, OnlyOneModuleAtATimeAndAMissingDatabaseIsRefusedCleanly)
{
    module = std::make_unique<TdmStkLedgerFilter>();
    try {
        // Construction fails on the first connection name, which the living module still holds.
        TdmStkLedgerFilter second;
        ADD_FAILURE() << "a second module was created";
    } catch (const data::DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("CoStkLedgerFilterSys")) << e.what();
    }
    // The failed constructor must neither replace nor clear the instance pointer, and must leave
    // the first module's connections open.
    EXPECT_EQ(framework::dmStkLedgerFilter(), module.get()) << "the first module stays the instance";
    EXPECT_TRUE(module->dbSys->isOpen());
    // Gives the names back; otherwise the next construction would fail on a duplicate name instead
    // of on the missing database.
    module.reset();

    ASSERT_TRUE(QFile::remove(dbs.path("POSAPP")));
    try {
        module = std::make_unique<TdmStkLedgerFilter>();
        ADD_FAILURE() << "created without its application database";
    } catch (const data::DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("POSAPP")) << e.what();
    }
    EXPECT_EQ(framework::dmStkLedgerFilter(), nullptr);
    // A constructor that throws never runs its own class's destructor, so the names registered
    // before the failure have to be released on the way out.
    for (const char *name : {"CoStkLedgerFilterSys", "CoStkLedgerFilterApp", "CoStkLedgerFilterStk"})
        EXPECT_EQ(data::Connection::find(QLatin1String(name)), nullptr) << name << " left registered";
}

TEST_F(LedgerModule, ItemsWithLedgerLinesRunAcrossDatabasesWithTheirCodeDescriptions)
{
    module = std::make_unique<TdmStkLedgerFilter>();
    extractStoreS01();
    EXPECT_TRUE(module->dbStk->isOpen()) << "connected by the first query on it";

    data::Dataset &items = *module->tblStock;
    // L3 has no lines and L4 has them only in S03, so both drop out; L2 leads with brand X1 ahead
    // of L1 with X2.
    EXPECT_EQ(column(&items, "M_PLULINKID"), QStringList({"L2", "L1"})) << "by brand, then link id";
    EXPECT_EQ(column(&items, "BrandDesc"), QStringList({"MAS_BRAND one", "MAS_BRAND two"}));
    EXPECT_EQ(column(&items, "CatDesc"), QStringList({"MAS_CATEGORY two", "MAS_CATEGORY one"}));
    EXPECT_EQ(column(&items, "GroupDesc"), QStringList({"MAS_GROUP one", "MAS_GROUP two"}));
    EXPECT_EQ(column(&items, "DeptDesc"), QStringList({"MAS_DEPARTMENT two", "MAS_DEPARTMENT one"}));

    EXPECT_EQ(items.fieldByName("M_PLUCODE").displayLabel(), "Sku Code");
    EXPECT_EQ(items.fieldByName("M_ALU").displayLabel(), "ALU");
    EXPECT_TRUE(items.fieldByName("M_BARCODE").isVisible());
    EXPECT_FALSE(items.fieldByName("M_LINKCODE").isVisible());
    EXPECT_FALSE(items.fieldByName("BrandDesc").isVisible());
    // A caller's own change outlives the next extraction.
    items.fieldByName("M_SIZE").setVisible(false);
    // Reopening must not reset field visibility to the module's initial setup.
    items.close();
    items.open();
    EXPECT_FALSE(items.fieldByName("M_SIZE").isVisible());
}

TEST_F(LedgerModule, LedgerLinesFollowTheirItemWithTheirHeaderFields)
{
    module = std::make_unique<TdmStkLedgerFilter>();
    extractStoreS01();
    data::Dataset &lines = *module->tblSLedger;
    // Walks the lines of the current master row and leaves that row alone. Empty fields still get
    // their separating spaces, so the line without a header reads "1.000" followed by three
    // spaces.
    const auto linesNow = [&] {
        QStringList out;
        for (lines.first(); !lines.eof(); lines.next())
            out << lines.fieldByName("S_QTY").displayText() + " " + lines.fieldByName("MRefNo").asString() + " " +
                       lines.fieldByName("MSupplier").asString() + " " + lines.fieldByName("MCustomer").asString();
        return out;
    };

    EXPECT_EQ(module->tblStock->fieldByName("M_PLULINKID").asString(), "L2");
    // L2 has the single line of 3 from H1, which has a supplier but no customer, hence the
    // trailing space.
    EXPECT_EQ(linesNow(), QStringList({"3.000 R0001 X1 "}));
    module->tblStock->next();
    EXPECT_EQ(linesNow(), QStringList({"5.000 R0001 X1 ", "-2.000 T0001  CUST1", "1.000   "}))
        << "re-read for the new item, in date order; a line without its header reads empty header fields";

    // The supplier grouping: the lines follow the item-supplier rows instead.
    // (The schema's item-supplier table has no matrix position, so the text
    // here leaves those two columns out.)
    data::Dataset &supp = *module->tblStockSupp;
    // No dates are given here; the period still holds for the lines because their own query keeps
    // the condition added by extractStoreS01.
    supp.setSql(supp.sqlText().replace(", Mas.M_CS_Row, Mas.M_CS_Col", "") +
                "\r\nWhere \r\n(Stk.S_Store = 'S01' or Stk.S_Store_To = 'S01'))\r\nOrder By \r\n"
                "Mas.M_Supplier,Mas.M_PluLinkID");
    supp.open();
    // Switches the master while the line query is open; from here on, moving in tblStockSupp
    // selects the lines.
    lines.setMasterSource(module->dsStockSupp);
    // Ordered by supplier, L2 with X1 comes before L1 with X2.
    EXPECT_EQ(column(&supp, "M_PLULINKID"), QStringList({"L2", "L1"}));
    EXPECT_EQ(column(&supp, "StkDesc"), QStringList({"Second", "First"}));
    EXPECT_EQ(column(&supp, "StkBar"), QStringList({"222", "111"}));
    EXPECT_EQ(column(&supp, "SuppDesc"), QStringList({"MAS_SUPPLIER one", "MAS_SUPPLIER two"}));
    supp.last();
    // The last row is L1, whose three December lines come back; the one of 2026-11-30 stays out.
    EXPECT_EQ(linesNow().size(), 3);
    supp.first();
    EXPECT_EQ(linesNow(), QStringList({"3.000 R0001 X1 "}));
}

}  // namespace
