// The two-database path against the single-database path on a stock-balance
// join: items with their brand, summed over the stock rows of one store or of
// all stores. Prints each path's time and the ratios; targets: <= 2x for one
// store, <= 3x for all stores.
//
// The databases (50,000 items x 20 stores by default; LOCALSQL_BENCH_ITEMS and
// LOCALSQL_BENCH_STORES override) are built once under the temporary folder.

#include "db/SchemaScripts.h"
#include "db/ScratchDatabases.h"
#include "platform/data/localsql/LocalSqlEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Times one grouped stock query, written with database aliases, through the local SQL engine. The
// data is built on disk on the first run and reused by later ones. A resolver decides which
// Firebird files the aliases mean, so the same SQL text runs over two files or over one file
// holding the same rows. The entry point opens the databases before the timing starts. The
// reporter then keeps each benchmark's time until the end, when the pairs can be divided.
int envInt(const char *name, int fallback)
{
    // An empty variable counts as unset and gives the fallback.
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v.toInt();
}

const int kItems = envInt("LOCALSQL_BENCH_ITEMS", 50000);
const int kStores = envInt("LOCALSQL_BENCH_STORES", 20);

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // Throwing ends a half-done build before its ready marker is written; the SQL goes into the
    // message because the driver's text alone may not show which statement failed.
    if (!q.exec(sql))
        throw std::runtime_error((q.lastError().text() + "\n" + sql).toStdString());
}

void fillApp(QSqlDatabase &db)
{
    // One block runs the loops inside the engine, sparing a round trip per row. Brands run from B0
    // to B39 and items take MOD(i, 40), so the inner join on brand drops no item. Item 41 becomes
    // L00000041 with brand B1, category C2 and unit cost 41.25.
    exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                            "WHILE (i < 40) DO BEGIN "
                            "INSERT INTO MAS_BRAND (M_CODE, M_DESC) VALUES ('B' || :i, 'Brand ' || :i); i = i + 1; END "
                            "i = 0; WHILE (i < %1) DO BEGIN "
                            "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC, M_BRAND, M_CATEGORY, M_UNITCOST, M_TYPE) "
                            "VALUES ('L' || LPAD(:i, 8, '0'), 'P' || LPAD(:i, 8, '0'), 'Item number ' || :i, 'B' || MOD(:i, 40), "
                            "'C' || MOD(:i, 13), MOD(:i, 97) + 0.25, 'NM'); i = i + 1; END END")
                 .arg(kItems));
}

void fillStk(QSqlDatabase &db)
{
    // The link id is padded exactly as in the item master, or the join would find nothing. Stores
    // count from 1, so S01, the store the query filters on, exists. Item 7 in store 3 gets balance
    // 21 - 10 = 11 at average cost 7.5; balances range from -10 to 39. The default sizes give
    // 1,000,000 rows.
    exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE s INTEGER; BEGIN "
                            "WHILE (i < %1) DO BEGIN s = 1; WHILE (s <= %2) DO BEGIN "
                            "INSERT INTO STK_MOVEMENT (S_STORE, S_PLULINKID, S_PLUCODE, S_BALANCE, S_AVGCOST, S_COMMIT_IN, "
                            "S_COMMIT_OUT) VALUES ('S' || LPAD(:s, 2, '0'), 'L' || LPAD(:i, 8, '0'), 'P' || LPAD(:i, 8, '0'), "
                            "MOD(:i * :s, 50) - 10, MOD(:i, 31) + 0.5, MOD(:i, 3), MOD(:s, 2)); s = s + 1; END i = i + 1; END END")
                 .arg(kItems)
                 .arg(kStores));
}

// Builds (once) app, stk and one database holding both.
QString benchFolder()
{
    // The sizes are part of the folder name, so changing either one builds a new set instead of
    // reusing data of another size.
    const QString dir = QDir::tempPath() + QStringLiteral("/localsql-bench-%1x%2").arg(kItems).arg(kStores);
    if (QFile::exists(dir + "/ready"))
        return dir;
    // Without the marker, whatever is here comes from an unfinished build, so it is cleared before
    // the databases are created again.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    std::fprintf(stderr, "Building the benchmark databases in %s ...\n", qPrintable(dir));
    db::createDatabase(dir + "/app.fdb", db::schemaDdl("POSAPP"));
    db::createDatabase(dir + "/stk.fdb", db::schemaDdl("POSSTK"));
    db::createDatabase(dir + "/all.fdb", db::schemaDdl("POSSTK"));  // holds its own item master
    {
        // The handles live in this block because Qt needs them gone before removeDatabase;
        // otherwise it warns that the connection is still in use.
        QSqlDatabase app = db::openFirebird("benchBuildApp", dir + "/app.fdb");
        QSqlDatabase stk = db::openFirebird("benchBuildStk", dir + "/stk.fdb");
        QSqlDatabase all = db::openFirebird("benchBuildAll", dir + "/all.fdb");
        // The query also joins the brands, so this table has to exist before fillApp inserts into
        // it.
        exec(all, "CREATE TABLE MAS_BRAND (M_CODE CHAR(6) NOT NULL PRIMARY KEY, M_DESC VARCHAR(40) DEFAULT '')");
        fillApp(app);
        fillStk(stk);
        fillApp(all);
        fillStk(all);
        app.close();
        stk.close();
        all.close();
    }
    for (const char *name : {"benchBuildApp", "benchBuildStk", "benchBuildAll"})
        QSqlDatabase::removeDatabase(name);
    // Written last: its presence means that every fill went through without throwing.
    QFile ready(dir + "/ready");
    ready.open(QIODevice::WriteOnly);
    return dir;
}

