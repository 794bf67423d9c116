// The message service: exact texts, scripted answers and the Qt box.

#include "platform/core/Messages.h"
#include "MessageRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using testing_support::MessageRecorder;

// Checks what callers of the message service rely on: texts arrive unchanged, answers come back,
// and an exception in a handler becomes a message. The first two tests use a MessageRecorder,
// which stands in for the real box and keeps what it was sent. The last two have no recorder and
// meet the real QMessageBox; as the question blocks until it is answered, a timer started
// beforehand has to find the box and answer it.
TEST(Messages, GoToTheInstalledServiceWithExactTexts)
{
    MessageRecorder rec;
    // The scripted answer waits for the next question: the three messages before it do not use it
    // up, and the second question no longer gets it.
    rec.answerNext(false);
    Messages::error("Default Store Code Not Found !\r\nPlease define the default store code.");
    Messages::information("Save Done.");
    Messages::plain("select 1 from rdb$database");
    EXPECT_FALSE(Messages::confirm("Are you sure ?"));
    EXPECT_TRUE(Messages::confirm("Again ?"));  // unscripted: Yes
    ASSERT_EQ(rec.messages().size(), 5);
    EXPECT_EQ(rec.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(rec.messages()[0].text, "Default Store Code Not Found !\r\nPlease define the default store code.");
    EXPECT_EQ(rec.messages()[1].kind, MessageKind::Information);
    EXPECT_EQ(rec.messages()[2].kind, MessageKind::Plain);
    EXPECT_EQ(rec.messages()[3].kind, MessageKind::Confirmation);

    QDialog dialog;
    dialog.setObjectName("dlgSample");
    // The handler serves one dialog only, so the second run of the same dialog falls back to
    // Rejected.
    rec.onNextModal([](QDialog *) { return int(QDialog::Accepted); });
    EXPECT_EQ(Modal::exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(Modal::exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(rec.modalNames(), (QStringList{"dlgSample", "dlgSample"}));
}

TEST(Messages, RunHandlerStopsQuietlyOrShowsTheError)
{
    MessageRecorder rec;
    EXPECT_TRUE(runHandler([] {}));
    EXPECT_FALSE(runHandler([] {
        Messages::error("Invalid Date Range !");
        abortSilently();
    }));
    EXPECT_EQ(rec.texts(), QStringList{"Invalid Date Range !"});  // nothing after the abort
    EXPECT_FALSE(runHandler([] { throw std::runtime_error("Cannot create /x/Log"); }));
    EXPECT_EQ(rec.lastText(), "Cannot create /x/Log");
    EXPECT_EQ(rec.messages().last().kind, MessageKind::Error);
    // An int is no std::exception, yet it must be caught too, give false and add a message, the
    // third in this test.
    EXPECT_FALSE(runHandler([] { throw 42; }));
    EXPECT_EQ(rec.messages().size(), 3);
}

// The real Qt box: line breaks converted, text shown as plain text (SQL and
// database errors may hold "<"), and "No" answered as false.
TEST(Messages, QtBoxShowsPlainTextAndAnswersNo)
{
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // A std::function, unlike a plain lambda, can refer to itself by name and so put itself on the
    // timer again.
    std::function<void()> answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box may not be active yet. Giving up here would leave the question open and the test
        // hanging.
        if (!box) {
            QTimer::singleShot(10, answer);
            return;
        }
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::No)->click();
    };
    QTimer::singleShot(0, answer);
    EXPECT_FALSE(Messages::confirm("Delete <b>layout</b> ?\r\nIt cannot be undone."));
    EXPECT_EQ(shown, "Delete <b>layout</b> ?\nIt cannot be undone.");
    EXPECT_EQ(format, Qt::PlainText);
}

// Enter answers the default button: Yes for a question, No before overwriting.
TEST(Messages, QtBoxEnterAnswersTheDefault)
{
    const struct {
        // A function pointer carries no default arguments, so the call below passes both.
        bool (*ask)(const QString &, const QString &);
        bool enterAnswers;
    } cases[] = {{&Messages::confirm, true}, {&Messages::confirmReplacing, false}};
    for (const auto &c : cases) {
        std::function<void()> pressEnter = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, pressEnter);
                return;
            }
            QTest::keyClick(box, Qt::Key_Return);
        };
        QTimer::singleShot(0, pressEnter);
        EXPECT_EQ(c.ask(QStringLiteral("The file \"a.pdf\" already exists.\nDo you want to replace it?"), QString()),
                  c.enterAnswers);
    }
}
