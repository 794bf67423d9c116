// The dataset class over a small Firebird database: fields, navigation,
// parameters, master/detail, lookup and calculated fields, locate, bookmarks
// and index order.

#include "DataFixture.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/SqlText.h"
#include "platform/data/ValueStore.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>

using data::Dataset;
using data::LocateOption;

namespace {

// CHAR and VARCHAR columns stand side by side because their trailing blanks are treated
// differently on reading. BRAND.CODE has no unique constraint, which lets two brands share a code
// and makes "first match" something a test can observe.
const char *kDdl = R"(
CREATE TABLE ITEM (CODE CHAR(6) NOT NULL PRIMARY KEY, DESCR VARCHAR(30), BRAND CHAR(4),
  PRICE NUMERIC(15,2), QTY INTEGER, SOLD DATE);
CREATE TABLE BRAND (ID INTEGER NOT NULL PRIMARY KEY, CODE CHAR(4), NAME VARCHAR(30), COUNTRY CHAR(3));
CREATE TABLE COUNTRY (CODE CHAR(3) NOT NULL PRIMARY KEY, NAME VARCHAR(30));
CREATE TABLE SALE (ID INTEGER NOT NULL PRIMARY KEY, CODE CHAR(6), QTY INTEGER);
)";

// Gives each test its own database file, filled with the same few rows, and one open connection
// called dbApp. Datasets reach that connection by its name, so no test has to pass it to them.
class DatasetTest : public ::testing::Test {
protected:
    // Several tests rest on the odd rows: A1's description ends in two blanks, B2 has no quantity
    // or date, C3 has no brand or price, D4's brand XX exists in no BRAND row, and brand FR exists
    // twice. Changing a row here changes expected lists throughout the file.
    void SetUp() override
    {
        // The alias has to be in Aliases.ini before the connection below is made from it.
        dir.addDatabase("POSAPP", kDdl);
        conn = std::make_unique<data::Connection>("dbApp", "POSAPP");
        for (const char *sql : {
                 "INSERT INTO ITEM VALUES ('A1', 'Apple  ', 'FR', 1.50, 10, '2026-03-01')",
                 "INSERT INTO ITEM VALUES ('B2', 'Banana', 'TR', 2.25, NULL, NULL)",
                 "INSERT INTO ITEM VALUES ('C3', 'cherry', NULL, NULL, 5, '2025-12-31')",
                 "INSERT INTO ITEM VALUES ('D4', 'Date', 'XX', 4, 0, '2026-01-15')",
                 "INSERT INTO BRAND VALUES (1, 'FR', 'Fresh', 'NL')",
                 "INSERT INTO BRAND VALUES (2, 'TR', 'Tropic', 'BR')",
                 "INSERT INTO BRAND VALUES (3, 'FR', 'Fresh (second)', 'DE')",
                 "INSERT INTO COUNTRY VALUES ('NL', 'Netherlands')",
                 "INSERT INTO COUNTRY VALUES ('BR', 'Brazil')",
                 "INSERT INTO SALE VALUES (1, 'A1', 3)",
                 "INSERT INTO SALE VALUES (2, 'A1', 4)",
                 "INSERT INTO SALE VALUES (3, 'B2', 7)",
             })
            conn->exec(sql);
    }

    // Returns the dataset still closed, so that a test can add parameters, lookups or a master
    // first. The object name matters: it is the prefix of error messages and the dataset name that
    // read progress reports.
    std::unique_ptr<Dataset> query(const QString &sql)
    {
        auto ds = std::make_unique<Dataset>();
        ds->setObjectName("qryTest");
        ds->setDatabaseName("dbApp");
        ds->setSql(sql);
        return ds;
    }

    // Declared before conn, so it is destroyed after it: the connection is released while the
    // database's folder still exists.
    data_test::ScratchFolder dir;
    std::unique_ptr<data::Connection> conn;
};

// Reads one field over all visible rows, with NULL shown as an empty string. It moves the cursor
// and leaves the dataset at eof, so a test that needs a certain row afterwards has to move there
// itself.
QStringList column(Dataset &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(field).asString();
    return out;
}

}  // namespace

// Follows one dataset through open, close and a second open, on rows A1 and B2, checking typed
// reads, NULL reads and display settings.
TEST_F(DatasetTest, FieldsValuesAndMetadata)
{
    auto ds = query("select * from ITEM order by CODE");
    ds->open();
    ASSERT_EQ(ds->recordCount(), 4);
    // Field names are found whatever their case: "code", "Descr" and "price" all reach columns the
    // database names in capitals.
    auto &code = ds->fieldByName("code");
    EXPECT_EQ(code.asString(), "A1");  // CHAR(6) right-trimmed
    EXPECT_EQ(code.size(), 6);
    EXPECT_EQ(ds->fieldByName("Descr").asString(), "Apple  ");  // VARCHAR keeps its blanks
    EXPECT_EQ(ds->fieldByName("DESCR").size(), 30);
    EXPECT_DOUBLE_EQ(ds->fieldByName("PRICE").asFloat(), 1.5);
    EXPECT_EQ(ds->fieldByName("QTY").asInteger(), 10);
    EXPECT_EQ(ds->fieldByName("SOLD").asDateTime().date(), QDate(2026, 3, 1));
    // The text form of a date is day first: 1 March 2026 reads as 01/03/2026.
    EXPECT_EQ(ds->fieldByName("SOLD").asString(), "01/03/2026");
    ds->next();
    // The current row is now B2. Its NULL quantity reads as 0, just as D4's stored 0 would, so
    // only isNull tells the two apart.
    EXPECT_TRUE(ds->fieldByName("QTY").isNull());
    EXPECT_EQ(ds->fieldByName("QTY").asInteger(), 0);
    EXPECT_EQ(ds->fieldByName("SOLD").asString(), "");
    EXPECT_FALSE(ds->fieldByName("SOLD").asDateTime().isValid());

    // This reference is kept across the close and open below, so the dataset must keep the same
    // field object and not build a new one.
    auto &price = ds->fieldByName("PRICE");
    price.setDisplayFormat("#,##0.000");
    price.setDisplayLabel("Unit Price");
    // Still on B2, so 2.25 is shown with the three decimals of the format.
    EXPECT_EQ(price.displayText(), "2.250");
    EXPECT_EQ(price.alignment(), Qt::AlignRight);
    ds->close();
    ds->open();  // run-time metadata and field references survive re-opening
    EXPECT_EQ(&price, &ds->fieldByName("price"));
    EXPECT_EQ(price.displayLabel(), "Unit Price");
    // Opening again starts at the first row, so the price is now A1's 1.50.
    EXPECT_EQ(price.displayText(), "1.500");

    // The whole message is compared, including the dataset's object name and the field name as the
    // caller wrote it.
    try {
        ds->fieldByName("NOPE");
        FAIL() << "an unknown field must raise";
    } catch (const data::DatabaseError &e) {
        EXPECT_STREQ(e.what(), "qryTest: Field 'NOPE' not found.");
    }
}

