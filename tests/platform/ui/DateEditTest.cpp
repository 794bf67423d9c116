// The one date box: what typed input gives, over a selection and within it.

#include "TempAppDir.h"
#include "platform/ui/DateEdit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How the box was entered or where its cursor is before the typing.
enum class Start { SelectAll, DaySection, TabIn, Click, DoubleClick };

// One round of typing into the From box: enter it as start says, type the text, press the finish
// key if there is one, then compare. A row with nextTyped needs Tab as its finish, because the
// text goes to the To box once the focus has moved there.
struct Case {
    const char *name;
    Start start;
    const char *typed;
    Qt::Key finish;  // Qt::Key_unknown: nothing after the typing
    // Input that is refused or given up expects the date shown before the typing. The box's text
    // is checked against this date as well.
    QDate expected;
    const char *nextTyped = nullptr;  // typed in the next box after the finish (Tab), then Tab
    QDate nextExpected = {};
};

// A filter's row of boxes: a box before, the From and To dates, a box after.
struct DateRow {
    QWidget window;
    // Tab follows the order in which the widgets are created, which is the order of these members:
    // before, from, to, after. Reordering them would break the checks on where Tab leads. The
    // window is their parent and deletes them, so it has to be declared first.
    QLineEdit *before = new QLineEdit(&window);
    ui::DateEdit *from;
    ui::DateEdit *to;
    QLineEdit *after = new QLineEdit(&window);

    explicit DateRow(const QDate &shown)
        : from(new ui::DateEdit(shown, &window)), to(new ui::DateEdit(shown, &window))
    {
        auto *layout = new QHBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{before, from, to, after})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // depend on this wait. ASSERT can't be used in a constructor, as it returns from the
        // function.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A point `characters` digits into the From box's text (1: the day, 8: the year).
    QPoint textPoint(int characters) const
    {
        // The text is drawn by a line edit inside the date box, so clicks are measured against
        // that child and sent to it.
        const QLineEdit *edit = from->findChild<QLineEdit *>();
        return QPoint(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) * characters + 4, edit->height() / 2);
    }

    void enter(Start start)
    {
        QLineEdit *edit = from->findChild<QLineEdit *>();
        // Puts the cursor at the start without selecting, so the ways of entering begin from the
        // same place.
        edit->home(false);
        switch (start) {
        case Start::SelectAll:
            from->setFocus();
            from->selectAll();
            break;
        case Start::DaySection:
            from->setFocus();
            from->setCurrentSection(QDateTimeEdit::DaySection);
            from->setSelectedSection(QDateTimeEdit::DaySection);
            break;
        case Start::TabIn:
            // The focus starts one box earlier and arrives through a real Tab key, which a direct
            // setFocus would not imitate.
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        case Start::Click:
            QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(1));
            break;
        case Start::DoubleClick:
            // The single click enters the box first, so the double click on the year falls in a
            // box that has already been entered.
            QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(8));
            QTest::mouseDClick(edit, Qt::LeftButton, {}, textPoint(8));
            break;
        }
    }
};

}  // namespace

