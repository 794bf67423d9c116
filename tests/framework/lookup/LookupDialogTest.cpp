// The lookup dialog: searching, picking, keys, cancel and database errors.

#include "LookupFixture.h"

#include "platform/core/IniFile.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace framework;
using lookup_test::activate;
using lookup_test::ItemQuery;
using lookup_test::ItemSql;
using platform::MessageKind;

namespace {

// A column is given as field name, width in characters and title, parted by tabs. The window size
// test computes with the widths 15 and 30, and the search list shows the titles.
const QStringList ItemColumns{"M_PLUCODE\t15\tSku Code", "M_DESC\t30\tDescription"};

class LookupDialog : public ItemQuery {
protected:
    // The query is left closed here. Tests that need it open before Execute open it themselves,
    // because the dialog leaves it open or closed as it found it after a choice or a cancel.
    LookupDialog()
    {
        dialog.setLookupTable(&query);
        dialog.setSelected(ItemColumns);
    }

    // Runs Execute with `drive` acting on the open window; returns Execute's result.
    bool execute(const std::function<void(TfrmLookupDlg *)> &drive)
    {
        // Execute blocks until the window closes, so the handler is set first. If `drive` has
        // closed the window, its own result counts; if the window is still visible, it is rejected
        // so that the test cannot hang.
        messages.onNextModal([drive](QDialog *d) -> int {
            TfrmLookupDlg *form = activate(d);
            drive(form);
            return d->isVisible() ? QDialog::Rejected : d->result();
        });
        return dialog.Execute();
    }

    // Being a member of the derived fixture, the dialog is destroyed before the base fixture's
    // query it points to.
    TLookupDialog dialog;
};

// Setting the text does not search by itself; the key sent afterwards decides. Return searches,
// Ctrl+Return takes the current row and Escape cancels.
void type(TfrmLookupDlg *form, const QString &text, Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers mods = {})
{
    form->edtSearchChr->setText(text);
    QTest::keyClick(form->edtSearchChr, key, mods);
}

}  // namespace

