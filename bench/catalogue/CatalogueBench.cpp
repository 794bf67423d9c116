// Catalogue entries on the generator's large shop, opened as the user does:
// the entry's window, all stores, Extract where the filter has one, OK, the
// report dialog's Preview, until the preview window shows its pages. Per
// entry: the seconds, the database's own fetch of the same statements (bare
// QSqlQuery; a two-database statement on one database holding every table;
// an entry's writes replayed in their order, as the program sent them),
// their ratio, the peak and after-close resident sizes, the bytes of the
// rows the entry's datasets hold, and whether it keeps the memory rule
// (bench/support/MemoryRule.h). The floor replays the statements on a warm
// engine and page cache, so each entry runs twice and the second round is
// measured (BENCH_ROUNDS=1: the first, cold round alone); an entry that
// reads for under half a second runs five warm rounds and five floors,
// their medians compared; an entry that writes, two of each, their means.
//
// Usage: bench_catalogue <folder> [title ...]
//   <folder> holds POSSYS/POSAPP/POSSTK.FDB as `posgen --scale large --out <folder>`
//   writes them; without titles the heavy entries run, "--all" runs every one.

#include "app/AllWindows.h"
#include "app/MainMenu.h"
#include "session/ReportCatalogue.h"
#include "bench/support/MemoryRule.h"
#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "tests/support/DialogButtons.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlParams.h"
#include "platform/data/localsql/LocalSqlEngine.h"
#include "platform/report/PreviewWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char *const HeavyEntries[] = {
    "Quotation Journal",       "AR Sales Analysis By SKU", "Stock Balance Report",
    "Stock Balance Report - Multi Store", "Stock Balance Report - Attribute & Size", "Stock Movement Report",
    "Stock Ledger Report",     "Stock Card Information Enquiry",
};

// An entry under this many seconds is measured over this many warm rounds.
constexpr double kShortEntrySeconds = 0.5;
constexpr int kShortEntryRounds = 5;

using testing_support::buttonCaption;
using testing_support::buttonWithCaption;

// One statement the entry sent, in order: a read, or a step of a write.
struct Fetch {
    QString alias;  // empty for a text naming the databases of its tables
    data::Dataset::Fetch what;
    std::optional<data::Connection::Write> write;
};

struct Timing {
    double filterShown = -1, extracted = -1, previewShown = -1;
    QStringList windows;  // shown without a filter
    QStringList stuck;    // filters whose OK stayed unusable
};

// Drives every modal window the entry opens; messages are kept.
class Driver final : public platform::MessageSink, public platform::ModalSink {
public:
    Driver() : m_prevMessages(platform::Messages::setSink(this)), m_prevModal(platform::Modal::setSink(this)) {}
    ~Driver() override
    {
        platform::Messages::setSink(m_prevMessages);
        platform::Modal::setSink(m_prevModal);
    }
    bool show(platform::MessageKind, const QString &text, const QString &) override
    {
        messages << text.left(120).replace(u'\n', u' ');
        return true;
    }
    // Each window closes when done, as the user's closing it would.
    int exec(QDialog *dialog) override
    {
        const int result = drive(dialog);
        dialog->reject();
        return result;
    }

    QElapsedTimer clock;
    Timing timing;
    long peakKb = 0;
    bench::HeldRows held;
    QStringList messages;

private:
    int drive(QDialog *dialog)
    {
        const double now = double(clock.nsecsElapsed()) / 1e9;
        if (qobject_cast<report::PreviewWindow *>(dialog)) {
            if (timing.previewShown < 0)
                timing.previewShown = now;
            peakKb = std::max(peakKb, bench::statusKiB("VmHWM:"));
            held.sample();
            return QDialog::Rejected;
        }
        if (QAbstractButton *preview = buttonWithCaption(dialog, {QStringLiteral("Preview")})) {
            preview->click();
            return QDialog::Rejected;
        }
        if (!buttonWithCaption(dialog, {QStringLiteral("OK"), QStringLiteral("Extract")}, true)) {
            // An enquiry screen or grid: shown is what the user waits for.
            if (timing.previewShown < 0)
                timing.previewShown = now;
            peakKb = std::max(peakKb, bench::statusKiB("VmHWM:"));
            held.sample();
            timing.windows << dialog->metaObject()->className();
            return QDialog::Rejected;
        }
        if (timing.filterShown < 0)
            timing.filterShown = now;
        for (QRadioButton *r : dialog->findChildren<QRadioButton *>())
            if (r->isVisibleTo(dialog) && r->isEnabled()
                && QStringList{"All Store", "Select All Store", "All Stores"}.contains(buttonCaption(r), Qt::CaseInsensitive))
                r->click();
        if (QAbstractButton *extract = buttonWithCaption(dialog, {QStringLiteral("Extract")})) {
            extract->click();
            timing.extracted = double(clock.nsecsElapsed()) / 1e9;
            held.sample();
        }
        if (QAbstractButton *ok = buttonWithCaption(dialog, {QStringLiteral("OK")}))
            ok->click();
        else
            timing.stuck << dialog->metaObject()->className();
        return QDialog::Rejected;
    }

