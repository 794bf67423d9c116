// The schema scripts against the statements the program runs on them.
#include "db/ScratchDatabases.h"

#include "TempAppDir.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QStringList columns;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                       table + "' ORDER BY RDB$FIELD_POSITION"))
        << q.lastError().text().toStdString();
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

class SchemaTest : public ::testing::Test {
protected:
    testing_support::TempAppDir dir;
    db::ScratchDatabases dbs{dir.path()};

    void run(const QString &alias, const QString &sql)
    {
        QSqlQuery q(dbs.connection(alias));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    }
    QVariant scalar(const QString &alias, const QString &sql)
    {
        QSqlQuery q(dbs.connection(alias));
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << "\n"
                                             << q.lastError().text().toStdString();
        return q.value(0);
    }
};

// The portal and supplier-return tables and the stock database's item-master
// copy must keep the column layout of the tables they mirror.
TEST_F(SchemaTest, MirroredTablesKeepTheirLayout)
{
    const struct {
        const char *alias, *table, *mirrorAlias, *mirror;
    } pairs[] = {
        {"POSSTK", "STK_MLEDGER", "POSSTK", "AP_SRC"},
        {"POSSTK", "STK_MLEDGER", "POSSTK", "STK_ADJ"},
        {"POSSTK", "STK_MLEDGER", "POSSTK", "AP_SRF"},
        {"POSSTK", "STK_SLEDGER", "POSSTK", "AP_SRC_DETAIL"},
        {"POSSTK", "STK_SLEDGER", "POSSTK", "STK_ADJ_DETAIL"},
        {"POSSTK", "STK_SLEDGER", "POSSTK", "AP_SRF_DETAIL"},
        {"POSSTK", "STK_MOVEMENT", "POSSTK", "STK_MOVEMENT_LMTH"},
        {"POSSTK", "STK_MOVEMENT", "POSSTK", "STK_MOVEMENT_LYR"},
        {"POSAPP", "MAS_STOCK", "POSSTK", "MAS_STOCK"},
    };
    for (const auto &p : pairs) {
        const QStringList original = columnsOf(dbs.connection(p.alias), p.table);
        EXPECT_GT(original.size(), 10) << p.table;
        EXPECT_EQ(original, columnsOf(dbs.connection(p.mirrorAlias), p.mirror)) << p.mirror;
    }
}

// The start-up creation of a second-level code table relies on the domains of
// the application database.
TEST_F(SchemaTest, SecondLevelCodeTableStatementsRun)
{
    run("POSAPP", "CREATE TABLE MAS_SUB_GROUP (M_CODE D_VARCHAR10 NOT NULL,M_DESC D_DESC DEFAULT '',"
                  "M_ODESC D_DESC DEFAULT '',M_FORECAST D_MONEY DEFAULT 0,M_UPDATE TIMESTAMP)");
    run("POSAPP", "ALTER TABLE MAS_SUB_GROUP ADD CONSTRAINT MAS_SUB_GROUP_PK PRIMARY KEY (M_CODE)");
    run("POSAPP", "INSERT INTO MAS_SUB_GROUP (M_CODE,M_DESC,M_ODESC,M_UPDATE) VALUES ('-','-','-','Now')");
    EXPECT_EQ(scalar("POSAPP", "SELECT M_DESC FROM MAS_SUB_GROUP").toString(), "-");
}

// Writes the program makes on tables it does not create: they must match a
// primary key and accept the literals as the program writes them.
TEST_F(SchemaTest, UpdateOrInsertStatementsMatchThePrimaryKeys)
{
    const QString month = "UPDATE or INSERT into Stk_Movement_Month (S_STORE, S_CTRNO, S_MONTH, S_YEAR, "
                          "S_OPENBAL_COST,S_UPDATE) values ('S001','ALL','7','2026',%1,'Now')";
    run("POSSTK", month.arg("1250.00"));
    run("POSSTK", month.arg("99.50"));
    EXPECT_EQ(scalar("POSSTK", "SELECT COUNT(*) FROM STK_MOVEMENT_MONTH").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("POSSTK", "SELECT S_OPENBAL_COST FROM STK_MOVEMENT_MONTH").toDouble(), 99.5);

    const QString copy =
        "UPDATE OR INSERT INTO MAS_STOCK (M_PLUCODE,M_SHORTDESC,M_DESC,M_ODESC,M_BARCODE,M_LINKCODE,M_ALU,"
        "M_UNITCOST,M_ACTIVE,M_TYPE,M_GROUP,M_DEPARTMENT,M_BRAND,M_CATEGORY,M_PLULINKID,M_COLOR,M_SIZE) values "
        "('P1','s','%1','o','b','L1','a','12.5','T','NM','G1','D1','B1','C1','P1L1','','')";
    run("POSSTK", copy.arg("first"));
    run("POSSTK", copy.arg("second"));
    EXPECT_EQ(scalar("POSSTK", "SELECT COUNT(*) FROM MAS_STOCK").toInt(), 1);
    EXPECT_EQ(scalar("POSSTK", "SELECT M_DESC FROM MAS_STOCK").toString(), "second");

    // The serial query quotes the line number as text.
    run("POSSTK", "INSERT INTO STK_SLEDGER_SN (S_ID,S_PLULINKID,S_SEQNO,S_SN) VALUES ('D1','P1L1',3,'SN-9')");
    EXPECT_EQ(scalar("POSSTK", "Select S_Sn From Stk_Sledger_Sn\n\rWhere S_ID='D1'\n\rAnd S_PluLinkID='P1L1'"
                               "\n\rAnd S_SEQNO='3'")
                  .toString(),
              "SN-9");
}

}  // namespace
