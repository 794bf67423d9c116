// The data generator, run as the demo script runs it, on the tiny scale.
#include "db/ScratchDatabases.h"
#include "platform/core/IniFile.h"
#include "stockbalance/monthly/MonthCalcSql.h"
#include "stockbalance/monthly/MonthFigures.h"

#include "TempAppDir.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The day the shared data set is made for: fixed, so that its data stay the same.
const char *const kToday = "2026-11-30";

// The defaults, exit code -1 and no output, stand for a run that did not finish in time or did not
// start. No test expects -1, so such a run fails whichever check looks at it.
struct PosgenRun {
    int exitCode = -1;
    QString output;
};

// Runs the generator once per argument list, the runs side by side.
QList<PosgenRun> posgenRuns(const QList<QStringList> &runs)
{
    // A QProcess can be neither copied nor moved, so the vector holds pointers and can grow while
    // earlier processes are already running.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : runs) {
        processes.push_back(std::make_unique<QProcess>());
        // Error output is merged into standard output, so the checks on messages find the text
        // whichever stream the generator used.
        processes.back()->setProcessChannelMode(QProcess::MergedChannels);
        // start() does not wait for the process to end, so all the runs are under way before the
        // loop below waits for the first.
        processes.back()->start(QStringLiteral(POSGEN_PATH), arguments);
    }
    QList<PosgenRun> results;
    // Waiting goes in starting order, so result i belongs to argument list i however the runs
    // finish. Each wait allows five minutes from its own turn, which gives a later run at least as
    // long as an earlier one.
    for (const auto &process : processes) {
        if (!process->waitForFinished(300000))
            results.append(PosgenRun{});
        else
            results.append(PosgenRun{process->exitCode(), QString::fromLocal8Bit(process->readAll())});
    }
    return results;
}

// A single run has the same time limit and the same -1 result as a run in a group.
PosgenRun posgen(const QStringList &arguments)
{
    return posgenRuns({arguments}).first();
}

// An open connection on a generated file, removed when it goes.
class Db {
public:
    // Qt keeps connections in one program-wide list by name, and several of these are open at
    // once, so each gets a name of its own from a fresh UUID.
    explicit Db(const QString &path)
        : m_name("posgen-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces)),
          m_db(db::openFirebird(m_name, path)) {}
    ~Db()
    {
        m_db.close();
        // removeDatabase() needs every handle on the connection gone. Putting an empty handle in
        // place of the member releases the last one, since the queries of the methods below are
        // local and have already ended.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Reads the first column of the first row. A statement that fails or finds no row records a
    // test failure and gives an invalid value, which toInt() turns into 0, so the caller carries
    // on without a crash.
    QVariant scalar(const QString &sql) const
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return q.value(0);
    }
    // Trimming lets values of blank-padded CHAR columns compare equal to plain literals. A NULL
    // comes back as an empty text, the same as an empty value.
    QStringList column(const QString &sql) const
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        QStringList values;
        while (q.next())
            values << q.value(0).toString().trimmed();
        return values;
    }
    // Every row of a query as trimmed texts, and its column names.
    QList<QStringList> rows(const QString &sql) const
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        QList<QStringList> result;
        const int columns = q.record().count();  // each record() reads the table's description anew
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < columns; ++i)
                row << q.value(i).toString().trimmed();
            result << row;
        }
        return result;
    }
    // Names are put in upper case, so a caller that looks up a position in this list must use
    // upper-case names. The order is that of the select list, matching the positions in a row from
    // rows().
    QStringList names(const QString &sql) const
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList result;
        for (int i = 0; i < q.record().count(); ++i)
            result << q.record().fieldName(i).toUpper();
        return result;
    }
    // A digest of every value a query returns, in its order.
    QByteArray digest(const QString &sql) const
    {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // The bar after each value keeps neighbours apart: the values 1 and 23 are hashed as
        // `1|23|`, while 12 and 3 give `12|3|`. Row order counts as well, so two databases can be
        // compared only by statements whose ORDER BY settles the order fully.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i)
                hash.addData(q.value(i).toString().toUtf8() + '|');
        return hash.result();
    }

private:
    QString m_name;
    // Declared after `m_name` because members are built in this order and opening the connection
    // already needs the name.
    QSqlDatabase m_db;
};

// The tests of this suite share one generated data set and only read it, so they can run in any
// order. The second folder serves the test that compares two generations and then tries to
// generate into it again.
class GeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The suite's data and a second generation for the same-data check, side by side.
        s_dir = std::make_unique<testing_support::TempAppDir>();
        s_again = std::make_unique<testing_support::TempAppDir>();
        const QList<PosgenRun> runs =
            posgenRuns({{"--scale", "tiny", "--out", s_dir->file("data"), "--today", kToday},
                        {"--scale", "tiny", "--out", s_again->file("data"), "--today", kToday}});
        // The outcome of the second run is only kept here. Its exit code is checked by the test
        // that needs it, so a failure there does not stop the rest of the suite.
        s_againRun = runs[1];
        ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output.toStdString();
        // A statement must go to the handle whose file holds its tables. Stores, user groups and
        // rights are read from POSSYS, items, users, customers and suppliers from POSAPP, and
        // documents, movements and sales from POSSTK, which has a MAS_STOCK of its own as well.
        s_sys = std::make_unique<Db>(s_dir->file("data/POSSYS.FDB"));
        s_app = std::make_unique<Db>(s_dir->file("data/POSAPP.FDB"));
        s_stk = std::make_unique<Db>(s_dir->file("data/POSSTK.FDB"));
    }
    static void TearDownTestSuite()
    {
        // The connections are closed before the folders go, because the folder's files can't be
        // counted on to be removable while a database is still open.
        s_sys.reset();
        s_app.reset();
        s_stk.reset();
        s_dir.reset();
        s_again.reset();
    }

    static inline std::unique_ptr<testing_support::TempAppDir> s_dir;
    static inline std::unique_ptr<testing_support::TempAppDir> s_again;  // a second run's folder
    static inline PosgenRun s_againRun;
    static inline std::unique_ptr<Db> s_sys, s_app, s_stk;
};

