// Local work tables: building, index order, the one-transaction copy with
// cancel and errors, reading through a dataset with a client filter, the
// per-user folders and the detail text.

#include "platform/data/Dataset.h"
#include "platform/data/DetailSql.h"
#include "platform/data/worktable/WorkTable.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using data::WorkTable;

namespace {

// Every table in these tests but the one with its own layout has this shape. The number is a text
// field's size: CODE holds 4 characters. The table puts its own ID key in front, so in a result
// column 0 is the ID, 1 CODE, 2 BRAND and 3 QTY.
data::WorkTableLayout layout()
{
    data::WorkTableLayout l;
    l.fields = {{"CODE", QMetaType::QString, 4}, {"BRAND", QMetaType::QString, 10}, {"QTY", QMetaType::Double}};
    l.indexes = {{"ByCODE", "CODE"}, {"ByBRAND", "BRAND"}};
    return l;
}

// The rows are in neither code nor brand order, so the insert order, ByCODE and ByBRAND all give
// different results. Each brand comes twice to show how ties are ordered, and E5 has a NULL brand.
const QList<QVariantList> kRows{{"C1", "NIKE", 1.5}, {"A2", "ADIDAS", 2.0}, {"B3", "NIKE", -1.0}, {"D4", "ADIDAS", 0.0},
                                {"E5", QVariant(), 3.0}};

// Gives the rows one per call, then false. The rows are captured by value, so a temporary list may
// be passed. The position is shared, so copies of the function go on from the same place; a source
// is used up by one fill, and each fill needs a new one.
WorkTable::RowSource from(const QList<QVariantList> &rows)
{
    auto at = std::make_shared<int>(0);
    return [rows, at](QVariantList &row) {
        if (*at >= rows.size())
            return false;
        row = rows.at((*at)++);
        return true;
    };
}

QStringList column(const data::ResultSet &rs, int c)
{
    QStringList out;
    for (const auto &row : rs.rows)
        out << row.at(c).toString();
    return out;
}

}  // namespace

TEST(WorkTable, KeyInInsertOrderIndexesOrderByFieldThenKey)
{
    QTemporaryDir dir;
    // Only the temporary folder exists; the three levels below it have to be made when the table
    // is opened.
    WorkTable t(dir.path() + "/Log/Pdoxtbl/U1", "receiveplu.db", layout());
    ASSERT_TRUE(t.fill(from(kRows)));
    EXPECT_EQ(t.rowCount(), 5);
    const data::ResultSet byKey = t.rows();
    ASSERT_EQ(byKey.columns.size(), 4);
    EXPECT_EQ(byKey.columns.at(0).name, "ID");
    EXPECT_EQ(column(byKey, 0), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(byKey, 1), QStringList({"C1", "A2", "B3", "D4", "E5"}));
    // Equal brands follow the key: ADIDAS has keys 2 and 4 (A2, D4), NIKE has 1 and 3 (C1, B3).
    EXPECT_EQ(column(t.rows("ByBRAND"), 1), QStringList({"E5", "A2", "D4", "C1", "B3"}));  // empty brand first
    // The index was declared as ByCODE; its name is found in any case.
    EXPECT_EQ(column(t.rows("bycode"), 1), QStringList({"A2", "B3", "C1", "D4", "E5"}));
    EXPECT_THROW(t.rows("ByNothing"), data::DatabaseError);

    // A new extraction empties the table and numbers from 1 again.
    ASSERT_TRUE(t.fill(from({{"Z9", "PUMA", 1.0}})));
    EXPECT_EQ(column(t.rows(), 0), QStringList({"1"}));
}