TEST_F(LookupDialog, EnterSearchesAndEnterAgainTakesThePickedRow)
{
    query.open();
    QString sqlWhileOpen;
    QStringList found;
    const bool chosen = execute([&](TfrmLookupDlg *form) {
        EXPECT_EQ(codes(), QStringList({"A001", "A002", "B001", "C001", "O'NE"}));  // ordered by the search column
        type(form, "a");
        sqlWhileOpen = query.sqlText();
        found = codes();
        EXPECT_TRUE(form->isVisible()) << "the first Enter only searches";
        // The second Enter has the same search text, so it accepts instead of searching again.
        // Moving down first shows that it takes the picked row A002 and not the first hit A001.
        QTest::keyClick(form->grdLookup, Qt::Key_Down);  // the user moves to the second row
        form->edtSearchChr->setFocus();
        QTest::keyClick(form->edtSearchChr, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    // The search text is put in upper case and compared with the upper-cased column, so "a" finds
    // the codes with A. By default it may stand anywhere in the code, hence the percent sign on
    // both sides.
    EXPECT_EQ(sqlWhileOpen, ItemSql + " Where UPPER(M_PLUCODE) LIKE  '%A%' Order by M_PLUCODE");
    EXPECT_EQ(found, QStringList({"A001", "A002"}));
    // Field names are found whatever their case, and an unknown name gives an invalid value
    // instead of an error. The kept row also holds M_TYPE, which is not among the shown columns.
    EXPECT_EQ(dialog.FieldValue("m_plucode").toString(), "A002");
    EXPECT_EQ(dialog.FieldValue("M_DESC").toString(), "Apricot");
    EXPECT_FALSE(dialog.FieldValue("NO_SUCH").isValid());
    EXPECT_EQ(dialog.FieldNames(), QStringList({"M_PLUCODE", "M_DESC", "M_TYPE"}));
    // The query is back on its own text, open, on the chosen row.
    EXPECT_EQ(query.sqlText(), ItemSql);
    ASSERT_TRUE(query.isOpen());
    EXPECT_EQ(query.fieldByName("M_PLUCODE").asString(), "A002");
}

TEST_F(LookupDialog, QuoteInTheSearchCharactersIsData)
{
    query.open();
    QStringList found;
    execute([&](TfrmLookupDlg *form) {
        // An exact match must also ignore case: "o'ne" finds O'NE. An unescaped quote would end
        // the SQL string early and bring up a database error, so the message list must stay empty.
        form->rbExact->click();
        type(form, "o'ne");
        found = codes();
    });
    EXPECT_EQ(found, QStringList({"O'NE"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(LookupDialog, WildcardsInTheSearchCharactersMatchThemselves)
{
    testing_support::Seed more;
    more.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE"},
               {{"L6", "A_01", "Apple seconds", "NM"}, {"L7", "50%OFF", "Half price", "NM"}});
    more.writeTo(dbs);
    query.open();
    QList<QStringList> found;
    execute([&](TfrmLookupDlg *form) {
        // As a wildcard "_" or "%" would match all the rows, and "a_" would also find A001 and
        // A002. Taken literally, "_" and "a_" find only A_01, while "%" and "0%" find only 50%OFF.
        for (const char *text : {"_", "%", "0%", "a_"}) {
            type(form, text);
            found << codes();
        }
        // No code begins with an underscore, so the same "_" that found A_01 above now finds
        // nothing.
        form->rbBegin->click();
        type(form, "_");
        found << codes();
    });
    EXPECT_EQ(found, QList<QStringList>({{"A_01"}, {"50%OFF"}, {"50%OFF"}, {"A_01"}, {}}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(LookupDialog, KeyMap)
{
    query.open();
    struct KeyCase {
        const char *name;
        std::function<void(TfrmLookupDlg *)> keys;
        bool chosen;
        QString code;  // kept choice afterwards
    };
    // The cases share one dialog and must run in this order, because a cancel keeps the choice of
    // the case before: Escape still shows A001 from the first case, and the last case shows C001
    // from the fourth.
    const QList<KeyCase> cases{
        {"Ctrl+Enter takes the current row without searching",
         [](TfrmLookupDlg *f) { type(f, "b", Qt::Key_Return, Qt::ControlModifier); }, true, "A001"},
        {"Escape cancels", [](TfrmLookupDlg *f) { type(f, "b", Qt::Key_Escape); }, false, "A001"},
        {"Down then Enter in the grid takes the next row",
         [](TfrmLookupDlg *f) {
             // The first Down only hands the focus to the grid. The second moves from A001 to
             // A002; if both moved the row, the choice would be B001.
             QTest::keyClick(f->edtSearchChr, Qt::Key_Down);
             EXPECT_TRUE(f->grdLookup->hasFocus());
             QTest::keyClick(f->grdLookup, Qt::Key_Down);
             QTest::keyClick(f->grdLookup, Qt::Key_Return);
         },
         true, "A002"},
        {"PgDn moves to the grid",
         [](TfrmLookupDlg *f) {
             type(f, "c");
             QTest::keyClick(f->edtSearchChr, Qt::Key_PageDown);
             EXPECT_TRUE(f->grdLookup->hasFocus());
             // The keypad sends Key_Enter with a modifier, unlike the main Return key, and must
             // accept the row just the same.
             QTest::keyClick(f->grdLookup, Qt::Key_Enter, Qt::KeypadModifier);
         },
         true, "C001"},
        {"OK over an empty result is a cancel",
         [](TfrmLookupDlg *f) {
             // The search leaves no row to take, so OK reports no choice and the kept row is not
             // overwritten with an empty one.
             type(f, "zzz");
             f->btnOkT->click();
         },
         false, "C001"},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(execute(c.keys), c.chosen) << c.name;
        EXPECT_EQ(dialog.FieldValue("M_PLUCODE").toString(), c.code) << c.name;
        // The search condition and order must be gone after a choice and after a cancel, or the
        // next case would search within the narrowed query.
        EXPECT_EQ(query.sqlText(), ItemSql) << c.name;
    }
}

TEST_F(LookupDialog, CancelPutsBackTheSqlAndTheEarlierChoice)
{
    query.open();
    ASSERT_TRUE(execute([](TfrmLookupDlg *f) {
        // Return searches for B001 and leaves it as the current row; Ctrl+Return then takes it.
        type(f, "b001");
        QTest::keyClick(f->edtSearchChr, Qt::Key_Return, Qt::ControlModifier);
    }));
    // The query is moved to its first row, so finding it on B001 after the cancel shows that the
    // dialog returns to the kept choice, not to the row the query stood on.
    query.first();
    QString sqlWhileOpen;
    EXPECT_FALSE(execute([&](TfrmLookupDlg *f) {
        f->rbBegin->click();
        type(f, "c");
        sqlWhileOpen = query.sqlText();
        f->btnCancelT->click();
    }));
    // A match at the beginning has the percent sign only behind the text, unlike the default
    // match.
    EXPECT_EQ(sqlWhileOpen, ItemSql + " Where UPPER(M_PLUCODE) LIKE  'C%' Order by M_PLUCODE");
    EXPECT_EQ(query.sqlText(), ItemSql);
    ASSERT_TRUE(query.isOpen());
    EXPECT_EQ(query.fieldByName("M_PLUCODE").asString(), "B001");
    EXPECT_EQ(dialog.FieldValue("M_PLUCODE").toString(), "B001");  // kept across the cancel
}

TEST_F(LookupDialog, ClosedQueryIsOpenedForTheWindowAndClosedAgain)
{
    bool openWhileShown = false;
    EXPECT_TRUE(execute([&](TfrmLookupDlg *f) {
        openWhileShown = query.isOpen();
        // The chosen row is accepted from a query that was opened just for the window, and closing
        // the query afterwards does not turn the choice into a cancel.
        f->btnOkT->click();
    }));
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(query.isOpen());
    EXPECT_EQ(query.sqlText(), ItemSql);
}

TEST_F(LookupDialog, DatabaseErrorOfASearchIsShown)
{
    query.open();
    // The init event narrows the base query; a broken text must surface.
    dialog.setOnInitDialog([this](TfrmLookupDlg *) { query.setSql(ItemSql + " where M_NOSUCH = 1"); });
    bool visibleAfterError = false;
    EXPECT_FALSE(execute([&](TfrmLookupDlg *f) {
        type(f, "a");
        visibleAfterError = f->isVisible();
        f->btnOkT->click();
    }));
    // How many messages come is left open upwards; what counts is that each one carries the
    // database's text and that the window survives the error. OK then has no row to take, so
    // Execute returns false.
    ASSERT_GE(messages.messages().size(), 2);  // the column change and the search
    for (const auto &m : messages.messages()) {
        EXPECT_EQ(m.kind, MessageKind::Plain);
        EXPECT_TRUE(m.text.contains("M_NOSUCH", Qt::CaseInsensitive)) << m.text.toStdString();
    }
    EXPECT_TRUE(visibleAfterError);
    EXPECT_EQ(query.sqlText(), ItemSql + " where M_NOSUCH = 1");  // the init event's text is the base
}

TEST_F(LookupDialog, MissingOrEmptyTableShowsItsMessage)
{
    // Without a table there is nothing to open, and with an empty result there is nothing to
    // choose from. Both end in a message before a window appears.
    TLookupDialog none;
    EXPECT_FALSE(none.Execute());
    query.setSql(ItemSql + " where M_PLUCODE = 'none'");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(messages.texts(), QStringList({"No lookup table specified !", "No Record Found !"}));
    EXPECT_EQ(messages.messages()[1].kind, MessageKind::Information);
    EXPECT_TRUE(messages.modalNames().isEmpty());
    // The test never opens the query. Execute had to open it to look for rows, and it stays open
    // when there are none.
    EXPECT_TRUE(query.isOpen());
}

TEST_F(LookupDialog, LookupTableIsClearedWhenTheDatasetGoes)
{
    // The dialog only borrows the dataset. When the dataset is destroyed, the dialog must drop its
    // pointer, or a later Execute would use freed memory.
    auto temporary = std::make_unique<data::Dataset>();
    dialog.setLookupTable(temporary.get());
    temporary.reset();
    EXPECT_EQ(dialog.LookupTable(), nullptr);
}

TEST_F(LookupDialog, WindowFollowsTheSettings)
{
    query.open();
    dialog.setCaption("Item Search");
    dialog.setUserButton2Caption("Detail");
    // Small letters are accepted for the match and for the search field below: "b" checks the
    // begin button, and "m_desc" selects the column titled Description.
    dialog.SetDefaultMatch("b");
    dialog.setDefaultFocus(false);
    dialog.setDefaultFieldSearch("m_desc");
    dialog.setSetupIni("ItemLookup", true, "Setup.Ini");
    TfrmLookupDlg *userButtonWindow = nullptr;
    dialog.setOnUserButton2Click([&](TfrmLookupDlg *w) { userButtonWindow = w; });
    execute([&](TfrmLookupDlg *f) {
        EXPECT_EQ(f->windowTitle(), "Item Search");
        EXPECT_TRUE(f->rbBegin->isChecked());
        EXPECT_FALSE(f->cxCheckBoxFocus->isChecked());
        EXPECT_TRUE(f->grdLookup->hasFocus());
        EXPECT_EQ(f->cboSearchBy->currentText(), "Description");
        EXPECT_EQ(f->gridModel()->columns().first().fieldName, "M_DESC");  // search column first
        EXPECT_EQ(codes().first(), "A001");                                 // Apple: ordered by description
        // Only the second user button was given a caption and a handler, so the first stays
        // hidden.
        EXPECT_FALSE(f->btnUser1T->isVisibleTo(f));
        EXPECT_TRUE(f->btnUser2T->isVisibleTo(f));
        EXPECT_EQ(f->btnUser2->text(), "Detail");
        f->btnUser2T->click();
        EXPECT_EQ(userButtonWindow, f);
        // The client size follows the columns: indicator, 15 and 30 characters.
        const int ch = f->grdLookup->fontMetrics().averageCharWidth();
        // The widths passed are 12 for the indicator and the character counts times the average
        // character width. The window's minimum size wins where the computed size is smaller.
        EXPECT_EQ(f->size(), lookupClientSize({12, 15 * ch, 30 * ch}).expandedTo(f->minimumSize()));
        f->btnCancelT->click();
    });
    // Match, search field and focus are stored in this order: B for begin, the field name in its
    // real spelling and 0 for no focus in the search box. They are written although the window was
    // cancelled.
    EXPECT_EQ(platform::IniFile(dir.file("Setup.Ini")).readString("Lookup", "ItemLookup"), "B,M_DESC,0");
}

TEST_F(LookupDialog, DefaultColumnsAndLocateInADatasetThatIsNoQuery)
{
    data::ResultSet rows;
    rows.columns = {{"M_CODE", QMetaType::QString, 6}, {"M_QTY", QMetaType::Int}};
    rows.rows = {{"X1", 5}, {"Y2", 7}, {"Y3", 9}};
    data::Dataset table(rows);
    dialog.setLookupTable(&table);
    // Without selected columns the dataset's own fields are shown, and their titles are made from
    // the names: M_CODE becomes "M Code".
    dialog.setSelected({});
    QStringList titles;
    EXPECT_TRUE(execute([&](TfrmLookupDlg *f) {
        for (int i = 0; i < f->cboSearchBy->count(); ++i)
            titles << f->cboSearchBy->itemText(i);
        // A plain dataset has no SQL to narrow, so a search moves to a matching row instead. "zz"
        // matches none and is reported; "y" finds a row without a message.
        type(f, "zz");
        type(f, "y");
        f->cboSearchBy->setCurrentIndex(1);  // the number column
        // In the number column the text must convert to an integer first, so "x" gives the
        // conversion message. "9" then finds the quantity 9, which is row Y3.
        type(f, "x");
        type(f, "9");
        f->btnOkT->click();
    }));
    EXPECT_EQ(titles, QStringList({"M Code", "M Qty"}));
    EXPECT_EQ(dialog.FieldValue("M_CODE").toString(), "Y3");
    EXPECT_EQ(messages.texts(),
              QStringList({"M Code zz Not Found !", "'x' is not a valid integer value"}));
}

// Stripes are counted from the top visible row, not from row 0, so the pattern stands still on the
// screen while the rows scroll.
TEST(StripedGrid, StripesFollowTheScreenRows)
{
    QStandardItemModel model(100, 1);
    ui::StripedGrid grid;
    grid.setModel(&model);
    grid.resize(200, 200);
    grid.show();
    EXPECT_TRUE(grid.isStripedRow(0));
    EXPECT_FALSE(grid.isStripedRow(1));
    int reported = -1;
    QObject::connect(&grid, &ui::StripedGrid::topRowChanged, [&](int row) { reported = row; });
    // A hundred rows do not fit into 200 pixels, so there is room to scroll. With row 7 on top,
    // this odd row is striped and the even row 8 is not, the reverse of the unscrolled grid.
    grid.verticalScrollBar()->setValue(7);
    EXPECT_EQ(grid.topRow(), 7);
    EXPECT_EQ(reported, 7);
    EXPECT_TRUE(grid.isStripedRow(7));
    EXPECT_FALSE(grid.isStripedRow(8));
}