TEST_F(GeneratorTest, FillsTheMainTables)
{
    // Each table is paired with the database that must hold it. MAS_STOCK is listed twice, once
    // for POSAPP and once for POSSTK.
    const struct {
        Db *db;
        const char *table;
    } tables[] = {
        {s_sys.get(), "MAS_STORE"}, {s_sys.get(), "MAS_REGION"}, {s_sys.get(), "MAS_USERGROUPACCESS"},
        {s_app.get(), "MAS_STOCK"}, {s_app.get(), "MAS_STOCK_SUPP"}, {s_app.get(), "MAS_STOCK_PRICE"},
        {s_app.get(), "MAS_STOCK_REORD"}, {s_app.get(), "MAS_STOCK_HM"}, {s_app.get(), "MAS_COLORSIZE"},
        {s_app.get(), "MAS_CUSTOMER"}, {s_app.get(), "MAS_SUPPLIER"}, {s_app.get(), "MAS_USER_LINK"},
        {s_stk.get(), "STK_MLEDGER"}, {s_stk.get(), "STK_SLEDGER"}, {s_stk.get(), "STK_SLEDGER_SN"},
        {s_stk.get(), "STK_MOVEMENT"}, {s_stk.get(), "STK_MOVEMENT_LMTH"}, {s_stk.get(), "STK_MOVEMENT_LYR"},
        {s_stk.get(), "STK_MOVEMENT_SN"}, {s_stk.get(), "STK_MOVEMENT_MONTH"}, {s_stk.get(), "STK_STOCK_SUPP"},
        {s_stk.get(), "POS_SALESDTL"}, {s_stk.get(), "AP_SRC_DETAIL"}, {s_stk.get(), "STK_ADJ_DETAIL"},
        {s_stk.get(), "AP_SRF_DETAIL"}, {s_stk.get(), "MAS_STOCK"},
    };
    for (const auto &t : tables)
        EXPECT_GT(t.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.table)).toInt(), 0) << t.table;
    EXPECT_EQ(s_app->scalar("SELECT COUNT(*) FROM MAS_REASON WHERE M_CODE = 'ADJUST'").toInt() > 0, true);
}

TEST_F(GeneratorTest, DocumentTotalsAreTheSumsOfTheirLines)
{
    for (const auto &[headers, lines] : {std::pair{"STK_MLEDGER", "STK_SLEDGER"}, std::pair{"AP_SRC", "AP_SRC_DETAIL"},
                                         std::pair{"STK_ADJ", "STK_ADJ_DETAIL"}, std::pair{"AP_SRF", "AP_SRF_DETAIL"}}) {
        // Counts the headers that break a rule, so 0 is the good result. A header without lines
        // needs the NOT EXISTS clause: its sums are NULL, and a comparison with NULL is not true,
        // so the other clauses would pass over it. The tolerance of 0.005 is half of the second
        // decimal, enough to ignore rounding remainders but not a wrong cent.
        const QString sql = QStringLiteral(
            "SELECT COUNT(*) FROM %1 M WHERE NOT EXISTS (SELECT 1 FROM %2 L WHERE L.S_ID = M.S_ID) "
            "OR ABS(M.S_TOTAL - (SELECT SUM(L.S_TOTAL) FROM %2 L WHERE L.S_ID = M.S_ID)) > 0.005 "
            "OR ABS(M.S_COSTTOTAL - (SELECT SUM(L.S_COSTTOTAL) FROM %2 L WHERE L.S_ID = M.S_ID)) > 0.005 "
            "OR ABS(M.S_QTY - (SELECT SUM(L.S_QTY) FROM %2 L WHERE L.S_ID = M.S_ID)) > 0.005 "
            "OR ABS(M.S_NETTOTAL - (M.S_TOTAL - M.S_TOTALDISC)) > 0.005");
        EXPECT_EQ(s_stk->scalar(sql.arg(headers, lines)).toInt(), 0) << headers;
        // Lines repeat their header's code, reference, date and status.
        EXPECT_EQ(s_stk->scalar(QStringLiteral("SELECT COUNT(*) FROM %2 L JOIN %1 M ON M.S_ID = L.S_ID WHERE "
                                               "L.S_DOCUMENT <> M.S_DOCUMENT OR L.S_REFNO <> M.S_REFNO OR "
                                               "L.S_DATE <> M.S_DATE OR L.S_STATUS <> M.S_STATUS")
                                    .arg(headers, lines))
                      .toInt(),
                  0)
            << lines;
    }
}