TEST(DateEdit, TypedInputGivesTheDate)
{
    // Parts that are not typed come from this date: "7" gives 7 December 2026 and "28/2" gives 28
    // February 2026.
    const QDate shown(2026, 12, 15);
    const Case cases[] = {
        {"whole date over a selection", Start::SelectAll, "30/11/2026", Qt::Key_unknown, QDate(2026, 11, 30)},
        {"whole date, one-digit day and month", Start::SelectAll, "3/1/2027", Qt::Key_unknown, QDate(2027, 1, 3)},
        {"whole date without separators", Start::SelectAll, "30112026", Qt::Key_unknown, QDate(2026, 11, 30)},
        {"day only, taken on Tab", Start::SelectAll, "7", Qt::Key_Tab, QDate(2026, 12, 7)},
        {"day and month, taken on Enter", Start::SelectAll, "28/2", Qt::Key_Return, QDate(2026, 2, 28)},
        {"two-digit year", Start::SelectAll, "1/6/27", Qt::Key_Tab, QDate(2027, 6, 1)},
        {"partial date left by Escape", Start::SelectAll, "30/11", Qt::Key_Escape, shown},
        {"day that does not exist", Start::SelectAll, "31/02/2026", Qt::Key_unknown, shown},
        {"month that does not exist", Start::SelectAll, "12/13", Qt::Key_Tab, shown},
        {"letters are ignored", Start::SelectAll, "abc", Qt::Key_Tab, shown},
        {"letters among digits are ignored", Start::SelectAll, "3x0/11/2026", Qt::Key_unknown, QDate(2026, 11, 30)},
        {"typing within the day section", Start::DaySection, "09", Qt::Key_Tab, QDate(2026, 12, 9)},
        {"whole date over the day section", Start::DaySection, "16/11/2026", Qt::Key_unknown, QDate(2026, 11, 16)},
        {"whole date then Tab then the next box", Start::TabIn, "01/11/2026", Qt::Key_Tab, QDate(2026, 11, 1),
         "30/11/2026", QDate(2026, 11, 30)},
        {"Tab-in then whole date", Start::TabIn, "16/11/2026", Qt::Key_unknown, QDate(2026, 11, 16)},
        {"click then whole date", Start::Click, "01/11/2026", Qt::Key_Tab, QDate(2026, 11, 1), "30/11/2026",
         QDate(2026, 11, 30)},
        {"double-click then whole date", Start::DoubleClick, "24/02/2026", Qt::Key_unknown, QDate(2026, 2, 24)},
        {"click then a day that does not exist", Start::Click, "31/02/2026", Qt::Key_unknown, shown},
        {"Tab-in then a day that does not exist", Start::TabIn, "30/02/2026", Qt::Key_unknown, shown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so no date, selection or refusal carries over from the one
        // before.
        DateRow row(shown);
        row.enter(c.start);
        ASSERT_TRUE(row.from->hasFocus());
        QTest::keyClicks(row.from, QString::fromLatin1(c.typed));
        // Without a finish key the date has to be taken, or refused, as soon as the typed text is
        // complete.
        if (c.finish != Qt::Key_unknown)
            QTest::keyClick(row.from, c.finish);
        EXPECT_EQ(row.from->date(), c.expected);
        EXPECT_FALSE(row.from->isTypingOver());
        // After a refusal the text must be back at the shown date too, not just the value.
        EXPECT_EQ(row.from->text(), c.expected.toString(QStringLiteral("dd/MM/yyyy")));
        // Tab has to move on even when the date was refused, as in the "12/13" case.
        if (c.finish == Qt::Key_Tab) {
            EXPECT_FALSE(row.from->hasFocus()) << "Tab stays in the box";
        }
        if (c.nextTyped) {
            // To was reached by Tab alone, with no click or selection by the test, so a whole date
            // must replace its contents straight away.
            ASSERT_TRUE(row.to->hasFocus());
            QTest::keyClicks(row.to, QString::fromLatin1(c.nextTyped));
            QTest::keyClick(row.to, Qt::Key_Tab);
            EXPECT_EQ(row.to->date(), c.nextExpected);
            EXPECT_TRUE(row.after->hasFocus());
            // Typing in To must not alter the date already taken in From.
            EXPECT_EQ(row.from->date(), c.expected);
        }
    }
}

TEST(DateEdit, EnteringTheBoxSelectsTheWholeDate)
{
    for (const Start start : {Start::TabIn, Start::Click}) {
        SCOPED_TRACE(start == Start::TabIn ? "Tab" : "click");
        DateRow row(QDate(2026, 12, 15));
        row.enter(start);
        EXPECT_EQ(row.from->findChild<QLineEdit *>()->selectedText(), QStringLiteral("15/12/2026"));
    }
}

TEST(DateEdit, TypingShowsTheTypedTextUntilTaken)
{
    ui::DateEdit edit(QDate(2026, 12, 15));
    edit.show();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("30/1"));
    EXPECT_TRUE(edit.isTypingOver());
    EXPECT_EQ(edit.text(), QStringLiteral("30/1"));
    // An unfinished entry shows in the box but leaves the date alone until it is complete or a key
    // takes it.
    EXPECT_EQ(edit.date(), QDate(2026, 12, 15));
    // Backspace turns "30/1" into "30/", so the next keys complete 30/12/2025. It must edit the
    // typed text, not the date it stands in for.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("12/2025"));
    EXPECT_EQ(edit.date(), QDate(2025, 12, 30));
}

// A date that does not exist keeps the date shown, marks the box and says
// why, whether taken as typed or on Tab; the next date taken clears the mark.
TEST(DateEdit, AnImpossibleDateIsRefusedVisibly)
{
    const QDate kept(2026, 12, 18);
    DateRow row(kept);
    const QLineEdit *edit = row.from->findChild<QLineEdit *>();
    // Read before the first refusal, so that the mark and its removal can be compared with the
    // normal colour.
    const QColor plain = edit->palette().color(QPalette::Base);
    row.enter(Start::Click);
    QTest::keyClicks(row.from, QStringLiteral("31/02/2026"));
    EXPECT_EQ(row.from->date(), kept);
    EXPECT_EQ(row.from->text(), QStringLiteral("18/12/2026"));
    EXPECT_EQ(row.from->refusedText(), QStringLiteral("31/02/2026"));
    EXPECT_EQ(row.from->toolTip(), QStringLiteral("'31/02/2026' is not a valid date"));
    EXPECT_NE(edit->palette().color(QPalette::Base), plain);

    // The focus is still in the box after the refusal, and a new entry must start without
    // selecting anything again.
    QTest::keyClicks(row.from, QStringLiteral("29/2"));
    QTest::keyClick(row.from, Qt::Key_Tab);
    EXPECT_TRUE(row.to->hasFocus());
    EXPECT_EQ(row.from->text(), QStringLiteral("18/12/2026"));
    // 2026 is not a leap year, so "29/2" is refused on Tab and replaces the earlier refused text.
    EXPECT_EQ(row.from->refusedText(), QStringLiteral("29/2"));

    // Tab moved the focus to To, so the box has to be entered again before typing.
    row.enter(Start::Click);
    QTest::keyClicks(row.from, QStringLiteral("01/12/2026"));
    EXPECT_EQ(row.from->date(), QDate(2026, 12, 1));
    EXPECT_TRUE(row.from->refusedText().isEmpty());
    EXPECT_TRUE(row.from->toolTip().isEmpty());
    EXPECT_EQ(edit->palette().color(QPalette::Base), plain);
}

TEST(DateEdit, IsTheOnlyDateBoxTheProgramMakes)
{
    // Every date box types whole dates the same way only if each one is this widget.
    const QDir root(testing_support::sourceDir());
    QStringList offenders;
    // These folders are taken relative to the source root and searched with their subfolders; a
    // new top-level folder with date boxes has to be added here.
    for (const char *folder : {"platform", "app", "framework", "journals", "stockbalance", "enquiry", "stockanalysis",
                               "sales"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The widget's own source files are left out of the search.
            if (path.contains(QLatin1String("/platform/ui/DateEdit.")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray text = file.readAll();
                // This is a plain text search, so the words count in a comment as well. Offenders
                // are collected first, and the failure then lists them together.
                if (text.contains("new QDateEdit") || text.contains("new QDateTimeEdit"))
                    offenders << root.relativeFilePath(path);
            }
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1String(", ")).toStdString();
}
