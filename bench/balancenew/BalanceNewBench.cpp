// "Stock Balance Report (New)" on the generator's data, as figures of one run:
//  1. the refresh of the item-master copy (every item row with a change
//     date) into a copy of the stock database: rows per second;
//  2. the balance of the first store's region across both databases (the
//     local engine) against the same statement on the stock database alone
//     over its refreshed copy (target <= 1.5).
// Usage: balancenew_bench <folder>, the folder that `posgen --scale large
// --out <folder>` writes. Only a temporary copy of POSSTK.FDB is written.

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "stockbalance/balancenew/ItemMasterRefresh.h"
#include "stockbalance/balancenew/StkBalNSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

QStringList firstColumn(const QString &database, const QString &sql)
{
    data::Dataset d;
    d.setDatabaseName(database);
    d.setSql(sql);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.field(0).asString();
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: balancenew_bench <folder with POSSYS.FDB, POSAPP.FDB and POSSTK.FDB>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    if (!QFile::copy(source + "/POSSTK.FDB", dir.filePath("POSSTK.FDB"))) {
        std::fprintf(stderr, "No POSSTK.FDB in %s\n", argv[1]);
        return 1;
    }
    bench::writeAliases(source, dir.path(), {{QStringLiteral("POSSTK"), dir.filePath("POSSTK.FDB")}});

    data::Connection sys("NewStkBalSys", "POSSYS", true, true);
    data::Connection app("NewStkBalApp", "POSAPP", true, true);
    data::Connection stk("NewStkBalStk", "POSSTK", true, true);

    stockbalance::ItemRefreshResult refreshed;
    double tRefresh = 0;
    {
        data::Connection write("NewStkBalStkWrite", "POSSTK", false, true);
        QElapsedTimer t;
        t.start();
        refreshed = stockbalance::refreshItemCopy(app, write, QDate(2000, 1, 1));
        tRefresh = ms(t);
    }

    const QString region = firstColumn("NewStkBalSys", "Select M_Region From Mas_Store Order By M_Code").value(0);
    stockbalance::NewBalanceChoices c;
    c.store = {framework::filter::StoreScope::Region, region,
               firstColumn("NewStkBalSys", "Select M_Code From Mas_Store Where M_Region = " + data::quotedStr(region) + " Order By M_Code")};
    const QString crossSql = stockbalance::newBalanceSql(c);
    c.stockOnly = true;
    const QString stockSql = stockbalance::newBalanceSql(c);

    double tCross = 1e300, tStock = 1e300;
    int crossRows = 0, stockRows = 0;
    for (int round = 0; round < 3; ++round) {
        data::Dataset cross;
        cross.setSql(crossSql);
        QElapsedTimer t;
        t.start();
        cross.open();
        crossRows = cross.recordCount();
        tCross = std::min(tCross, ms(t));

        data::Dataset alone;
        alone.setDatabaseName(QStringLiteral("NewStkBalStk"));
        alone.setSql(stockSql);
        t.restart();
        alone.open();
        stockRows = alone.recordCount();
        tStock = std::min(tStock, ms(t));
    }
    std::printf("refresh: %d changed, %d written, %d refused, %d removed in %.1f ms (%.0f rows/s)\n", refreshed.changed,
                refreshed.written, refreshed.failed, refreshed.removed, tRefresh,
                tRefresh > 0 ? refreshed.changed / (tRefresh / 1000.0) : 0.0);
    std::printf("region %s (%lld stores): %d rows across both databases, %d rows on the stock database alone\n",
                qPrintable(region), qsizetype(c.store.regionStores.size()), crossRows, stockRows);
    std::printf("%-52s %9.1f ms vs %9.1f ms  ratio %.2f (target <= 1.5) %s\n", "balance: two databases vs stock alone",
                tCross, tStock, tCross / tStock, tCross / tStock <= 1.5 ? "ok" : "OVER");
    return 0;
}