    platform::MessageSink *m_prevMessages;
    platform::ModalSink *m_prevModal;
};

// The bare fetch of one statement: every value of every row read once.
bool fetchBare(QSqlDatabase db, const QString &text, const QMap<QString, QVariant> &params, qint64 &rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const auto valueOf = [&params](const QString &name) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    if (!data::prepareAndBind(q, data::toPositional(text), valueOf) || !q.exec()) {
        std::fprintf(stderr, "  bare fetch failed: %s\n", qPrintable(q.lastError().text().left(200)));
        return false;
    }
    const int n = q.record().count();
    qint64 sink = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < n; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
    }
    return sink >= 0;
}

// One write step replayed on `c` as the program sent it.
void replayWrite(data::Connection &c, const data::Connection::Write &w)
{
    using Step = data::Connection::Write::Step;
    switch (w.step) {
    case Step::Begin: c.beginWrite(); break;
    case Step::Commit: c.commitWrite(); break;
    case Step::Rollback: c.rollbackWrite(); break;
    case Step::Statement:
        if (w.positional)
            c.execPositional(w.text, w.values);
        else
            c.exec(w.text, w.params);
        break;
    }
}

// The measured round leaves its writes' values out (holding them would count
// in its peak); they come from the same writes of the round before. False
// when the two rounds wrote differently.
bool takeWriteValues(QList<Fetch> &measured, const QList<Fetch> &earlier)
{
    QList<const data::Connection::Write *> from;
    for (const Fetch &f : earlier)
        if (f.write)
            from << &*f.write;
    qsizetype next = 0;
    for (Fetch &f : measured) {
        if (!f.write)
            continue;
        if (next >= from.size() || from[next]->step != f.write->step || from[next]->text != f.write->text)
            return false;
        f.write->values = from[next++]->values;
    }
    return next == from.size();
}

}  // namespace

