// The seed helper's statements and its one batch per database.
#include "Seed.h"
#include "TempAppDir.h"
#include "db/ScratchDatabases.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::Seed;

TEST(Seed, ValuesBecomeLiteralsOfTheirKind)
{
    // Each value is turned into SQL text by its type: a quote inside text is doubled, numbers stay
    // bare, an empty QVariant becomes NULL and a date is quoted as month/day/year, so 5 March 2026
    // gives '03/05/2026'.
    EXPECT_EQ(Seed::insert("T", {"A", "B", "C", "D", "E"}, {"O'Neil", 3, 2.5, QVariant(), QDate(2026, 3, 5)}),
              "INSERT INTO T (A, B, C, D, E) VALUES ('O''Neil', 3, 2.5, NULL, '03/05/2026')");
    // Ten significant digits must survive. Qt's default of six would write 1.23457e+06 and lose
    // the fraction.
    EXPECT_EQ(Seed::insert("T", {"A"}, {1234567.125}), "INSERT INTO T (A) VALUES (1234567.125)");
    // Values pair with columns by position, so two columns with one value is refused.
    EXPECT_THROW(Seed::insert("T", {"A", "B"}, {"x"}), std::invalid_argument);
}

TEST(Seed, GathersEachDatabasesRowsInOrderAndWritesThem)
{
    // Calls chain on one Seed, and nothing reaches a database until writeTo.
    Seed seed;
    seed.stores({"M_CODE", "M_DESC"}, {{"S2", "Hill"}, {"S1", "Harbour"}})
        .rights("MGR", {"BALMTH", "QUOJOU"})
        .items({"M_PLULINKID", "M_PLUCODE"}, {{"L1", "P1"}})
        .sql("possys", "UPDATE MAS_STORE SET M_DESC = 'Quay' WHERE M_CODE = 'S2'");
    // Rows keep the order they were given, S2 before S1, and rights() makes one row per access
    // code. The lower-case alias lands in the same list as the stores, after them.
    EXPECT_EQ(seed.statements("POSSYS"),
              QStringList({"INSERT INTO MAS_STORE (M_CODE, M_DESC) VALUES ('S2', 'Hill')",
                           "INSERT INTO MAS_STORE (M_CODE, M_DESC) VALUES ('S1', 'Harbour')",
                           "INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES ('MGR', 'BALMTH')",
                           "INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES ('MGR', 'QUOJOU')",
                           "UPDATE MAS_STORE SET M_DESC = 'Quay' WHERE M_CODE = 'S2'"}));
    EXPECT_EQ(seed.statements("POSAPP"), QStringList{"INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE) VALUES ('L1', 'P1')"});

    testing_support::TempAppDir dir;
    db::ScratchDatabases dbs(dir.path(), {"POSSYS", "POSAPP"});
    seed.writeTo(dbs);
    QSqlQuery q(dbs.connection("POSSYS"));
    ASSERT_TRUE(q.exec("SELECT M_CODE, M_DESC FROM MAS_STORE ORDER BY M_CODE"));
    QStringList stores;
    while (q.next())
        stores << q.value(0).toString().trimmed() + "=" + q.value(1).toString().trimmed();
    // S2 reads Quay only if the update ran after its insert, so the order of the statements
    // matters when they are written too.
    EXPECT_EQ(stores, QStringList({"S1=Harbour", "S2=Quay"}));
}

}  // namespace