TEST_F(GeneratorTest, CoversEveryCodeSet)
{
    // Every one of the 11 document codes must occur with every one of the 4 statuses, so 44
    // different pairs are expected. A single missing pair gives 43 and fails.
    EXPECT_EQ(s_stk->column("SELECT DISTINCT S_DOCUMENT || S_STATUS FROM STK_MLEDGER").size(), 11 * 4);
    // ORDER BY 1 sorts by the first column, which lets the result be compared with a list written
    // in alphabetical order. A code too many fails as surely as one too few.
    EXPECT_EQ(s_stk->column("SELECT DISTINCT S_SETTLE FROM STK_MLEDGER WHERE S_DOCUMENT IN ('Q','S','P') ORDER BY 1"),
              QStringList({"C", "K", "N", "Y"}));
    EXPECT_EQ(s_stk->column("SELECT DISTINCT S_SUB_DOCUMENT FROM STK_MLEDGER WHERE S_DOCUMENT = 'A' ORDER BY 1"),
              QStringList({"AC", "AQ", "AT"}));
    EXPECT_EQ(s_stk->column("SELECT DISTINCT S_DOCUMENT FROM AP_SRF"), QStringList{"N"});
    EXPECT_EQ(s_app->column("SELECT DISTINCT M_TYPE FROM MAS_STOCK ORDER BY 1"),
              QStringList({"CP", "CS", "HM", "NF", "NM", "PP", "PW", "SI"}));
    // Matrices: a header at a negative position and children above 0.
    EXPECT_GT(s_app->scalar("SELECT COUNT(*) FROM MAS_STOCK WHERE M_TYPE = 'CS' AND M_CS_ROW < 0").toInt(), 0);
    EXPECT_GT(s_app->scalar("SELECT COUNT(*) FROM MAS_STOCK WHERE M_TYPE = 'CS' AND M_CS_ROW > 0 AND M_CS_COL > 0")
                  .toInt(),
              0);
    EXPECT_EQ(s_stk->column("SELECT DISTINCT S_STATUS FROM STK_MOVEMENT_SN ORDER BY 1"),
              QStringList({"F", "L", "T"}));
}

TEST_F(GeneratorTest, UsersAndRights)
{
    // The demo administrator holds every right the catalogue checks.
    EXPECT_EQ(s_sys->scalar("SELECT COUNT(*) FROM MAS_USERGROUPACCESS WHERE M_CODE = 'ADMIN'").toInt(), 69 + 1);
    // Exactly one row: the right is there and is not entered twice.
    EXPECT_EQ(s_sys->scalar("SELECT COUNT(*) FROM MAS_USERGROUPACCESS WHERE M_CODE = 'ADMIN' AND M_ACCESS = 'SDESIG'")
                  .toInt(),
              1);
    EXPECT_EQ(s_app->scalar("SELECT M_USERGROUP FROM MAS_USER WHERE M_CODE = 'ADMIN'").toString().trimmed(), "ADMIN");

    // A supplier login: its code is a supplier code, its group is a supplier
    // group, and it stays under the 1000 item rows a supplier login may have.
    const QStringList supplierGroups = s_sys->column("SELECT M_CODE FROM MAS_USERGROUP WHERE M_SUPPLIER = 'T'");
    // Stops the test here if there is no supplier group, because the next statement takes element
    // 0 of the list.
    ASSERT_EQ(supplierGroups.size(), 1);
    const QString login = s_app->scalar("SELECT M_CODE FROM MAS_USER WHERE M_USERGROUP = '" + supplierGroups[0] + "'")
                              .toString()
                              .trimmed();
    EXPECT_EQ(s_app->scalar("SELECT COUNT(*) FROM MAS_SUPPLIER WHERE M_CODE = '" + login + "'").toInt(), 1);
    const int rows = s_app->scalar("SELECT COUNT(*) FROM MAS_STOCK_SUPP WHERE M_SUPPLIER = '" + login + "'").toInt();
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, 1000);

    // A link-restricted user with its link rows.
    EXPECT_GT(s_app->scalar("SELECT COUNT(*) FROM MAS_USER U JOIN MAS_USER_LINK L ON L.M_USER = U.M_CODE "
                            "WHERE U.M_LINK BETWEEN 1 AND 4")
                  .toInt(),
              0);
}

TEST_F(GeneratorTest, StockFiguresBalance)
{
    // The closing balance is the opening balance plus all that came in less all that went out. An
    // opening of 10 with 5 received, 3 sold and 1 returned must close at 11.
    const QString month = "S_OPENBAL + S_RECEIVE + S_ADJUST + S_TRFIN + S_PROIN + S_INBOUND - S_DELIVERY - S_RETURN"
                          " - S_TRFOUT - S_SALE - S_HMSALE - S_PROOUT - S_OUTBOUND";
    QString year = month;
    // Turns every column into its yearly counterpart, `S_OPENBAL` into `S_YOPENBAL` and `S_SALE`
    // into `S_YSALE`. This works because `S_` occurs in these names only at the start.
    year.replace("S_", "S_Y");
    // Both sums are held against the same S_BALANCE: the month's figures and the year's start from
    // different openings but must end at one balance.
    for (const char *table : {"STK_MOVEMENT", "STK_MOVEMENT_LMTH", "STK_MOVEMENT_LYR"}) {
        EXPECT_EQ(s_stk->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ABS(S_BALANCE - (%2)) > 0.001 OR "
                                               "ABS(S_BALANCE - (%3)) > 0.001")
                                    .arg(table, month, year))
                      .toInt(),
                  0)
            << table;
    }
    // Last month's copy closes at this month's opening.
    EXPECT_EQ(s_stk->scalar("SELECT COUNT(*) FROM STK_MOVEMENT M JOIN STK_MOVEMENT_LMTH L ON L.S_STORE = M.S_STORE "
                            "AND L.S_PLULINKID = M.S_PLULINKID WHERE L.S_BALANCE <> M.S_OPENBAL")
                  .toInt(),
              0);
    // One row per item and store.
    EXPECT_EQ(s_stk->scalar("SELECT COUNT(*) FROM STK_MOVEMENT").toInt(),
              s_app->scalar("SELECT COUNT(*) FROM MAS_STOCK").toInt() *
                  s_sys->scalar("SELECT COUNT(*) FROM MAS_STORE").toInt());
}

