#include "framework/LookDlgSql.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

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
    };
    for (const SqlCase &c : cases) {
        const QString condition = searchCondition(QStringLiteral("M_PLUCODE"), c.text, c.match);
        EXPECT_EQ(BuildLookupSql(c.baseSql, condition, QStringLiteral("M_PLUCODE")).toStdString(), c.expected.toStdString())
            << c.name;
    }
}

TEST(LookupSql, MatchTextAndColumns)
{
    EXPECT_EQ(matchFromText("e"), LookupMatch::Exact);
    EXPECT_EQ(matchFromText("B"), LookupMatch::Begin);
    EXPECT_EQ(matchFromText("x"), LookupMatch::Partial);
    EXPECT_EQ(matchFromText(""), LookupMatch::Partial);

    const QList<LookupColumn> columns = parseSelected(
        {"M_PLUCODE\t15\tSku Code", "M_DESC\t30\tDescription\tF", "M_TYPE", "M_ALU\tabc\tAlu", ""});
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns[0].fieldName, "M_PLUCODE");
    EXPECT_EQ(columns[0].width, 15);
    EXPECT_EQ(columns[0].title, "Sku Code");
    EXPECT_EQ(columns[1].title, "Description");
    EXPECT_EQ(columns[2].title, "M_TYPE");  // a bare field name is its own title
    EXPECT_EQ(columns[3].width, 10);        // a broken width falls back
}

TEST(LookupSql, DefaultColumnsFromFields)
{
    data::ResultSet rows;
    rows.columns = {{"M_DESC", QMetaType::QString, 60}, {"M_CODE", QMetaType::QString, 6}, {"HIDDEN", QMetaType::Int}};
    rows.rows = {{"a", "b", 1}};
    data::Dataset ds(rows);
    ds.fieldByName("HIDDEN").setVisible(false);
    const QList<LookupColumn> columns = defaultColumns(ds);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].title, "M Desc");
    EXPECT_EQ(columns[0].width, 40);  // capped
    EXPECT_EQ(columns[1].width, 8);   // size + 2
}

TEST(LookupSql, KeyMap)
{
    EXPECT_EQ(searchCharsKey(Qt::Key_Return, Qt::NoModifier), LookupKey::Search);
    EXPECT_EQ(searchCharsKey(Qt::Key_Enter, Qt::KeypadModifier), LookupKey::Search);
    EXPECT_EQ(searchCharsKey(Qt::Key_Return, Qt::ControlModifier), LookupKey::Accept);
    EXPECT_EQ(searchCharsKey(Qt::Key_PageDown, Qt::NoModifier), LookupKey::FocusGrid);
    EXPECT_EQ(searchCharsKey(Qt::Key_Down, Qt::NoModifier), LookupKey::FocusGrid);
    EXPECT_EQ(searchCharsKey(Qt::Key_A, Qt::NoModifier), LookupKey::None);
    EXPECT_EQ(searchCharsKey(Qt::Key_Escape, Qt::NoModifier), LookupKey::None);  // Cancel's own key
    EXPECT_EQ(gridKey(Qt::Key_Return, Qt::NoModifier), LookupKey::Accept);
    EXPECT_EQ(gridKey(Qt::Key_Down, Qt::NoModifier), LookupKey::None);
}

TEST(LookupSql, WindowSizeFromColumns)
{
    // indicator 12 + two columns: (12+1) + (80+1) + (40+1) + 38
    EXPECT_EQ(lookupClientSize({12, 80, 40}), QSize(173, 103));
}

TEST(LookupSql, LocateByFieldListSkipsNullsAndUnknownFields)
{
    data::ResultSet rows;
    rows.columns = {{"CODE", QMetaType::QString, 6}, {"NAME", QMetaType::QString, 20}};
    rows.rows = {{"A1", "Apple"}, {"B2", "Banana"}, {"B2", "Berry"}};
    data::Dataset ds(rows);
    const auto ci = data::LocateOption::CaseInsensitive | data::LocateOption::PartialKey;

    EXPECT_TRUE(LocateByFieldList(ds, "CODE,NAME", {"b2", "berry"}, ci));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_TRUE(LocateByFieldList(ds, "MISSING;NAME", {"x", "banana"}, ci));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(LocateByFieldList(ds, "CODE,NAME", {QVariant(), "apple"}, ci));  // null skipped
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_FALSE(LocateByFieldList(ds, "CODE,NAME", {QVariant(), QVariant()}, ci));
    EXPECT_FALSE(LocateByFieldList(ds, "MISSING", {"x"}, ci));
    EXPECT_FALSE(LocateByFieldList(ds, "CODE", {"zz"}, ci));
    EXPECT_EQ(ds.recNo(), 1);
}
