// The keyed form of a detail's text: which texts are read for many master
// rows at once, and how their conditions become key lists.

#include "platform/data/DetailSql.h"

#include <gtest/gtest.h>

using data::keyedDetailSql;

TEST(DetailSql, ConditionsOnMasterParametersBecomeKeyLists)
{
    const struct {
        const char *sql;
        QStringList master;
        const char *keyed;  // with one value per list; nullptr: read per master row
        QStringList columns;
    } cases[] = {
        {"Select * From Stk_SLedger Where S_ID=:S_ID Order By S_SeqNo", {"S_ID"},
         "Select * From Stk_SLedger Where S_ID IN (:dtl__key0_0) Order By S_SeqNo", {"S_ID"}},
        {"select ID from SALE where :CODE = s.CODE and QTY > :min", {"CODE"},
         "select ID from SALE where s.CODE IN (:dtl__key0_0) and QTY > :min", {"CODE"}},
        {"Select S_ID, Count(S_PluCode) N From L WHERE S_ID=:S_ID Group by S_ID", {"S_ID"},
         "Select S_ID, Count(S_PluCode) N From L WHERE S_ID IN (:dtl__key0_0) Group by S_ID", {"S_ID"}},
        {"select * from T where A = :A and B = :B -- :A in a comment", {"A", "B"},
         "select * from T where A IN (:dtl__key0_0) and B IN (:dtl__key1_0) -- :A in a comment", {"A", "B"}},
        // Aggregates over each master row's rows without GROUP BY.
        {"select sum(S_Total) from L where S_ID=:S_ID", {"S_ID"}, nullptr, {}},
        // Grouped without the key: groups would merge across master rows.
        {"select S_PLU, count(*) from L where S_ID=:S_ID group by S_PLU", {"S_ID"}, nullptr, {}},
        // An OR beside the condition, a comparison other than equality, a
        // condition inside parentheses, a parameter used twice, row limits.
        {"select * from L where S_ID=:S_ID or X = 1", {"S_ID"}, nullptr, {}},
        {"select * from L where S_ID>=:S_ID", {"S_ID"}, nullptr, {}},
        {"select * from L where (S_ID=:S_ID)", {"S_ID"}, nullptr, {}},
        {"select * from L where S_ID=:S_ID and T=:S_ID", {"S_ID"}, nullptr, {}},
        {"select first 5 * from L where S_ID=:S_ID", {"S_ID"}, nullptr, {}},
        {"select * from L where S_ID=:S_ID union select * from M where S_ID=1", {"S_ID"}, nullptr, {}},
        {"select * from L where not S_ID=:S_ID", {"S_ID"}, nullptr, {}},
        // No parameter of the master at all.
        {"select * from L where S_ID=:other", {"S_ID"}, nullptr, {}},
    };
    for (const auto &c : cases) {
        const auto keyed = keyedDetailSql(QString::fromLatin1(c.sql), c.master);
        if (!c.keyed) {
            EXPECT_FALSE(keyed.has_value()) << c.sql;
            continue;
        }
        ASSERT_TRUE(keyed.has_value()) << c.sql;
        EXPECT_EQ(keyed->text(std::vector<int>(size_t(c.master.size()), 1)).toStdString(), c.keyed);
        EXPECT_EQ(keyed->keyColumns(), c.columns) << c.sql;
    }
}

TEST(DetailSql, KeyListsHoldAsManyValuesAsAsked)
{
    const auto keyed = keyedDetailSql("select * from L where L.S_ID = :S_ID order by 1", {"s_id"});
    ASSERT_TRUE(keyed.has_value());
    EXPECT_EQ(keyed->text({3}), "select * from L where L.S_ID IN (:dtl__key0_0, :dtl__key0_1, :dtl__key0_2) order by 1");
    EXPECT_EQ(keyed->keyParams(), QStringList({"S_ID"}));
}

TEST(DetailSql, AllKeysTextDropsOnlyTheKeyConditions)
{
    const struct {
        const char *sql;
        QStringList master;
        const char *all;
    } cases[] = {
        {"Select S_ID, Count(*) N From L WHERE S_ID=:S_ID Group by S_ID", {"S_ID"},
         "Select S_ID, Count(*) N From L WHERE 1 = 1 Group by S_ID"},
        {"select A, B, sum(Q) from T where :A = t.A and Q > :min and B = :B group by A, B", {"A", "B"},
         "select A, B, sum(Q) from T where 1 = 1 and Q > :min and 1 = 1 group by A, B"},
    };
    for (const auto &c : cases) {
        const auto keyed = keyedDetailSql(QString::fromLatin1(c.sql), c.master);
        ASSERT_TRUE(keyed.has_value()) << c.sql;
        EXPECT_TRUE(keyed->grouped());
        EXPECT_EQ(keyed->allKeysText().toStdString(), c.all);
    }
    // A condition that keeps the rows of the master's keys takes the first
    // key condition's place.
    const auto lines = keyedDetailSql("select * from L where S_ID=:S_ID and Q > 0 order by S_ID, SEQ", {"S_ID"});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->allKeysText("S_Document = 'O' or S_Document = 'B'"),
              "select * from L where (S_Document = 'O' or S_Document = 'B') and Q > 0 order by S_ID, SEQ");
}

