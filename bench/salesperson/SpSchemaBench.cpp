// Measures the sales person report's extraction, as figures within one run:
//  1. the bare fetch of the month's sales per promoter (a forward-only
//     QSqlQuery over the report's statement, the last month of the data);
//  2. our open of the same statement into a dataset;
//  3. the processing of 100 and of 10,000 sales persons (bracket lookup over
//     five schemas of ten brackets, rows ordered, written to the work table
//     in one transaction); the goal for 100 is well under a second.
// Usage: bench_sp_schema FOLDER   (POSSTK.FDB as `posgen --scale large --out FOLDER` writes it)

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "sales/salesperson/SpSchema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace sales::salesperson;

namespace {

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// `count` people over five schemas and two groups, with their month's sales.
double process(int count, const QString &folder)
{
    QList<CommissionBracket> brackets;
    for (int s = 0; s < 5; ++s)
        for (int b = 0; b < 10; ++b)
            brackets.append({QStringLiteral("SCH%1").arg(s), b + 1, b * 10000.0, b * 10000.0 + 9999.99, 1 + b * 0.5});
    QHash<QString, SpPerson> people;
    QHash<QString, QString> groups{{QStringLiteral("G0"), QStringLiteral("Floor")}, {QStringLiteral("G1"), QStringLiteral("Counter")}};
    QList<QPair<QString, double>> sales;
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        people.insert(code, {QStringLiteral("Person %1").arg(i), QStringLiteral("G%1").arg(i % 2),
                             QStringLiteral("SCH%1").arg(i % 5)});
        sales.append({code, (i * 7919) % 100000 + 0.37});
    }
    data::WorkTable table(folder, QLatin1String(SpSchemaTableFile), spSchemaLayout());
    QElapsedTimer t;
    t.start();
    const QList<SpSchemaRow> rows = spSchemaRows(sales, people, groups, brackets, SpSort::Description);
    qsizetype next = 0;
    table.fill([&](QVariantList &values) {
        if (next == rows.size())
            return false;
        values = workTableValues(rows.at(next++));
        return true;
    });
    return seconds(t);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sp_schema FOLDER\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    bench::writeAliases(data.absolutePath(), dir.path());
    data::Connection stk(QStringLiteral("CoSpSaleSchemaStk"), QStringLiteral("POSSTK"), true, true);

    data::Dataset last;
    last.setDatabaseName(stk.databaseName());
    last.setSql(QStringLiteral("Select Max(Sdtl_CloseDate) From Pos_SalesDtl"));
    last.open();
    const QDate to = last.field(0).value().toDate();
    SpSalesChoices choices;
    choices.month = to.month();
    choices.year = to.year();
    const QString sql = spSalesSql(choices);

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
            while (q.next()) {
                (void)q.value(0);
                (void)q.value(1);
                ++bareRows;
            }
            q.finish();
            stk.database().rollback();
        }
        const double bare = seconds(t);
        t.restart();
        data::Dataset sales;
        sales.setDatabaseName(stk.databaseName());
        sales.setSql(sql);
        sales.open();
        const double open = seconds(t);
        const double hundred = process(100, data::userWorkFolder(dir.path(), QStringLiteral("B100")));
        const double tenThousand = process(10000, data::userWorkFolder(dir.path(), QStringLiteral("B10000")));
        std::printf("round %d: %d/%d, %lld promoters\n", round, choices.month, choices.year, bareRows);
        std::printf("  bare fetch %.3f s; our open %.3f s (ratio %.2f)\n", bare, open, open / bare);
        std::printf("  processing 100 persons %.4f s (ratio %.3f to the fetch), 10,000 persons %.3f s\n", hundred,
                    hundred / bare, tenThousand);
    }
    return 0;
}
