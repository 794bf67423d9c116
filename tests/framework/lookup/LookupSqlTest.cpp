// The lookup window's search SQL, columns, key map, size and row locate.

#include "framework/LookDlgSql.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// One search case: text and match go through searchCondition, and the condition with baseSql
// through BuildLookupSql. The whole statement must equal expected to the last blank.
struct SqlCase {
    const char *name;
    QString baseSql;
    QString text;
    LookupMatch match;
    QString expected;
};

}  // namespace

TEST(LookupSql, SearchedQueryText)
{
    const QString plain = QStringLiteral("Select * From Mas_Stock");
    const QString withWhere = QStringLiteral("Select * From Mas_Stock where M_Type = 'NM'");
    // The expected texts fix the spacing as well. A query without a WHERE gets one blank before
    // Where. One with its own gets three there and two before Order by, and the search condition
    // goes first, joined by "and" and two blanks.
    const QList<SqlCase> cases{
        {"partial, no where", plain, "ab", LookupMatch::Partial,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) LIKE  '%AB%' Order by M_PLUCODE"},
        {"begin, no where", plain, "ab", LookupMatch::Begin,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) LIKE  'AB%' Order by M_PLUCODE"},
        {"exact, no where", plain, "ab", LookupMatch::Exact,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) = 'AB' Order by M_PLUCODE"},
        {"empty text lists all rows", plain, "", LookupMatch::Partial, "Select * From Mas_Stock Order by M_PLUCODE"},
        {"search condition before the query's own", withWhere, "ab", LookupMatch::Partial,
         "Select * From Mas_Stock   Where UPPER(M_PLUCODE) LIKE  '%AB%' and  M_Type = 'NM'  Order by M_PLUCODE"},
        {"exact with where", withWhere, "x1", LookupMatch::Exact,
         "Select * From Mas_Stock   Where UPPER(M_PLUCODE) = 'X1' and  M_Type = 'NM'  Order by M_PLUCODE"},
        {"empty text keeps the query's own condition", withWhere, "", LookupMatch::Begin,
         "Select * From Mas_Stock   Where  M_Type = 'NM'  Order by M_PLUCODE"},
        {"a quote stays inside the literal", plain, "o'neil' or 1=1 --", LookupMatch::Exact,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) = 'O''NEIL'' OR 1=1 --' Order by M_PLUCODE"},
        {"a quote in a begin match with where", withWhere, "a'b", LookupMatch::Begin,
         "Select * From Mas_Stock   Where UPPER(M_PLUCODE) LIKE  'A''B%' and  M_Type = 'NM'  Order by M_PLUCODE"},
        {"wildcards typed match themselves", plain, "a_1%", LookupMatch::Partial,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) LIKE  '%A\\_1\\%%' ESCAPE '\\' Order by M_PLUCODE"},
        {"the escape character escaped beside a wildcard", plain, "\\_", LookupMatch::Begin,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) LIKE  '\\\\\\_%' ESCAPE '\\' Order by M_PLUCODE"},
        {"a backslash alone needs no escape", plain, "a\\b", LookupMatch::Begin,
         "Select * From Mas_Stock Where UPPER(M_PLUCODE) LIKE  'A\\B%' Order by M_PLUCODE"},
    };
    for (const SqlCase &c : cases) {
        // The text is upper-cased to meet UPPER(field) and its quotes are doubled, so o'neil
        // becomes 'O''NEIL'. A typed % or _ in a LIKE search brings an ESCAPE clause, and then
        // backslashes are doubled as well: \_ becomes \\\_ while a\b, with no wildcard, stays A\B.
        const QString condition = searchCondition(QStringLiteral("M_PLUCODE"), c.text, c.match);
        // Compared as std::string so that a mismatch prints both statements as readable text; the
        // case name tells which row failed.
        EXPECT_EQ(BuildLookupSql(c.baseSql, condition, QStringLiteral("M_PLUCODE")).toStdString(), c.expected.toStdString())
            << c.name;
    }
}

// Neither parser refuses the odd input given here: an unknown match letter and an incomplete
// column entry both end in a default.
TEST(LookupSql, MatchTextAndColumns)
{
    EXPECT_EQ(matchFromText("e"), LookupMatch::Exact);
    EXPECT_EQ(matchFromText("B"), LookupMatch::Begin);
    EXPECT_EQ(matchFromText("x"), LookupMatch::Partial);
    EXPECT_EQ(matchFromText(""), LookupMatch::Partial);

    // An entry is field, width and title split by tabs. The fourth part, F, leaves the title as it
    // is, and the empty last entry yields no column, so five entries give four columns.
    const QList<LookupColumn> columns = parseSelected(
        {"M_PLUCODE\t15\tSku Code", "M_DESC\t30\tDescription\tF", "M_TYPE", "M_ALU\tabc\tAlu", ""});
    // An ASSERT, since the lines below index up to columns[3] and a shorter list would be read
    // past its end.
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns[0].fieldName, "M_PLUCODE");
    EXPECT_EQ(columns[0].width, 15);
    EXPECT_EQ(columns[0].title, "Sku Code");
    EXPECT_EQ(columns[1].title, "Description");
    EXPECT_EQ(columns[2].title, "M_TYPE");  // a bare field name is its own title
    EXPECT_EQ(columns[3].width, 10);        // a broken width falls back
}