TEST(WorkTable, OpeningAgainKeepsTheFileAndEmptiesIt)
{
    QTemporaryDir dir;
    {
        // The inner block releases the table before it is opened again. While it was held, the
        // second one would be given a file of another name.
        WorkTable t(dir.path(), "changeplu.db", layout());
        ASSERT_TRUE(t.fill(from(kRows)));
    }
    WorkTable again(dir.path(), "changeplu.db", layout());
    EXPECT_EQ(again.rowCount(), 0);
    ASSERT_TRUE(again.fill(from({{"LONGCODE", "X", 1.0}})));
    EXPECT_EQ(again.rows().rows.at(0).at(1).toString(), "LONG");  // a CHAR field keeps its size
}

TEST(WorkTable, CancelOrAFailingSourceLeavesTheTableEmpty)
{
    QTemporaryDir dir;
    WorkTable t(dir.path(), "returnplu.db", layout());
    ASSERT_TRUE(t.fill(from(kRows)));
    QList<int> seen;
    // The callback gets the count copied so far, and false stops the copy: 1 < 2 goes on, 2 < 2
    // stops, so the third row is never reported. The five rows of the fill before are gone too,
    // not brought back.
    EXPECT_FALSE(t.fill(from(kRows), [&](int copied) {
        seen << copied;
        return copied < 2;
    }));
    EXPECT_EQ(seen, QList<int>({1, 2}));
    EXPECT_EQ(t.rowCount(), 0);

    ASSERT_TRUE(t.fill(from(kRows)));
    int n = 0;
    // The source fails on its third call, when two rows have already been handed over. The error
    // must come out of fill() with its own type.
    EXPECT_THROW(t.fill([&](QVariantList &row) {
                     if (++n == 3)
                         throw data::DatabaseError("lost connection");
                     row = kRows.at(0);
                     return true;
                 }),
                 data::DatabaseError);
    EXPECT_EQ(t.rowCount(), 0);
}

// The file is written beside the source in batches: a copy of many batches
// reads back whole and in index order, one stopped after some batches were
// written leaves the table empty, and the next copy starts afresh.
TEST(WorkTable, ACopyOfManyBatchesIsWholeOrNothing)
{
    QTemporaryDir dir;
    WorkTable t(dir.path(), "changeplu.db", layout());
    QList<QVariantList> rows;
    // QTY is the row's number in the copy, which is one less than its key. The 13 brands repeat,
    // so each has over 150 rows that only the key puts in order.
    for (int i = 0; i < 2000; ++i)
        rows.append({QStringLiteral("C%1").arg(i % 997), QStringLiteral("B%1").arg(i % 13), double(i)});
    EXPECT_FALSE(t.fill(from(rows), [](int copied) { return copied < 1500; }));
    EXPECT_EQ(t.rowCount(), 0);
    ASSERT_TRUE(t.fill(from(rows)));
    EXPECT_EQ(t.rowCount(), 2000);
    const data::ResultSet byBrand = t.rows("ByBRAND");
    QStringList brands;
    for (int b = 0; b < 13; ++b)
        brands << QStringLiteral("B%1").arg(b);
    brands.sort();  // the text's order: B0, B1, B10 ...
    QStringList expected;
    // Builds the index order by hand: brands in text order, and within each the rows as copied. B0
    // gives 0, 13, 26 and so on, then B1 gives 1, 14, then B10 gives 10, 23.
    for (const QString &brand : brands)
        for (int i = 0; i < 2000; ++i)
            if (QStringLiteral("B%1").arg(i % 13) == brand)
                expected << QString::number(i);
    QStringList keys = column(byBrand, 0);
    for (QString &k : keys)
        k = QString::number(k.toInt() - 1);  // the key counts from 1 in the order of the copy
    EXPECT_EQ(keys, expected);
    data::Dataset held;
    t.load(held, "ByBRAND");
    ASSERT_EQ(held.recordCount(), 2000);
    // Samples records 0, 199 and so on up to 1990, comparing QTY, which differs in every row.
    for (int r = 0; r < 2000; r += 199)
        EXPECT_EQ(held.valueAtRecord(r, 3), byBrand.rows.at(r).at(3)) << r;
}

