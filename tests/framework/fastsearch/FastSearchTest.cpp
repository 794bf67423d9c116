// The quick locate of the enquiry screens: hits, misses and cancel.

#include "framework/dlg_FastSearch.h"
#include "platform/data/Dataset.h"
#include "MessageRecorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using framework::TdlgFastSearch;

namespace {

enum By { Sku = 0, Barcode = 1, Alu = 2 };
using Entry = int (TdlgFastSearch::*)(data::Dataset *);

// An enquiry screen's item table in its index order (SKU code, then link
// code); the rows are stored out of that order so that "first" means first in
// the index, not first stored.
class FastSearch : public ::testing::Test {
protected:
    FastSearch()
    {
        data::ResultSet rows;
        for (const char *name : {"M_PLULINKID", "M_PLUCODE", "M_LINKCODE", "M_BARCODE", "M_ALU"})
            rows.columns.append({QLatin1String(name), QMetaType::QString, 40});
        rows.rows = {{"L3", "B001", "LB1", "999", "X-3"},
                     {"L2", "A002", "LA2", "999", "x-2"},
                     {"L1", "A001", "LA1", "111", "X-1"},
                     {"L4", "A002", "LA0", "222", "X-4"}};
        items.setRows(rows);
        items.setIndexFieldNames(QStringLiteral("M_PluCode;M_LinkCode"));
        QObject::connect(&items, &data::Dataset::currentChanged, [this] { ++moves; });
    }

    QString current() const { return items.fieldByName(QStringLiteral("M_PLULINKID")).asString(); }

    // Opens the dialog through `entry`, lets the user type `code`, pick `by`
    // and press OK (or Cancel); checks that the dialog is freed afterwards.
    void run(By by, const QString &code, bool ok = true, Entry entry = &TdlgFastSearch::SearchStockCard,
             const QString &otherKey = {})
    {
        messages.onNextModal([=](QDialog *d) {
            auto *form = qobject_cast<TdlgFastSearch *>(d);
            form->show();
            form->edtCode->setText(code);
            form->rgSearchBy->findChildren<QRadioButton *>().at(by)->click();
            if (!otherKey.isEmpty())
                form->TargetKey = otherKey;
            (ok ? form->BitBtn1 : form->BitBtn2)->click();
            EXPECT_FALSE(form->isVisible()) << "the dialog closes, also after a miss";
            return form->result();
        });
        QPointer<TdlgFastSearch> dialog = new TdlgFastSearch;
        EXPECT_EQ(framework::dlgFastSearch(), dialog.data());
        (dialog->*entry)(&items);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "the dialog frees itself when it closes";
        EXPECT_EQ(framework::dlgFastSearch(), nullptr);
    }

    data::Dataset items;
    int moves = 0;
    testing_support::MessageRecorder messages;
};

TEST_F(FastSearch, LocatesTheTypedCodeExactlyOrReportsTheMiss)
{
    const struct {
        By by;
        const char *code;
        const char *found;    // link id of the new current row; "" for a miss
        const char *message;  // the error of a miss
    } cases[] = {
        {Sku, "A002", "L4", ""},  // two items share the SKU code: the lower link code comes first
        {Sku, "a002", "", "Sku Code Not Found !"},  // case-sensitive
        {Sku, "A002 ", "", "Sku Code Not Found !"},  // not trimmed
        {Barcode, "999", "L2", ""},  // shared barcode: first in index order, not first stored (L3)
        {Barcode, "99", "", "Barcode Not Found !"},  // whole value only
        {Alu, "X-3", "L3", ""},
        {Alu, "X-2", "", "ALU Not Found !"},  // stored as "x-2"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 by %2").arg(QLatin1String(c.code)).arg(int(c.by)).toStdString());
        items.first();
        moves = 0;
        messages.clear();
        run(c.by, QLatin1String(c.code));
        if (*c.found) {
            EXPECT_EQ(current(), QLatin1String(c.found));
            EXPECT_EQ(moves, 1) << "the enquiry screen is told the item changed";
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            EXPECT_EQ(current(), "L1") << "a miss leaves the row where it was";
            EXPECT_EQ(moves, 0);
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages().first().kind, platform::MessageKind::Error);
            EXPECT_EQ(messages.lastText(), QLatin1String(c.message));
        }
    }
}

TEST_F(FastSearch, EveryEnquiryEntryMovesTheTableItWasGiven)
{
    const Entry entries[] = {&TdlgFastSearch::SearchStockArea, &TdlgFastSearch::SearchStockCard,
                             &TdlgFastSearch::SearchStockMove, &TdlgFastSearch::SearchStockPerf,
                             &TdlgFastSearch::SearchStockPurc, &TdlgFastSearch::SearchStockSale,
                             &TdlgFastSearch::SearchStockTurn, &TdlgFastSearch::SearchSuppReturn};
    for (const Entry entry : entries) {
        items.first();
        run(Sku, QStringLiteral("B001"), true, entry);
        EXPECT_EQ(current(), "L3");
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(FastSearch, CancelAndAKeyOfNoEnquiryScreenLeaveTheItemAlone)
{
    items.first();
    messages.onNextModal([](QDialog *d) {
        auto *form = qobject_cast<TdlgFastSearch *>(d);
        EXPECT_EQ(form->windowTitle(), "Fast Search");
        EXPECT_EQ(form->searchBy(), 0) << "\"Sku Code\" is selected when the dialog opens";
        return QDialog::Rejected;  // closed from the title bar
    });
    QPointer<TdlgFastSearch> dialog = new TdlgFastSearch;
    dialog->SearchStockArea(&items);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "freed even when closed without its buttons";

    run(Sku, QStringLiteral("B001"), /*ok*/ false);
    run(Sku, QStringLiteral("B001"), true, &TdlgFastSearch::SearchStockArea, QStringLiteral("STOCKLIST"));
    EXPECT_EQ(current(), "L1");
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