// The month statements are what the monthly calculation makes of the ledger
// and the sales lines, each month opening at the previous month's closing.
TEST_F(GeneratorTest, MonthStatementsFollowTheLedger)
{
    using namespace stockbalance::monthly;
    // Sorting by store, year and month puts a store's months one after another, which the last
    // loop of this test needs to compare each row with the one before it.
    const QList<QStringList> months = s_stk->rows("SELECT * FROM STK_MOVEMENT_MONTH ORDER BY S_STORE, S_YEAR, S_MONTH");
    const QStringList names = s_stk->names("SELECT * FROM STK_MOVEMENT_MONTH");
    ASSERT_FALSE(months.isEmpty());
    QHash<QString, qsizetype> rowOf;  // store, month, year
    for (qsizetype i = 0; i < months.size(); ++i)
        rowOf.insert(months[i][0] + '|' + months[i][2] + '|' + months[i][3], i);
    // Gives a function from column name to number for one row, the form monthTotals() takes as
    // well. The row number is captured by value because the returned function outlives this call.
    // The column must exist under its upper-case name, since an unknown one would give the index
    // -1.
    const auto figure = [&](qsizetype row) {
        return [&, row](const char *column) { return months[row][names.indexOf(QLatin1String(column))].toDouble(); };
    };
    const QStringList stores = s_sys->column("SELECT M_CODE FROM MAS_STORE ORDER BY M_CODE");
    const QDate today = QDate::fromString(kToday, Qt::ISODate);
    // With today at 2026-11-30 the three end dates are 30 November 2026, 31 October 2026 and 30
    // May 2024: the current month, the month just closed and one far back in the history.
    for (const QDate &to : {today, QDate(today.year(), today.month(), 1).addDays(-1), today.addMonths(-30)}) {
        const CalcChoices choices = monthToDate({{}, to, {}, "007", "008", "HQ01"});
        for (const MonthKind &kind : monthKinds())
            for (const KindGroup &group : kind.groups) {
                // Holds three running totals for each store, in the order quantity, cost, amount.
                // A store seen for the first time starts at zero, and the selects of one group add
                // into the same totals.
                QHash<QString, std::array<double, 3>> sums;
                for (SelectBuilder select : group.selects)
                    for (const QStringList &r : s_stk->rows(select(choices)))
                        for (int i = 0; i < 3; ++i)
                            sums[r[0]][std::size_t(i)] += r[i + 1].toDouble();
                // The order must match that of the totals above. An empty name means the group
                // fills no such column, and the loop below skips it.
                const char *const columns[] = {group.columns.qty, group.columns.cost, group.columns.amt};
                for (const QString &store : stores) {
                    // The key is built as in `rowOf`, with no leading zeros: November 2026 at HQ01
                    // is `HQ01|11|2026`. A missing row gives -1, which the check below stops
                    // before it can be used as an index.
                    const qsizetype row = rowOf.value(store + '|' + QString::number(to.month()) + '|' +
                                                      QString::number(to.year()), -1);
                    ASSERT_GE(row, 0) << store.toStdString() << " " << to.toString().toStdString();
                    for (int i = 0; i < 3; ++i)
                        if (*columns[i]) {
                            // A store for which the calculation returned no row gets zeros from
                            // value(), so its statement must show zeros too.
                            EXPECT_NEAR(figure(row)(columns[i]), sums.value(store)[std::size_t(i)], 0.005)
                                << columns[i] << " " << store.toStdString() << " " << to.toString().toStdString();
                        }
                }
            }
    }
    // Each month opens at the last one's closing value, never below zero.
    for (qsizetype i = 0; i < months.size(); ++i) {
        EXPECT_GE(figure(i)("S_OPENBAL_COST"), 0) << i;
        // The closing cost is worked out from several figures, so it may fall short of zero by a
        // rounding remainder; the opening above is a stored figure and may not.
        EXPECT_GE(monthTotals(figure(i)).balCost, -0.005) << i;
        // The first row of the table and the first month of each store have no earlier month to
        // open from.
        if (i > 0 && months[i][0] == months[i - 1][0]) {
            EXPECT_NEAR(figure(i)("S_OPENBAL_COST"), monthTotals(figure(i - 1)).balCost, 0.005) << i;
        }
    }
}

