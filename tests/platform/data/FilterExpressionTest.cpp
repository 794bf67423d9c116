// Filter texts over an in-memory dataset: one table of expressions and the
// rows they keep, then the errors, then long generated texts.

#include "platform/data/Dataset.h"

#include <gtest/gtest.h>

using data::Dataset;

namespace {

// Checks filter texts by the rows they leave, and in-memory datasets by what appends and edits do
// to filters and lookups. One small fixture serves the tests of expressions and errors and is the
// lookup source in the last test; its four rows carry the nulls, blanks, quote and negative figure
// that the expected results depend on. A helper walks a dataset and joins the codes of the rows it
// can still see, so a whole result compares as one string. The test of long texts builds its own
// 3000 rows.
std::unique_ptr<Dataset> sample()
{
    data::ResultSet rs;
    rs.columns = {{"CODE", QMetaType::QString, 6, 0, true},  // CHAR: read right-trimmed
                  {"NAME", QMetaType::QString, 20},
                  {"QTY", QMetaType::Int},
                  {"PRICE", QMetaType::Double},
                  {"SOLD", QMetaType::QDate},
                  {"NOTE", QMetaType::QString, 10}};
    // B2 has a null date and an empty note, C3 a null price and a null note. Changing a value here
    // shifts several expected lists below.
    rs.rows = {
        {"A1    ", "Apple", 10, 1.5, QDate(2026, 3, 1), "x"},
        {"B2", "O'Brien", 0, 2.25, QVariant(), ""},
        {"C3", "cherry", 5, QVariant(), QDate(2025, 12, 31), QVariant()},
        {"D4", "Date", -3, 4.0, QDate(2026, 1, 15), "y"},
    };
    auto ds = std::make_unique<Dataset>(rs);
    ds->setObjectName("mem");
    return ds;
}

// Moves the cursor: the dataset is left at its end, on no particular row.
QString kept(Dataset &ds)
{
    QStringList codes;
    for (ds.first(); !ds.eof(); ds.next())
        codes << ds.fieldByName("CODE").asString();
    return codes.join(',');
}

}  // namespace

TEST(FilterExpression, KeepsTheRowsItDescribes)
{
    auto ds = sample();
    // Dates are read day first: '1/3/2026' is 1 March, which keeps A1. A null number compares as
    // 0, so C3 passes both PRICE < 2 and QTY > PRICE (5 > 0).
    const struct {
        const char *filter;
        const char *rows;
    } cases[] = {
        {"CODE = 'A1'", "A1"},
        {"code = 'a1'", ""},  // names ignore case, values do not
        {"QTY > 0 and CODE = 'C3' or CODE = 'D4'", "C3,D4"},  // and binds tighter than or
        {"QTY > 0 and (CODE = 'C3' or CODE = 'D4')", "C3"},
        {"PRICE < 2", "A1,C3"},
        {"not QTY > 0", "B2,D4"},
        {"not (QTY > 0 or CODE = 'B2')", "D4"},
        {"NAME = 'O''Brien'", "B2"},
        {"NAME<>'O''Brien'and QTY<>10", "C3,D4"},
        {"SOLD >= '01/01/2026'", "A1,D4"},
        {"SOLD >= '15/01/2026' and SOLD <= '1/3/2026'", "A1,D4"},
        {"SOLD < '01/01/2026'", "B2,C3"},  // null reads as the empty value, below every date
        {"PRICE is null", "C3"},
        {"NOTE is null", "B2,C3"},  // an empty text counts as null
        {"NOTE is not null", "A1,D4"},
        {"NOTE = ''", "B2,C3"},
        {"NOTE <> ''", "A1,D4"},
        {"QTY >= -3 and QTY <= 0", "B2,D4"},
        {"PRICE = 2.25", "B2"},
        {"QTY = '5'", "C3"},
        {"(((CODE = 'A1')))", "A1"},
        {"'B2' = CODE", "B2"},
        {"5 < QTY", "A1"},
        {"CODE = 'A1' or CODE = 'C3' or NAME = 'Date'", "A1,C3,D4"},
        {"CODE <> 'A1' and CODE <> 'B2'", "C3,D4"},
        {"QTY > PRICE", "A1,C3"},
        {"[Name] = 'cherry'", "C3"},
        {"  ", "A1,B2,C3,D4"},
    };
    for (const auto &c : cases) {
        // From the second case on the filter is already active, so setting a new text must by
        // itself replace the rows shown.
        ds->setFilter(c.filter);
        ds->setFiltered(true);
        EXPECT_EQ(kept(*ds), c.rows) << c.filter;
        // Splitting an empty string gives a list of one empty item, so a case that keeps no rows
        // needs its own 0.
        EXPECT_EQ(ds->recordCount(), QString(c.rows).isEmpty() ? 0 : QString(c.rows).split(',').size()) << c.filter;
    }
    ds->setFiltered(false);
    EXPECT_EQ(kept(*ds), "A1,B2,C3,D4");
}

