// The Extract-then-filter base over a small family: stock movement rows of
// the chosen stores, narrowed by an item range on the client.

#include "AppEnvironment.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "db/ScratchDatabases.h"
#include "framework/filter/ExtractProgress.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/FamilyFilter.h"
#include "framework/LookCboDlg2.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/ReadProgress.h"
#include "platform/data/SqlText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace framework::filter;

namespace {

// The family's data module: the store lists and the movement query, over the
// scratch databases or, for the tests of which controls show and are usable,
// held in memory (no database is opened).
class MovementModule : public QObject {
public:
    // The lists have to exist before the filter is built, because movementDefinition takes the
    // pointers from here. In memory the constructor returns early and leaves qryMove null, so such
    // a module can feed the controls but cannot serve an extraction.
    explicit MovementModule(bool inMemory)
    {
        if (inMemory) {
            // These rows repeat what movementEnvironment seeds. S3 has an empty region, so it
            // turns up under all stores but not under NORTH.
            tblStore = new data::Dataset(
                data::ResultSet{{{"M_CODE"}, {"M_DESC"}, {"M_REGION"}},
                                {{"S1", "Harbour", "NORTH"}, {"S2", "Hill", "NORTH"}, {"S3", "Bay", ""}}},
                this);
            tblRegion = new data::Dataset(
                data::ResultSet{{{"M_CODE"}, {"M_DESC"}}, {{"EMPTY", "No Stores"}, {"NORTH", "Northern"}}}, this);
            qryStore = new data::Dataset(this);
            return;
        }
        (new data::Connection("CoMoveSysDB", "POSSYS", true, true, this))->setObjectName("dbSys");
        (new data::Connection("CoMoveStkDB", "POSSTK", true, true, this))->setObjectName("dbStk");
        tblStore = data::makeDataset(this, "tblStore", "CoMoveSysDB", {"Select * From Mas_Store Order By M_Code"});
        tblRegion = data::makeDataset(this, "tblRegion", "CoMoveSysDB", {"Select * From Mas_Region Order By M_Code"});
        // The two queries are made without a statement and stay closed. qryStore is given the
        // presence check and qryMove the movement statement when Extract asks for them, whereas
        // the two lists are opened at once to fill the combos.
        qryStore = data::makeDataset(this, "qryStore", "CoMoveSysDB");
        qryMove = data::makeDataset(this, "qryMove", "CoMoveStkDB");
        tblStore->open();
        tblRegion->open();
    }
    data::Dataset *tblStore = nullptr, *tblRegion = nullptr, *qryStore = nullptr, *qryMove = nullptr;
};

// What a test changes of the family.
struct MovementVariation {
    // Borrowed, not owned: the list has to outlive the family that appends to it. Null records
    // nothing.
    QStringList *extractedSql = nullptr;  // Extract's statements, in order
    bool inMemory = false;                // lists held in memory: a test of the controls, which extracts nothing
    // Extract's statement in place of the family's.
    std::function<QString(TdlgExtractFilter &filter)> sql = {};
    // OK's texts in place of the ranges'.
    std::function<FilterTexts()> texts = {};
    // The text shown when opening the extraction fails; unset: the error box.
    std::function<QString(const QString &error, const QString &sql)> openError = {};
    QString progressStep = {};
    QString presenceSql = {};  // a presence check before Extract
    // When set, an extraction that returns no rows is answered with the no-data message and the
    // filter stays with its choices; otherwise an empty result is not treated as special by the
    // definition.
    bool emptyIsNoData = false;
};

// Turns a variation into the definition the filter base is built from. Only progressStep and
// emptyIsNoData are read here; the statement, the texts and the error text are asked for later
// through MovementFamily's overrides.
ExtractFilterDefinition movementDefinition(MovementModule &m, const MovementVariation &v)
{
    ExtractFilterDefinition d;
    d.formName = "dlgMoveFilter";
    d.caption = "Movement Filter";
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // A range's position in this list is its number: 0 is Item and 1 is Store. activeRanges, the
    // supplier range below and setRangeVisible(1, ...) in the tests all count on this order, so a
    // new range belongs at the end.
    d.ranges = {{"Item", "edtItemFrom", "edtItemTo",
                 {RangeKind::Code, "S_PLULINKID", "S_PLULINKID", "Item : Error !", "Item       : "}, nullptr},
                {"Store", "edtStoreFrom", "edtStoreTo",
                 {RangeKind::Code, "S_STORE", "S_STORE", "Store : Error !", "Store      : "}, m.tblStore}};
    // Part of every OK that uses the family's range texts, even with no range set. For S1 it cuts
    // the three extracted rows to two, since L2 has a balance of 0.
    d.fixedFilter = "(S_BALANCE <> 0)";
    d.restricted.supplierRange = 0;  // the item range stands in for a supplier range
    d.progressStep = v.progressStep;
    d.emptyIsNoData = v.emptyIsNoData;
    return d;
}

// A small family: movement rows of the chosen stores; "Items only" (a
// choice of its own) leaves the store range out of OK.
class MovementFamily : public ModuleFilter<MovementModule> {
public:
    // The lambda holds the parameter by reference and the parameter is moved into m_variation
    // straight after the base is built. The base therefore has to use the lambda while it is being
    // constructed; a later call would read a moved-from, then dead, variation.
    explicit MovementFamily(MovementVariation variation = {})
        : ModuleFilter(std::make_unique<MovementModule>(variation.inMemory),
                       [&variation](MovementModule &m) { return movementDefinition(m, variation); }),
          m_variation(std::move(variation))
    {
        // Sitting inside the choices box is what locks this check box on Extract and frees it on
        // Reset: disabling a parent widget disables its children, so no code here has to follow
        // the phase. The object name is how a test finds it.
        itemsOnly = new QCheckBox("Items only", choicesBox());
        itemsOnly->setObjectName("cbItemsOnly");
        choicesBox()->layout()->addWidget(itemsOnly);
    }

