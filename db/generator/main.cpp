// posgen --scale tiny|demo|large --out DIR [--today yyyy-mm-dd]
// Creates DIR/POSSYS.FDB, DIR/POSAPP.FDB and DIR/POSSTK.FDB filled with demo or
// benchmark data made on the given day (default: the current date); the same
// day gives the same data.
#include "db/generator/Generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

// Turns the command line into one call of generateDataSet and reports how it went. The options are
// checked first, so a bad scale, folder or date ends with exit code 2 before any data are made.
// Progress lines are printed as they come, followed by the row count of each table and the grand
// total. A std::exception thrown on the way ends with code 1, success with 0.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Creates the three databases filled with generated data.");
    parser.addHelpOption();
    parser.addOption({"scale", "Size of the data set: tiny, demo or large.", "scale"});
    parser.addOption({"out", "Folder that receives POSSYS.FDB, POSAPP.FDB and POSSTK.FDB.", "folder"});
    parser.addOption({"today", "The day the data are made for, yyyy-mm-dd (default: the current date); "
                               "documents and sales reach it.", "date"});
    parser.process(app);

    const auto scale = db::gen::scaleNamed(parser.value("scale"));
    // Text that does not fit the pattern, or names no real day such as 2024-02-30, gives an
    // invalid QDate, which the check below turns into a usage error.
    const QDate today = parser.isSet("today") ? QDate::fromString(parser.value("today"), QStringLiteral("yyyy-MM-dd"))
                                              : QDate::currentDate();
    // The first failed test picks the message. A null error means that all three passed, which is
    // what makes *scale valid further down.
    const char *error = !scale ? "unknown or missing --scale"
                        : parser.value("out").isEmpty() ? "missing --out"
                        : !today.isValid() ? "--today is not a date written yyyy-mm-dd"
                        : nullptr;
    if (error) {
        std::fprintf(stderr, "posgen: %s\nusage: posgen --scale tiny|demo|large --out FOLDER [--today yyyy-mm-dd]\n",
                     error);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        const db::gen::RowCounts counts = db::gen::generateDataSet(
            parser.value("out"), *scale, today, [](const QString &line) {
                std::printf("posgen: %s\n", qPrintable(line));
                // Standard output is buffered in blocks when it goes to a pipe or file; without
                // the flush, progress would show up late there.
                std::fflush(stdout);
            });
        qint64 total = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            std::printf("  %-24s %10lld\n", qPrintable(it.key()), static_cast<long long>(it.value()));
            total += it.value();
        }
        std::printf("posgen: %lld rows at scale %s for %s in %.1f s\n", static_cast<long long>(total),
                    qPrintable(scale->name), qPrintable(today.toString(Qt::ISODate)), double(timer.elapsed()) / 1000.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "posgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