// Columns made from the dataset's fields: hidden ones are left out, the title comes from the field
// name and the width from the field size.
TEST(LookupSql, DefaultColumnsFromFields)
{
    data::ResultSet rows;
    // The third number is the field size. 60 + 2 would be 62 and comes back as 40, while 6 + 2 = 8
    // stays under the limit.
    rows.columns = {{"M_DESC", QMetaType::QString, 60}, {"M_CODE", QMetaType::QString, 6}, {"HIDDEN", QMetaType::Int}};
    rows.rows = {{"a", "b", 1}};
    data::Dataset ds(rows);
    // defaultColumns sees this only because fieldByName hands out the dataset's own field and not
    // a copy.
    ds.fieldByName("HIDDEN").setVisible(false);
    const QList<LookupColumn> columns = defaultColumns(ds);
    ASSERT_EQ(columns.size(), 2);
    // The underscore turns into a blank and each word gets one capital: M_DESC becomes M Desc.
    EXPECT_EQ(columns[0].title, "M Desc");
    EXPECT_EQ(columns[0].width, 40);  // capped
    EXPECT_EQ(columns[1].width, 8);   // size + 2
}

// The same key differs between the two maps: Return searches in searchCharsKey but accepts in
// gridKey, and Down leads to the grid in the first but means nothing special in the second.
TEST(LookupSql, KeyMap)
{
    EXPECT_EQ(searchCharsKey(Qt::Key_Return, Qt::NoModifier), LookupKey::Search);
    // The keypad's Enter arrives with KeypadModifier set, so a test for "no modifier at all" would
    // lose it.
    EXPECT_EQ(searchCharsKey(Qt::Key_Enter, Qt::KeypadModifier), LookupKey::Search);
    EXPECT_EQ(searchCharsKey(Qt::Key_Return, Qt::ControlModifier), LookupKey::Accept);
    EXPECT_EQ(searchCharsKey(Qt::Key_PageDown, Qt::NoModifier), LookupKey::FocusGrid);
    EXPECT_EQ(searchCharsKey(Qt::Key_Down, Qt::NoModifier), LookupKey::FocusGrid);
    EXPECT_EQ(searchCharsKey(Qt::Key_A, Qt::NoModifier), LookupKey::None);
    EXPECT_EQ(searchCharsKey(Qt::Key_Escape, Qt::NoModifier), LookupKey::None);  // Cancel's own key
    EXPECT_EQ(gridKey(Qt::Key_Return, Qt::NoModifier), LookupKey::Accept);
    EXPECT_EQ(gridKey(Qt::Key_Down, Qt::NoModifier), LookupKey::None);
}

// The list holds the indicator's width first and the columns' after it. Each width gets 1 added,
// the indicator's too.
TEST(LookupSql, WindowSizeFromColumns)
{
    // indicator 12 + two columns: (12+1) + (80+1) + (40+1) + 38
    EXPECT_EQ(lookupClientSize({12, 80, 40}), QSize(173, 103));
}

// Fields and values are paired by position. A pair with a null value or an unknown field is
// dropped, the remaining pairs must all match one row, and with no pair left the result is false.
TEST(LookupSql, LocateByFieldListSkipsNullsAndUnknownFields)
{
    data::ResultSet rows;
    rows.columns = {{"CODE", QMetaType::QString, 6}, {"NAME", QMetaType::QString, 20}};
    // B2 occurs twice, so CODE alone cannot tell records 2 and 3 apart; the NAME value decides
    // between them.
    rows.rows = {{"A1", "Apple"}, {"B2", "Banana"}, {"B2", "Berry"}};
    data::Dataset ds(rows);
    const auto ci = data::LocateOption::CaseInsensitive | data::LocateOption::PartialKey;

    EXPECT_TRUE(LocateByFieldList(ds, "CODE,NAME", {"b2", "berry"}, ci));
    EXPECT_EQ(ds.recNo(), 3);
    // A semicolon separates the names as well as a comma. Dropping MISSING drops "x" with it, so
    // "banana" still belongs to NAME.
    EXPECT_TRUE(LocateByFieldList(ds, "MISSING;NAME", {"x", "banana"}, ci));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(LocateByFieldList(ds, "CODE,NAME", {QVariant(), "apple"}, ci));  // null skipped
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_FALSE(LocateByFieldList(ds, "CODE,NAME", {QVariant(), QVariant()}, ci));
    EXPECT_FALSE(LocateByFieldList(ds, "MISSING", {"x"}, ci));
    EXPECT_FALSE(LocateByFieldList(ds, "CODE", {"zz"}, ci));
    // A failed locate does not move the dataset: after three failures it is still on the record
    // that the "apple" search found.
    EXPECT_EQ(ds.recNo(), 1);
}

