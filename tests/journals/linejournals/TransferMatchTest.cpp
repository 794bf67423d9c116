// Transfer matching on its fixture: a matched, a missing and a duplicated
// upload reference, a transfer without reference, and the status filter.

#include "LineJournalsFixture.h"

#include "journals/JournalCatalogue.h"
#include "framework/filter/FilterControls.h"
#include "journals/transfermatch/dlg_WrposTransferFilter.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;

namespace {

// Sets one day, 5 March 2026, and the status by its visible text. On a combo box that can't be
// edited, setCurrentText() changes nothing when no item has that text, so the status must match an
// item exactly.
void chooseFixture(TdlgWrposTransferFilter &f, const QString &status)
{
    f.wwDBDateTimePicker1->setDate(QDate(2026, 3, 5));
    f.wwDBDateTimePicker2->setDate(QDate(2026, 3, 5));
    f.cbStatus->setCurrentText(status);
}

// Turns each row into one string of sending reference, upload reference, receiving reference and
// status. A transfer without a receiving keeps its empty part, as in 0000000062:UP-2::*Miss*. The
// walk moves the dataset's cursor and leaves it at the end.
QStringList rows(data::Dataset &d)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName("S_REFNO").asString() + ":" + d.fieldByName("S_SHIP2").asString() + ":" +
                   d.fieldByName("RECV_REFNO").asString() + ":" + d.fieldByName("MATCHING_STATUS").asString();
    return out;
}

}  // namespace

TEST(TransferMatch, EachTransferBesideItsReceivingAndTheStatusFilter)
{
    line_test::LineEnv env;
    journals::RegisterCatalogueEntries();
    const QString text = env.catalogueToPdf(
        "WRPOS Stock Transfer Journal - Matching",
        [](QDialog *d) {
            auto *f = qobject_cast<TdlgWrposTransferFilter *>(d);
            ASSERT_NE(f, nullptr);
            chooseFixture(*f, "All");
            f->bitbtn1->click();
            // The duplicated reference matches its first receiving; the transfer without one is left out.
            EXPECT_EQ(rows(*f->tblTRFsend), QStringList({"0000000061:UP-1:0000000032:*Pass*", "0000000062:UP-2::*Miss*",
                                                         "0000000063:UP-3:0000000033:*Pass*"}));
        },
        false);
    EXPECT_TRUE(line_test::inOrder(text, {"WRPOS Stock Transfer Journal - Matching", "Store : S1 to S1",
                                          "Date : 05/03/2026 to 05/03/2026", "S1", "Harbour", "0000000061", "S2",
                                          "Hill", "UP-1", "0000000032", "*Pass*", "0000000062", "UP-2", "*Miss*",
                                          "0000000063", "UP-3", "0000000033", "*Pass*"}))
        << text.toStdString();
    // 0000000064 is the transfer without an upload reference; it must be absent from the print as
    // well as from the rows.
    EXPECT_FALSE(text.contains("0000000064"));

    TdlgWrposTransferFilter f;
    // The two statuses split the three rows seen under All: one missing, two passed.
    const std::pair<QString, QStringList> filtered[] = {
        {"Missing", {"0000000062:UP-2::*Miss*"}},
        {"Pass", {"0000000061:UP-1:0000000032:*Pass*", "0000000063:UP-3:0000000033:*Pass*"}}};
    for (const auto &[status, expected] : filtered) {
        // The same dialog serves both rounds, so the second also shows that a new status replaces
        // the earlier result.
        chooseFixture(f, status);
        f.storeBox->radio(framework::filter::StoreOption::All)->setChecked(true);
        // The answer has to be registered before the click, because a modal dialog blocks until it
        // is closed. Rejecting it ends the report at once, and the rows can then be read.
        env.messages.onNextModal([](QDialog *) { return int(QDialog::Rejected); });
        f.bitbtn1->click();
        EXPECT_EQ(rows(*f.tblTRFsend), expected) << status.toStdString();
    }
}
