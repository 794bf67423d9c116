// The lookup combo: choices, typing, leaving and the bound field.

#include "framework/LookCboDlg2.h"
#include "LookupFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace framework;
using lookup_test::activate;
using testing_support::MessageRecorder;

namespace {

// Leaving the box after typing and calling DropDown both report a missing table or field with this
// same text.
const QString NoLookup = QStringLiteral("No lookup table/lookup field specified !");

// Record numbers count from 1, so pickRow(2) means S02. The size 6 of M_CODE is what the maximum
// length test expects to find in the combo.
data::ResultSet codeRows()
{
    data::ResultSet rows;
    rows.columns = {{"M_CODE", QMetaType::QString, 6}, {"M_DESC", QMetaType::QString, 30}};
    rows.rows = {{"S01", "First supplier"}, {"S02", "Second supplier"}, {"S03", "Third supplier"}};
    return rows;
}

// A shown, active window with the combo and a second edit to leave to.
class LookupCombo : public ::testing::Test {
protected:
    // The leave and enter tests rely on real focus events, which Qt delivers only in an active
    // window. The combo therefore gets the focus only after the window is shown and active.
    LookupCombo()
    {
        auto *layout = new QVBoxLayout(&window);
        combo = new TLookupComboDg(&window);
        other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->setLookupTable(&codes);
        combo->setLookupField("M_CODE");
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }

    // The next drop-down picks row `recNo` (0 cancels) and notes the marks.
    void pickRow(int recNo)
    {
        // The drop-down blocks in a modal window, so the handler must be set before the key or
        // call that opens it. It runs inside that window, the only time when dropped() can be seen
        // as true.
        messages.onNextModal([this, recNo](QDialog *d) -> int {
            droppedWhileOpen = combo->dropped();
            TfrmLookupDlg *form = activate(d);
            if (recNo == 0)
                return QDialog::Rejected;
            // Moving the dataset stands for the user picking a row. The OK handler then sets the
            // dialog's result, which is passed on as the outcome of the modal call.
            form->dataset()->setRecNo(recNo);
            form->btnOkClick();
            return d->result();
        });
    }

    // Members are destroyed from the last to the first: the window goes with its child widgets
    // before the dataset the combo points to, and before the recorder.
    MessageRecorder messages;
    data::Dataset codes{codeRows()};
    QWidget window;
    TLookupComboDg *combo = nullptr;
    QLineEdit *other = nullptr;
    bool droppedWhileOpen = false;
};

}  // namespace