    // Set in the constructor body, after the base is complete. activeRanges reads it without a
    // null test, so that method must not be reached earlier.
    QCheckBox *itemsOnly = nullptr;

protected:
    // Builds the statement from the choices and hands it back with the dataset that is to run it;
    // nothing is opened here. The in-memory case is turned away first because qryMove is null
    // there.
    Extraction extract(const ExtractChoices &c) override
    {
        if (m_variation.inMemory) {
            ADD_FAILURE() << "a test of the controls extracts nothing";
            return {};
        }
        QString sql;
        if (m_variation.sql) {
            sql = m_variation.sql(*this);
        } else {
            sql = "Select S_Store, S_PluLinkID, S_Balance From Stk_Movement";
            // For all stores the term is empty and the Where is left out, giving every row. For
            // store S1 the term is (S_Store = 'S1'), for region NORTH it is (S_Store In
            // ('S1','S2')).
            const QString store = storeTerm("S_Store", c.store);
            if (!store.isEmpty())
                sql += " Where " + store;
            sql += " Order By S_Store, S_PluLinkID";
        }
        // Recorded when the statement is built, before it runs. A statement that then fails,
        // returns no rows or is cancelled still counts, and the tests' counts rely on that.
        if (m_variation.extractedSql)
            *m_variation.extractedSql << sql;
        return Extraction{module().qryMove, sql};
    }
    // The check runs on qryStore, so it leaves the movement query untouched. Without a statement
    // it returns an empty check, and Extract goes straight on to the family's query.
    PresenceCheck presenceCheck(const ExtractChoices &) override
    {
        if (m_variation.presenceSql.isEmpty())
            return {};
        return {module().qryStore, m_variation.presenceSql};
    }
    // A range left out here takes no part in the filter text and raises no error either, whatever
    // is typed in its boxes.
    QList<int> activeRanges() const override { return itemsOnly->isChecked() ? QList<int>{0} : QList<int>{0, 1}; }
    // A variation's texts replace the whole result, the fixed filter and the range errors
    // included; nothing is merged with the range texts.
    FilterTexts filterTexts() const override { return m_variation.texts ? m_variation.texts() : rangeFilterTexts(); }
    QString openErrorText(const QString &error, const QString &sql) const override
    {
        return m_variation.openError ? m_variation.openError(error, sql) : QString();
    }
    // The dialog has no parent, so ownership passes to the caller. Its object name is what the
    // message recorder lists in modalNames, which is how the tests count the reports opened.
    QDialog *createReport() override
    {
        auto *report = new QDialog;
        report->setObjectName("dlgMoveRpt");
        return report;
    }

private:
    MovementVariation m_variation;
};

// Describes the databases, settings and login the database tests share. The supplier flag changes
// only the user's group, so both kinds of login see the same rows.
testing_support::AppEnvironment::Builder movementEnvironment(bool supplier)
{
    testing_support::AppEnvironment::Builder b;
    b.databases({"POSSYS", "POSSTK"})
        .seed([](testing_support::Seed &seed) {
            seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
            seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S1", "Harbour", "NORTH"},
                                                           {"S2", "Hill", "NORTH"},
                                                           {"S3", "Bay", ""}});
            // The record counts in the tests come from these rows: five in all, three in S1, four
            // in region NORTH (S1 and S2). Four have a balance other than 0. Adding or changing a
            // row changes those expectations.
            seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE"}, {{"S1", "L1", 5},
                                                                     {"S1", "L2", 0},
                                                                     {"S1", "L3", 2},
                                                                     {"S2", "L1", 1},
                                                                     {"S3", "L4", 9}});
        })
        .settings([](session::AppSettings &settings, const testing_support::TempAppDir &) {
            settings.DefaultStore = "S1";
            // The user code L1 is also an item code. A supplier login has its item range fixed to
            // its own code, so with this user the locked range selects real rows.
            settings.ReportWithFilterCriteria = "T";
        })
        .user("L1", {}, {}, [supplier](session::CurrentUser &user) { user.GroupIsSupplier = supplier ? "T" : "F"; });
    return b;
}

