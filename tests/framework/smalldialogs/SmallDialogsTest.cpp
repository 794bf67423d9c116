// The store selection list, the wait box and the progress window.

#include "db/ScratchDatabases.h"
#include "framework/dlg_Memo.h"
#include "framework/dlg_Message.h"
#include "framework/dlg_SelctStore.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "AppEnvironment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace framework;
using testing_support::MessageRecorder;
using testing_support::TempAppDir;

namespace {

// deleteLater only posts an event. Sending the DeferredDelete events for all objects carries it
// out here, where no event loop runs to do so.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Column 0 holds the store code, so comparing this list checks both the rows and their order.
QStringList listed(const TdlgSelctStore &dialog)
{
    QStringList codes;
    for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
        codes << dialog.ListView1->topLevelItem(i)->text(0);
    return codes;
}

// Stores: S001 (N, default), S002 (N), S003 (S, default), S004 (O'X region).
class SelectStore : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    SelectStore() : AppEnvironment(Builder().appFolder()) {}

    // The dialog fills its lists while it is constructed, so the rows must be written and the
    // connection open before a test body makes one.
    void SetUp() override
    {
        testing_support::Seed seed;
        seed.rows("POSSYS", "MAS_REGION", {"M_CODE"}, {{"N"}, {"S"}, {"O'X"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION", "M_DEFAULT"}, {{"S001", "One", "N", "T"},
                                                                   {"S002", "Two", "N", "F"},
                                                                   {"S003", "Three", "S", "T"},
                                                                   {"S004", "Four", "O'X", "F"}});
        seed.writeTo(dbs);
        system = std::make_unique<data::Connection>("CoMainMenuDB", "POSSYS", true, true);
    }

    std::unique_ptr<data::Connection> system;  // the rights module's system-data connection
};

}  // namespace

// The steps share one dialog and build on each other: both modal runs need the four rows that the
// ALL step leaves in the list.
TEST_F(SelectStore, ListsDefaultStoresThenARegionAndReturnsTheTicked)
{
    TdlgSelctStore dialog;
    QStringList regions;
    for (int i = 0; i < dialog.cboRegion->count(); ++i)
        regions << dialog.cboRegion->itemText(i);
    // ALL stands in front of the region codes, which are sorted.
    EXPECT_EQ(regions, QStringList({"ALL", "N", "O'X", "S"}));
    EXPECT_EQ(listed(dialog), QStringList({"S001", "S003"}));
    EXPECT_EQ(dialog.ListView1->topLevelItem(1)->text(2), "S");

    dialog.cboRegion->setCurrentText("O'X");  // a quote in the code stays data
    dialog.SBtnDefault->click();
    EXPECT_EQ(listed(dialog), QStringList({"S004"}));
    // At opening, ALL went with the two default stores alone. After the button it gives all four,
    // default or not.
    dialog.cboRegion->setCurrentText("ALL");
    dialog.SBtnDefault->click();
    EXPECT_EQ(listed(dialog), QStringList({"S001", "S002", "S003", "S004"}));

    // Set before SelectStores, which runs the dialog through the modal service. The callback plays
    // the user, and unticking row 1 takes S002 out of the answer.
    messages.onNextModal([&](QDialog *) {
        dialog.SBtnTickAll->click();
        dialog.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        dialog.SBtnOK->click();
        return dialog.result();
    });
    EXPECT_EQ(dialog.SelectStores(), QStringList({"S001", "S003", "S004"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // All rows are ticked when Cancel is clicked, so the empty answer shows that the result counts
    // and not the ticks.
    messages.onNextModal([&](QDialog *) {
        dialog.SBtnTickAll->click();
        dialog.SBtnCancel->click();
        return dialog.result();
    });
    EXPECT_TRUE(dialog.SelectStores().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(SelectStore, OkNeedsListedRowsAndNoneTickedGivesAnEmptyList)
{
    // Without a default store the list is empty at opening, which is the case OK has to refuse.
    dbs.exec("POSSYS", "UPDATE MAS_STORE SET M_DEFAULT = 'F'");
    TdlgSelctStore dialog;
    EXPECT_TRUE(listed(dialog).isEmpty());
    // -1 is neither Accepted nor Rejected, so finding it unchanged proves that OK did not close
    // the dialog.
    dialog.setResult(-1);
    dialog.SBtnOK->click();
    EXPECT_EQ(dialog.result(), -1);  // stays open
    // Once rows are listed OK is accepted, even though none is ticked.
    dialog.SBtnDefault->click();
    dialog.SBtnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.stores().isEmpty());
}

// The region is chosen from the list; typed letters do not search it.
TEST_F(SelectStore, TheRegionListIgnoresTypedKeys)
{
    MessageRecorder messages;
    TdlgSelctStore dialog;
    ASSERT_EQ(dialog.cboRegion->currentText(), "ALL");
    for (const char *typed : {"S", "n", "O", " "}) {
        // Key code 0 with only a text leaves nothing but the typed character to act. S, n and O
        // each begin a region in the list.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QCoreApplication::sendEvent(dialog.cboRegion, &key);
        EXPECT_EQ(dialog.cboRegion->currentText(), "ALL") << typed;
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.cboRegion, &down);
    EXPECT_NE(dialog.cboRegion->currentText(), "ALL");  // choosing with the arrows still works
}

TEST(SmallDialogs, WaitBoxAndProgressWindowFreeThemselves)
{
    ShowWaitBox("Please Wait...");
    // A QPointer turns null when its object is deleted, so it can be asked after the box has gone.
    QPointer<TdlgMessage> box = dlgMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Label1->text(), "Please Wait...");
    EXPECT_TRUE(box->isVisible());
    CloseWaitBox();
    // dlgMessage gives null already before the flush; the QPointer is checked after it.
    EXPECT_EQ(dlgMessage(), nullptr);
    flushDeletes();
    EXPECT_FALSE(box);
    CloseWaitBox();  // none open: nothing happens

    // No delete follows: the close button makes the window free itself once the posted deletes are
    // sent.
    QPointer<TdlgMemo> memo = new TdlgMemo;
    memo->AddLine("Store S001");
    memo->AddLine("Store S002");
    // The test never calls show, so it is AddLine that brings the window up.
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(memo->BtnClose->isVisible());
    EXPECT_EQ(memo->Memo1->toPlainText(), "Store S001\nStore S002");
    // click() needs an enabled button, not a visible one, so it works on the hidden button.
    memo->BtnClose->click();
    flushDeletes();
    EXPECT_FALSE(memo);
}