// Walks four rows and then none, pinning down when bof and eof turn true and which row is current
// at that moment.
TEST_F(DatasetTest, NavigationFollowsBofEofRules)
{
    auto ds = query("select CODE from ITEM order by CODE");
    ds->open();
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(column(*ds, "CODE"), QStringList({"A1", "B2", "C3", "D4"}));
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 4);  // next at the last row sets eof without moving
    // Row 4 was still the current row at eof, so one step back gives row 3 and not row 4 again.
    ds->prior();
    EXPECT_EQ(ds->fieldByName("CODE").asString(), "C3");
    // moveBy returns the rows really moved: from row 3 only two steps back are possible, so -10
    // yields -2 and sets bof.
    EXPECT_EQ(ds->moveBy(-10), -2);
    EXPECT_TRUE(ds->bof());
    ds->last();
    // last() sets eof at once, although D4 is current and readable.
    EXPECT_TRUE(ds->eof());
    // Record numbers count from 1, so 2 is B2.
    ds->setRecNo(2);
    EXPECT_EQ(ds->fieldByName("CODE").asString(), "B2");

    // With no rows, bof and eof hold together, recNo is 0, and reading a field gives an empty text
    // and does not raise.
    auto empty = query("select CODE from ITEM where 1 = 0");
    empty->open();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->eof() && empty->bof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_EQ(empty->fieldByName("CODE").asString(), "");
    empty->next();
    EXPECT_TRUE(empty->eof());
}

// Builds a statement line by line around a quoted text that itself looks like SQL, then checks
// that a statement the database rejects leaves the dataset closed.
TEST_F(DatasetTest, SqlLinesParametersAndQuotedValues)
{
    // An apostrophe, double quotes, a colon name and a comment mark in one value: none of them may
    // end the literal, count as a parameter or cut off the rest of the line.
    const QString odd = "Tom's \"best\" :name -- x";
    conn->exec("INSERT INTO ITEM (CODE, DESCR) VALUES ('Q1', " + data::quotedStr(odd) + ")");

    auto ds = query({});
    ds->addSql("select CODE, DESCR from ITEM");
    ds->addSql("where DESCR = " + data::quotedStr(odd) + "\n\r or CODE = :Code");
    ds->addSql("   or SOLD = :sold\n\rorder by CODE");
    // Parameters are listed as they are spelled in the text. The :name inside the quoted literal
    // is not among them.
    EXPECT_EQ(ds->paramNames(), QStringList({"Code", "sold"}));
    // CODE sets the parameter written :Code, so parameter names match without regard to case.
    ds->setParam("CODE", "B2");
    ds->setParam("SOLD", QDate(2025, 12, 31));
    ds->open();
    // Each condition brings in one row: B2 by its code, C3 by its date of 31 December 2025, Q1 by
    // the quoted description.
    EXPECT_EQ(column(*ds, "CODE"), QStringList({"B2", "C3", "Q1"}));
    ds->last();
    EXPECT_EQ(ds->fieldByName("DESCR").asString(), odd);

    auto bad = query("select NOPE from ITEM");
    try {
        bad->open();
        FAIL() << "a bad statement must raise";
    } catch (const data::DatabaseError &e) {
        // The message holds the database's own complaint, which names the column, and ends with
        // the full statement.
        EXPECT_TRUE(QString(e.what()).contains("NOPE")) << e.what();
        EXPECT_TRUE(QString(e.what()).endsWith("select NOPE from ITEM"));
    }
    EXPECT_FALSE(bad->isOpen());
}

// Moves a master, replaces it and finally destroys it, checking after each step which rows the
// open detail holds.
TEST_F(DatasetTest, DetailFollowsItsMasterAndTheMasterCanChange)
{
    auto master = query("select CODE from ITEM order by CODE");
    auto other = query("select CODE from ITEM where CODE = 'B2'");
    auto detail = query("select ID, QTY from SALE where CODE = :CODE order by ID");
    master->open();
    // Linked before the detail opens, because :CODE takes its value from the master's current row:
    // A1, which has sales 1 and 2.
    detail->setMasterSource(master.get());
    detail->open();
    EXPECT_EQ(column(*detail, "ID"), QStringList({"1", "2"}));

    QSignalSpy reopened(detail.get(), &Dataset::opened);
    // Starts at -1, which no record count can be, so a handler that did not run would show.
    int seenByHandler = -1;
    // The handler reads the detail during the master's notification. It sees B2's single sale only
    // if the detail was read again first; otherwise it would see A1's two.
    QObject::connect(master.get(), &Dataset::currentChanged, [&] { seenByHandler = detail->recordCount(); });
    master->next();  // B2
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(seenByHandler, 1);  // the detail had followed before the master's own notification
    EXPECT_EQ(column(*detail, "QTY"), QStringList({"7"}));
    master->next();  // C3: no sales
    EXPECT_TRUE(detail->isEmpty());

    other->open();
    // Changing the master of an open detail reads it again at once, with no refresh call: other
    // stands on B2, whose only sale is 3.
    detail->setMasterSource(other.get());
    EXPECT_EQ(column(*detail, "ID"), QStringList({"3"}));
    // The old master goes to A1, so a link left behind would bring back sales 1 and 2.
    master->first();  // the old master no longer drives it
    EXPECT_EQ(column(*detail, "ID"), QStringList({"3"}));
    other.reset();  // a master that goes away unlinks
    EXPECT_EQ(detail->masterSource(), nullptr);
}

