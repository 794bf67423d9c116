// Measures the quotation journal's data side on generated databases (the
// generator's large scale), as ratios within one run:
//  1. the journal data module until ready (time, memory);
//  2. the quotation journal for all stores and statuses walked twice, as
//     the report engine does (a counting pass, then the printing pass),
//     reading every header field with its lookups and calculated fields,
//     against a bare QSqlQuery fetch of the same headers;
//  3. the same with item details (every line's fields and lookups), against
//     a bare fetch of the headers and their lines.
// Statements sent and peak memory are printed beside each figure.
// Usage: bench_journal_data FOLDER   (FOLDER holds POSSYS/POSAPP/POSSTK.FDB
// as `posgen --scale large --out FOLDER` writes them)

#include "journals/JournalSql.h"
#include "journals/dm_StockJournal.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// Every field of the current row, lookups and calculated ones included.
qint64 readRow(data::Dataset &d)
{
    qint64 n = 0;
    for (int i = 0; i < d.fieldCount(); ++i)
        n += d.field(i).value().isNull() ? 0 : 1;
    return n;
}

// A counting pass, then a printing pass over headers (and their lines).
qint64 walk(data::Dataset &headers, data::Dataset *lines)
{
    qint64 n = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (headers.first(); !headers.eof(); headers.next()) {
            n += readRow(headers);
            if (lines)
                for (lines->first(); !lines->eof(); lines->next())
                    n += readRow(*lines);
        }
    }
    return n;
}

qint64 bareFetch(QSqlDatabase db, const QString &sql, int *rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        std::fprintf(stderr, "bare fetch failed: %s\n", qPrintable(sql));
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

void printFigure(const char *what, double ours, double base, double target, quint64 statements)
{
    std::printf("%-44s %8.2f s vs %8.2f s  ratio %5.2f (target <= %.1f) %-4s  %llu statements, peak %ld MiB\n", what,
                ours, base, ours / base, target, ours / base <= target ? "ok" : "OVER",
                static_cast<unsigned long long>(statements), peakKiB() / 1024);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_journal_data FOLDER\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    QFile ini(dir.filePath(QStringLiteral("Aliases.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    for (const char *alias : {"POSSYS", "POSAPP", "POSSTK"})
        ini.write(QStringLiteral("[%1]\r\nDATABASE=%2\r\nCHARSET=UTF8\r\nUSER=SYSDBA\r\n\r\n")
                      .arg(QLatin1String(alias), data.absoluteFilePath(QLatin1String(alias) + QStringLiteral(".FDB")))
                      .toUtf8());
    ini.close();

    journals::JournalChoices choices;
    choices.status = 0;  // every status
    choices.scope = journals::StoreScope::All;
    const QString base = QStringLiteral("Select \r\n*\r\nFrom Stk_MLedger\r\n");
    const QString headerSql = journals::journalSql(base, journals::quotationJournal(), choices);
    // Driven from the headers' index: the plan a hand-written reader would ask for.
    const QString lineSql = QStringLiteral("Select L.* From Stk_MLedger M Join Stk_SLedger L On L.S_ID = M.S_ID\r\n"
                                           "Where M.S_Document = 'Q'\r\n"
                                           "Plan Join (M Index (STK_MLEDGER_DOC_DATE), L Index (STK_SLEDGER_PK))");

    // The embedded engine starts with the process's first attachment (the
    // application's login): paid here, outside the module's figure.
    QElapsedTimer t;
    t.start();
    data::Connection login(QStringLiteral("dbLogin"), QStringLiteral("POSSYS"), true, true);
    std::printf("database engine started in %.2f s\n", seconds(t));
    const long startKiB = peakKiB();
    t.restart();
    auto dm = std::make_unique<journals::TdmStockJournal>();
    std::printf("journal data module ready in %.2f s (target <= 0.3), peak %ld MiB (%ld MiB before)\n", seconds(t),
                peakKiB() / 1024, startKiB / 1024);
    if (argc > 2 && QByteArray(argv[2]) == "module")
        return 0;

    // Bare fetches, warmed once.
    int headerRows = 0, lineRows = 0;
    bareFetch(dm->dbStk->database(), headerSql, &headerRows);
    t.restart();
    bareFetch(dm->dbStk->database(), headerSql, &headerRows);
    const double bareHeaders = seconds(t);
    t.restart();
    bareFetch(dm->dbStk->database(), lineSql, &lineRows);
    const double bareLines = seconds(t);
    std::printf("bare fetch: %d headers in %.2f s, %d lines in %.2f s\n", headerRows, bareHeaders, lineRows,
                bareLines);

    data::Dataset &headers = *dm->tblMLedger;
    quint64 sent = data::Connection::statementsSent();
    t.restart();
    headers.close();
    headers.setSql(headerSql);
    headers.open();
    qint64 sink = walk(headers, nullptr);
    printFigure("journal, two passes, headers", seconds(t), bareHeaders, 2.0, data::Connection::statementsSent() - sent);

    sent = data::Connection::statementsSent();
    t.restart();
    headers.close();
    headers.open();
    dm->tmpPluLinkID->open();
    sink += walk(headers, dm->tmpPluLinkID);
    printFigure("journal with item details, two passes", seconds(t), bareHeaders + bareLines, 3.0,
           data::Connection::statementsSent() - sent);
    std::printf("rows read: %d headers, %d lines (%lld values)\n", headers.recordCount(), lineRows,
                static_cast<long long>(sink));
    return 0;
}