// Declare it before the MovementFamily in a test. The family's module opens connections to these
// databases as it is built, and locals are destroyed in reverse order, so the connections go
// before the databases do.
struct MovementEnv : testing_support::AppEnvironment {
    explicit MovementEnv(bool supplier = false) : AppEnvironment(movementEnvironment(supplier)) {}
};

// Extract, OK, Reset, choices and "Filter" enabled, in that order.
std::vector<bool> enabled(const TdlgExtractFilter &f)
{
    return {f.BitBtn3->isEnabled(), f.BitBtn1->isEnabled(), f.BitBtn4->isEnabled(), f.choicesBox()->isEnabled(),
            f.cbFilter->isEnabled()};
}

// Returns null for an unknown name, and the callers use the result at once. A renamed control
// therefore crashes the test instead of failing an expectation.
QLineEdit *edit(TdlgExtractFilter &f, const char *name)
{
    return f.findChild<QLineEdit *>(name);
}

}  // namespace

// Walks one extraction through three OKs: no ranges, ranges that leave one row, and ranges that
// leave none. The count of recorded statements shows that OK narrows the rows already read.
TEST(ExtractFilter, ExtractThenOkNarrowsOnTheClientAndOkRunsAgainWithOtherRanges)
{
    MovementEnv env;
    QStringList sql;
    MovementFamily f({&sql});
    EXPECT_EQ(f.storeBox()->combo(StoreOption::Store)->text(), "S1");
    EXPECT_EQ(enabled(f), (std::vector<bool>{true, false, false, true, false})) << "choosing";
    f.BitBtn1->click();  // disabled: nothing happens
    EXPECT_EQ(f.extracted(), nullptr);

    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_EQ(sql.value(0), "Select S_Store, S_PluLinkID, S_Balance From Stk_Movement Where (S_Store = 'S1') "
                            "Order By S_Store, S_PluLinkID");
    EXPECT_EQ(f.inputs().stores.caption, "S1 (Harbour)");
    // L2 is still among the rows here, because the fixed filter is applied by OK and not by
    // Extract.
    EXPECT_EQ(f.extracted()->recordCount(), 3);
    EXPECT_EQ(enabled(f), (std::vector<bool>{false, true, true, false, true})) << "extracted";

    f.BitBtn1->click();  // no ranges: the fixed part only
    EXPECT_EQ(f.inputs().clientFilter, "(S_BALANCE <> 0)");
    EXPECT_EQ(f.inputs().criteria, "");
    EXPECT_EQ(f.extracted()->recordCount(), 2) << "L2 has no balance";
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgMoveRpt"});

    f.cbFilter->click();
    EXPECT_FALSE(f.ranges()->isHidden());
    edit(f, "edtItemFrom")->setText("L2");
    edit(f, "edtItemTo")->setText("L9");
    // Only the upper end of the store range is filled. The empty lower end stays in the text as
    // S_STORE >= '', which every store meets, so the range reads as up to S9.
    edit(f, "edtStoreTo")->setText("S9");
    f.BitBtn1->click();
    EXPECT_EQ(f.inputs().clientFilter, "(S_BALANCE <> 0) and \r\n(S_PLULINKID >= 'L2') and (S_PLULINKID <= 'L9') and \r\n"
                              "(S_STORE >= '') and (S_STORE <= 'S9')");
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria :-\r\nItem       : L2 To L9\r\nStore      :  To S9");
    // Items L2 to L9 take in L2, L3 and L4. L2 falls to the balance test and L4 belongs to S3,
    // which was not extracted.
    EXPECT_EQ(f.extracted()->recordCount(), 1) << "L3 only";
    EXPECT_EQ(sql.size(), 1) << "OK never extracts again";
    EXPECT_TRUE(env.messages.texts().isEmpty());
    EXPECT_EQ(env.messages.modalNames().size(), 2);

    // Ranges that select nothing say so and open no empty report.
    edit(f, "edtItemFrom")->setText("X1");
    edit(f, "edtItemTo")->setText("X9");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), QStringList{"Stock Inventory : No Data Found !"});
    EXPECT_EQ(env.messages.modalNames().size(), 2);
    EXPECT_TRUE(f.BitBtn1->isEnabled()) << "the ranges may be set again";
}