TEST(WorkTable, ReadThroughADatasetWithTheClientFilter)
{
    QTemporaryDir dir;
    WorkTable t(dir.path(), "transferplu.db", layout());
    ASSERT_TRUE(t.fill(from(kRows)));
    data::Dataset ds;
    t.load(ds, "ByBRAND");
    // The range leaves out ADIDAS and the NULL brand. The rows that pass stay in the order of the
    // index they were loaded by.
    ds.setFilter("BRAND>='N' AND BRAND<='NIKE'");
    ds.setFiltered(true);
    QStringList codes;
    for (ds.first(); !ds.eof(); ds.next())
        codes << ds.fieldByName("CODE").asString();
    EXPECT_EQ(codes, QStringList({"C1", "B3"}));
    // After the loop has reached the end, the fields still show the last row that passed the
    // filter, B3.
    EXPECT_EQ(ds.fieldByName("QTY").asFloat(), -1.0);
}

// load() serves the rows the fill kept; they must be those the file gives
// back, in the file's order: cut texts, nulls, numbers in a text field, text
// in a number field, NaN, trailing blanks, characters beyond U+FFFF (which
// the file orders after U+FF21) and a pair cut in half by the field's size.
TEST(WorkTable, LoadGivesWhatTheFileReadsBack)
{
    QTemporaryDir dir;
    data::WorkTableLayout l;
    l.fields = {{"CODE", QMetaType::QString, 4}, {"BRAND", QMetaType::QString, 10}, {"QTY", QMetaType::Double},
                {"N", QMetaType::Int}};
    l.indexes = {{"ByBRAND", "BRAND"}, {"ByQTY", "QTY"}, {"ByN", "N"}};
    WorkTable t(dir.path(), "receiveplu.db", l);
    // Its first unit, D834, is below FF21, so comparing by UTF-16 units would put it before
    // U+FF21, while by code point it comes after.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, two UTF-16 units
    // In the fifth row CODE is five units long, and the cut to four falls between the two halves
    // of the clef.
    const QList<QVariantList> rows{{"ABCDEF", QString::fromUtf8("\xEF\xBC\xA1"), 1.5, 3},
                                   {QVariant(), clef, QVariant(), QVariant()},
                                   {12, "NIKE  ", "x", 7.9},
                                   {"AB  ", QString(), std::nan(""), -2},
                                   {"ABC" + clef, QString::fromUtf8("\xC3\x89T\xC3\x89"), -0.5, 3},
                                   {"", "NIKE", 2.0, 0}};
    ASSERT_TRUE(t.fill(from(rows)));
    for (const QString index : {"", "ByBRAND", "bybrand", "ByQTY", "ByN"}) {
        data::Dataset held, read;
        t.load(held, index);
        // This dataset is filled by reading the table through a row sink, as the measure for what
        // load() gave the other one.
        read.setRowsFrom([&](data::localsql::RowSink &sink) { t.rows(index, sink); });
        ASSERT_EQ(held.recordCount(), read.recordCount()) << index.toStdString();
        ASSERT_EQ(held.fieldCount(), read.fieldCount());
        for (int r = 0; r < read.recordCount(); ++r)
            for (int c = 0; c < read.fieldCount(); ++c) {
                const QVariant a = held.valueAtRecord(r, c), b = read.valueAtRecord(r, c);
                // Type and NULL are compared apart from the value, because QVariant can find an
                // int equal to a double and a null text equal to an empty one. NaN is not equal
                // even to itself, so its row passes only if neither side gives NaN back.
                EXPECT_TRUE(a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b)
                    << index.toStdString() << " row " << r << " column " << c << ": " << a.toString().toStdString()
                    << " / " << b.toString().toStdString();
            }
    }
    data::Dataset unknown;
    EXPECT_THROW(t.load(unknown, "ByNothing"), data::DatabaseError);
}

