// The stock ledger by brand for all stores over the last year of the
// generator's data, as ratios within one run: the extraction as the report
// reads it (the item query over two databases, the headers, and every
// listed item's lines through the keyed detail, with their header lookups)
// against a bare QSqlQuery fetch of the same rows: the item query run by the
// server on one database holding both the ledger and the item master (a
// copy made in a temporary folder), the headers, and the lines in one
// statement; and the statements the lines take (one read for all items,
// not one per item).
// Usage: stkledger_bench <folder>, the folder holding POSSYS.FDB, POSAPP.FDB
// and POSSTK.FDB as `posgen --scale large --out <folder>` writes them.

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

qint64 fetch(QSqlDatabase db, const QString &sql, int *rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    const int n = q.record().count();
    qint64 sink = 0;
    *rows = 0;
    while (q.next()) {
        ++*rows;
        for (int i = 0; i < n; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
    }
    return sink;
}

}  // namespace

int run(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int run(int argc, char **argv)
{
    using namespace stockanalysis::detail;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: stkledger_bench <folder with POSAPP.FDB and POSSTK.FDB>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    if (!bench::writeAliasesWithOneDatabase(source, dir.path()))
        return 1;
    data::Connection all("dbAll", "POSALL", false, true);
    {
        data::Connection items("dbItems", "POSAPP", true, true);
        bench::copyItemMaster(items.database(), all.database(),
                              QStringLiteral("M_PLUCODE, M_LINKCODE, M_BARCODE, M_ALU, M_PLULINKID, M_DESC, M_ODESC, "
                                             "M_COLOR, M_SIZE, M_GROUP, M_DEPARTMENT, M_CATEGORY, M_BRAND, M_STOCKPACK, "
                                             "M_CS_ROW, M_CS_COL"));
    }
    data::Connection app("CoStkLedgerFilterApp", "POSAPP", true, true);
    data::Connection stk("CoStkLedgerFilterStk", "POSSTK", true, true);
    QSqlQuery last(stk.database());
    last.exec(QStringLiteral("Select Max(S_Date) From Stk_SLedger"));
    last.next();
    LedgerChoices c;  // by brand, all stores, not trashed, lines by date
    c.to = last.value(0).toDate();
    c.from = c.to.addYears(-1).addDays(1);

    data::Dataset headers, items, lines;
    headers.setDatabaseName(QStringLiteral("CoStkLedgerFilterStk"));
    lines.setDatabaseName(QStringLiteral("CoStkLedgerFilterStk"));
    for (const auto &[name, column] : {std::pair{"MRefNo", "S_REFNO"}, std::pair{"MSupplier", "S_SUPPLIER"},
                                       std::pair{"MCustomer", "S_CUSTOMER"}})
        lines.addLookupField(QLatin1String(name), QStringLiteral("S_ID"), &headers, QStringLiteral("S_ID"),
                             QLatin1String(column));
    lines.setMasterSource(&items);
    lines.setDetailCoversMaster(true);  // as the report sets it for an unrestricted user

    // The same headers and lines, bare: the lines of the range in one statement.
    LedgerChoices bareChoices = c;
    QString bareLines = ledgerLineSql(bareChoices);
    bareLines.replace(QStringLiteral("where S_PluLinkID=:M_PluLinkID\r\nand "), QStringLiteral("where "));
    const QString headerSql = ledgerHeaderSql(c);
    const QString bareItems = bench::withoutPrefixes(ledgerItemSql(c));

    int itemRows = 0, lineRows = 0, headerRows = 0, bareLineRows = 0, bareItemRows = 0;
    qint64 sink = 0;
    quint64 lineStatements = 0;
    sink += fetch(stk.database(), bareLines, &bareLineRows);  // warm the caches once
    double tBare = 1e300, tBareLines = 1e300, tOurs = 1e300, tItems = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        sink += fetch(all.database(), bareItems, &bareItemRows);
        const double bareItemTime = ms(t);
        t.restart();
        sink += fetch(stk.database(), headerSql, &headerRows);
        sink += fetch(stk.database(), bareLines, &bareLineRows);
        tBareLines = std::min(tBareLines, ms(t));
        tBare = std::min(tBare, bareItemTime + ms(t));

        items.close();
        headers.close();
        lines.close();
        t.restart();
        headers.setSql(headerSql);
        headers.open();
        items.setSql(ledgerItemSql(c));
        items.open();
        tItems = std::min(tItems, ms(t));
        lines.setSql(ledgerLineSql(c));
        const quint64 before = data::Connection::statementsSent();
        lines.open();
        itemRows = 0;
        lineRows = 0;
        for (items.first(); !items.eof(); items.next()) {
            ++itemRows;
            for (lines.first(); !lines.eof(); lines.next()) {
                ++lineRows;
                sink += lines.fieldByName(QStringLiteral("S_QTY")).asFloat() != 0;
                sink += lines.fieldByName(QStringLiteral("MRefNo")).asString().size();
            }
        }
        lineStatements = data::Connection::statementsSent() - before;
        tOurs = std::min(tOurs, ms(t));
    }
    std::printf("stock ledger by brand, all stores, %s to %s: %d items (bare %d), %d lines (bare %d), %d headers\n",
                qPrintable(c.from.toString(Qt::ISODate)), qPrintable(c.to.toString(Qt::ISODate)), itemRows, bareItemRows,
                lineRows, bareLineRows, headerRows);
    std::printf("%-48s %9.1f ms (items and headers %.1f ms) vs %9.1f ms  ratio %.2f (target <= 1.5) %s\n",
                "extraction vs bare fetch of items, headers, lines", tOurs, tItems, tBare, tOurs / tBare,
                tOurs / tBare <= 1.5 ? "ok" : "OVER");
    std::printf("%-48s %9.1f ms vs %9.1f ms  ratio %.2f\n", "extraction vs bare fetch of headers and lines alone", tOurs,
                tBareLines, tOurs / tBareLines);
    std::printf("line statements for %d items: %llu\n", itemRows, static_cast<unsigned long long>(lineStatements));
    return sink == 42 ? 1 : 0;
}