// Covers the ways out of the extracted phase: a refused OK keeps the rows and the phase, Reset
// closes the rows and goes back to choosing, and Close gives them up with the dialog.
TEST(ExtractFilter, RangeErrorsStopOkAndResetGoesBackToTheChoices)
{
    MovementEnv env;
    MovementFamily f;
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    EXPECT_EQ(f.inputs().stores.caption, "All Store");
    EXPECT_EQ(f.extracted()->recordCount(), 5);

    f.cbFilter->click();
    // L3 sorts after L1, so the item range fails. The untouched store range is empty at both ends,
    // which holds, so the message names Item alone.
    edit(f, "edtItemFrom")->setText("L3");
    edit(f, "edtItemTo")->setText("L1");
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range "
                                                "again.\r\n\r\nItem : Error !\r\n"});
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    // Five rows means that even the fixed filter was held back: with it applied, the row with
    // balance 0 would be gone and four would remain.
    EXPECT_EQ(f.extracted()->recordCount(), 5) << "the filter is not applied";

    // Kept because extracted() returns null after Reset, while the dataset itself lives on in the
    // data module and can still be asked whether it is open. After Close the module is gone, so
    // the pointer must not be used past that click.
    data::Dataset *rows = f.extracted();
    f.BitBtn4->click();
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_FALSE(rows->isOpen());
    EXPECT_FALSE(f.cbFilter->isChecked());
    EXPECT_EQ(f.inputs().clientFilter, "");
    EXPECT_EQ(enabled(f), (std::vector<bool>{true, false, false, true, false}));

    f.BitBtn3->click();
    f.BitBtn2->click();  // Close frees the data module with the extracted rows
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
}

// Runs the same typed ranges twice, with and without the store range in use, so the only thing
// that decides between a report and an error is the check box.
TEST(ExtractFilter, TheFamilysChoicesLockOnExtractAndChooseTheRangesOkUses)
{
    MovementEnv env;
    MovementFamily f;
    auto *itemsOnly = f.findChild<QCheckBox *>("cbItemsOnly");
    ASSERT_NE(itemsOnly, nullptr);
    itemsOnly->setChecked(true);
    f.BitBtn3->click();
    EXPECT_FALSE(itemsOnly->isEnabled()) << "the choices lock once extracted";
    f.cbFilter->click();
    // S9 to S1 would fail if the store range were in use. With the box ticked only range 0 is
    // active, so OK passes and no S_STORE term appears in the filter text.
    edit(f, "edtStoreFrom")->setText("S9");  // reversed, but not in use
    edit(f, "edtStoreTo")->setText("S1");
    edit(f, "edtItemTo")->setText("L9");
    f.BitBtn1->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join("|").toStdString();
    EXPECT_EQ(f.inputs().clientFilter, "(S_BALANCE <> 0) and \r\n(S_PLULINKID >= '') and (S_PLULINKID <= 'L9')");

    f.BitBtn4->click();
    EXPECT_TRUE(itemsOnly->isEnabled());
    itemsOnly->setChecked(false);
    // The second round types nothing. The reversed store values survive Reset, and with both
    // ranges active again they stop OK; the item range, empty to L9, still holds.
    f.BitBtn3->click();
    // Reset cleared the Filter box, so it has to be ticked again before OK looks at the ranges.
    f.cbFilter->click();
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.lastText(), "Filter Range Defined Error !\r\nPlease re-define the filter range again."
                                       "\r\n\r\nStore : Error !\r\n");
}

// The region is turned into a list of its stores before the family builds its statement, so a
// region without stores is caught before extract is called.
TEST(ExtractFilter, RegionsExtractTheirStoresAndARegionWithoutStoresSaysSo)
{
    MovementEnv env;
    QStringList sql;
    MovementFamily f({&sql});
    f.storeBox()->radio(StoreOption::Region)->setChecked(true);
    f.storeBox()->combo(StoreOption::Region)->setText("NORTH");
    f.BitBtn3->click();
    EXPECT_TRUE(sql.value(0).contains("Where (S_Store In ('S1','S2'))")) << sql.value(0).toStdString();
    EXPECT_EQ(f.inputs().stores.caption, "All Store In NORTH (Northern)");
    // Three rows from S1 and one from S2. S3 has no region and stays out.
    EXPECT_EQ(f.extracted()->recordCount(), 4);

    f.BitBtn4->click();
    f.storeBox()->combo(StoreOption::Region)->setText("EMPTY");
    f.BitBtn3->click();
    EXPECT_EQ(env.messages.texts(), QStringList{"No Store Specified !\r\nPlease select at least one store."});
    // An empty store list gives an empty term, and a statement built from it would have no Where
    // and read every store. The count staying at 1 shows that the statement was not even built.
    EXPECT_EQ(sql.size(), 1) << "nothing extracted";
    EXPECT_EQ(f.phase(), ExtractPhase::Choosing);
}

// A supplier login starts with the Filter box ticked and its code in both ends of the item range,
// and neither Extract nor Reset may loosen that.
TEST(ExtractFilter, SupplierLoginHasItsRangeFixedAndTheFilterLocked)
{
    MovementEnv env(/*supplier*/ true);
    MovementFamily f;
    EXPECT_TRUE(f.cbFilter->isChecked());
    EXPECT_EQ(edit(f, "edtItemFrom")->text(), "L1");
    EXPECT_FALSE(edit(f, "edtItemTo")->isEnabled());
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    EXPECT_FALSE(f.cbFilter->isEnabled()) << "locked once extracted too";
    // With the filter on, the store range counts too. Up to S9 lets S1, S2 and S3 through, so the
    // result depends on the locked item range alone.
    edit(f, "edtStoreTo")->setText("S9");
    f.BitBtn1->click();
    // L1 has balances 5 and 1, so the fixed filter removes neither row.
    EXPECT_EQ(f.extracted()->recordCount(), 2) << "L1 in S1 and S2";
    f.BitBtn4->click();
    EXPECT_TRUE(f.cbFilter->isChecked()) << "Reset keeps the restriction";
    EXPECT_EQ(edit(f, "edtItemTo")->text(), "L1");
}

