// The stock analyses' reports are made from what Extract was built from:
// controls changed after Extract (locked on screen, set here all the same)
// change nothing of the report OK makes.

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "PreviewToPdf.h"
#include "StkOrdFixture.h"

#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"
#include "stockanalysis/dlg_StkOrdFilter.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"
#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"
#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
             return reportAfterChange<stockanalysis::analysis::TdlgStkFSMoveFilterN>(env, [](stockanalysis::analysis::TdlgStkFSMoveFilterN &f) {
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

// The movement report's grouping, view and unit prices are the extracted ones.
TEST(ReportFromExtraction, TheMovementReportPrintsTheExtractedViewWithoutUnitPricesAskedForLater)
{
    AppEnvironment::Builder b = fixture();
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    for (const QString &name : source.entryList({"Stock Movement By Brand*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    AppEnvironment env(b);
    const QString pdf = env.dir.file("move.pdf");
    TdlgStkMoveFilter f;
    f.BitBtn3->click();
    ASSERT_NE(f.extracted(), nullptr) << env.messages.texts().join(" | ").toStdString();
    f.groupBy->setCurrentIndex(int(MoveGroup::Supplier));
    f.viewStatus->setCurrentIndex(int(MoveView::Amount));
    f.CheckBox1->setChecked(true);
    testing_support::queuePreviewToPdf(env.messages, pdf);
    f.BitBtn1->click();
    EXPECT_EQ(env.messages.modalNames(), (QStringList{"dlgStkMoveB", "PreviewWindow", "PrintDialog"}));
    const QString text = testing_support::pdfLines(pdf).join('|');
    EXPECT_TRUE(inOrder(text, {"Stock Movement Report By Brand", "S01 (Harbour)", "Quantity Only", "B1", "Teas", "P1"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("PRICE LEVEL :")) << "no unit prices were extracted";
}