// Every serial in stock was received by a posted receiving at its store that
// names it; an item's last purchase and sale at a store are the ledger's
// where it holds any.
TEST_F(GeneratorTest, SerialsAndLastDatesFollowTheLedger)
{
    // Without any serials the checks for wrong rows below would pass on an empty table.
    ASSERT_GT(s_stk->scalar("SELECT COUNT(*) FROM STK_MOVEMENT_SN").toInt(), 0);
    // Looks for serials with no matching receiving. All the conditions must hold for one and the
    // same document: type R, posted, at the serial's own store, with its reference and its date.
    // The cast drops any time of day from S_DATE_IN before the dates are compared.
    EXPECT_EQ(s_stk->scalar("SELECT COUNT(*) FROM STK_MOVEMENT_SN N WHERE NOT EXISTS (SELECT 1 FROM STK_SLEDGER_SN L "
                            "JOIN STK_MLEDGER M ON M.S_ID = L.S_ID WHERE L.S_SN = N.S_SN AND L.S_PLULINKID = "
                            "N.S_PLULINKID AND M.S_DOCUMENT = 'R' AND M.S_STATUS = 'P' AND M.S_STORE_FROM = N.S_STORE "
                            "AND M.S_REFNO = N.S_REFNO_IN AND M.S_DATE = CAST(N.S_DATE_IN AS DATE))")
                  .toInt(),
              0);
    EXPECT_EQ(s_stk->scalar("SELECT COUNT(*) FROM (SELECT S_SN FROM STK_SLEDGER_SN GROUP BY S_SN, S_PLULINKID "
                            "HAVING COUNT(*) > 1)")
                  .toInt(),
              0)
        << "a serial number names one item once";
    // A subquery to be set into a larger statement: `M` is not defined here and must be
    // STK_MOVEMENT in the statement around it. The same holds for `sold`.
    const QString received = "SELECT MAX(L.S_DATE) FROM STK_SLEDGER L WHERE L.S_DOCUMENT = 'R' AND L.S_STATUS = 'P' "
                             "AND L.S_STORE = M.S_STORE AND L.S_PLULINKID = M.S_PLULINKID";
    const QString sold = "SELECT MAX(P.SDTL_CLOSEDATE) FROM POS_SALESDTL P WHERE P.SDTL_STATUS = 'NS' AND "
                         "P.SDTL_STORE = M.S_STORE AND P.SDTL_PLULINKID = M.S_PLULINKID";
    ASSERT_GT(s_stk->scalar("SELECT COUNT(*) FROM STK_MOVEMENT M WHERE EXISTS (" + received + ")").toInt(), 0);
    // Where the ledger has no purchase or sale, MAX gives NULL and COALESCE puts the row's own
    // date in its place, so the row is compared with itself and is not counted. Only a date that
    // differs from one the ledger does hold is a fault.
    for (const auto &[date, latest] : {std::pair{"S_LPDATE", received}, std::pair{"S_LSDATE", sold}})
        EXPECT_EQ(s_stk->scalar(QStringLiteral("SELECT COUNT(*) FROM STK_MOVEMENT M WHERE CAST(M.%1 AS DATE) <> "
                                               "COALESCE(CAST((%2) AS DATE), CAST(M.%1 AS DATE))")
                                    .arg(date, latest))
                      .toInt(),
                  0)
            << date;
}

// Stock-take adjustment lines: a book quantity before the count and the
// counted quantity, the line's quantity being their difference; and serials
// shorter than the demo settings print them, so a blank parts them.
TEST_F(GeneratorTest, StockTakeLinesAndSerialsCarryTheirFigures)
{
    // The part shared by the three statements below, each of which adds its own select list in
    // front and may add conditions after it.
    const QString takes = "FROM STK_SLEDGER S JOIN STK_MLEDGER M ON M.S_ID = S.S_ID "
                          "WHERE M.S_DOCUMENT = 'A' AND M.S_SUB_DOCUMENT = 'AT'";
    ASSERT_GT(s_stk->scalar("SELECT COUNT(*) " + takes).toInt(), 0);
    // S_SENTQTY is the book quantity and S_FOC the counted one. With 10 on the books and 7 counted
    // the line's quantity must be -3, since 7 - 10 - (-3) is 0.
    EXPECT_EQ(s_stk->scalar("SELECT COUNT(*) " + takes +
                            " AND (S.S_SENTQTY <= 0 OR S.S_FOC < 0 OR ABS(S.S_FOC - S.S_SENTQTY - S.S_QTY) > 0.005)")
                  .toInt(),
              0);
    // At least one count must have come out short, so that reports have a loss to show and not
    // just gains.
    EXPECT_GT(s_stk->scalar("SELECT COUNT(*) " + takes + " AND S.S_QTY < 0").toInt(), 0);

    // The length is read from the demo settings themselves, so changing SN_LENGTH there moves the
    // expectation along with it.
    const int width =
        platform::IniFile(testing_support::sourceDir() + "/demo-settings/Register.ini").readInteger("GENERAL", "SN_LENGTH");
    ASSERT_GT(width, 0);
    for (const char *table : {"STK_SLEDGER_SN", "STK_MOVEMENT_SN"})
        EXPECT_EQ(s_stk->column(QStringLiteral("SELECT DISTINCT CHAR_LENGTH(TRIM(S_SN)) FROM %1").arg(table)),
                  QStringList{QString::number(width - 1)})
            << table;
}