// Looks values up by key in other open datasets, directly and through another lookup, then
// reorders and closes the source to see that remembered matches do not outlive it.
TEST_F(DatasetTest, LookupFieldsAreCachedFirstMatchAndMayChain)
{
    auto brands = query("select * from BRAND order by ID");
    auto countries = query("select * from COUNTRY");
    auto items = query("select CODE, BRAND from ITEM order by CODE");
    brands->open();
    countries->open();
    // The arguments read: new field, key field here, source dataset, key field there, value field
    // there. For A1, BRAND 'FR' is sought in BRAND.CODE and NAME is returned.
    items->addLookupField("BrandName", "BRAND", brands.get(), "CODE", "NAME");
    items->addLookupField("BrandCountry", "BRAND", brands.get(), "CODE", "COUNTRY");
    // Its key is itself a lookup field, so A1 resolves in two steps: FR gives NL, and NL gives
    // Netherlands.
    items->addLookupField("CountryName", "BrandCountry", countries.get(), "CODE", "NAME");
    items->open();
    // FR matches brands 1 and 3, and the source's order by ID makes it Fresh. C3's NULL brand and
    // D4's unknown XX both read as empty.
    EXPECT_EQ(column(*items, "BrandName"), QStringList({"Fresh", "Tropic", "", ""}));
    EXPECT_EQ(column(*items, "CountryName"), QStringList({"Netherlands", "Brazil", "", ""}));

    // Lookups of one row into one source on other key fields find their own rows.
    auto pairs = query("select CODE, BRAND, case BRAND when 'FR' then 'TR' when 'TR' then 'FR' end as OTHER "
                       "from ITEM order by CODE");
    // Both lookups use the same source and key column and differ only in this row's key field. A
    // match remembered by source alone would give both fields the same name.
    pairs->addLookupField("BrandName", "BRAND", brands.get(), "CODE", "NAME");
    pairs->addLookupField("OtherName", "OTHER", brands.get(), "CODE", "NAME");
    pairs->open();
    QStringList both;
    for (pairs->first(); !pairs->eof(); pairs->next())
        both << pairs->fieldByName("BrandName").asString() + "/" + pairs->fieldByName("OtherName").asString();
    EXPECT_EQ(both, QStringList({"Fresh/Tropic", "Tropic/Fresh", "/", "/"}));

    // The lookup dataset in another order: the first match changes with it.
    brands->setIndexFieldNames("COUNTRY");
    // By COUNTRY the brands run BR, DE, NL, so brand 3 now comes before brand 1 and FR finds
    // "Fresh (second)". The filter shows that conditions may also name lookup fields.
    items->setFilter("BrandName = 'Fresh (second)'");
    items->setFiltered(true);
    EXPECT_EQ(column(*items, "CODE"), QStringList({"A1"}));
    items->setFiltered(false);
    // A key found before is found again in the new order, on either key.
    both.clear();
    // Pairs is not opened again, so the matches it made under the old order must have been dropped
    // for this walk to give the new names.
    for (pairs->first(); !pairs->eof(); pairs->next())
        both << pairs->fieldByName("BrandName").asString() + "/" + pairs->fieldByName("OtherName").asString();
    EXPECT_EQ(both, QStringList({"Fresh (second)/Tropic", "Tropic/Fresh (second)", "/", "/"}));
    brands->close();  // lookups read null while their source is closed
    items->first();
    EXPECT_TRUE(items->fieldByName("BrandName").isNull());
}

// Computes two fields in a handler and reads them directly, through a walk and through a filter,
// counting how often the handler runs.
TEST_F(DatasetTest, CalculatedFieldsRunPerRowAndMayReadOtherDatasets)
{
    auto brands = query("select CODE, NAME from BRAND order by ID");
    brands->open();
    auto items = query("select CODE, BRAND, PRICE, QTY from ITEM order by CODE");
    items->addCalculatedField("Total", QMetaType::Double);
    items->addCalculatedField("BrandText", QMetaType::QString, 30);
    int calls = 0;
    // The handler writes its fields through the dataset it is handed and may move another dataset:
    // each run of locate changes the current row of brands. NULL operands read as zero or empty
    // text, so C3's total is 0 and its brand is not found.
    items->setOnCalcFields([&](Dataset &ds) {
        ++calls;
        ds.fieldByName("Total").setValue(ds.fieldByName("PRICE").asFloat() * ds.fieldByName("QTY").asInteger());
        ds.fieldByName("BrandText").setValue(brands->locate("CODE", ds.fieldByName("BRAND").asString())
                                                 ? brands->fieldByName("NAME").asString()
                                                 : QStringLiteral("<Not Found>"));
    });
    items->open();
    EXPECT_EQ(column(*items, "BrandText"), QStringList({"Fresh", "Tropic", "<Not Found>", "<Not Found>"}));
    items->first();
    // 1.50 times 10 for A1.
    EXPECT_DOUBLE_EQ(items->fieldByName("Total").asFloat(), 15.0);
    EXPECT_DOUBLE_EQ(items->fieldByName("Total").asFloat(), 15.0);
    // Taken after Total has been read on this row, so its calculated values already exist and
    // reading BrandText must not add a call.
    const int before = calls;
    items->fieldByName("BrandText").asString();
    EXPECT_EQ(calls, before);  // one run per row visit, not per field read

    // The filter needs the calculated values of rows that are not current. A1 passes on its total
    // of 15; B2 has a total of 0, as its quantity is NULL, and passes on its brand.
    items->setFilter("Total >= 15 or BrandText = 'Tropic'");
    items->setFiltered(true);
    EXPECT_EQ(column(*items, "CODE"), QStringList({"A1", "B2"}));
    EXPECT_THROW(items->fieldByName("Total").setValue(1), data::DatabaseError);  // only inside the handler
}

