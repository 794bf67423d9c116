// Makes a whole data set: the three databases created, filled step by step.

#include "db/generator/Generator.h"

#include "db/SchemaScripts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <stdexcept>

namespace db::gen {

namespace {

constexpr std::uint64_t kSeed = 20261201;
constexpr int kLoadPageBuffers = 32768;  // 256 MB of 8 KB pages

}  // namespace

RowCounts generateDataSet(const QString &outDir, const Scale &scale, const QDate &today,
                          const std::function<void(const QString &)> &progress)
{
    // Three years of history before it must stay within the database's dates.
    if (!today.isValid() || today.year() < 1900 || today.year() > 2999)
        throw std::runtime_error("The day the data set is made for must be a date from 1900 to 2999");
    const QDir dir(outDir);
    const QStringList aliases = {"POSSYS", "POSAPP", "POSSTK"};
    QStringList files;
    for (const QString &alias : aliases) {
        const QString file = dir.absoluteFilePath(alias + ".FDB");
        if (QFileInfo::exists(file))
            throw std::runtime_error(
                QStringLiteral("%1 exists; remove it first to generate a new data set").arg(file).toStdString());
        files << file;
    }
    if (!QDir().mkpath(dir.absolutePath()))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(dir.absolutePath()).toStdString());

    QElapsedTimer timer;
    timer.start();
    const auto step = [&](const QString &what) {
        if (progress)
            progress(QStringLiteral("%1 (%2 s)").arg(what).arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    };
    RowCounts counts;
    QStringList created;
    try {
        for (int i = 0; i < aliases.size(); ++i) {
            createDatabase(files[i], schemaDdl(aliases[i]));
            created << files[i];
        }
        step(QStringLiteral("empty databases created"));

        // Each area draws from its own generator, so a change in one area
        // leaves the data of the others as it was.
        Random root(kSeed);
        Random masters = root.fork(1), application = root.fork(2), documents = root.fork(3),
               figures = root.fork(4), sales = root.fork(5);
        const Catalogue catalogue = buildCatalogue(scale, masters, today);
        {
            FbConnection sys(files[0], FbConnection::Writes::Async);
            writeSystemData(sys, catalogue, counts);
            sys.commit();
            FbConnection app(files[1], FbConnection::Writes::Async);
            writeApplicationData(app, catalogue, application, counts);
            app.commit();
            step(QStringLiteral("masters written"));
            // A large page cache keeps the indexes of the big tables in memory.
            FbConnection stk(files[2], FbConnection::Writes::Async, kLoadPageBuffers);
            // The figures come last: their month statements and last dates
            // follow the documents and sales lines.
            LedgerTrail trail(catalogue);
            writeDocuments(stk, catalogue, scale, documents, trail, counts);
            stk.commit();
            step(QStringLiteral("documents written"));
            writeSales(stk, catalogue, scale, sales, trail, counts);
            writeTodaySales(stk, catalogue, sales, trail, counts);
            stk.commit();
            step(QStringLiteral("sales lines written"));
            writeStockFigures(stk, catalogue, figures, trail, counts);
            stk.commit();
            step(QStringLiteral("stock figures written"));
        }
        // Loaded without synchronous writes for speed; the program's own
        // writes get the safe setting back.
        for (const QString &file : files)
            FbConnection restore(file, FbConnection::Writes::Forced);
    } catch (...) {
        for (const QString &file : created)
            QFile::remove(file);
        throw;
    }
    return counts;
}

}  // namespace db::gen