// A list that keeps its own ORDER BY (the code lists of the data modules end
// in "Order By M_Code") is searched with the search column's order in its
// place; only the outer ORDER BY and WHERE count.
TEST(LookupSql, TheSearchOrderReplacesTheOuterOrderBy)
{
    // Each statement is checked twice: cut by WithoutOrderBy alone, and rebuilt by BuildLookupSql.
    struct Case {
        const char *name;
        QString baseSql;
        QString withoutOrder;  // WithoutOrderBy
        QString searched;      // BuildLookupSql with M_CODE LIKE 'A%', ordered by M_DESC
    };
    // The condition uses M_CODE and the new order M_DESC, so an Order By M_Code left over from the
    // base statement cannot pass for the new one.
    const QString cond = QStringLiteral("M_CODE LIKE 'A%'");
    // Words inside parentheses, quotes or comments do not count, nor do parts of longer names such
    // as NOWHERE. Cutting the outer ORDER BY also takes the blanks and line breaks before it; a
    // statement without one comes back unchanged. In the last row the kept line break ends the --
    // comment, so the added Where is read as SQL.
    const QList<Case> cases{
        {"order by at the end", "Select M_Code From Mas_Region Order By M_Code", "Select M_Code From Mas_Region",
         "Select M_Code From Mas_Region Where M_CODE LIKE 'A%' Order by M_DESC"},
        {"lines of a code list", "Select\r\nM_Code, M_Desc\r\nFrom\r\nMas_Store\r\nOrder By\r\nM_Code\r\n",
         "Select\r\nM_Code, M_Desc\r\nFrom\r\nMas_Store",
         "Select\r\nM_Code, M_Desc\r\nFrom\r\nMas_Store Where M_CODE LIKE 'A%' Order by M_DESC"},
        {"lower case, blanks and a line break inside", "select * from t where a = 1 order  \n by b desc, c",
         "select * from t where a = 1", "select * from t   Where M_CODE LIKE 'A%' and  a = 1  Order by M_DESC"},
        {"no order by", "Select * From Mas_Stock", "Select * From Mas_Stock",
         "Select * From Mas_Stock Where M_CODE LIKE 'A%' Order by M_DESC"},
        {"order by in a sub-select only", "Select * From T Where K In (Select K From U Order By K)",
         "Select * From T Where K In (Select K From U Order By K)",
         "Select * From T   Where M_CODE LIKE 'A%' and  K In (Select K From U Order By K)  Order by M_DESC"},
        {"sub-select and outer order by",
         "Select (Select First 1 X From U Where U.K = T.K Order By X) As X From T Order By 1",
         "Select (Select First 1 X From U Where U.K = T.K Order By X) As X From T",
         "Select (Select First 1 X From U Where U.K = T.K Order By X) As X From T Where M_CODE LIKE 'A%' Order by "
         "M_DESC"},
        {"order by and where in quoted texts", "Select * From T Where D <> ' where x order by y' And E = 'it''s'",
         "Select * From T Where D <> ' where x order by y' And E = 'it''s'",
         "Select * From T   Where M_CODE LIKE 'A%' and  D <> ' where x order by y' And E = 'it''s'  Order by M_DESC"},
        {"names that only contain the words", "Select NOWHERE, ORDERBY From T", "Select NOWHERE, ORDERBY From T",
         "Select NOWHERE, ORDERBY From T Where M_CODE LIKE 'A%' Order by M_DESC"},
        {"quoted identifier and comment", "Select \"ORDER BY\" From T -- order by x\n",
         "Select \"ORDER BY\" From T -- order by x\n",
         "Select \"ORDER BY\" From T -- order by x\n Where M_CODE LIKE 'A%' Order by M_DESC"},
    };
    for (const Case &c : cases) {
        // Names the row for both checks below, which carry no text of their own.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithoutOrderBy(c.baseSql).toStdString(), c.withoutOrder.toStdString());
        EXPECT_EQ(BuildLookupSql(c.baseSql, cond, QStringLiteral("M_DESC")).toStdString(), c.searched.toStdString());
    }
    // Positions count from 0: the first ORDER starts at 2 and the second at 13. The third argument
    // asks for the last match instead of the first.
    EXPECT_EQ(OuterKeywordPos("a ORDER BY b ORDER BY c", "order by"), 2);
    EXPECT_EQ(OuterKeywordPos("a ORDER BY b ORDER BY c", "order by", true), 13);
    // A comment between ORDER and BY counts as a blank, so the two words still form one keyword.
    EXPECT_EQ(OuterKeywordPos("a ORDER /* x */ BY b", "order by"), 2);
}