// Runs a table of searches from the same starting row and checks both the answer and where the
// cursor ends up.
TEST_F(DatasetTest, LocateExactCaseInsensitivePartialAndSeveralFields)
{
    auto ds = query("select CODE, DESCR, BRAND, QTY from ITEM order by CODE");
    ds->open();
    ds->last();
    // "Apple" finds nothing because the stored VARCHAR ends in two blanks. The text "10" matches
    // the integer 10, a null value matches C3's NULL brand, and with two fields both values must
    // match: XX with 0 finds D4, XX with 1 does not.
    const struct {
        QString fields;
        QVariantList values;
        data::LocateOptions options;
        QString found;  // empty: not found, position unchanged
    } cases[] = {
        {"CODE", {"C3"}, {}, "C3"},
        {"code", {"c3"}, {}, ""},
        {"CODE", {"c3"}, LocateOption::CaseInsensitive, "C3"},
        {"DESCR", {"Ban"}, LocateOption::PartialKey, "B2"},
        {"DESCR", {"CHE"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, "C3"},
        {"DESCR", {"Apple"}, {}, ""},  // exact means the whole value
        {"QTY", {5}, {}, "C3"},
        {"QTY", {"10"}, {}, "A1"},
        {"BRAND;QTY", {"XX", 0}, {}, "D4"},
        {"BRAND;QTY", {"XX", 1}, {}, ""},
        {"BRAND", {QVariant()}, {}, "C3"},
    };
    for (const auto &c : cases) {
        // Each search starts on D4, so a search that fails must still show D4. In the one case
        // that finds D4 only the return value tells success.
        ds->setRecNo(4);
        const bool found = ds->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, !c.found.isEmpty()) << c.fields.toStdString();
        EXPECT_EQ(ds->fieldByName("CODE").asString(), c.found.isEmpty() ? "D4" : c.found) << c.fields.toStdString();
    }
    // Two fields need two values; a shorter list raises and does not match on the first field
    // alone.
    EXPECT_THROW(ds->locate("CODE;QTY", QVariantList{"A1"}), data::DatabaseError);
}

// Opens a table by name in a chosen field order, then uses that order for key searches and a
// bookmark through filtering and refreshing.
TEST_F(DatasetTest, BookmarksAndIndexOrderWithKeySearch)
{
    auto table = std::make_unique<Dataset>();
    table->setDatabaseName("dbApp");
    table->setTableName("BRAND");
    // Sorted by CODE and then NAME: the two FR brands come before TR, and NAME puts "Fresh" ahead
    // of "Fresh (second)".
    table->setIndexFieldNames("CODE;NAME");
    table->open();
    EXPECT_EQ(column(*table, "NAME"), QStringList({"Fresh", "Fresh (second)", "Tropic"}));
    // Fewer values than order fields are allowed: here only CODE is compared.
    EXPECT_TRUE(table->findKey({"TR"}));
    EXPECT_EQ(table->fieldByName("ID").asInteger(), 2);
    // With both values given, the second FR row is found and not the first.
    EXPECT_TRUE(table->findKey({"FR", "Fresh (second)"}));
    const QString mark = table->bookmark();
    table->first();
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(table->fieldByName("ID").asInteger(), 3);
    // A failed key search leaves the cursor where it was, on brand 3.
    EXPECT_FALSE(table->findKey({"ZZ"}));
    EXPECT_EQ(table->fieldByName("ID").asInteger(), 3);

    table->setFilter("CODE = 'TR'");
    table->setFiltered(true);
    EXPECT_FALSE(table->gotoBookmark(mark));  // its row is filtered out
    table->setFiltered(false);
    table->refresh();
    EXPECT_FALSE(table->gotoBookmark(mark));  // bookmarks end with the open
    // A text that is no bookmark gives false and does not raise.
    EXPECT_FALSE(table->gotoBookmark("rubbish"));

    // The name is checked when it is set, so anything beyond a plain table name raises before a
    // statement is built from it.
    EXPECT_THROW(table->setTableName("BRAND; drop table ITEM"), data::DatabaseError);
}

// Reads through a second, read-only connection to the same database and shows the dataset in a Qt
// item model.
TEST_F(DatasetTest, ReadOnlyConnectionReadsAndModelShowsVisibleFields)
{
    data::Connection ro("dbAppRead", "POSAPP", true);
    Dataset ds;
    // Connections are found whatever the case of the name: this one was registered as dbAppRead.
    ds.setDatabaseName("DBAPPREAD");
    ds.setSql("select CODE, PRICE, QTY from ITEM order by CODE");
    ds.open();
    EXPECT_EQ(ds.recordCount(), 4);
    // Hidden before the model is made, which leaves CODE and PRICE as its two columns.
    ds.fieldByName("QTY").setVisible(false);
    ds.fieldByName("PRICE").setDisplayFormat("0.00");
    data::DatasetModel model(&ds);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "PRICE");
    // Model indexes count from 0: row 3 is D4 and column 1 is PRICE. The cell shows the field's
    // display text, 4.00, and not the bare number.
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "4.00");
    Dataset write;
    write.setDatabaseName("dbAppRead");
    write.setSql("delete from ITEM");
    EXPECT_THROW(write.open(), data::DatabaseError);
    // Read again, so that the count comes from the database and not from the rows already held.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 4);  // nothing was deleted

    // The existing model has to follow the filter: 2.25 and 4 pass, 1.50 and the NULL price do
    // not, so B2 becomes its first row.
    ds.setFilter("PRICE > 2");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "B2");
}