// "No Data Found" before the family's query (a presence check) and after
// it (an empty extraction): either way nothing is extracted.
TEST(ExtractFilter, NothingToReportSaysNoDataFoundAndStaysWithTheChoices)
{
    MovementEnv env;
    // The statement count tells the two ways apart. Store S9 is in no list: the presence check
    // finds no row and stops before the family's statement, giving 0; without a check the
    // statement runs, returns nothing and emptyIsNoData turns that into the message, giving 1.
    struct Case {
        const char *name;
        QString presenceSql;
        bool emptyIsNoData;
        const char *store;
        int statements;  // the family's statements sent
    } cases[] = {{"presence check, no row", "Select M_Code From Mas_Store Where M_Code = 'S9'", false, "S1", 0},
                 {"empty extraction", {}, true, "S9", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The environment is shared by the cases, so messages of the one before would otherwise be
        // counted in this one.
        env.messages.clear();
        // Declared before the family in the same pass of the loop, so the list the variation
        // points to outlives the family that writes to it.
        QStringList sql;
        MovementVariation v{&sql};
        v.presenceSql = c.presenceSql;
        v.emptyIsNoData = c.emptyIsNoData;
        MovementFamily f(v);
        f.storeBox()->combo(StoreOption::Store)->setText(c.store);
        f.BitBtn3->click();
        EXPECT_EQ(env.messages.texts(), QStringList{"Stock Inventory : No Data Found !"});
        EXPECT_EQ(sql.size(), c.statements);
        EXPECT_EQ(f.extracted(), nullptr);
        EXPECT_EQ(f.phase(), ExtractPhase::Choosing);
        EXPECT_TRUE(f.BitBtn3->isEnabled());
    }
    // Rows found: the check lets the family's query run.
    MovementVariation v;
    v.presenceSql = "Select M_Code From Mas_Store Where M_Code = 'S1'";
    // Both checks are on at once and neither objects: the presence check finds S1, and the
    // extraction brings three rows.
    v.emptyIsNoData = true;
    MovementFamily f(v);
    env.messages.clear();
    f.BitBtn3->click();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join("|").toStdString();
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_EQ(f.extracted()->recordCount(), 3);
}

// The last argument says whether the ranges take part. When it is false the values are ignored,
// and only the fixed part, which may be empty, comes back.
TEST(ExtractFilter, ClientFilterTextJoinsTheFixedPartAndTheRanges)
{
    const QList<RangePair> pairs{{RangeKind::Code, "M_Brand", "M_Brand", "", ""},
                                 {RangeKind::Date, "S_Date", "S_Date", "", ""}};
    // O'K has its quote doubled inside the literal. The dates come out day first, 01/03/2026 for 1
    // March, the form of the client filter; the server's terms are written month first.
    const QList<RangeValue> values{{QString("A"), QString("O'K")}, {QDate(2026, 3, 1), QDate(2026, 3, 31)}};
    EXPECT_EQ(clientFilterText("", pairs, values, false), "");
    EXPECT_EQ(clientFilterText("(M_Type <> 'SI')", pairs, values, false), "(M_Type <> 'SI')");
    EXPECT_EQ(clientFilterText("", pairs, values, true),
              "(M_Brand >= 'A') and (M_Brand <= 'O''K') and \r\n(S_Date >= '01/03/2026') and (S_Date <= '31/03/2026')");
}

// Checks that the family's own texts stand alone, and that a text in the error field stops OK even
// though the filter text beside it is usable.
TEST(ExtractFilter, AFamilysOwnFilterTextsReplaceTheRangeTermsAndTheirErrorsStopOk)
{
    MovementEnv env;
    QString errors;
    MovementVariation v;
    // The lambda holds errors by reference, so setting it further down changes what the next OK
    // receives without building a new family.
    v.texts = [&errors] { return FilterTexts{"(S_PLULINKID = 'L3')", "Filter Criteria :-\r\nItem : L3", errors}; };
    MovementFamily f(v);
    f.storeBox()->radio(StoreOption::All)->setChecked(true);
    f.BitBtn3->click();
    f.BitBtn1->click();
    // The fixed S_BALANCE part is missing on purpose: own texts replace it as well, and a family
    // that still wants it has to write it itself.
    EXPECT_EQ(f.inputs().clientFilter, "(S_PLULINKID = 'L3')");
    EXPECT_EQ(f.inputs().criteria, "Filter Criteria :-\r\nItem : L3");
    EXPECT_EQ(f.extracted()->recordCount(), 1);
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgMoveRpt"});

    errors = "Item : Error !\r\n";
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.texts(), QStringList{"Filter Range Defined Error !\r\nPlease re-define the filter range "
                                                "again.\r\n\r\nItem : Error !\r\n"});
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgMoveRpt"}) << "no second report";
}