TEST(FilterExpression, BadTextsAreRefusedWithTheirPlaceAndChangeNothing)
{
    auto ds = sample();
    // A working filter is in place first, so that a refused text can be seen to leave both it and
    // its rows, A1 and C3, as they were.
    ds->setFilter("QTY > 0");
    ds->setFiltered(true);
    // Positions count from 1. Something missing at the end is placed one past the text: "CODE = "
    // has 7 characters, hence position 8.
    const struct {
        const char *filter;
        const char *message;
    } cases[] = {
        {"CODE = ", "Filter CODE = : a field name or value is missing at position 8."},
        {"CODE = 'A1", "Filter CODE = 'A1: unterminated quoted text at position 8."},
        {"NOPE = 1", "Filter NOPE = 1: field 'NOPE' not found at position 1."},
        {"CODE 'A1'", "Filter CODE 'A1': a comparison (=, <>, <, >, <=, >=) expected at position 6."},
        {"(CODE = 'A1'", "Filter (CODE = 'A1': ')' expected at position 13."},
        {"CODE = 'A1' and", "Filter CODE = 'A1' and: a field name or value is missing at position 16."},
        {"CODE = 'A1')", "Filter CODE = 'A1'): unexpected ')' at position 12."},
        {"'A' = 'B'", "Filter 'A' = 'B': a comparison needs a field at position 10."},
        {"CODE ! 'A'", "Filter CODE ! 'A': unexpected '!' at position 6."},
    };
    for (const auto &c : cases) {
        try {
            // The error must come from setting the text, before any row is read.
            ds->setFilter(c.filter);
            ADD_FAILURE() << "accepted: " << c.filter;
        } catch (const data::DatabaseError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(ds->filter(), "QTY > 0");
        EXPECT_EQ(kept(*ds), "A1,C3");
    }
}

TEST(FilterExpression, ThousandTermsFlatOrNested)
{
    data::ResultSet rs;
    rs.columns = {{"CODE", QMetaType::QString, 10}, {"N", QMetaType::Int}};
    for (int i = 0; i < 3000; ++i)
        rs.rows.append({QStringLiteral("C%1").arg(i), i});
    Dataset ds(rs);

    QStringList terms;
    // The codes run from C0 to C2997 in steps of 3; each exists once, so 1000 terms keep 1000
    // rows.
    for (int i = 0; i < 1000; ++i)
        terms << QStringLiteral("CODE = 'C%1'").arg(i * 3);
    ds.setFilter(terms.join(" or "));
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 1000);

    // Left-deep nesting as texts built by repeated concatenation come out.
    QString nested = QStringLiteral("N = 1");
    // Adds 999 levels of parentheses, with the first comparison innermost.
    for (int i = 2; i <= 1000; ++i)
        nested = QStringLiteral("(%1) or N = %2").arg(nested).arg(i);
    ds.setFilter(nested + " and N > 1000");
    // N = 1000 and N > 1000 can't both hold, so only 1 to 999 remain; applied to the whole text,
    // the last condition would leave none.
    EXPECT_EQ(ds.recordCount(), 999);  // "and" binds to the last term only

    QString deep = QStringLiteral("N = 7");
    for (int i = 0; i < 990; ++i)
        deep = "(" + deep + ")";
    ds.setFilter("not " + deep);
    EXPECT_EQ(ds.recordCount(), 2999);
    // The parentheses balance, so it is the depth that is refused: 999 levels pass above, 1200 do
    // not.
    EXPECT_THROW(ds.setFilter(QString(1200, '(') + "N = 1" + QString(1200, ')')), data::DatabaseError);
}

TEST(InMemoryDataset, AppendedAndEditedRowsFollowFiltersAndLookups)
{
    // Declared before the table that looks names up in it, so it is destroyed after it.
    auto items = sample();
    data::ResultSet work;
    work.columns = {{"CODE", QMetaType::QString, 6}, {"AMOUNT", QMetaType::Double}};
    Dataset table(work);
    table.addLookupField("ItemName", "CODE", items.get(), "CODE", "NAME");
    table.open();
    table.setFilter("AMOUNT > 1");
    table.setFiltered(true);

    table.appendRecord({"B2", 5.0});
    table.appendRecord({"A1", 0.5});  // filtered out at once
    EXPECT_EQ(table.recordCount(), 1);
    // The cursor is still on B2: the hidden A1 row did not become the current one.
    EXPECT_EQ(table.fieldByName("ItemName").asString(), "O'Brien");
    table.fieldByName("CODE").setValue("C3");
    EXPECT_EQ(table.fieldByName("ItemName").asString(), "cherry");
    table.setFiltered(false);
    // The row hidden by the filter was stored all the same.
    EXPECT_EQ(table.recordCount(), 2);

    // A lookup field's value comes from the other dataset and can't be assigned.
    EXPECT_THROW(table.fieldByName("ItemName").setValue("x"), data::DatabaseError);
    Dataset closed;
    EXPECT_THROW(closed.appendRecord({1}), data::DatabaseError);
}
