// Measures "AR Sales Analysis By SKU" for all stores, status Post, over the
// last year of delivery lines of the generated data, as ratios within one run:
//  1. the bare fetch of the same rows: the filter's statement, its tables
//     prefixes dropped, run by the server on one database holding both the
//     ledger and the item master (a copy made in a temporary folder), read
//     by a forward-only QSqlQuery with every value read;
//  2. the bare fetch of what the extraction reads (the year's posted
//     delivery lines, the item master's columns, the customers and the two
//     header lookups), for the cost of the ingredients;
//  3. our extraction: the filter's query (two databases, grouped per
//     document, item, customer and date) opened into its dataset with the
//     lookups, every field of every row read once; the goal is at most 1.5
//     times the first;
//  4. the preview: the default template's pages laid out over the extracted
//     rows and the first painted, as the preview window does (goal: under
//     10 s with the extraction); then every page written to PDF.
// Usage: bench_ar_sales FOLDER [extraction]   (POSSYS/POSAPP/POSSTK.FDB as
// `posgen --scale large --out FOLDER` writes them)

#include "bench/support/OneDatabase.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "sales/SalesSql.h"
#include "sales/dm_ARSalesFilter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

qint64 bareFetch(QSqlDatabase db, const QString &sql)
{
    db.transaction();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "bare fetch failed: %s\n", qPrintable(sql));
        std::exit(1);
    }
    qint64 rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++rows;
    }
    q.finish();
    db.rollback();
    return rows;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ar_sales FOLDER [extraction]\n");
        return 2;
    }
    const bool extractionOnly = argc > 2 && QLatin1String(argv[2]) == QLatin1String("extraction");
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    if (!bench::writeAliasesWithOneDatabase(QString::fromLocal8Bit(argv[1]), dir.path()))
        return 1;
    data::Connection all(QStringLiteral("dbAll"), QStringLiteral("POSALL"), false, true);
    {
        data::Connection items(QStringLiteral("dbItems"), QStringLiteral("POSAPP"), true, true);
        bench::copyItemMaster(items.database(), all.database(),
                              QStringLiteral("M_PLULINKID, M_PLUCODE, M_DESC, M_COLOR, M_SIZE, M_BARCODE, M_GROUP, "
                                             "M_DEPARTMENT, M_CATEGORY, M_BRAND, M_DEFAULT_SUPPLIER"));
    }

    const sales::ArConnections names{QStringLiteral("CoARSalesPLUFilterSys"), QStringLiteral("CoARSalesPLUFilterApp"),
                                     QStringLiteral("CoARSalesPLUFilterStk")};
    sales::TdmARSalesFilter module(names);  // the lists, read when the filter opens (not timed)
    data::Dataset last;
    last.setDatabaseName(names.stk);
    last.setSql(QStringLiteral("Select Max(S_Date) From Stk_SLedger Where S_Document = 'D'"));
    last.open();
    sales::ArChoices c;
    c.to = last.field(0).value().toDate();
    c.from = c.to.addYears(-1).addDays(1);
    const QString sql = sales::arPluSql(c, sales::arTables(names.stk, names.app));
    data::Connection *stk = data::Connection::find(names.stk);
    data::Connection *appDb = data::Connection::find(names.app);
    if (!stk || !appDb) {
        std::fprintf(stderr, "connections not found\n");
        return 1;
    }

    const QString oneDb = bench::withoutPrefixes(sql);
    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer t;
        t.start();
        const qint64 sameRows = bareFetch(all.database(), oneDb);
        const double same = seconds(t);

        t.restart();
        const qint64 lines = bareFetch(
            stk->database(),
            QStringLiteral("Select S_ID, S_REFNO, S_STORE, S_PLULINKID, S_PLUCODE, S_CUSTOMER, S_DATE, S_QTY, S_COST, "
                           "S_PRICE, S_DISCOUNT, S_COSTDISC, S_TOTAL, S_COSTTOTAL From Stk_SLedger Where "
                           "S_DOCUMENT='D' and S_DATE>=%1 and S_DATE<=%2 and S_STATUS='P'")
                .arg(data::sqlDate(c.from), data::sqlDate(c.to)));
        const qint64 items = bareFetch(appDb->database(),
                                       QStringLiteral("Select M_PluLinkID, M_DESC, M_COLOR, M_SIZE, M_BARCODE, M_Group, "
                                                      "M_Department, M_Category, M_Brand, M_Default_Supplier From Mas_Stock"));
        bareFetch(appDb->database(), QStringLiteral("Select M_Code, M_Desc From Mas_Customer"));
        bareFetch(stk->database(), module.QueryLedgerDD->sqlText());
        bareFetch(stk->database(), module.QueryLedgerD0->sqlText());
        const double bare = seconds(t);

        t.restart();
        for (data::Dataset *d : {module.QueryLedgerDD, module.QueryLedgerD0, module.QuerySalesPLU})
            d->close();
        module.QueryLedgerDD->open();
        module.QueryLedgerD0->open();
        data::Dataset &result = *module.QuerySalesPLU;
        result.setSql(sql);
        result.open();
        const int fields = result.fieldCount();
        for (result.first(); !result.eof(); result.next())
            for (int f = 0; f < fields; ++f)
                (void)result.field(f).value();
        const double ours = seconds(t);

        if (extractionOnly) {
            std::printf("round %d: %d result rows (%lld bare); same rows bare %.3f s; ingredients bare %.3f s; our "
                        "extraction %.3f s (ratio %.2f to the same rows, goal <= 1.5; %.2f to the ingredients)\n",
                        round, result.recordCount(), sameRows, same, bare, ours, ours / same, ours / bare);
            continue;
        }

        // The preview lays out every page (it shows the page count), then
        // paints the page on screen.
        t.restart();
        report::Report r(QStringLiteral("bench"));
        report::DatasetPipeline pipe(QStringLiteral("ppDBDeliveryPLUB"), &result);
        r.registerPipeline(&pipe);
        r.loadFromFile(QStringLiteral(SALES_TEMPLATES "/AR Sales Analysis Report-PLU.rtm"));
        const report::PageList pages = r.render();
        const double layout = seconds(t);
        QImage screen(1100, 850, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            QPainter painter(&screen);
            report::paintPage(painter, pages.pages.at(0), 96);
        }
        const double preview = ours + seconds(t);

        t.restart();
        report::PdfDevice().write(pages, dir.filePath(QStringLiteral("ar.pdf")), report::FileDeviceOptions());
        const double pdf = seconds(t);

        std::printf("round %d: %s to %s, %lld lines, %lld items, %d result rows, %lld pages\n", round,
                    qPrintable(c.from.toString(Qt::ISODate)), qPrintable(c.to.toString(Qt::ISODate)), lines, items,
                    result.recordCount(), qint64(pages.pages.size()));
        std::printf("  same rows bare %.3f s; ingredients bare %.3f s; our extraction %.3f s (ratio %.2f to the same rows, "
                    "goal <= 1.5; %.2f to the ingredients); pages laid out %.3f s; whole preview %.3f s (goal < 10 s); "
                    "every page to PDF %.3f s\n",
                    same, bare, ours, ours / same, ours / bare, layout, preview, pdf);
    }
    return 0;
}