TEST(WorkTable, FolderThatCannotBeCreatedIsNamed)
{
    QTemporaryDir dir;
    // A plain file stands where the folder Log is needed, so creating the path fails whatever
    // rights the test runs with.
    QFile blocker(dir.path() + "/Log");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        WorkTable t(dir.path() + "/Log/Pdoxtbl", "changeplu.db", layout());
        FAIL() << "no error";
    } catch (const data::DatabaseError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot create " + dir.path() + "/Log/Pdoxtbl");
    }
}

TEST(WorkTable, EachUserHasAFolderOfTheirOwnInsideTheRoot)
{
    // Letters, digits and the hyphen stay; the other characters here become an underscore and four
    // hex digits, as "/" becomes _002f. The underscore is itself written as _005f, so a user named
    // "a_002fb" cannot share the folder of "a/b". An empty name gets a lone underscore, which no
    // escape produces.
    const struct {
        const char *user;
        const char *folder;
    } cases[] = {{"ADMIN", "/r/ADMIN"},
                 {"sup-01", "/r/sup-01"},
                 {"../x", "/r/_002e_002e_002fx"},
                 {"a_b", "/r/a_005fb"},
                 {"a/b", "/r/a_002fb"},
                 {"", "/r/_"}};
    for (const auto &c : cases)
        EXPECT_EQ(data::userWorkFolder("/r", c.user), c.folder) << c.user;
}

TEST(WorkTable, DetailTextIsReadForManyItemsAtOnce)
{
    // Each pair is the detail column and the parameter it is matched to. The filter is put in
    // parentheses, so an OR inside it could not loosen the key conditions.
    const QString sql = data::workTableDetailSql("STK_SLEDGER", {"S_REFNO", "S_QTY"},
                                                 {{"S_PLULINKID", "PLULINKID"}, {"S_PLUCODE", "PLUCODE"}},
                                                 "S_DOCUMENT='R' AND S_STATUS='P'", "S_DATE, S_REFNO");
    EXPECT_EQ(sql, "SELECT S_REFNO, S_QTY FROM STK_SLEDGER WHERE S_PLULINKID = :PLULINKID AND S_PLUCODE = :PLUCODE "
                   "AND (S_DOCUMENT='R' AND S_STATUS='P') ORDER BY S_DATE, S_REFNO");
    const auto keyed = data::keyedDetailSql(sql, {"PLULINKID", "PLUCODE"});
    ASSERT_TRUE(keyed.has_value());
    EXPECT_EQ(keyed->keyParams().size(), 2);
    // An empty filter and an empty order leave out their whole clauses.
    EXPECT_EQ(data::workTableDetailSql("T", {"*"}, {{"K", "M"}}, "", ""), "SELECT * FROM T WHERE K = :M");
}

TEST(WorkTable, EachRunningCopyKeepsItsOwnTable)
{
    QTemporaryDir dir;
    auto first = std::make_unique<WorkTable>(dir.path(), "deliveryplu.db", layout());
    ASSERT_TRUE(first->fill(from(kRows)));
    {
        // The first table still holds deliveryplu.db, so the same folder and name lead to a
        // numbered file beside it.
        WorkTable second(dir.path(), "deliveryplu.db", layout());
        EXPECT_EQ(second.filePath(), dir.path() + "/deliveryplu_2.db");
        ASSERT_TRUE(second.fill(from({{"Z9", "PUMA", 1.0}})));
        EXPECT_EQ(first->rowCount(), 5) << "the other copy's table is neither emptied nor replaced";
        EXPECT_EQ(column(second.rows(), 1), QStringList({"Z9"}));
    }
    // The second table went at the end of its block, so now neither name is held and the plain one
    // is taken first. The numbered file stays on the disk.
    first.reset();
    WorkTable again(dir.path(), "deliveryplu.db", layout());
    EXPECT_EQ(again.filePath(), dir.path() + "/deliveryplu.db") << "a released table is taken again";
    EXPECT_TRUE(QFile::exists(dir.path() + "/deliveryplu_2.db"));
}