// Statements name their tables as ":connection:TABLE". The test covers one connection, two
// connections joined under a master, and a name that no connection has.
TEST_F(DatasetTest, TextsNamingConnectionsRunThroughTheLocalEngine)
{
    // The second alias joins POSAPP in Aliases.ini, so both databases can be reached at once.
    dir.addDatabase("POSSTK", "CREATE TABLE MOVE (CODE CHAR(6), BAL INTEGER);");
    data::Connection stk("dbStk", "POSSTK");
    stk.exec("INSERT INTO MOVE VALUES ('A1', 12)");
    stk.exec("INSERT INTO MOVE VALUES ('C3', 30)");

    // One database named through its own connection: the server runs it.
    auto same = query("select CODE from \":dbApp:ITEM\" where CODE <> :skip order by CODE");
    // The colons inside the quoted table name are not parameters; :skip outside it still is.
    same->setParam("skip", "B2");
    same->open();
    EXPECT_EQ(column(*same, "CODE"), QStringList({"A1", "C3", "D4"}));

    // Two databases, with a master supplying the parameter.
    auto master = query("select CODE from ITEM where CODE in ('A1', 'C3') order by CODE");
    master->open();
    // No database name is set, as the text itself says where each table lives.
    Dataset joined;
    joined.setSql("select I.CODE, I.BRAND, M.BAL from ':dbApp:ITEM' I join ':dbStk:MOVE' M on M.CODE = I.CODE\r\n"
                  "where I.CODE = :CODE");
    joined.setMasterSource(master.get());
    joined.open();
    // The master stands on A1, whose balance is 12; after the move to C3 the joined dataset is
    // read again and gives 30.
    EXPECT_EQ(joined.fieldByName("BAL").asInteger(), 12);
    EXPECT_EQ(joined.fieldByName("BRAND").asString(), "FR");  // CHAR(4) read trimmed
    master->next();
    EXPECT_EQ(joined.fieldByName("BAL").asInteger(), 30);

    Dataset unknown;
    unknown.setSql("select * from ':dbNowhere:ITEM' I join ':dbStk:MOVE' M on M.CODE = I.CODE");
    // The unknown name raises on open; setting the text did not need the connection to exist.
    EXPECT_THROW(unknown.open(), data::DatabaseError);
}