// Statements as the reports send them: the schema must accept them and the
// data must give them rows to work on.
TEST_F(GeneratorTest, ReportStatementsFindRows)
{
    // Dates in these texts are written month first, as in '12/31/2026', a form Firebird reads from
    // a string with slashes. The transfer matching statement also asks something of the data: its
    // inner selects stand for single values, and Firebird raises an error if one finds two rows,
    // so no two receivings may share the S_Ship2 of a transfer.
    const struct {
        Db *db;
        const char *sql;
    } statements[] = {
        {s_stk.get(), // transfer matching
         "SELECT S_Store_From, S_RefNo, S_Store_to, S_Date, S_Remark, S_Ship2,(Select S_SHip2 From Stk_MLedger Recv "
         "Where Recv.S_Document='R' and Recv.S_Ship2=Sent.S_Ship2) S_Download,(Select S_ID From Stk_MLedger Recv "
         "Where Recv.S_Document='R' and Recv.S_Ship2=Sent.S_Ship2) S_Download_ID From Stk_MLedger Sent Where "
         "S_Document='O' and S_Ship2<>'' AND  S_DATE>='01/01/2020' AND  S_DATE<='12/31/2026'  Order by "
         "S_Store_From, S_REFNO, S_DATE"},
        {s_stk.get(), // billing accuracy
         "SELECT S_DATE, S_ID, S_REFNO, S_INVOICENO, s_Store, s_Store_to, Sum(S_SENTQTY) S_DELIVERY_QTY,Sum(S_QTY) "
         "S_INVOICE_QTY,Round(Sum(S_SENTQTY * S_COST),2) S_DELIVERY_AMT,Round(Sum(S_QTY * S_COST),2) S_INVOICE_AMT "
         "FROM STK_SLEDGER  WHERE S_DOCUMENT='B' AND S_STATUS='P' AND S_DATE>='01/01/2020' AND "
         "S_DATE<='12/31/2026' AND S_refno>='0000000000' AND S_refno<='9999999999' AND S_STORE_TO>='' AND "
         "S_STORE_TO<='ZZZZ' GROUP BY S_DATE,S_ID,S_REFNO,S_INVOICENO, s_Store, s_Store_to"},
        {s_stk.get(), // adjustments by reason
         "Select S.S_id, S.S_PLuLinkId, S.S_Qty, S.S_Cost, S.S_Price, S.S_Discount, S.S_CostDisc,S.S_Total, "
         "S.S_CostTotal, S.S_Store, S.S_Date, S.S_Reason, S.S_AvgCost, S.S_Status, S.S_RefNo , M.S_Sub_Document "
         "From Stk_SLedger S Left Join Stk_MLedger M on (M.S_Id=S.S_id)\n\rWhere S.S_Document='A' and "
         "S.S_Reason<>''"},
        {s_stk.get(), // serial number history
         "Select SN.S_ID, SN.S_PLULINKID, SN.S_SN, S.S_STORE, S.S_PLULINKID, S.S_REFNO, S.S_DOCUMENT, S.S_DATE, "
         "S.S_STORE_TO, S.S_REASON, S.S_AVGCOST, S.S_SUPPLIER, S.S_CUSTOMER, S.S_COST, S.S_PRICE, S.S_STATUS From "
         "Stk_SLedger_SN SN Inner Join Stk_SLedger S On S.S_ID=SN.S_ID and S.S_PluLinkID=SN.S_PluLinkID"},
        {s_stk.get(), // daily sales and stock balance
         "Select SDTL_STORE, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_PLULINKID, Sum(SDTL_QTY) As SDTL_QTY, "
         "SDTL_SELLPRICE, Sum(SDTL_DISCAMT+SDTL_DISCSUBTOTAL) SDTL_DISCAMT, Sum(SDTL_NETPRICE-SDTL_DISCSUBTOTAL) "
         "SDTL_NETPRICE, SDTL_UNITCOST, SDTL_SALES_PRICELVL, SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, "
         "SDTL_STK_CATEGORY, SDTL_STK_BRAND, SDTL_STK_COLOR, SDTL_STK_SIZE, S_BALANCE From POS_SALESDTL Inner "
         "Join Stk_Movement On (SDTL_PluLinkID=S_PluLinkID) And (SDTL_Store=S_Store) And (SDTL_CLOSEDATE Between "
         "'01/01/2020' And '12/31/2026') Where SDTL_Store='HQ01' And (SDTL_STATUS='NS') And (SDTL_UPDATE IN "
         "('t','T')) Group By SDTL_STORE, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_PLULINKID, SDTL_SHORTDESC, "
         "SDTL_UNITCOST, SDTL_SALES_PRICELVL, SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, "
         "SDTL_STK_BRAND, SDTL_SELLPRICE, SDTL_STK_COLOR, SDTL_STK_SIZE, S_BALANCE Order By SDTL_STORE, "
         "SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, SDTL_STK_BRAND, SDTL_PLUNO, SDTL_BARCODE, "
         "SDTL_ALU "},
        {s_stk.get(), // monthly calculation, own-use returns
         " Select s_store, Sum(s_qty) s_qty, Sum(S_Total) S_Total, Sum(S_CostTotal) S_CostTotal from stk_sledger "
         "where s_date>='01/01/2020' and s_date<='12/31/2026' and s_status='P' and s_document='E' and "
         "s_supplier in ('007','008') group by s_store"},
        {s_stk.get(), // newest balance on the stock database alone
         "SELECT S_PLUCODE, Avg(M_OrdQty) S_OrdQty, Avg(M_NormLevl) S_NormLevl, Avg(S_AVGCOST) S_AVGCOST, "
         "Sum(S_BALANCE) S_BALANCE,Sum(S_COMMIT_IN) S_COMMIT_IN, Sum(S_COMMIT_OUT) S_COMMIT_OUT, Sum(S_TRANSIT_IN) "
         "S_TRANSIT_IN,Sum(S_TRANSIT_OUT) S_TRANSIT_OUT,Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS,"
         "M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE,M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, M_STOCKPACK, "
         "M_DEFAULT_SUPPLIER, M_UNITCOST, M_TYPE FROM STK_MOVEMENT Stk Left Join MAS_STOCK App on "
         "(App.M_plulinkid=Stk.S_PlulinkID) \n\rWHERE S_STORE='HQ01' \n\r\n\rGROUP BY M_BRAND,S_PLUCODE, M_DESC, "
         "M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE, M_TYPE,M_DEPARTMENT, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, "
         "M_STOCKPACK, M_UNITCOST \n\r"},
        {s_stk.get(), // negative cost listing
         "SELECT S_PLULINKID, S_STORE, S_AVGCOST FROM STK_MOVEMENT WHERE S_AVGCOST < 0"},
        {s_app.get(), // a supplier login's items
         "Select M_PluCode From Mas_Stock_Supp Where \r\nM_Supplier = 'SUP001'"},
        {s_app.get(), // unit prices of a level
         "Select M_PluLinkID, M_Price From Mas_Stock_Price\r\nWhere M_Level = 'RETAIL' and M_Qty = 1 and "
         "M_OfQty = 1\r\nOrder By M_PluLinkID"},
        {s_app.get(), // expiring items
         "Select M_PluCode, M_Desc, M_ODesc, M_Color, M_Size, M_Create, M_Update, M_Expire, M_Brand, M_Category, "
         "M_Group, M_Department From Mas_Stock Where M_Expire <= '12/31/2027' Order By M_Expire"},
    };
    // Two kinds of failure show here: column() reports a statement the database rejects, with its
    // error text, and the check on the list reports one that runs but finds nothing.
    for (const auto &s : statements)
        EXPECT_FALSE(s.db->column(QString::fromLatin1(s.sql)).isEmpty()) << s.sql;
    // Most transfers out find their receiving.
    EXPECT_GT(s_stk->scalar("SELECT COUNT(*) FROM STK_MLEDGER O JOIN STK_MLEDGER R ON R.S_SHIP2 = O.S_SHIP2 "
                            "AND R.S_DOCUMENT = 'R' WHERE O.S_DOCUMENT = 'O'")
                  .toInt(),
              0);
}