// Uses no environment, only a message recorder, since the in-memory module opens no database.
TEST(ExtractFilter, RangeRowsHideAndShowWhole)
{
    testing_support::MessageRecorder messages;
    MovementFamily f({nullptr, /*inMemory*/ true});
    f.cbFilter->setChecked(true);
    // setChecked does not send Qt's clicked signal, so the handler is called by hand to bring the
    // ranges up as a real click would.
    f.cbFilterClick();
    f.ranges()->setRangeVisible(1, false);
    EXPECT_FALSE(f.ranges()->isRangeVisible(1));
    // The dialog is never shown here, so isVisible would be false for every control. isHidden
    // tells whether the control itself was hidden.
    EXPECT_TRUE(f.ranges()->from(1)->isHidden());
    EXPECT_TRUE(f.ranges()->to(1)->isHidden());
    EXPECT_TRUE(f.ranges()->isRangeVisible(0));
    f.ranges()->setRangeVisible(1, true);
    EXPECT_TRUE(f.ranges()->isRangeVisible(1));
}

// A filter at the foot of the screen that grows (its ranges shown, a long
// hint) keeps its buttons on the screen, and the hint keeps its width.
TEST(ExtractFilter, GrowingKeepsTheWindowOnTheScreenAndItsWidth)
{
    testing_support::MessageRecorder messages;
    MovementFamily f({nullptr, /*inMemory*/ true});
    f.show();
    QApplication::processEvents();
    const QRect area = f.screen()->availableGeometry();
    // Puts the frame's last pixel row on the screen's last one. QRect's bottom is top plus height
    // minus 1, hence the + 1: with bottom 1079 and a frame 300 high, the top goes to 780 and the
    // frame ends at 1079.
    f.move(area.left() + 10, area.bottom() - f.frameGeometry().height() + 1);
    f.cbFilter->setChecked(true);
    f.cbFilterClick();
    // Qt lays out again on posted layout requests. They are delivered here so that the window has
    // its new size before the width is read; without this the test would measure the old layout.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const int width = f.width();  // as wide as its ranges
    f.lblNextStep->setText(QStringList(12, QStringLiteral("Press Extract to read the data.")).join(u' '));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    EXPECT_EQ(f.width(), width) << "the hint wraps";
    EXPECT_TRUE(area.contains(f.frameGeometry())) << "window " << f.frameGeometry().top() << ".."
                                                  << f.frameGeometry().bottom() << ", screen to " << area.bottom();
    // The buttons are checked apart from the frame, because a layout squeezed too small could push
    // them outside a window that itself fits. Their corners are mapped to screen coordinates to be
    // comparable with the area.
    for (QPushButton *b : {f.BitBtn1, f.BitBtn2, f.BitBtn3, f.BitBtn4})
        EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
}

// Separates two causes of a failed open: a value the user typed, answered with a plain sentence in
// place of the family's text, and a faulty statement, answered with the family's own text.
TEST(ExtractFilter, ATypedValueTheDatabaseRefusesIsSaidWithoutTheStatement)
{
    MovementEnv env;
    // A family that takes a typed store into the server's statement and shows
    // the statement with its extraction errors.
    MovementVariation v;
    // The box is read when Extract builds the statement, so the text typed after the family was
    // built is the one sent. quotedStr keeps it one literal, leaving its length as the only thing
    // to refuse.
    v.sql = [](TdlgExtractFilter &f) {
        return "Select S_Store, S_PluLinkID, S_Balance From Stk_Movement Where S_Store = " +
               data::quotedStr(f.findChild<QLineEdit *>("edtStoreFrom")->text());
    };
    v.openError = [](const QString &error, const QString &sql) { return error + "\n\r" + sql; };
    // Over the index's key size, over the longest literal.
    for (const QString &typed : {QString(3000, 'A'), QString(40000, 'A')}) {
        MovementFamily f(v);
        env.messages.clear();
        edit(f, "edtStoreFrom")->setText(typed);
        f.BitBtn3->click();
        EXPECT_EQ(f.extracted(), nullptr) << typed.size();
        EXPECT_EQ(env.messages.texts(), QStringList{"A value entered is too long, or is not a valid number or date."})
            << typed.size();
    }
    // A program fault still shows the family's text with the statement.
    v.sql = [](TdlgExtractFilter &) { return QString("Select S_Nope From Stk_Movement"); };
    MovementFamily f(v);
    env.messages.clear();
    f.BitBtn3->click();
    // An assertion and not an expectation, because first() below needs a message to be there. Only
    // the end is compared, since the text before it is the engine's.
    ASSERT_EQ(env.messages.texts().size(), 1);
    EXPECT_TRUE(env.messages.texts().first().endsWith("\n\rSelect S_Nope From Stk_Movement"));
}

