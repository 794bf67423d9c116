// The stock balance by brand for all stores on the generator's data, as
// ratios within one run:
//  1. the extraction (the two-database statement through data::Dataset)
//     against a bare QSqlQuery fetch of the same joined rows on one database
//     that holds both tables (target <= 1.5);
//  2. extraction plus rendering of the default template (target < 10 s).
// Usage: stockbalance_bench <folder>, the folder holding POSAPP.FDB and
// POSSTK.FDB as `posgen --scale large --out <folder>` writes them. The
// one-database copy is built in a temporary folder.

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"
#include "stockbalance/StkBalSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const char *const ItemColumns =
    "M_PLULINKID, M_PLUCODE, M_DESC, M_TYPE, M_COLOR, M_SIZE, M_STOCKPACK, M_ODESC, M_GROUP, M_DEFAULT_SUPPLIER, "
    "M_DEPARTMENT, M_CATEGORY, M_BRAND, M_SHELF, M_SUB_BRAND, M_SUB_CATEGORY, M_SUB_DEPARTMENT, M_SUB_GROUP, "
    "M_BARCODE, M_ALU, M_CS_ROW, M_CS_COL, M_UNITCOST";

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: stockbalance_bench <folder with POSAPP.FDB and POSSTK.FDB>\n");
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
    // The connections of the family's data module and the brand list its lookup reads.
    data::Connection app("CoStkBalFilterApp", "POSAPP", true, true);
    data::Connection stk("CoStkBalFilterStk", "POSSTK", true, true);
    data::Dataset brands;
    brands.setDatabaseName(QStringLiteral("CoStkBalFilterApp"));
    brands.setSql(QStringLiteral("Select M_Code, M_Desc From Mas_Brand Order By M_Code"));
    brands.open();
    data::Dataset qryBal;
    qryBal.addLookupField(QStringLiteral("BrandDesc"), QStringLiteral("M_BRAND"), &brands, QStringLiteral("M_CODE"),
                          QStringLiteral("M_DESC"));

    stockbalance::BalanceChoices choices;  // by brand, all stores, unit cost
    const QString sql = stockbalance::balanceSql(choices);
    const QString oneDb = bench::withoutPrefixes(sql);

    int rows = 0;
    qint64 sink = 0;
    const auto bare = [&] {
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
    double tBare = 1e300, tExtract = 1e300, tWhole = 1e300;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        bare();
        tBare = std::min(tBare, ms(t));

        data::Dataset &balance = qryBal;
        balance.close();
        balance.setSql(sql);
        t.restart();
        balance.open();
        tExtract = std::min(tExtract, ms(t));

        report::Report r(QStringLiteral("ppRStkBalB"));
        r.loadFromFile(QStringLiteral(PROJECT_TEMPLATES "/analysis/Stock Balance By Brand.rtm"));
        report::DatasetPipeline pipeline(QStringLiteral("ppDBStkBalB"), &balance);
        r.registerPipeline(&pipeline);
        for (const char *handler : {"ppVStoreFromCalc", "ppVPeriodCalc", "ppVariable1Calc", "ppVariable2Calc",
                                    "ppVariable10Calc"})
            r.registerCalcHandler(QLatin1String(handler), [](report::Variable &, QVariant &value) { value = QStringLiteral("x"); });
        const report::PageList list = r.render();
        pages = int(list.pages.size());
        tWhole = std::min(tWhole, ms(t));
        sink += balance.recordCount();
    }
    std::printf("balance by brand, all stores: %d rows, %d pages\n", rows, pages);
    std::printf("%-52s %9.1f ms vs %9.1f ms  ratio %.2f (target <= 1.5) %s\n", "extraction: two databases vs bare fetch on one",
                tExtract, tBare, tExtract / tBare, tExtract / tBare <= 1.5 ? "ok" : "OVER");
    std::printf("%-52s %9.1f ms (target < 10000) %s\n", "extraction and rendering", tWhole, tWhole < 10000 ? "ok" : "OVER");
    return sink == 42 ? 1 : 0;
}