TEST_F(LookupCombo, ChoiceBecomesTheTextAndIsReported)
{
    int changes = 0;
    QList<bool> closeUps;
    combo->setOnChange([&] { ++changes; });
    combo->setOnCloseUp([&](TLookupComboDg *sender, data::Dataset *fillTable, bool modified) {
        EXPECT_EQ(sender, combo);
        EXPECT_EQ(fillTable, nullptr);
        closeUps << modified;
    });
    QTest::keyClicks(combo, "S0");
    EXPECT_TRUE(combo->typed());
    // Typing may already have reported changes. Counting restarts here, so the 1 expected below
    // belongs to the choice alone.
    changes = 0;

    pickRow(2);
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_TRUE(droppedWhileOpen);
    EXPECT_FALSE(combo->dropped());
    EXPECT_EQ(combo->text(), "S02");
    EXPECT_FALSE(combo->typed());
    EXPECT_TRUE(combo->isModified());
    // The caret stands behind the three characters of S02.
    EXPECT_EQ(combo->cursorPosition(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo->FieldValue("M_DESC").toString(), "Second supplier");

    pickRow(0);  // a cancel keeps the text and the kept row
    combo->dropDownAction()->trigger();
    EXPECT_EQ(combo->text(), "S02");
    // The choice had set the modified mark; opening and cancelling the window leaves it cleared
    // although the text is the same.
    EXPECT_FALSE(combo->isModified());
    EXPECT_EQ(combo->FieldValue("M_CODE").toString(), "S02");
    // Close-up is reported for a cancel as well, and only its `modified` argument tells the two
    // apart. The change event stays at 1 because the cancel altered no text.
    EXPECT_EQ(closeUps, QList<bool>({true, false}));
    EXPECT_EQ(changes, 1);
}

TEST_F(LookupCombo, TypedMarkAndEscape)
{
    combo->setText("S01");  // set by the program: not typed
    EXPECT_FALSE(combo->typed());
    QTest::keyClick(combo, Qt::Key_X);
    EXPECT_TRUE(combo->typed());
    // Escape takes back the typed mark that the X has just set.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->typed());
}

TEST_F(LookupCombo, LeavingAfterTyping)
{
    QTest::keyClicks(combo, "S03");
    other->setFocus();
    EXPECT_TRUE(combo->hasSelectedText());
    EXPECT_EQ(combo->selectedText(), "S03");  // a modified text is selected whole
    EXPECT_TRUE(messages.texts().isEmpty());

    combo->setFocus();
    combo->setLookupTable(nullptr);
    // Without a selection the 4 is added to the text instead of replacing it, and a selection
    // found after the leave could only come from the leave itself.
    combo->deselect();
    QTest::keyClick(combo, Qt::Key_4);
    other->setFocus();
    EXPECT_EQ(messages.texts(), QStringList({NoLookup}));
    EXPECT_FALSE(combo->hasSelectedText());  // the leave was not processed
}

TEST_F(LookupCombo, MissingLookupOrReadOnlyOpensNoWindow)
{
    // The table is still set here: an empty field name alone is enough for the message.
    combo->setLookupField({});
    combo->DropDown();
    EXPECT_EQ(messages.texts(), QStringList({NoLookup}));

    combo->setLookupField("M_CODE");
    combo->setReadOnly(true);
    EXPECT_FALSE(combo->isButtonVisible());
    bool dropDownCalled = false;
    // The event must stay silent too, so a read-only combo gives up before it asks its owner to
    // prepare anything.
    combo->setOnDropDown([&] { dropDownCalled = true; });
    combo->DropDown();
    EXPECT_FALSE(dropDownCalled);
    EXPECT_TRUE(messages.modalNames().isEmpty());
    combo->setReadOnly(false);
    EXPECT_TRUE(combo->isButtonVisible());
}

TEST_F(LookupCombo, EnteringTakesTheLookupFieldSizeAsMaxLength)
{
    combo->setMaxLength(0);
    other->setFocus();
    // Leaving does not touch the length. Only the entry below takes over the 6 of M_CODE, both in
    // the combo's own property and in the line edit's limit.
    EXPECT_EQ(combo->MaxLength(), 0);
    combo->setFocus();
    EXPECT_EQ(combo->MaxLength(), 6);
    EXPECT_EQ(combo->maxLength(), 6);
}

TEST_F(LookupCombo, BoundFieldShowsAndTakesTheChoice)
{
    data::ResultSet filterRows;
    filterRows.columns = {{"SUPP_FROM", QMetaType::QString, 6}};
    filterRows.rows = {{"S01"}};
    data::Dataset filter(filterRows);
    combo->setDataSource(&filter);
    combo->setDataField("SUPP_FROM");
    // Binding alone loads the text from the current row of the bound dataset.
    EXPECT_EQ(combo->text(), "S01");
    data::Dataset *fill = nullptr;
    combo->setOnCloseUp([&](TLookupComboDg *, data::Dataset *fillTable, bool) { fill = fillTable; });

    pickRow(3);
    combo->DropDown();
    EXPECT_EQ(filter.fieldByName("SUPP_FROM").asString(), "S03");
    // A bound combo passes its data source as the table to fill; the unbound combo in the first
    // test passes null.
    EXPECT_EQ(fill, &filter);
}

// With AutoDropDown a typed character drops the list down at once, the text
// typed so far in the search characters; without it the text is just typed.
TEST_F(LookupCombo, TypingDropsTheListDownWhenAsked)
{
    QTest::keyClicks(combo, "S0");
    EXPECT_TRUE(messages.modalNames().isEmpty());

    combo->clear();
    combo->setAutoDropDown(true);
    QString searchChars;
    messages.onNextModal([&](QDialog *d) -> int {
        searchChars = d->findChild<QLineEdit *>("edtSearchChr")->text();
        TfrmLookupDlg *form = activate(d);
        form->dataset()->setRecNo(3);
        form->btnOkClick();
        return d->result();
    });
    QTest::keyClick(combo, Qt::Key_S);
    EXPECT_EQ(messages.modalNames().size(), 1);
    // Key_S without Shift types a small s. It reaches the search box as typed, and the choice then
    // replaces it with S03.
    EXPECT_EQ(searchChars, "s");
    EXPECT_EQ(combo->text(), "S03");

    // A cancelled window leaves the box as it was before the key, caret too.
    combo->setCursorPosition(1);
    // If the X were kept, the text would be "Sx03" with the caret at 2.
    pickRow(0);
    QTest::keyClick(combo, Qt::Key_X);
    EXPECT_EQ(messages.modalNames().size(), 2);
    EXPECT_EQ(combo->text(), "S03");
    EXPECT_EQ(combo->cursorPosition(), 1);
    EXPECT_FALSE(combo->typed());

    // The count of opened windows runs on through the test, so it must stay at 2 from here to the
    // end.
    QTest::keyClick(combo, Qt::Key_Left);  // keys that type nothing do not drop it
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(messages.modalNames().size(), 2);
    combo->setReadOnly(true);
    QTest::keyClick(combo, Qt::Key_X);
    EXPECT_EQ(messages.modalNames().size(), 2);
}
