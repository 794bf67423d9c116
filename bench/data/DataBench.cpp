// Measures, as ratios within one run:
//  1. opening a 1,000,000-row query through data::Dataset against fetching
//     the same rows with a bare QSqlQuery (target <= 1.3);
//  2. a 1000-term "or" filter over 100,000 rows against an unfiltered pass
//     over the same rows (target <= 3).
// Usage: bench_data [rows]   (default 1000000; the database is built in a
// temporary folder and removed afterwards)

#include "db/ScratchDatabases.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(const char *what, double ours, double base, double target)
{
    const double ratio = ours / base;
    std::printf("%-52s %9.1f ms vs %9.1f ms  ratio %.2f (target <= %.1f) %s\n", what, ours, base, ratio, target,
                ratio <= target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;

    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    const QString file = dir.filePath("BENCH.FDB");
    db::createDatabase(file, "CREATE TABLE BIG (ID INTEGER NOT NULL, CODE VARCHAR(20), NAME CHAR(30),"
                             " QTY NUMERIC(15,3), DT DATE);");
    QFile ini(dir.filePath("Aliases.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[BENCH]\r\nDATABASE=BENCH.FDB\r\nCHARSET=UTF8\r\n");
    ini.close();

    data::Connection conn("dbBench", "BENCH");
    QElapsedTimer fill;
    fill.start();
    conn.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                             "INSERT INTO BIG VALUES (:I, 'C' || MOD(:I, 5000), 'Name ' || :I, :I / 7.0, "
                             "DATEADD(MOD(:I, 3000) DAY TO DATE '2020-01-01')); I = I + 1; END END")
                  .arg(rows));
    std::printf("filled %d rows in %.1f s\n", rows, double(fill.elapsed()) / 1000);

    const QString sql = QStringLiteral("SELECT ID, CODE, NAME, QTY, DT FROM BIG");
    // Warm the page cache once before measuring either side.
    {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        q.exec(sql);
        while (q.next()) {
        }
    }
    qint64 sink = 0;
    const auto bare = [&] {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        q.exec(sql);
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i)
                sink += q.value(i).isNull() ? 0 : 1;
    };
    // Only the open is timed; freeing the kept rows belongs to close.
    std::unique_ptr<data::Dataset> ds;
    const auto prepare = [&] {
        ds = std::make_unique<data::Dataset>();
        ds->setDatabaseName("dbBench");
        ds->setSql(sql);
    };
    const auto dataset = [&] {
        ds->open();
        sink += ds->recordCount();
    };
    double tBare = 0, tDataset = 0;
    // Interleaved so that both sides see the same machine state.
    for (int round = 0; round < 5; ++round) {
        prepare();
        const double b = bestOf(1, bare), d = bestOf(1, dataset);
        ds.reset();
        tBare = round == 0 ? b : std::min(tBare, b);
        tDataset = round == 0 ? d : std::min(tDataset, d);
    }
    report(qPrintable(QStringLiteral("open %1 rows: Dataset vs bare QSqlQuery").arg(rows)), tDataset, tBare, 1.3);

    // Filter: 100,000 rows in memory, 1000 "or" terms on one field.
    data::ResultSet rs;
    rs.columns = {{"CODE", QMetaType::QString, 20}, {"N", QMetaType::Int}};
    for (int i = 0; i < 100000; ++i)
        rs.rows.append({QStringLiteral("C%1").arg(i % 5000), i});
    data::Dataset mem(rs);
    QStringList terms;
    for (int i = 0; i < 1000; ++i)
        terms << QStringLiteral("CODE = 'C%1'").arg(i * 5);
    const QString filter = terms.join(QStringLiteral(" or "));
    const auto pass = [&] {
        for (mem.first(); !mem.eof(); mem.next())
            sink += mem.fieldByName(QStringLiteral("CODE")).asString().size();
    };
    const double tPass = bestOf(3, pass);
    const double tFiltered = bestOf(3, [&] {
        mem.setFiltered(false);
        mem.setFilter(filter);
        mem.setFiltered(true);
        pass();
    });
    std::printf("filtered rows kept: %d\n", mem.recordCount());
    report("1000-term filter over 100000 rows vs unfiltered pass", tFiltered, tPass, 3.0);

    return sink == -1 ? 1 : 0;
}