struct Databases {
    // Must stay the first member: initialisers run in declaration order, and the connections below
    // use the path.
    QString dir = benchFolder();
    QSqlDatabase app = db::openFirebird("benchApp", dir + "/app.fdb");
    QSqlDatabase stk = db::openFirebird("benchStk", dir + "/stk.fdb");
    QSqlDatabase all = db::openFirebird("benchAll", dir + "/all.fdb");

    data::localsql::ConnectionResolver split()
    {
        return [this](const QString &name) -> std::optional<data::localsql::ResolvedConnection> {
            // BenchApp goes to app.fdb; a name without that ending, such as BenchStk, goes to
            // stk.fdb. The lambda holds this, so the resolver must not outlive the object.
            if (name.endsWith("App", Qt::CaseInsensitive))
                return data::localsql::ResolvedConnection{app, dir + "/app.fdb"};
            return data::localsql::ResolvedConnection{stk, dir + "/stk.fdb"};
        };
    }
    data::localsql::ConnectionResolver single()
    {
        // Ignores the alias, so both sides of the join land on one connection.
        return [this](const QString &) -> std::optional<data::localsql::ResolvedConnection> {
            return data::localsql::ResolvedConnection{all, dir + "/all.fdb"};
        };
    }
};

Databases &databases()
{
    static Databases d;
    return d;
}

QString balanceQuery(bool oneStore)
{
    // Grouping by link id gives one row per item in both variants; only the number of stock rows
    // summed into it differs, 1 against 20 by default.
    return QStringLiteral(
               "Select Mas.M_Brand, Brd.M_Desc BrandDesc, Mas.M_PluCode, Mas.M_Desc, Mas.M_PluLinkID, "
               "Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, "
               "Sum(Stk.S_Commit_In) TotalCmIn, Sum(Stk.S_Commit_Out) TotalCmOut "
               "From \":BenchApp:Mas_Stock\" Mas "
               "Inner Join \":BenchApp:Mas_Brand\" Brd On (Brd.M_Code = Mas.M_Brand) "
               "Inner Join \":BenchStk:Stk_Movement\" Stk On (Mas.M_PluLinkID = Stk.S_PluLinkID) "
               "Where (Mas.M_Type = 'NM') %1"
               "Group By Mas.M_Brand, Brd.M_Desc, Mas.M_PluCode, Mas.M_Desc, Mas.M_PluLinkID "
               "Order By Mas.M_Brand, Mas.M_PluLinkID")
        .arg(oneStore ? QStringLiteral("and (Stk.S_Store = 'S01') ") : QString());
}

void runQuery(benchmark::State &state, bool oneStore, bool twoDatabases)
{
    Databases &d = databases();
    const QString sql = balanceQuery(oneStore);
    const auto resolve = twoDatabases ? d.split() : d.single();
    qsizetype rows = 0;
    // Passing 1 resets SQLite's peak to the memory now in use, so an earlier benchmark's peak does
    // not carry over.
    sqlite3_memory_highwater(1);
    for (auto _ : state) {
        // The result set is freed within the iteration, so its release is timed too.
        const data::localsql::ResultSet r = data::localsql::run(sql, {}, {}, resolve);
        rows = r.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["sqlite_peak_MB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
}

void BM_OneStore_SingleDatabase(benchmark::State &s) { runQuery(s, true, false); }
void BM_OneStore_TwoDatabases(benchmark::State &s) { runQuery(s, true, true); }
void BM_AllStores_SingleDatabase(benchmark::State &s) { runQuery(s, false, false); }
void BM_AllStores_TwoDatabases(benchmark::State &s) { runQuery(s, false, true); }

BENCHMARK(BM_OneStore_SingleDatabase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneStore_TwoDatabases)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllStores_SingleDatabase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllStores_TwoDatabases)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Console output plus the two ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto time = [this](const std::string &name) {
            // Matches by prefix because the library appends settings such as the minimum time to
            // the registered name.
            for (const auto &[key, value] : m_times)
                if (key.rfind(name, 0) == 0)
                    return value;
            return 0.0;
        };
        auto ratio = [&](const char *two, const char *one) {
            const double a = time(two), b = time(one);
            // A benchmark left out by a filter has time 0, and its ratio prints as 0.00 instead of
            // dividing by zero. Times of 30 and 20 ms give 1.50.
            return b > 0 ? a / b : 0.0;
        };
        std::printf("\nTwo databases / one database, one store:  %.2fx (target <= 2)\n",
                    ratio("BM_OneStore_TwoDatabases", "BM_OneStore_SingleDatabase"));
        std::printf("Two databases / one database, all stores: %.2fx (target <= 3)\n",
                    ratio("BM_AllStores_TwoDatabases", "BM_AllStores_SingleDatabase"));
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        // Forces the build here, where a failure can be reported and its time stays out of the
        // first benchmark.
        databases();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Cannot build the benchmark databases: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