// Made on the 1st or the last of a month, the data still give each journal,
// outstanding mode and sub-document posted documents at the default store from
// the first of the month to today, sales lines and the month's statement; and
// nothing is dated after today.
TEST(GeneratorMonthTest, ThisMonthHasRowsOfEveryKindAndNothingLater)
{
    // The two extremes of a month. On 1 March the range from the first to today is a single day,
    // so every kind must have a document on that very day; on 31 January it is the whole month.
    const QList<QDate> days{QDate(2027, 3, 1), QDate(2027, 1, 31)};
    // One folder for each entry of `days`; a third day would need a third folder here.
    const testing_support::TempAppDir dirs[2];
    QList<QStringList> arguments;
    for (qsizetype i = 0; i < days.size(); ++i)
        arguments.append({"--scale", "tiny", "--out", dirs[i].file("data"), "--today", days[i].toString(Qt::ISODate)});
    const QList<PosgenRun> runs = posgenRuns(arguments);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate today = days[i];
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        const testing_support::TempAppDir &dir = dirs[i];
        const PosgenRun &run = runs[i];
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const Db stk(dir.file("data/POSSTK.FDB"));
        // For 2027-03-01 this equals `to`. BETWEEN includes both ends, so a range of one day still
        // finds the documents of that day.
        const QString from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        const QString to = today.toString(Qt::ISODate);

        // Each entry is a condition that is put into the WHERE clause of `posted`, so one
        // statement serves journals, sub-documents, settlement modes and a destination store
        // alike.
        const char *const kinds[] = {
            "S_DOCUMENT = 'Q'", "S_DOCUMENT = 'S'", "S_DOCUMENT = 'D'", "S_DOCUMENT = 'P'", "S_DOCUMENT = 'R'",
            "S_DOCUMENT = 'A'", "S_DOCUMENT = 'E'", "S_DOCUMENT = 'O'", "S_DOCUMENT = 'T'", "S_DOCUMENT = 'C'",
            "S_DOCUMENT = 'B'", "S_DOCUMENT = 'D' AND S_SUB_DOCUMENT = ''",
            "S_DOCUMENT = 'D' AND S_SUB_DOCUMENT = 'DR'", "S_DOCUMENT = 'A' AND S_SUB_DOCUMENT = 'AQ'",
            "S_DOCUMENT = 'A' AND S_SUB_DOCUMENT = 'AC'", "S_DOCUMENT = 'A' AND S_SUB_DOCUMENT = 'AT'",
            "S_DOCUMENT IN ('Q', 'S', 'P') AND S_SETTLE = 'N'", "S_DOCUMENT IN ('Q', 'S', 'P') AND S_SETTLE = 'K'",
            "S_DOCUMENT IN ('Q', 'S', 'P') AND S_SETTLE = 'C'",
            "S_DOCUMENT = 'O' AND S_STORE_TO = 'S002'"};  // the transfer by SKU's starting store-to range
        // The slots are the table, the condition, and the first and last day. Only posted
        // documents whose S_STORE_FROM is the default store count, so rows elsewhere or in another
        // status can't make up for a missing kind.
        const QString posted = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND S_STATUS = 'P' AND "
                                              "S_STORE_FROM = 'HQ01' AND S_DATE BETWEEN '%3' AND '%4'");
        for (const char *kind : kinds)
            EXPECT_GT(stk.scalar(posted.arg("STK_MLEDGER", kind, from, to)).toInt(), 0) << kind;
        // These tables need no condition of their own, so `1 = 1` fills the slot and keeps the
        // statement valid.
        for (const char *headers : {"AP_SRC", "STK_ADJ", "AP_SRF"})
            EXPECT_GT(stk.scalar(posted.arg(headers, "1 = 1", from, to)).toInt(), 0) << headers;
        // The line tables name their store S_STORE where the headers have S_STORE_FROM, so
        // `posted` can't be used for them.
        for (const char *lines : {"STK_SLEDGER", "AP_SRC_DETAIL", "STK_ADJ_DETAIL", "AP_SRF_DETAIL"})
            EXPECT_GT(stk.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE S_STORE = 'HQ01' AND S_STATUS = 'P' "
                                                "AND S_DATE BETWEEN '%2' AND '%3'")
                                     .arg(lines, from, to))
                          .toInt(),
                      0)
                << lines;
        EXPECT_GT(stk.scalar(QStringLiteral("SELECT COUNT(*) FROM POS_SALESDTL WHERE SDTL_STORE = 'HQ01' AND "
                                            "SDTL_STATUS = 'NS' AND SDTL_CLOSEDATE BETWEEN '%1' AND '%2'")
                                 .arg(from, to))
                      .toInt(),
                  0);
        // Exactly one statement for the store and month: none would leave the monthly report
        // empty, and two would count the month double.
        EXPECT_EQ(stk.scalar(QStringLiteral("SELECT COUNT(*) FROM STK_MOVEMENT_MONTH WHERE S_STORE = 'HQ01' AND "
                                            "S_MONTH = %1 AND S_YEAR = %2")
                                 .arg(today.month())
                                 .arg(today.year()))
                      .toInt(),
                  1);

        // A table appears once for each of its date columns, so POS_SALESDTL, STK_MOVEMENT_SN and
        // STK_MOVEMENT come up twice.
        const struct {
            const char *table, *date;
        } dated[] = {{"STK_MLEDGER", "S_DATE"},       {"STK_SLEDGER", "S_DATE"},        {"AP_SRC", "S_DATE"},
                     {"AP_SRC_DETAIL", "S_DATE"},     {"STK_ADJ", "S_DATE"},            {"STK_ADJ_DETAIL", "S_DATE"},
                     {"AP_SRF", "S_DATE"},            {"AP_SRF_DETAIL", "S_DATE"},      {"POS_SALESDTL", "SDTL_CLOSEDATE"},
                     {"POS_SALESDTL", "SDTL_DATETIME"}, {"POS_SUBDTL", "SD_CLOSEDATE"}, {"STK_STOCK_SUPP", "S_LPDATE"},
                     {"STK_MOVEMENT_SN", "S_DATE_IN"}, {"STK_MOVEMENT_SN", "S_MODIFY_DATE"},
                     {"STK_MOVEMENT", "S_LPDATE"}, {"STK_MOVEMENT", "S_LSDATE"}};
        for (const auto &d : dated)
            EXPECT_EQ(stk.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAST(%2 AS DATE) > '%3'")
                                     .arg(d.table, d.date, to))
                          .toInt(),
                      0)
                << d.table << "." << d.date;
        // Year times 12 plus month numbers the months in one unbroken row, so they compare
        // correctly across a year's end: December 2026 is 24324 and January 2027 is 24325.
        EXPECT_EQ(stk.scalar(QStringLiteral("SELECT COUNT(*) FROM STK_MOVEMENT_MONTH WHERE S_YEAR * 12 + S_MONTH > %1")
                                 .arg(today.year() * 12 + today.month()))
                      .toInt(),
                  0);
    }
}

