// Measures the extraction of the receive journal by SKU for the last year of
// the generated data (all stores, status Post), as ratios within one run:
//  1. the bare fetch: a forward-only QSqlQuery over the aggregate query,
//     every value of every row read;
//  2. our open of the same query into a dataset;
//  3. the copy of those rows, completed from the item master, into the work
//     table (one transaction), against (1); the goal is at most 1.5.
// First the item master alone (50,000 items of mostly text columns), read
// bare and into a dataset by turns, and indexed by link id: medians.
// Usage: bench_sku_extract FOLDER [items]   (POSSYS/POSAPP/POSSTK.FDB as
// `posgen --scale large --out FOLDER` writes them; "items": the item master
// alone)

#include "bench/support/OneDatabase.h"
#include "framework/bysku/PluSummary.h"
#include "journals/bysku/PluJournals.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Every value of every row of `sql`, as a forward-only QSqlQuery gives them.
qint64 bareFetch(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return -1;
    const int columns = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sku_extract FOLDER\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    bench::writeAliases(data.absolutePath(), dir.path());
    data::Connection stk(QStringLiteral("CoStkLedgerFilterStk"), QStringLiteral("POSSTK"), true, true);
    data::Connection appDb(QStringLiteral("CoStkLedgerFilterApp"), QStringLiteral("POSAPP"), true, true);

    data::Dataset last;
    last.setDatabaseName(stk.databaseName());
    last.setSql(QStringLiteral("Select Max(S_Date) From Stk_SLedger Where S_Document = 'R'"));
    last.open();
    const QDate to = last.field(0).value().toDate();
    framework::bysku::PluChoices choices;
    choices.from = to.addYears(-1).addDays(1);
    choices.to = to;
    const framework::bysku::PluJournal journal = journals::bysku::receivePluJournal();
    const QString sql = framework::bysku::pluAggregateSql(journal, choices);

    // The item master, read once when the filter opens (not part of the extraction).
    const QString itemSql = QStringLiteral("Select M_PluCode, M_Desc, M_ODesc, M_Color, M_Size, M_Barcode, M_Alu, "
                                           "M_Brand, M_Category, M_Group, M_Department, M_Default_Supplier, "
                                           "M_PluLinkId From Mas_Stock");
    data::Dataset items;
    items.setDatabaseName(appDb.databaseName());
    items.setSql(itemSql);
    {
        std::vector<double> bare, open, index;
        qint64 itemRows = 0;
        for (int round = 0; round < 7; ++round) {
            QElapsedTimer t;
            t.start();
            itemRows = bareFetch(appDb.database(), itemSql);
            bare.push_back(seconds(t));
            items.close();
            t.restart();
            items.open();
            open.push_back(seconds(t));
            t.restart();
            const framework::bysku::PluItems indexed(items);
            index.push_back(seconds(t));
        }
        std::printf("item master, %lld rows, medians of 7: bare fetch %.3f s; our open %.3f s (ratio %.2f); "
                    "indexed %.3f s\n",
                    itemRows, median(bare), median(open), median(open) / median(bare), median(index));
    }
    if (argc > 2 && QLatin1String(argv[2]) == QLatin1String("items"))
        return 0;
    const framework::bysku::PluItems master(items);

    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer t;
        t.start();
        qint64 bareRows = 0;
        {
            QSqlQuery q(stk.database());
            q.setForwardOnly(true);
            stk.database().transaction();
            if (!q.exec(sql)) {
                std::fprintf(stderr, "bare fetch failed\n");
                return 1;
            }
            const int columns = q.record().count();
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    (void)q.value(c);
                ++bareRows;
            }
            q.finish();
            stk.database().rollback();
        }
        const double bare = seconds(t);

        t.restart();
        data::Dataset aggregate;
        aggregate.setDatabaseName(stk.databaseName());
        aggregate.setSql(sql);
        aggregate.open();
        const double open = seconds(t);

        data::WorkTable table(framework::bysku::pluWorkFolder(dir.path(), QStringLiteral("BENCH")), journal.tableFile,
                              framework::bysku::pluSummaryLayout());
        t.restart();
        int copied = 0;
        framework::bysku::copyPluSummary(table, aggregate, master, nullptr, [&copied](int n) {
            copied = n;
            return true;
        });
        const double copy = seconds(t);
        std::printf("round %d: %s to %s, %lld summed rows (%d copied)\n", round,
                    qPrintable(choices.from.toString(Qt::ISODate)), qPrintable(choices.to.toString(Qt::ISODate)),
                    bareRows, copied);
        std::printf("  bare fetch %.3f s; our open %.3f s (ratio %.2f); copy into the work table %.3f s (ratio %.2f, goal <= 1.5)\n",
                    bare, open, open / bare, copy, copy / bare);
    }
    return 0;
}
