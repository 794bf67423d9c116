// Measures the quotation journal on generated databases (the generator's
// large scale), as ratios within one run:
//  1. the journal data module until ready (time, memory);
//  2. the quotation journal for all stores and statuses to PDF through its
//     report template (templates/journal) over the data module's datasets,
//     against a bare QSqlQuery fetch of the same headers plus the engine
//     rendering the same pages from rows held in memory;
//  3. the same with item details, against a bare fetch of the headers and
//     their lines plus rendering those pages from memory.
// Beside them, the per-document sums read bare for all keys against the
// same read joined with the headers' text.
// Statements sent and peak memory are printed beside each figure.
// Usage: bench_journal_data FOLDER [TEMPLATES]   (FOLDER holds
// POSSYS/POSAPP/POSSTK.FDB as `posgen --scale large --out FOLDER` writes
// them; TEMPLATES is the journal template folder, templates/journal of the
// source tree by default)

#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "journals/JournalSql.h"
#include "journals/dm_StockJournal.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/DetailSql.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// The rows a report read, held in memory: the engine's side of the base.
// A line snapshot follows the header snapshot's current row.
class SnapshotPipeline : public report::Pipeline {
public:
    SnapshotPipeline(const QString &name, const data::Dataset &d, const SnapshotPipeline *master = nullptr)
        : Pipeline(name), m_names(d.fieldNames()), m_master(master)
    {
        for (const data::Field *f : fieldsOf(d))
            m_formats.append(f->displayFormat());
    }
    void append(int group, const data::Dataset &d)
    {
        QVariantList row;
        for (int i = 0; i < d.fieldCount(); ++i)
            row.append(d.field(i).value());
        if (size_t(group) >= m_groups.size())
            m_groups.resize(size_t(group) + 1);
        m_groups[size_t(group)].push_back(std::move(row));
    }
    QStringList fieldNames() const override { return m_names; }
    void first() override { m_pos = 0; notifyMoved(); }
    void next() override { ++m_pos; notifyMoved(); }
    bool eof() const override { return m_pos >= qint64(rows().size()); }
    int fieldIndex(const QString &field) const override
    {
        const qsizetype i = m_names.indexOf(field, 0);
        return int(i >= 0 ? i : indexOf(field));
    }
    QVariant valueAt(int index) const override
    {
        return eof() || index < 0 ? QVariant() : rows()[size_t(m_pos)].at(index);
    }
    const QString &displayFormatAt(int index) const override
    {
        return index >= 0 && index < m_formats.size() ? m_formats[index] : Pipeline::displayFormatAt(index);
    }
    Bookmark bookmark() const override { return m_pos; }
    void gotoBookmark(Bookmark b) override { m_pos = b; notifyMoved(); }

private:
    static QList<const data::Field *> fieldsOf(const data::Dataset &d)
    {
        QList<const data::Field *> out;
        for (int i = 0; i < d.fieldCount(); ++i)
            out.append(&d.field(i));
        return out;
    }
    qsizetype indexOf(const QString &field) const
    {
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const std::vector<QVariantList> &rows() const
    {
        static const std::vector<QVariantList> none;
        const size_t g = m_master ? size_t(m_master->m_pos) : 0;
        return g < m_groups.size() ? m_groups[g] : none;
    }
    QStringList m_names;
    QStringList m_formats;
    const SnapshotPipeline *m_master;
    std::vector<std::vector<QVariantList>> m_groups;
    qint64 m_pos = 0;
};

struct Run {
    double seconds = 0;
    qsizetype pages = 0;
};

Run renderToPdf(const QString &templateFile, QList<report::Pipeline *> pipelines, const QString &pdf)
{
    QElapsedTimer t;
    t.start();
    report::Report r(QStringLiteral("bench"));
    for (report::Pipeline *p : pipelines)
        r.registerPipeline(p);
    r.loadFromFile(templateFile);
    const report::PageList pages = r.render();
    report::PdfDevice().write(pages, pdf, report::FileDeviceOptions());
    return {seconds(t), pages.pages.size()};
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

void printFigure(const char *what, double ours, double base, double target, quint64 statements, long peakMiB)
{
    std::printf("%-36s %8.2f s vs %8.2f s  ratio %5.2f (target <= %.1f) %-4s  %llu statements, peak %ld MiB\n", what,
                ours, base, ours / base, target, ours / base <= target ? "ok" : "OVER",
                static_cast<unsigned long long>(statements), peakMiB);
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
    const QDir templates(argc > 2 && QByteArray(argv[2]) != "module" ? QString::fromLocal8Bit(argv[2])
                                                                     : QStringLiteral(JOURNAL_TEMPLATES));
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    bench::writeAliases(data.absolutePath(), dir.path());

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
    const long startKiB = bench::statusKiB("VmHWM:");
    t.restart();
    auto dm = std::make_unique<journals::TdmStockJournal>();
    std::printf("journal data module ready in %.2f s (target <= 0.3), peak %ld MiB (%ld MiB before)\n", seconds(t),
                bench::statusKiB("VmHWM:") / 1024, startKiB / 1024);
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
    // The per-document sums (ItemCount, a grouped detail) for every header,
    // bare: all keys grouped, as read before the join, against the text
    // joined with the headers' own.
    if (const auto keyed = data::keyedDetailSql(dm->tblLedgerSum->sqlText(), {QStringLiteral("S_ID")})) {
        int allRows = 0, joinedRows = 0;
        t.restart();
        bareFetch(dm->dbStk->database(), keyed->allKeysText(), &allRows);
        const double all = seconds(t);
        t.restart();
        bareFetch(dm->dbStk->database(), keyed->masterJoinText(headerSql, {QStringLiteral("S_ID")}), &joinedRows);
        std::printf("grouped sums, bare: all keys %.2f s (%d groups), joined with the headers %.2f s (%d groups)\n", all,
                    allRows, seconds(t), joinedRows);
    }

    data::Dataset &headers = *dm->tblMLedger;
    data::Dataset &lines = *dm->tmpPluLinkID;
    for (const bool details : {false, true}) {
        const QString templateFile = templates.absoluteFilePath(
            details ? QStringLiteral("Quotation Journal With PLU Details.rtm")
                    : QStringLiteral("Quotation Journal Without PLU Details.rtm"));
        // Ours: the report's open and run over the data module, end to end:
        // the headers opened as the filter opens them, then rendered.
        const quint64 sent = data::Connection::statementsSent();
        t.restart();
        headers.close();
        headers.setSql(headerSql);
        headers.open();
        if (details)
            lines.open();
        const double openSeconds = seconds(t);
        report::DatasetPipeline headerPipe(QStringLiteral("ppDBQuotationML"), &headers);
        report::DatasetPipeline linePipe(QStringLiteral("ppDBQuotationSL"), &lines);
        QList<report::Pipeline *> pipes{&headerPipe};
        if (details)
            pipes.append(&linePipe);
        Run ours;
        {
            // As the report dialog renders: one read transaction per database.
            const data::ReadScope reading(data::Dataset::readOnlyConnectionsOf({&headers, &lines}));
            ours = renderToPdf(templateFile, pipes, dir.filePath(QStringLiteral("journal.pdf")));
        }
        const double oursSeconds = seconds(t);
        const quint64 statements = data::Connection::statementsSent() - sent;
        const long oursPeak = bench::statusKiB("VmHWM:") / 1024;

        // The base: the same rows held in memory, rendered to the same pages.
        SnapshotPipeline headerSnap(QStringLiteral("ppDBQuotationML"), headers);
        SnapshotPipeline lineSnap(QStringLiteral("ppDBQuotationSL"), lines, &headerSnap);
        int row = 0;
        for (headers.first(); !headers.eof(); headers.next(), ++row) {
            headerSnap.append(0, headers);
            if (details)
                for (lines.first(); !lines.eof(); lines.next())
                    lineSnap.append(row, lines);
        }
        QList<report::Pipeline *> snaps{&headerSnap};
        if (details)
            snaps.append(&lineSnap);
        const Run memory = renderToPdf(templateFile, snaps, dir.filePath(QStringLiteral("memory.pdf")));
        const double base = bareHeaders + (details ? bareLines : 0) + memory.seconds;
        std::printf("%s: opened in %.2f s; %lld pages in %.2f s (%.0f pages/s); base %.2f s (bare fetch %.2f s + render from memory "
                    "%.2f s, %lld pages)\n",
                    details ? "with item details" : "headers", openSeconds, static_cast<long long>(ours.pages), oursSeconds,
                    double(ours.pages) / oursSeconds, base, base - memory.seconds, memory.seconds,
                    static_cast<long long>(memory.pages));
        printFigure(details ? "journal with item details to PDF" : "journal to PDF", oursSeconds, base,
                    details ? 3.0 : 2.0, statements, oursPeak);
        if (details)
            lines.close();
    }
    std::printf("rows: %d headers, %d lines\n", headerRows, lineRows);
    return 0;
}
