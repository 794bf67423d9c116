// The stock movement report by brand for all stores, month to date, on the
// generator's large scale: the filter's Extract (store check, unit prices,
// every item's sums, promotion totals, item list) and the rendering of the
// default template "Stock Movement By Brand - Quantity" over its datasets,
// timed as one whole preview (target < 10 s), with the statements sent by
// the whole run (target: a handful, whatever the number of items). The
// extraction's share and the rendering's are printed as ratios of the whole.
// Usage: bench_stock_movement <folder with POSSYS.FDB, POSAPP.FDB, POSSTK.FDB>

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"
#include "stockanalysis/movement/dlg_StkMoveFilter.h"
#include "stockanalysis/movement/dm_StkMoveFilter.h"
#include "framework/filter/FilterControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_stock_movement <folder with POSSYS.FDB, POSAPP.FDB and POSSTK.FDB>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    bench::writeAliases(source, dir.path());

    double best = 1e300, bestExtract = 0;
    quint64 statements = 0;
    int items = 0, pages = 0;
    for (int round = 0; round < 2; ++round) {
        stockanalysis::TdlgStkMoveFilter filter;  // lists read before the clock starts, as the dialog opens
        filter.storeBox()->radio(framework::filter::StoreOption::All)->setChecked(true);
        const quint64 before = data::Connection::statementsSent();
        QElapsedTimer t;
        t.start();
        filter.ExtractData();
        filter.ApplyFilterCriteria();
        const double extract = ms(t);
        data::Dataset *rows = filter.extracted();
        if (!rows) {
            std::fprintf(stderr, "nothing extracted\n");
            return 1;
        }
        report::Report r(QStringLiteral("ppRStkMoveB"));
        r.loadFromFile(QStringLiteral(PROJECT_TEMPLATES "/analysis/Stock Movement By Brand - Quantity.rtm"));
        report::DatasetPipeline pipeline(QStringLiteral("ppDBStkMoveB"), rows);
        report::DatasetPipeline promotions(QStringLiteral("ppDBSalesDisc"), filter.module().tblSalesDisc);
        r.registerPipeline(&pipeline);
        r.registerPipeline(&promotions);
        for (const char *handler : {"ppVStoreFromCalc", "ppVPeriodCalc", "ppVariable1Calc", "ppVariable2Calc",
                                    "ppVariable3Calc"})
            r.registerCalcHandler(QLatin1String(handler), [](report::Variable &, QVariant &value) { value = QStringLiteral("x"); });
        const report::PageList list = r.render();
        const double whole = ms(t);
        pages = int(list.pages.size());
        items = rows->recordCount();
        statements = data::Connection::statementsSent() - before;
        if (whole < best) {
            best = whole;
            bestExtract = extract;
        }
        filter.reject();
    }
    std::printf("stock movement by brand, all stores, month to date: %d items, %d pages\n", items, pages);
    std::printf("%-44s %9.1f ms (target < 10000) %s\n", "whole preview (extract + render)", best,
                best < 10000 ? "ok" : "OVER");
    std::printf("%-44s %9.1f ms (%.0f%% of the whole)\n", "  of which Extract", bestExtract, bestExtract / best * 100);
    std::printf("%-44s %9llu (target: a handful) %s\n", "statements sent", static_cast<unsigned long long>(statements),
                statements <= 8 ? "ok" : "OVER");
    return 0;
}