// The keys go to the dialog and not to a button, so the test follows whichever button Enter stands
// for in each phase.
TEST(ExtractFilter, SaysWhatToDoNextAndEnterTakesTheNextStep)
{
    MovementEnv env;
    MovementFamily f;
    f.show();
    const QString beforeExtract = "Press Extract to read the data, then OK.";
    EXPECT_EQ(f.lblNextStep->text(), beforeExtract);
    EXPECT_EQ(f.BitBtn1->toolTip(), beforeExtract) << "the greyed OK says why";

    QTest::keyClick(&f, Qt::Key_Return);  // Enter extracts
    EXPECT_EQ(f.phase(), ExtractPhase::Extracted);
    ASSERT_NE(f.extracted(), nullptr);
    EXPECT_TRUE(f.extracted()->isOpen());
    EXPECT_TRUE(env.messages.modalNames().isEmpty()) << "no report before OK";
    EXPECT_TRUE(f.lblNextStep->text().startsWith("Data extracted. Press OK"));
    EXPECT_EQ(f.BitBtn1->toolTip(), f.lblNextStep->text());

    // Qt has separate keys for the main Return and the keypad's Enter; the test uses both.
    QTest::keyClick(&f, Qt::Key_Enter);  // then OK
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgMoveRpt"});

    f.BitBtn4->click();  // Reset: back to the first step
    EXPECT_EQ(f.lblNextStep->text(), beforeExtract);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.phase(), ExtractPhase::Extracted);
    EXPECT_EQ(env.messages.modalNames(), QStringList{"dlgMoveRpt"}) << "Enter before Extract never opens the report";
}

// Takes a snapshot of the filter while it is choosing and compares it after a cancel at each
// stage, before and during the reading of rows.
TEST(ExtractFilter, ACancelledExtractionLeavesTheFilterAsItWas)
{
    MovementEnv env;
    MovementFamily f;
    auto *query = f.module().qryMove;
    // Extracting once first gives the filter a caption and a used, closed query to lose. On a
    // fresh filter, a cancel that wiped them would go unnoticed.
    f.BitBtn3->click();
    f.BitBtn4->click();  // extracted once, then back to the choices
    const QString caption = f.inputs().stores.caption;
    const std::vector<bool> choosing = enabled(f);
    ASSERT_EQ(f.phase(), ExtractPhase::Choosing);

    // The user's Cancel, scripted through the progress hook, at each stage of the read.
    for (const char *stage : {"Running the query", "Reading rows"}) {
        SCOPED_TRACE(stage);
        QStringList seen;
        {
            // Returning true lets the read go on and false cancels it, so the read stops at the
            // stage under test. The inner block limits the hook to this one Extract.
            data::ReadProgressScope cancel([&](const data::ReadProgress &p) {
                seen << p.stage;
                return p.stage != QLatin1String(stage);
            });
            f.BitBtn3->click();
        }
        // The cancelling report is the last one seen: the read sends none after it was refused.
        EXPECT_EQ(seen.last(), stage);
        EXPECT_EQ(f.phase(), ExtractPhase::Choosing);
        EXPECT_EQ(f.extracted(), nullptr);
        EXPECT_FALSE(query->isOpen()) << "no half result";
        EXPECT_EQ(f.inputs().stores.caption, caption);
        EXPECT_TRUE(f.inputs().clientFilter.isEmpty());
        EXPECT_EQ(enabled(f), choosing);
        EXPECT_EQ(f.lblNextStep->text(), "Press Extract to read the data, then OK.");
        EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join("|").toStdString();
    }
    // Nothing stays cancelled: the next Extract reads the rows.
    f.BitBtn3->click();
    EXPECT_EQ(f.phase(), ExtractPhase::Extracted);
    EXPECT_TRUE(query->isOpen());
}

// A statement that keeps the engine busy before its first row: the box
// still shows after a second, and its Cancel stops the statement and leaves
// the filter usable.
TEST(ExtractFilter, TheProgressBoxShowsWhileTheEngineWorksAndCancelStopsIt)
{
    MovementEnv env;
    MovementVariation v;
    v.progressStep = QStringLiteral("Reading stock movements");
    v.sql = [](TdlgExtractFilter &) {
        // A join of the system table with itself four times over, with no condition, so the
        // combinations grow with the fourth power: 100 fields would make 100,000,000. Count has to
        // finish before its single row appears, so no row report can bring the box up.
        return QString("Select Count(*) From RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D");
    };
    MovementFamily f(v);
    QString shown;
    QTimer watch;
    // The click on Extract below does not return until the read ends, so the timer is the only way
    // to act meanwhile. It fires only if events are handled during the statement, which the test
    // thereby checks too.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = f.findChild<ExtractProgress *>();
        // Testing shown as well keeps Cancel to a single click, and the text is taken before that
        // click can change it.
        if (box && box->isVisible() && shown.isEmpty()) {
            shown = box->lblStage->text();
            box->findChild<QPushButton *>("btnCancel")->click();
        }
    });
    watch.start(10);
    QElapsedTimer clock;
    clock.start();
    f.BitBtn3->click();
    EXPECT_EQ(shown, "Reading stock movements");
    // A generous ceiling for slow machines, not a measure of how fast Cancel should be.
    EXPECT_LT(clock.elapsed(), 30000) << "Cancel stopped the statement";
    EXPECT_EQ(f.phase(), ExtractPhase::Choosing);
    EXPECT_EQ(f.extracted(), nullptr);
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join("|").toStdString();
}

