// The multi-store crosstab by brand over all stores on the generator's data,
// as ratios within one run:
//  1. the extraction (the two-database statement through data::Dataset)
//     against a bare QSqlQuery fetch of the same rows on one database that
//     holds both tables (target <= 1.5);
//  2. the rendering of the default crosstab template over the extracted rows
//     (target < 10 s), with the resident memory it adds per page (flat: the
//     pages spill to disk as they are made).
// Usage: stockbalance_crosstab_bench <folder>, the folder holding POSAPP.FDB
// and POSSTK.FDB as `posgen --scale large --out <folder>` writes them.

#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "platform/core/Paths.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"
#include "stockbalance/crosstab/CrosstabSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const char *const ItemColumns = "M_PLULINKID, M_PLUCODE, M_DESC, M_TYPE, M_COLOR, M_SIZE, M_GROUP, M_DEPARTMENT, "
                                "M_CATEGORY, M_BRAND, M_BARCODE, M_ALU, M_CS_ROW, M_CS_COL, M_UNITCOST";

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int run(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const data::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.what());  // a database held by another process, a missing file
        return 1;
    }
}

int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: stockbalance_crosstab_bench <folder with POSAPP.FDB and POSSTK.FDB>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    if (!bench::writeAliasesWithOneDatabase(source, dir.path()))
        return 1;

    data::Connection all("dbAll", "POSALL", false, true);
    {
        data::Connection app("dbItems", "POSAPP", true, true);
        bench::copyItemMaster(app.database(), all.database(), QLatin1String(ItemColumns));
    }
    data::Connection app("CoStkBalFilterApp", "POSAPP", true, true);
    data::Connection stk("CoStkBalFilterStk", "POSSTK", true, true);

    stockbalance::crosstab::CrossChoices choices;  // by brand, all stores, plain, barcode
    const QString sql = stockbalance::crosstab::crossBalanceSql(choices);
    const QString oneDb = bench::withoutPrefixes(sql);

    int rows = 0;
    qint64 sink = 0;
    const bool noBare = qEnvironmentVariableIsSet("BENCH_NO_FLOOR");  // for profiling ours alone
    const auto bare = [&] {
        if (noBare)
            return;
        QSqlQuery q(all.database());
        q.setForwardOnly(true);
        if (!q.exec(oneDb))
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        const int n = q.record().count();
        rows = 0;
        while (q.next()) {
            ++rows;
            for (int i = 0; i < n; ++i)
                sink += q.value(i).isNull() ? 0 : 1;
        }
    };
    bare();  // warm the caches of both sides once
    double tBare = 1e300, tExtract = 1e300, tRender = 1e300;
    int pages = 0;
    long perPage = 0;
    data::Dataset balance;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer t;
        t.start();
        bare();
        tBare = std::min(tBare, ms(t));

        balance.close();
        balance.setSql(sql);
        t.restart();
        balance.open();
        tExtract = std::min(tExtract, ms(t));

        report::Report r(QStringLiteral("ppRStkBalBStoreLinear"));
        r.loadFromFile(QStringLiteral(PROJECT_TEMPLATES "/analysis/Stock Balance Multi Store By Brand - Linear.rtm"));
        report::DatasetPipeline pipeline(QStringLiteral("ppDBStkBalBStoreLinear"), &balance);
        r.registerPipeline(&pipeline);
        for (const char *handler : {"ppVStoreFromCalc", "ppVPeriodCalc", "ppVariable1Calc"})
            r.registerCalcHandler(QLatin1String(handler), [](report::Variable &, QVariant &value) { value = QStringLiteral("x"); });
        const long before = bench::statusKiB("VmRSS:");
        t.restart();
        const report::PageList list = r.render();
        tRender = std::min(tRender, ms(t));
        pages = int(list.pages.size());
        perPage = pages ? (bench::statusKiB("VmRSS:") - before) / pages : 0;
        sink += balance.recordCount();
    }
    std::printf("multi-store crosstab by brand, all stores: %d rows, %d pages\n", rows, pages);
    std::printf("%-52s %9.1f ms vs %9.1f ms  ratio %.2f (target <= 1.5) %s\n", "extraction: two databases vs bare fetch on one",
                tExtract, tBare, tExtract / tBare, tExtract / tBare <= 1.5 ? "ok" : "OVER");
    std::printf("%-52s %9.1f ms (target < 10000) %s\n", "crosstab rendering", tRender, tRender < 10000 ? "ok" : "OVER");
    std::printf("%-52s %9ld kB\n", "resident memory added per page", perPage);
    return sink == 42 ? 1 : 0;
}