// The same data whichever compiler built the generator: two draws in one
// expression (operands of +, a call's arguments) come in no fixed order, and
// made other names and sale times under clang than under gcc.
TEST_F(GeneratorTest, SameDataWhicheverCompilerBuiltIt)
{
    // The expected texts hold for the tiny scale and for `kToday`. A change in the generator that
    // adds, drops or reorders draws ahead of these values will change them, and the texts here
    // must then be renewed.
    EXPECT_EQ(s_app->column("SELECT FIRST 3 M_DESC FROM MAS_STOCK ORDER BY M_PLULINKID").join(" | ").toStdString(),
              "Deluxe Biscuit 100002 | Classic Watch 100003 | Fresh Chair 100004");
    // Taking only lines with sequence number 1 gives one time for each sale, and the order by
    // transaction number makes the first three the same three on each run.
    EXPECT_EQ(s_stk->column("SELECT FIRST 3 SDTL_DATETIME FROM POS_SALESDTL WHERE SDTL_SEQNO = 1 "
                            "ORDER BY SDTL_TRANSNO").join(" | ").toStdString(),
              "2026-11-30T10:01:00.000 | 2026-11-14T19:37:00.000 | 2026-11-04T11:28:00.000");
}

TEST_F(GeneratorTest, SameDataOnEveryRunAndRefusesToOverwrite)
{
    const testing_support::TempAppDir &again = *s_again;
    // Checked before anything is opened, because a failed second run may have left no database to
    // compare.
    ASSERT_EQ(s_againRun.exitCode, 0) << s_againRun.output.toStdString();
    {
        // The block closes this connection before the generator is pointed at the same folder
        // again below.
        Db second(again.file("data/POSSTK.FDB"));
        // Each ORDER BY names the columns that tell the table's rows apart, because the digest
        // depends on row order and a database promises none by itself.
        for (const char *sql : {"SELECT * FROM STK_SLEDGER ORDER BY S_ID, S_SEQNO",
                                "SELECT * FROM STK_MOVEMENT ORDER BY S_PLULINKID, S_STORE",
                                "SELECT * FROM POS_SALESDTL ORDER BY SDTL_DTLLINK, SDTL_SEQNO"})
            EXPECT_EQ(second.digest(sql), s_stk->digest(sql)) << sql;
    }

    const QFileInfo before(again.file("data/POSSTK.FDB"));
    const PosgenRun repeat = posgen({"--scale", "tiny", "--out", again.file("data"), "--today", kToday});
    // The generator ends with 1 when it refuses to write over existing data and with 2 when its
    // arguments are wrong, so a script can tell the two apart.
    EXPECT_EQ(repeat.exitCode, 1);
    EXPECT_TRUE(repeat.output.contains("exists")) << repeat.output.toStdString();
    EXPECT_EQ(QFileInfo(again.file("data/POSSTK.FDB")).size(), before.size());

    // An unknown scale must be turned down before any work is done: the usage text is printed and
    // the output folder is never made.
    const PosgenRun bad = posgen({"--scale", "huge", "--out", again.file("other")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains("usage")) << bad.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(again.file("other")));
    // Three ways for a date to be wrong: a day that does not exist, the right day in another
    // notation, and an empty text. The last must be refused too and not taken to mean that no date
    // was given.
    for (const char *day : {"2026-02-30", "30/11/2026", ""}) {
        const PosgenRun badDay = posgen({"--scale", "tiny", "--out", again.file("other"), "--today", day});
        EXPECT_EQ(badDay.exitCode, 2) << day;
        EXPECT_TRUE(badDay.output.contains("--today")) << badDay.output.toStdString();
    }
    // Looked at once after the loop, which is enough because all the refused runs name the same
    // folder and nothing removes it in between.
    EXPECT_FALSE(QFileInfo::exists(again.file("other")));
}

}  // namespace
