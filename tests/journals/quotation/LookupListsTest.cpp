// Every range, store and region list of the quotation filter opens its
// lookup window on the fixture databases, shows rows and searches them.
#include "JournalFixture.h"

#include "framework/LookCboDlg2.h"
#include "framework/LookDlgForm.h"
#include "journals/quotation/dlg_QuotationFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace journal_fixture;

TEST(QuotationFilterLookups, EveryListWindowShowsRowsAndSearchesWithoutAnError)
{
    QuotationEnv env;
    journals::TdlgQuotationFilter filter;
    const QList<framework::TLookupComboDg *> combos = filter.findChildren<framework::TLookupComboDg *>();
    ASSERT_GE(combos.size(), 8);  // three ranges of two ends, the store and the region
    for (framework::TLookupComboDg *combo : combos) {
        SCOPED_TRACE(combo->objectName().toStdString());
        EXPECT_TRUE(combo->AutoDropDown());  // typing into it drops the list down
        env.messages.clear();
        int shown = -1;
        int found = -1;
        env.messages.onNextModal([&](QDialog *dialog) {
            auto *window = qobject_cast<framework::TfrmLookupDlg *>(dialog);
            if (!window || !window->dataset()->isOpen())
                return int(QDialog::Rejected);
            shown = window->gridModel()->rowCount();
            // A search on the first code runs the list's SQL once more.
            auto *chars = dialog->findChild<QLineEdit *>(QStringLiteral("edtSearchChr"));
            chars->setText(window->dataset()->fieldByName(QStringLiteral("M_CODE")).asString());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(chars, &enter);
            found = window->dataset()->isOpen() ? window->gridModel()->rowCount() : -1;
            return int(QDialog::Rejected);
        });
        combo->DropDown();
        EXPECT_EQ(env.messages.modalNames().size(), 1);
        EXPECT_GT(shown, 0);
        EXPECT_GE(found, 1);
        EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    }
}