// Drives the box through the global progress report, without a database. The box takes part simply
// by existing while reportReadProgress is called.
TEST(ExtractProgress, ShowsTheStageAndRowsAndItsCancelStopsTheRead)
{
    ExtractProgress box(nullptr, 0);  // shown from the first report
    EXPECT_EQ(box.lblStage->text(), "Reading the data");
    box.setStep("Reading stock movements");
    // The return value carries the user's decision back to the reader: true to continue, false
    // once Cancel was clicked, as the last line expects.
    EXPECT_TRUE(data::reportReadProgress({"qryMove", "Reading rows", 22000}));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.lblStage->text(), "Reading stock movements: 22,000 rows") << "the step in words, not the dataset";
    box.findChild<QPushButton *>("btnCancel")->click();
    EXPECT_TRUE(box.cancelled());
    EXPECT_FALSE(data::reportReadProgress({"qryMove", "Reading rows", 3000}));
}

// Locked (a restricted user's grouping, the choices after Extract), an
// info-coloured combo is drawn as any locked combo is.
TEST(FilterControls, InfoColouredComboIsDrawnLockedWhenDisabled)
{
    // Each picture comes from a new combo of the same text and size, so two images differ only
    // through the colour and the enabled state. grab draws the widget without showing it.
    auto drawn = [](bool info, bool enabled) {
        QComboBox combo;
        combo.addItems({"Group By Brand"});
        if (info)
            infoColour(&combo);
        combo.setEnabled(enabled);
        combo.resize(160, 24);
        return combo.grab().toImage();
    };
    EXPECT_EQ(drawn(true, false), drawn(false, false));
    // Guards the comparison above: if infoColour had no effect at all, the locked pictures would
    // be equal anyway.
    EXPECT_NE(drawn(true, true), drawn(false, true)) << "enabled, it keeps the info background";
}

// A choice combo on the info background still draws its highlighted item on
// the highlight colour, where the highlight's white text can be read.
TEST(FilterControls, InfoColouredComboKeepsItsHighlightReadable)
{
    QComboBox combo;
    combo.addItems({"PluCode", "Barcode", "Alu"});
    infoColour(&combo);
    combo.show();
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    // Row 2 is not the combo's own current item, so the highlight seen is the one set here.
    list->setCurrentIndex(list->model()->index(2, 0));
    QImage shown(list->viewport()->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Filling it gives a known colour wherever the list
    // paints nothing.
    shown.fill(Qt::black);
    list->viewport()->render(&shown);
    const QRect item = list->visualRect(list->currentIndex());
    const QColor back = shown.pixelColor(item.left() + 1, item.top() + 2);  // beside the text
    EXPECT_EQ(back.name(), list->palette().color(QPalette::Highlight).name());
    // Keeps the test from passing on a palette whose highlight is itself this colour.
    EXPECT_NE(back.name(), "#ffffe1");
    combo.hidePopup();
}

// A window narrower than its ranges squeezes each code box to its least
// width: there it still shows the longest code whole, from its first letter.
TEST(FilterControls, ASqueezedCodeBoxShowsTheLongestCodeWhole)
{
    for (const char *code : {"M100015-WHS", "M100015-WHS-BKL"}) {
        SCOPED_TRACE(code);
        // Made without a parent, so the test owns the control and frees it at the end of each
        // pass.
        std::unique_ptr<QWidget> box(rangeControl(nullptr, RangeKind::Code, "LookupComboDg2", true, nullptr));
        auto *edit = qobject_cast<QLineEdit *>(box.get());
        ASSERT_TRUE(edit);
        edit->resize(edit->minimumWidth(), edit->sizeHint().height());
        edit->show();
        setRangeControlText(edit, QString::fromLatin1(code));
        edit->end(false);  // the cursor after the last letter scrolls the text as far as it goes
        (void)edit->grab();  // the scrolling is worked out as the box is drawn
        // Asks which character lies 6 pixels from the left edge. Position 0 means that the text
        // has not scrolled although the cursor is at its end; a box too narrow would give a later
        // letter.
        EXPECT_EQ(edit->cursorPositionAt(QPoint(6, edit->height() / 2)), 0) << "the first letters are cut off";
    }
}
