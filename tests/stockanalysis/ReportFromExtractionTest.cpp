// The stock analyses' reports are made from what Extract was built from:
// controls changed after Extract (locked on screen, set here all the same)
// change nothing of the report OK makes.

#include "StkOrdFixture.h"

#include "framework/dlg_Report.h"
#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"
#include "stockanalysis/dlg_StkOrdFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stockanalysis;
using namespace stkord_fixture;
using testing_support::AppEnvironment;

namespace {

// Extract with the filter's defaults, `change` its controls, then OK: the
// report dialog's name and document, "<name> / <document>".
template <class Filter>
QString reportAfterChange(AppEnvironment &env, std::function<void(Filter &)> change)
{
    Filter f;
    f.BitBtn3->click();
    EXPECT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
    change(f);
    QString report;
    env.messages.onNextModal([&report](QDialog *dialog) {
        auto *r = qobject_cast<framework::TdlgReport *>(dialog);
        report = dialog->objectName() + " / " + (r ? r->DocName() : QString());
        return int(QDialog::Rejected);
    });
    f.BitBtn1->click();
    return report;
}

// The reorder and alert filter takes its mode from the catalogue title.
struct ReorderFilter : TdlgStkOrdFilter {
    ReorderFilter() : TdlgStkOrdFilter(QLatin1String(ReorderTitle)) {}
};

}  // namespace

TEST(ReportFromExtraction, TheReportIsOfTheExtractedGrouping)
{
    AppEnvironment env(fixture());
    const struct {
        const char *family;
        std::function<QString()> run;
        QString report;
    } cases[] = {
        {"reorder",
         [&env] {
             return reportAfterChange<ReorderFilter>(
                 env, [](ReorderFilter &f) { f.groupBy->setCurrentIndex(int(StkOrdGrouping::Supplier)); });
         },
         "dlgStkOrdB / Stock Reorder By Brand"},
        {"reorder by year-to-date sales",
         [&env] {
             return reportAfterChange<TdlgStkOrdDTYFilter>(
                 env, [](TdlgStkOrdDTYFilter &f) { f.groupBy->setCurrentIndex(int(ReorderGroup::Category)); });
         },
         "dlgStkOrdDTY / Stock Reorder By YTD Sales - Brand"},
        {"stock take variance",
         [&env] {
             return reportAfterChange<TdlgStkTakeFilter>(
                 env, [](TdlgStkTakeFilter &f) { f.groupBy->setCurrentIndex(int(TakeGroup::Department)); });
         },
         "dlgStkTakeB / Stock Take Variance By Brand"},
        {"fast and slow moving",
         [&env] {
             return reportAfterChange<stockanalysis::analysis::TdlgStkFSMoveFilterN>(
                 env, [](stockanalysis::analysis::TdlgStkFSMoveFilterN &f) {
                     f.groupBy->setCurrentIndex(int(stockanalysis::analysis::SalesStkGroup::Brand));
                 });
         },
         "dlgStkFSMoveR / Stock FS Moving By Department"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.run(), c.report) << c.family;
        env.messages.clear();
    }
}
