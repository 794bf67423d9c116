/*
 * Runs one joined, grouped select twice, over the fixture's split() and single() arrangements, and
 * requires both results to agree in column names, types and values.
 */
#include "LocalSqlFixture.h"

#include <gtest/gtest.h>

using namespace data::localsql;

TEST(LocalSqlSmoke, JoinsAcrossTwoDatabases)
{
    localsql_test::TwoDatabases dbs;
    dbs.app("INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_BRAND) VALUES ('L1', 'P1', 'Item one', 'B1')");
    dbs.stk("INSERT INTO STK_MOVEMENT (S_PLULINKID, S_STORE, S_BALANCE) VALUES ('L1', 'S01', 5)");
    const QString sql = "Select Mas.M_PluCode, Sum(Stk.S_Balance) TotalBal From \":CoX App:Mas_Stock\" Mas";
    const QString text = "Select Mas.M_PluCode, Mas.M_Brand, Sum(Stk.S_Balance) TotalBal From \":CoApp:Mas_Stock\" Mas "
                         "Inner Join ':CoStk:Stk_Movement' Stk On (Mas.M_PluLinkID = Stk.S_PluLinkID) "
                         "Group By Mas.M_PluCode, Mas.M_Brand";
    const ResultSet local = run(text, {}, {}, dbs.split());
    const ResultSet server = run(text, {}, {}, dbs.single());
    // One link ID, 'L1', joins one row from each table, so one group with a balance of 5 comes
    // back. Stopping on another count keeps the loop's rows[0] valid.
    ASSERT_EQ(local.rows.size(), 1);
    ASSERT_EQ(server.rows.size(), 1);
    for (int i = 0; i < server.columns.size(); ++i) {
        EXPECT_EQ(local.columns[i].name, server.columns[i].name);
        EXPECT_EQ(local.columns[i].type, server.columns[i].type) << server.columns[i].name.toStdString();
        // Comparing trimmed text ignores padding; the types are already compared above.
        EXPECT_EQ(local.rows[0][i].toString().trimmed(), server.rows[0][i].toString().trimmed());
    }
    (void)sql;
}