// Sends values the engine rejects for different reasons and expects one short message for all of
// them, with the details kept on the exception.
TEST_F(DatasetTest, ValuesTheDatabaseRefusesAreSaidPlainlyWithoutTheStatement)
{
    const QString longText(3000, 'A');
    struct Case {
        const char *what;
        QString sql;
        bool exec;  // through the connection rather than a dataset
    };
    // The cases cover lengths, number and date conversion, numeric range and a write into a
    // CHAR(4) column. Each must arrive as the same exception type, whichever error the engine
    // gives.
    const Case cases[] = {
        {"text over an index's key size", "select CODE from ITEM where CODE=" + data::quotedStr(longText), false},
        {"range over an index", "select CODE from ITEM where CODE>=" + data::quotedStr(longText), false},
        {"literal over the longest text", "select CODE from ITEM where DESCR=" + data::quotedStr(QString(40000, 'A')), false},
        {"text that is no number", "select CODE from ITEM where QTY=" + data::quotedStr("abc"), false},
        {"number out of range", "select CODE from ITEM where QTY=" + data::quotedStr(QString(30, '9')), false},
        {"text that is no date", "select CODE from ITEM where SOLD=" + data::quotedStr("31/31/2026"), false},
        {"text longer than the column written", "update ITEM set BRAND=" + data::quotedStr("TOOLONG") + " where CODE='A1'", true},
    };
    // Failures are recorded without leaving the loop, so one wrong case does not hide the ones
    // after it.
    for (const Case &c : cases) {
        try {
            if (c.exec)
                conn->exec(c.sql);
            else
                query(c.sql)->open();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const data::ValueRefused &e) {
            // The message holds neither the statement nor the database's text; both can be read
            // from the exception for a log.
            EXPECT_STREQ(e.what(), "A value entered is too long, or is not a valid number or date.") << c.what;
            EXPECT_EQ(e.statement(), c.sql) << c.what;
            EXPECT_FALSE(e.databaseText().isEmpty()) << c.what;
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
    // A short text matches or not as usual; a program fault keeps its statement.
    auto shortText = query("select CODE from ITEM where CODE=" + data::quotedStr("A1"));
    shortText->open();
    EXPECT_EQ(shortText->recordCount(), 1);
    try {
        query("select NOPE from ITEM")->open();
        ADD_FAILURE() << "no error";
    } catch (const data::ValueRefused &) {
        // This handler has to stand before the one for DatabaseError: the first handler that fits
        // is taken, and a refused value is to be told apart from a plain database error here.
        ADD_FAILURE() << "a wrong column is no refused value";
    } catch (const data::DatabaseError &e) {
        EXPECT_TRUE(QString(e.what()).endsWith("select NOPE from ITEM")) << e.what();
        // For an error of this kind the helper joins message, separator and statement, here ending
        // in "|S".
        EXPECT_EQ(data::errorWithStatement(e, "|", "S"), QString(e.what()) + "|S");
    }
}

// Opens one statement twice with different values, alters the table through the same connection
// and opens the statement once more.
TEST_F(DatasetTest, AStatementReadAgainKeepsItsColumnsUntilAWriteMayHaveChangedThem)
{
    // The columns of a statement are described once per connection; a
    // statement run through the connection may alter the table, so the next
    // read describes them again.
    auto ds = query("select CODE, PRICE from ITEM where CODE = :c");
    ds->setParam("c", "A1");
    ds->open();
    EXPECT_EQ(ds->fieldByName("PRICE").precision(), 2);
    ds->close();
    ds->setParam("c", "B2");
    ds->open();
    EXPECT_EQ(ds->fieldByName("PRICE").precision(), 2);
    EXPECT_DOUBLE_EQ(ds->fieldByName("PRICE").asFloat(), 2.25);
    ds->close();
    // Dropping and adding the column changes its scale from 2 to 4 and clears its values, hence
    // the update that follows.
    conn->exec("ALTER TABLE ITEM DROP PRICE");
    conn->exec("ALTER TABLE ITEM ADD PRICE NUMERIC(15,4)");
    conn->exec("UPDATE ITEM SET PRICE = 2.2525 WHERE CODE = 'B2'");
    // The same text in a new dataset, so the result depends on what is remembered outside the
    // dataset. 2.2525 needs four decimals, so value and precision both show that the columns were
    // described anew.
    auto again = query("select CODE, PRICE from ITEM where CODE = :c");
    again->setParam("c", "B2");
    again->open();
    EXPECT_EQ(again->fieldByName("PRICE").precision(), 4);
    EXPECT_DOUBLE_EQ(again->fieldByName("PRICE").asFloat(), 2.2525);
}

// Three connections use one statement in turn: the fixture's, a second one beside it, and a new
// one made after an outside program has altered the table.
TEST_F(DatasetTest, AStatementsColumnsServeTheNextConnectionUntilTheProcessLetsTheDatabaseGo)
{
    // A window's fresh connection finds the statement described; once no
    // connection holds the database, a change made by another program shows.
    const QString text = "select CODE, PRICE from ITEM where CODE = 'B2'";
    auto ds = query(text);
    ds->open();
    EXPECT_EQ(ds->fieldByName("PRICE").precision(), 2);
    ds.reset();
    {
        // Opened while conn still holds the database, and closed at the end of this block.
        data::Connection window("dbWindow", "POSAPP");
        auto again = query(text);
        again->setDatabaseName("dbWindow");
        again->open();
        EXPECT_EQ(again->fieldByName("PRICE").precision(), 2);
    }
    // The window's connection has already ended with its block, so this releases the last
    // data::Connection the test has on the database.
    conn.reset();
    {
        // A bare Qt connection stands in for the other program: its statements do not pass through
        // data::Connection, so nothing there hears of the change.
        QSqlDatabase other = QSqlDatabase::addDatabase("QIBASE", "otherProgram");
        other.setDatabaseName(dir.databasePath("POSAPP"));
        other.setUserName("SYSDBA");
        ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
        for (const char *ddl : {"ALTER TABLE ITEM DROP PRICE", "ALTER TABLE ITEM ADD PRICE NUMERIC(15,4)"})
            ASSERT_TRUE(QSqlQuery(other).exec(ddl));
        other.close();
    }
    // Done after the block so that the local handle is gone first; Qt warns that a connection is
    // still in use if it is removed while a handle to it exists.
    QSqlDatabase::removeDatabase("otherProgram");
    conn = std::make_unique<data::Connection>("dbApp", "POSAPP");
    auto after = query(text);
    after->open();
    EXPECT_EQ(after->fieldByName("PRICE").precision(), 4);
}

TEST_F(DatasetTest, ATextColumnCouldHoldOnlyTextsUpToItsWidthBeforeTrailingBlanks)
{
    auto ds = query("select CODE, DESCR, QTY from ITEM");
    ds->open();
    // CODE takes 6 characters and DESCR 30. Blanks at the end do not count, so "ABCDEF" with six
    // of them passes, while a leading blank does count and makes " ABCDEF" seven.
    const struct {
        const char *field;
        QString text;
        bool could;
    } cases[] = {
        {"CODE", "ABCDEF", true},          {"CODE", "ABCDEFG", false},  {"CODE", "ABCDEF      ", true},
        {"CODE", " ABCDEF", false},        {"DESCR", QString(30, 'x'), true}, {"DESCR", QString(31, 'x'), false},
        {"QTY", QString(3000, '9'), true},  // not a text column: the database decides
    };
    for (const auto &c : cases)
        EXPECT_EQ(ds->fieldByName(c.field).couldHold(c.text), c.could) << c.field << " " << c.text.size();
}

// Watches a long read through a hook and then stops one through the hook's return value.
TEST_F(DatasetTest, ReadProgressReportsRowsAndACancelledReadKeepsNoRows)
{
    // 2500 rows from the system tables, whatever the engine's version holds.
    auto ds = query("select first 2500 a.RDB$TYPE from RDB$TYPES a cross join RDB$TYPES b");
    QList<qint64> rows;
    QStringList stages;
    {
        // Returning true lets the read go on. The hook lasts as long as this object, so the braces
        // keep it away from the opens further down.
        data::ReadProgressScope watch([&](const data::ReadProgress &p) {
            stages << p.stage;
            rows << p.rows;
            EXPECT_EQ(p.dataset, "qryTest");
            return true;
        });
        ds->open();
    }
    EXPECT_EQ(ds->recordCount(), 2500);
    EXPECT_EQ(stages.first(), "Running the query");
    EXPECT_EQ(stages.last(), "Reading rows");
    // The rows are counted as they come (every 20 ms, the fetch running off
    // this thread), and once at the end.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(rows.last(), 2500);

    // Stopped at 1000 rows: the read raises ReadCancelled and the dataset stays closed.
    ds->close();
    {
        // False from the hook asks for the read to stop. This one agrees while fewer than 1000
        // rows are counted, and the total of 2500 goes past that.
        data::ReadProgressScope cancel([](const data::ReadProgress &p) { return p.rows < 1000; });
        EXPECT_THROW(ds->open(), data::ReadCancelled);
    }
    EXPECT_FALSE(ds->isOpen());
    // Without a hook nothing stays cancelled.
    ds->open();
    EXPECT_EQ(ds->recordCount(), 2500);
}

// Reads one statement twice, through the dataset and through a bare driver query on the same
// connection, and compares them value by value.
TEST_F(DatasetTest, TextsReadAsTheDriverGivesThemWhetherTheirColumnRepeatsOrNot)
{
    // 1500 rows: a unique CHAR code (its column stops sharing part way), a
    // CHAR brand that repeats, is blank or NULL, a repeating VARCHAR with
    // trailing blanks, and a VARCHAR now NULL now repeating.
    const QString sql = QStringLiteral(
        "with n as (select first 1500 row_number() over () i from RDB$TYPES a cross join RDB$TYPES b) "
        "select cast(i as char(8)) CODE, "
        "cast(case mod(i, 4) when 0 then 'FR' when 1 then '' when 2 then null else 'TR' end as char(4)) BRAND, "
        "cast('d' || mod(i, 3) || '  ' as varchar(10)) DESCR, "
        "cast(case when mod(i, 5) = 0 then null else 'x' || mod(i, 7) end as varchar(5)) NOTE from n order by i");
    auto ds = query(sql);
    ds->open();
    QSqlQuery bare(conn->database());
    ASSERT_TRUE(bare.exec(sql));
    const QStringList names = {"CODE", "BRAND", "DESCR", "NOTE"};
    int rows = 0;
    // Both cursors move in step, but the driver's query decides when the loop ends.
    for (ds->first(); bare.next(); ds->next(), ++rows) {
        ASSERT_FALSE(ds->eof());
        for (int c = 0; c < names.size(); ++c) {
            QVariant expected = bare.value(c);
            // Columns 0 and 1 are the CHAR ones. NULL is left alone, because putting a string in
            // its place would make the expected value non-null.
            if (c < 2 && !expected.isNull())  // CHAR: without the padding
                expected = expected.toString().remove(QRegularExpression(QStringLiteral(" +$")));
            const data::Field &f = ds->fieldByName(names[c]);
            // Compared apart from the text, since NULL and a blank CHAR both read as an empty
            // string.
            ASSERT_EQ(f.isNull(), expected.isNull()) << names[c].toStdString() << " row " << rows;
            ASSERT_EQ(f.asString(), expected.toString()) << names[c].toStdString() << " row " << rows;
        }
    }
    // The two checks after the loop catch different faults: the count a driver query that ended
    // early, eof a dataset with rows left over.
    EXPECT_EQ(rows, 1500);
    EXPECT_TRUE(ds->eof());
}

TEST_F(DatasetTest, ATextEqualToTheRowBeforeReadsBackAsReadOnEitherPath)
{
    // 3000 rows: a CHAR code in runs of one or two (too distinct to pool, so
    // only the row before can share its text), blank or NULL now and then,
    // and a VARCHAR keeping its trailing blanks. Read plainly and, its table named through
    // the connection, through the local engine.
    const QString rows = QStringLiteral(
        "(select first 3000 row_number() over () i from %1 a cross join %1 b) n");
    // Integer division makes the runs: for i from 1 to 7, i * 2 / 3 gives 0, 1, 2, 2, 3, 4, 4, so
    // a code comes once or twice, while i / 4 holds a description for up to four rows.
    const QString columns = QStringLiteral(
        "select cast(case when mod(i, 70) = 0 then '' when mod(i, 97) = 0 then null else 'C' || ((i * 2) / 3) end "
        "as char(8)) CODE, cast('d' || (i / 4) || '  ' as varchar(12)) DESCR from ");
    const QString bareSql = columns + rows.arg(QStringLiteral("RDB$TYPES")) + QStringLiteral(" order by i");
    QSqlQuery bare(conn->database());
    // Only the dataset's table name changes between the passes. The expected rows come from the
    // plain name both times, so both ways of reading are held to one reference.
    for (const QString &table : {QStringLiteral("RDB$TYPES"), QStringLiteral("\":dbApp:RDB$TYPES\"")}) {
        SCOPED_TRACE(table.toStdString());
        auto ds = query(columns + rows.arg(table) + QStringLiteral(" order by i"));
        ds->open();
        // Run again for each pass, because the previous comparison used up its rows.
        ASSERT_TRUE(bare.exec(bareSql));
        int rowsRead = 0;
        for (ds->first(); bare.next(); ds->next(), ++rowsRead) {
            ASSERT_FALSE(ds->eof());
            for (int c = 0; c < 2; ++c) {
                QVariant expected = bare.value(c);
                if (c == 0 && !expected.isNull())
                    expected = expected.toString().remove(QRegularExpression(QStringLiteral(" +$")));
                const QVariant v = ds->field(c).value();
                ASSERT_EQ(v.isNull(), expected.isNull()) << c << " row " << rowsRead;
                ASSERT_EQ(v.toString(), expected.toString()) << c << " row " << rowsRead;
            }
        }
        EXPECT_EQ(rowsRead, 3000);
    }
}

TEST_F(DatasetTest, TextsOfEveryKindComeBackAsRead)
{
    // Texts of one byte a character and of wider ones, empty and NULL, CHAR
    // padding after a wide character, and texts longer than a store's first
    // blocks, in columns that repeat (shared) and that do not.
    const QString wide = QString::fromUtf8("\xe2\x82\xac 5 \xe4\xb8\xad");     // euro sign, a CJK character
    const QString latin1 = QString::fromUtf8("caf\xc3\xa9 \xc3\xbc");          // é, ü: one byte each
    const QString longText = QString(1500, QLatin1Char('x')) + QStringLiteral("end");
    // The empty and the NULL case differ only in isNull: both have no characters, yet they must
    // come back as different values.
    const struct {
        const char *name;
        QString text;
        bool isNull;
    } cases[] = {
        {"ascii", QStringLiteral("Apple"), false}, {"latin1", latin1, false},  {"wide", wide, false},
        {"empty", QString(""), false},             {"null", QString(), true},  {"long", longText, false},
    };
    // SAME holds one text in all rows, while EACH adds the row number and so differs in each. The
    // inner cast to 1990 leaves room for up to four digits within 2000.
    const QString sql = QStringLiteral(
        "with n as (select first 1200 row_number() over () i from RDB$TYPES a cross join RDB$TYPES b) "
        "select i, cast(:t as varchar(2000)) SAME, cast(cast(:t as varchar(1990)) || i as varchar(2000)) EACH, cast(:t as char(8)) PADDED "
        "from n order by i");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = query(sql);
        // A null of type string, so that the parameter keeps its text type when it has no value.
        ds->setParam(QStringLiteral("t"), c.isNull ? QVariant(QMetaType::fromType<QString>()) : QVariant(c.text));
        // Only the long text exceeds 8 characters and cannot be cast to char(8), so that column is
        // taken out for it. The value of :t set above has to remain after the text is replaced.
        if (c.text.size() > 8)
            ds->setSql(QString(sql).replace(QStringLiteral(", cast(:t as char(8)) PADDED"), QString()));
        ds->open();
        ASSERT_EQ(ds->recordCount(), 1200);
        for (int row : {0, 1, 1023, 1024, 1199}) {
            // Record numbers and the query's i both start at 1, so row 1023 is record 1024 and its
            // EACH ends in 1024.
            ds->setRecNo(row + 1);
            const QVariant same = ds->fieldByName(QStringLiteral("SAME")).value();
            const QVariant each = ds->fieldByName(QStringLiteral("EACH")).value();
            EXPECT_EQ(same.isNull(), c.isNull);
            EXPECT_EQ(same.toString(), c.text);
            // Checks the string itself: an empty text comes back as an empty string that is not
            // null, NULL as a null one.
            EXPECT_EQ(same.toString().isNull(), c.text.isNull());
            // In SQL, NULL joined to a number stays NULL, so EACH is expected to be empty for that
            // case.
            EXPECT_EQ(each.toString(), c.isNull ? QString() : c.text + QString::number(row + 1));
            // findField gives a null pointer when the column is absent, as for the long text,
            // where fieldByName would raise.
            if (const data::Field *padded = ds->findField(QStringLiteral("PADDED"))) {
                EXPECT_EQ(padded->value().toString(), c.text);
            }
        }
    }
}

// Changes single rows inside runs of equal texts and checks that the neighbouring rows keep
// theirs.
TEST(ValueStoreTest, ARunOfOneTextReadsBackAfterItsTextIsTrimmedOrReplaced)
{
    // Rows 0-2 share one packed text (read once for the run); rows 3-4 keep
    // blanks to trim, and row 4 comes after a different text.
    data::ValueStore store;
    store.reset({QMetaType::QString}, true);
    // appendShared reports whether it took the value; a false result would mean the row was not
    // added.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store.appendShared(0, QVariant(QStringLiteral("A1")), false));
    store.append(0, QVariant(QStringLiteral("B2  ")));
    store.append(0, QVariant(QStringLiteral("B2  ")));
    for (int row : {0, 1, 2})
        EXPECT_EQ(store.value(size_t(row), 0).toString(), QStringLiteral("A1")) << row;
    EXPECT_EQ(store.value(3, 0).toString(), QStringLiteral("B2  "));
    // Row 4 was given the same text as row 3, so trimming row 3 must not reach it: it still has
    // its two blanks below.
    store.trimRight(3, 0);
    EXPECT_EQ(store.value(3, 0).toString(), QStringLiteral("B2"));
    EXPECT_EQ(store.value(4, 0).toString(), QStringLiteral("B2  "));
    EXPECT_EQ(store.value(2, 0).toString(), QStringLiteral("A1"));
    // Replaces the middle row of the shared run; rows 0 and 2 must go on reading A1.
    store.set(1, 0, QVariant(QStringLiteral("C3")));
    const char *expected[] = {"A1", "C3", "A1", "B2", "B2  "};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(store.value(size_t(row), 0).toString(), QLatin1String(expected[row])) << row;
}

TEST(ValueStoreTest, AColumnThatStopsSharingHalfWayReadsBackEveryValue)
{
    // A CHAR column appended as a read appends it (shared when it can, the
    // row before trimmed): repeated brands, then distinct codes until the
    // column gives up sharing, then the brands again; NULLs, empty and blank
    // texts, a wide character and padding between them.
    const QString wide = QString::fromUtf8("\xe2\x82\xac") + QStringLiteral("9");
    std::vector<QVariant> given;
    // The first matching rule wins: row 5 is NULL, row 7 is three blanks, row 96 is empty, and row
    // 600 is "CODE600 ". Outside 600 to 1999, multiples of five get the wide text and other rows
    // one of four brands.
    for (int i = 0; i < 3000; ++i) {
        if (i % 97 == 5)
            given.emplace_back(QMetaType::fromType<QString>());  // NULL
        else if (i % 89 == 7)
            given.emplace_back(i % 2 ? QStringLiteral("   ") : QString(""));
        else if (i >= 600 && i < 2000)
            given.emplace_back(QStringLiteral("CODE%1 ").arg(i));
        else
            given.emplace_back(i % 5 == 0 ? wide + QStringLiteral("  ") : QStringLiteral("BR%1  ").arg(i % 4));
    }
    data::ValueStore store;
    store.reset({QMetaType::QString, QMetaType::Int}, true);
    for (size_t row = 0; row < given.size(); ++row) {
        // A row is trimmed only once the next one is about to be added, so the last row is still
        // untrimmed when the loop ends and gets its own call below.
        if (row > 0)
            store.trimRight(row - 1, 0);
        // When the column declines to share, the value has not been stored and must be added the
        // plain way, or this column would fall one row behind the other.
        if (!store.appendShared(0, given[row], true))
            store.append(0, QVariant(given[row]));
        // The second column is NULL in each seventh row, starting with row 0, to show that the two
        // columns stay in step.
        store.append(1, row % 7 ? QVariant(int(row)) : QVariant(QMetaType::fromType<int>()));
    }
    store.trimRight(given.size() - 1, 0);
    // Called once all rows are in; no value is appended after it.
    store.endSharing();
    ASSERT_EQ(store.rowCount(), given.size());
    // Forwards, then backwards (a text read before comes back from what it was made into).
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < given.size(); ++i) {
            // The second pass runs from row 2999 down to 0, so a read cannot lean on the row
            // before it having been read just then.
            const size_t row = pass == 0 ? i : given.size() - 1 - i;
            const QVariant v = store.value(row, 0);
            const QString expected = given[row].toString().remove(QRegularExpression(QStringLiteral(" +$")));
            ASSERT_EQ(v.isNull(), given[row].isNull()) << row;
            ASSERT_EQ(v.toString(), expected) << row;
            // A text of blanks is trimmed to an empty string but must not turn into a null one.
            ASSERT_EQ(v.toString().isNull(), given[row].isNull()) << row;
            data::PlainValue plain;
            ASSERT_TRUE(store.plainValue(row, 0, plain));
            ASSERT_EQ(plain.kind == data::PlainValue::Kind::Null, given[row].isNull()) << row;
            // The text pointer is followed only for rows that are not NULL, after the kind has
            // been checked.
            if (!given[row].isNull()) {
                ASSERT_EQ(*plain.text, expected) << row;
            }
            ASSERT_EQ(store.value(row, 1).isNull(), row % 7 == 0) << row;
        }
    }
}