TEST(DetailSql, TextJoinsTheMastersTextInPlaceOfItsKeyConditions)
{
    const struct {
        const char *sql;
        QStringList master;
        const char *masterText;
        QStringList masterColumns;
        const char *joined;  // nullptr: not joined
    } cases[] = {
        {"Select S_ID, Count(*) N From L WHERE S_ID=:S_ID Group by S_ID", {"S_ID"},
         "Select * From M Where S_Document = :doc -- last", {"S_ID"},
         "Select S_ID, Count(*) N From L , (SELECT DISTINCT DTL__M.\"S_ID\" DTL__K0 FROM (\r\n"
         "Select * From M Where S_Document = :dtl__m_doc -- last\r\n) DTL__M) DTL__K "
         "WHERE S_ID = DTL__K.DTL__K0 Group by S_ID, DTL__K.DTL__K0"},
        // Two keys, one written parameter-first; the other conditions, HAVING
        // and ORDER BY stay as written; a quoted master column.
        {"select A, B, sum(Q) from T t where :A = t.A and Q > :min and B = :B group by A, B having sum(Q) > 0 order by 3",
         {"A", "B"}, "select * from M", {"A", "b\"x"},
         "select A, B, sum(Q) from T t , (SELECT DISTINCT DTL__M.\"A\" DTL__K0, DTL__M.\"b\"\"x\" DTL__K1 FROM (\r\n"
         "select * from M\r\n) DTL__M) DTL__K where t.A = DTL__K.DTL__K0 and Q > :min and B = DTL__K.DTL__K1 "
         "group by A, B, DTL__K.DTL__K0, DTL__K.DTL__K1 having sum(Q) > 0 order by 3"},
        // Not grouped: the rows and their order stay; "*" is narrowed to the one table or its alias.
        {"Select * From Stk_SLedger Where S_ID=:S_ID Order By S_SeqNo", {"S_ID"}, "select * from M", {"S_ID"},
         "Select Stk_SLedger.* From Stk_SLedger , (SELECT DISTINCT DTL__M.\"S_ID\" DTL__K0 FROM (\r\n"
         "select * from M\r\n) DTL__M) DTL__K Where S_ID = DTL__K.DTL__K0 Order By S_SeqNo"},
        {"Select * From Stk_SLedger L Where L.S_ID=:S_ID and S_Qty > 0", {"S_ID"}, "select * from M", {"S_ID"},
         "Select L.* From Stk_SLedger L , (SELECT DISTINCT DTL__M.\"S_ID\" DTL__K0 FROM (\r\n"
         "select * from M\r\n) DTL__M) DTL__K Where L.S_ID = DTL__K.DTL__K0 and S_Qty > 0"},
        {"Select A, B From T Where A=:A", {"A"}, "select * from M", {"A"},
         "Select A, B From T , (SELECT DISTINCT DTL__M.\"A\" DTL__K0 FROM (\r\n"
         "select * from M\r\n) DTL__M) DTL__K Where A = DTL__K.DTL__K0"},
        // A "*" over two tables, or beside other columns, would take the keys' column: not joined.
        {"Select * From T, U Where T.A=:A and U.A = T.A", {"A"}, "select * from M", {"A"}, nullptr},
        {"Select distinct * From T Where A=:A", {"A"}, "select * from M", {"A"}, nullptr},
    };
    for (const auto &c : cases) {
        const auto keyed = keyedDetailSql(QString::fromLatin1(c.sql), c.master);
        ASSERT_TRUE(keyed.has_value()) << c.sql;
        EXPECT_EQ(keyed->masterJoinText(QString::fromLatin1(c.masterText), c.masterColumns).toStdString(),
                  c.joined ? c.joined : "");
    }
    EXPECT_EQ(data::KeyedDetailSql::masterParamOf("DTL__M_doc"), "doc");
    EXPECT_EQ(data::KeyedDetailSql::masterParamOf("doc"), "");
}