int run(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const data::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_catalogue <folder with the large databases> [--all | title ...]\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QStringList titles;
    for (int i = 2; i < argc; ++i)
        titles << QString::fromLocal8Bit(argv[i]);
    if (titles == QStringList{QStringLiteral("--all")}) {
        titles.clear();
        for (const app::CatalogueEntry &e : app::CatalogueEntries())
            titles << QString::fromUtf8(e.title);
    } else if (titles.isEmpty()) {
        for (const char *t : HeavyEntries)
            titles << QLatin1String(t);
    }

    // The program folder as the demo lays it out, over the large databases.
    QTemporaryDir dir;
    const QDir settings(QStringLiteral(PROJECT_SOURCE_DIR "/demo-settings"));
    for (const QString &f : settings.entryList(QDir::Files))
        QFile::copy(settings.filePath(f), QDir(dir.path()).filePath(f));
    QFile::link(QStringLiteral(PROJECT_SOURCE_DIR "/templates"), QDir(dir.path()).filePath(QStringLiteral("templates")));
    const QString combined = bench::combinedDatabase(source);
    if (combined.isEmpty())
        return 1;
    bench::writeAliases(source, dir.path(), {{QStringLiteral("POSALL"), combined}});
    platform::setAppDir(dir.path());

    app::TfrmSystem system(dir.path(), {QStringLiteral("-#UADMIN")});
    system.show();
    QApplication::processEvents();
    if (system.terminateRequested()) {
        std::fprintf(stderr, "The program did not start on %s\n", qPrintable(source));
        return 1;
    }
    app::RegisterAllWindows();
    data::Connection all(QStringLiteral("benchAll"), QStringLiteral("POSALL"), true, true);
    QHash<QString, data::Connection *> bare;  // by alias, opened on first use
    QHash<QString, data::Connection *> writers;  // the same for replayed writes

    // Each round opens the entry once; its figures and the statements it fetched.
    struct Round {
        Timing timing;
        double total = 0;
        QList<Fetch> fetches;
        bench::MemoryRule memory;
        QStringList messages;
    };
    const auto runRound = [](const QString &title, const app::CatalogueEntry &entry, const app::CatalogueOpener &open,
                             bool keepWriteValues) {
        Round round;
        Driver driver;
        data::Dataset::setFetchObserver([&round, &driver](const data::Dataset::Fetch &f) {
            const data::Connection *c = f.databaseName.isEmpty() ? nullptr : data::Connection::find(f.databaseName);
            round.fetches.append({data::localsql::namesConnections(f.text) || !c ? QString() : c->alias(), f, {}});
            driver.held.add(f.dataset);
        });
        data::Connection::setWriteObserver(
            [&round](const data::Connection::Write &w) { round.fetches.append({w.alias, {}, w}); }, keepWriteValues);
        const QWidgetList shown = QApplication::topLevelWidgets();
        const QSet<QWidget *> before(shown.cbegin(), shown.cend());
        platform::releaseFreedMemory();
        const long rssBefore = bench::statusKiB("VmRSS:");
        bench::resetPeak();
        driver.clock.start();
        open({title, QLatin1String(entry.mode)});
        QApplication::processEvents();
        const double opened = double(driver.clock.nsecsElapsed()) / 1e9;
        driver.peakKb = std::max(driver.peakKb, bench::statusKiB("VmHWM:"));
        driver.held.sample();
        data::Dataset::setFetchObserver({});
        data::Connection::setWriteObserver({});
        // Windows that stayed open (enquiry screens) close as the user closes them.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const long rssAfter = bench::statusKiB("VmRSS:");
        round.timing = driver.timing;
        round.total = driver.timing.previewShown >= 0 ? driver.timing.previewShown : opened;
        round.memory = {driver.held.peakMiB(), double(driver.peakKb - rssBefore) / 1024, double(rssAfter - rssBefore) / 1024};
        round.messages = driver.messages;
        return round;
    };
    // The first round reads its tables cold, where the floor replays them
    // warm; by default the entry runs again and that warm round is measured.
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("BENCH_ROUNDS")) : 2;

    std::printf("%-48s %8s %8s %8s %6s %9s %9s %9s %9s %-10s %s\n", "entry", "filter", "extract", "preview", "",
                "floor", "peak+MiB", "after+", "rows MiB", "memory", "ratio");
    for (const QString &title : titles) {
        const app::CatalogueEntry *entry = app::FindCatalogueEntry(title);
        const app::CatalogueOpener open = app::catalogueOpener(title);
        if (!entry || !open) {
            std::printf("%-48s not in the catalogue\n", qPrintable(title.left(48)));
            continue;
        }
        QList<double> earlier;  // the previews of the rounds before the measured one
        Round round = runRound(title, *entry, open, true);
        bool writesKept = true;
        for (int r = 1; r < rounds; ++r) {
            earlier << round.total;
            Round next = runRound(title, *entry, open, false);
            writesKept = takeWriteValues(next.fetches, round.fetches);
            round = std::move(next);
        }
        const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
        const bool noFloor = qEnvironmentVariableIsSet("BENCH_NO_FLOOR");
        const qsizetype writes = std::count_if(round.fetches.cbegin(), round.fetches.cend(),
                                               [](const Fetch &f) { return f.write.has_value(); });
        // A short entry that only reads is timed over several warm rounds and
        // its floor as often, the medians compared: a single round of a few
        // hundredths swings by half with the machine's other work.
        const bool isShort = !qEnvironmentVariableIsSet("BENCH_ROUNDS") && writes == 0 && rounds > 1
                            && round.total < kShortEntrySeconds;
        // An entry that writes leaves the old rows' versions for the next
        // reader of its table to collect, so consecutive rounds alternate
        // between collecting one generation and two: it runs twice more
        // and its floor twice, their means compared.
        const bool writesTwice = !qEnvironmentVariableIsSet("BENCH_ROUNDS") && writes > 0 && rounds > 1;
        QList<double> totals{round.total};
        if (writesTwice) {
            Round again = runRound(title, *entry, open, false);
            writesKept = writesKept && takeWriteValues(again.fetches, round.fetches);
            totals << again.total;
            round.total = (round.total + again.total) / 2;
            round.timing.filterShown = (round.timing.filterShown + again.timing.filterShown) / 2;
            round.timing.extracted = (round.timing.extracted + again.timing.extracted) / 2;
        }
        if (isShort) {
            QList<Round> warm;
            warm << std::move(round);
            for (int r = 1; r < kShortEntryRounds; ++r)
                warm << runRound(title, *entry, open, false);
            std::sort(warm.begin(), warm.end(), [](const Round &a, const Round &b) { return a.total < b.total; });
            totals.clear();
            for (const Round &r : std::as_const(warm))
                totals << r.total;
            round = std::move(warm[warm.size() / 2]);
        }
        const QList<Fetch> &fetches = round.fetches;
        const Timing &timing = round.timing;

        // The floor: the same statements fetched bare, in the same run.
        qint64 rows = 0;
        bool whole = true;
        // Writes replay as the program sent them, each transaction timed and
        // shown as one line: the engine's writing is part of the floor.
        const auto replayFloor = [&](bool show) {
            QElapsedTimer t;
            t.start();
            rows = 0;
            qsizetype writeStatements = 0;
            QElapsedTimer writeClock;
            for (const Fetch &f : noFloor ? QList<Fetch>() : fetches) {
                if (f.write) {
                    using Step = data::Connection::Write::Step;
                    if (!writesKept) {
                        whole = false;
                        continue;
                    }
                    data::Connection *&c = writers[f.alias];
                    if (!c)
                        c = new data::Connection(QStringLiteral("benchWrite") + f.alias, f.alias, false, true, &application);
                    if (f.write->step == Step::Begin || !c->inWrite()) {
                        writeClock.start();
                        writeStatements = 0;
                    }
                    writeStatements += f.write->step == Step::Statement ? 1 : 0;
                    try {
                        replayWrite(*c, *f.write);
                    } catch (const data::DatabaseError &e) {
                        std::fprintf(stderr, "  bare write failed: %s\n", qPrintable(QString::fromUtf8(e.what()).left(200)));
                        c->rollbackWrite();
                        whole = false;
                    }
                    if (show && !c->inWrite())
                        std::printf("    %7.3f s %8lld writes %s\n", double(writeClock.nsecsElapsed()) / 1e9,
                                    qlonglong(writeStatements),
                                    f.write->step == Step::Commit     ? "then commit"
                                    : f.write->step == Step::Rollback ? "then rollback"
                                                                      : qPrintable(f.write->text.simplified().left(100)));
                    continue;
                }
                QElapsedTimer one;
                one.start();
                const qint64 rowsBefore = rows;
                if (f.alias.isEmpty()) {
                    whole = fetchBare(all.database(), bench::withoutPrefixes(f.what.text), f.what.params, rows) && whole;
                } else {
                    data::Connection *&c = bare[f.alias];
                    if (!c)
                        c = new data::Connection(QStringLiteral("bench") + f.alias, f.alias, true, true, &application);
                    whole = fetchBare(c->database(), f.what.text, f.what.params, rows) && whole;
                }
                if (show)
                    std::printf("    %7.3f s %8lld rows  %s\n", double(one.nsecsElapsed()) / 1e9, rows - rowsBefore,
                                qPrintable(f.what.text.simplified().left(qEnvironmentVariableIntValue("BENCH_VERBOSE") > 1 ? 5000 : 150)));
            }
            return double(t.nsecsElapsed()) / 1e9;
        };
        QList<double> floors{replayFloor(verbose)};
        for (int r = 1; isShort && r < kShortEntryRounds; ++r)
            floors << replayFloor(false);
        if (writesTwice)
            floors << replayFloor(false);
        std::sort(floors.begin(), floors.end());
        const double floor = writesTwice ? (floors[0] + floors[1]) / 2 : floors[floors.size() / 2];
        const double total = round.total;
        const bench::MemoryRule &memory = round.memory;
        const auto listed = [](const QList<double> &seconds) {
            QStringList texts;
            for (const double e : seconds)
                texts << QString::number(e, 'f', 3);
            return texts.join(QStringLiteral(", "));
        };
        QString shortNote;
        if (!earlier.isEmpty())
            shortNote = QStringLiteral("; round %1, the earlier %2 s").arg(rounds).arg(listed(earlier));
        if (isShort)
            shortNote += QStringLiteral("; medians of %1 warm rounds (%2 s) and floors (%3 s)")
                             .arg(kShortEntryRounds)
                             .arg(listed(totals), listed(floors));
        if (writesTwice)
            shortNote += QStringLiteral("; means of 2 warm rounds (%1 s) and floors (%2 s)").arg(listed(totals), listed(floors));
        std::printf("%-48s %8.2f %8.2f %8.2f %6s %8.2f%s %9.0f %9.0f %9.0f %-10s %.2f  (%lld rows, %lld statements%s%s)\n",
                    qPrintable(title.left(48)), timing.filterShown, timing.extracted, total,
                    timing.previewShown >= 0 ? "" : "window", floor, whole ? " " : "?", memory.peakMiB,
                    memory.afterMiB, memory.heldMiB, qPrintable(memory.verdict()),
                    !noFloor && !fetches.isEmpty() && floor > 0 ? total / floor : 0.0, rows,
                    qlonglong(fetches.size() - writes),
                    writes ? qPrintable(QStringLiteral(", %1 write steps").arg(writes)) : "",
                    qPrintable(shortNote));
        for (const QString &m : std::as_const(round.messages))
            std::printf("    message: %s\n", qPrintable(m));
        for (const QString &d : std::as_const(timing.stuck))
            std::printf("    OK unusable in %s\n", qPrintable(d));
        std::fflush(stdout);
    }
    return 0;
}
