// The one date box: what typed input gives, over a selection and within it.

#include "TempAppDir.h"
#include "platform/ui/DateEdit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum class Start { SelectAll, DaySection };

struct Case {
    const char *name;
    Start start;
    const char *typed;
    Qt::Key finish;  // Qt::Key_unknown: nothing after the typing
    QDate expected;
};

}  // namespace

TEST(DateEdit, TypedInputGivesTheDate)
{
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DateEdit edit(shown);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        if (c.start == Start::SelectAll) {
            edit.selectAll();
        } else {
            edit.setCurrentSection(QDateTimeEdit::DaySection);
            edit.setSelectedSection(QDateTimeEdit::DaySection);
        }
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        if (c.finish != Qt::Key_unknown)
            QTest::keyClick(&edit, c.finish);
        EXPECT_EQ(edit.date(), c.expected);
        EXPECT_FALSE(edit.isTypingOver());
        EXPECT_EQ(edit.text(), c.expected.toString(QStringLiteral("dd/MM/yyyy")));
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
    EXPECT_EQ(edit.date(), QDate(2026, 12, 15));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("12/2025"));
    EXPECT_EQ(edit.date(), QDate(2025, 12, 30));
}

TEST(DateEdit, IsTheOnlyDateBoxTheProgramMakes)
{
    // Every date box types whole dates the same way only if each one is this widget.
    const QDir root(testing_support::sourceDir());
    QStringList offenders;
    for (const char *folder : {"platform", "app", "framework", "journals", "stockbalance", "enquiry", "stockanalysis",
                               "sales"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/platform/ui/DateEdit.")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray text = file.readAll();
                if (text.contains("new QDateEdit") || text.contains("new QDateTimeEdit"))
                    offenders << root.relativeFilePath(path);
            }
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1String(", ")).toStdString();
}
