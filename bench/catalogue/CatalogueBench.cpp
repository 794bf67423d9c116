// Catalogue entries on the generator's large shop, opened as the user does:
// the entry's window, all stores, Extract where the filter has one, OK, the
// report dialog's Preview, until the preview window shows its pages. Per
// entry: the seconds, the floor (each statement the program sent to a
// server, as that server received it, fetched again through the client
// library without making any value, in the same run; an entry's writes
// replayed in their order, as the program sent them), their ratio, the peak
// and after-close resident sizes, the bytes of the rows the entry's datasets
// hold, and whether it keeps the memory rule (bench/support/MemoryRule.h).
// The databases' files are read through once first, into the system's file
// cache. Each entry runs twice: the first round is a user's first open, from
// an emptied engine cache, against its statements replayed from one; the
// second the warm one (BENCH_ROUNDS=1: the first alone); an entry that only
// reads runs three first opens and three warm rounds (five when under two
// seconds), each followed by its floor, the medians compared; an entry that
// writes, two of each, their means. An entry that ends in a message, takes
// over 10 s or over twice its floor fails the run, unless its preview showed
// within 0.1 s (printed "instant"); a ratio under 1 is flagged (the floor
// then misses what the program sent).
//
// Usage: bench_catalogue <folder> [title ...]
//   <folder> holds POSSYS/POSAPP/POSSTK.FDB as `posgen --scale large --out <folder>`
//   writes them; without titles the heavy entries run, "--all" runs every one.

#include "app/AllWindows.h"
#include "app/dlg_LogBook.h"
#include "app/MainMenu.h"
#include "session/ReportCatalogue.h"
#include "bench/support/MemoryRule.h"
#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "tests/support/DialogButtons.h"
#include "platform/core/DateFormat.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/QueryRows.h"
#include "platform/data/StatementCount.h"
#include "platform/report/PreviewWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

const char *const HeavyEntries[] = {
    "Quotation Journal",       "AR Sales Analysis By SKU", "Stock Balance Report",
    "Stock Balance Report - Multi Store", "Stock Balance Report - Attribute & Size", "Stock Movement Report",
    "Stock Ledger Report",     "Stock Card Information Enquiry",
};

// An entry that only reads is measured over several warm rounds (more for
// one under kShortEntrySeconds), and over this many first opens against as
// many cold floors.
constexpr double kShortEntrySeconds = 2.0;
constexpr int kShortEntryRounds = 5;
constexpr int kLongEntryRounds = 3;
constexpr int kFirstOpens = 3;

using testing_support::buttonCaption;
using testing_support::buttonWithCaption;

// The goals: an entry within this many seconds and this many times its floor.
constexpr double kMostSeconds = 10;
constexpr double kMostRatio = 2;
// A round that shows its preview within this many seconds answers at once
// to its user; against a floor of a few hundredths, its ratio measures the
// windows' own making, not the rows. It is printed, never failed.
constexpr double kInstantSeconds = 0.1;

// Choices an entry needs to print anything at all, ticked before its OK:
// by the entry's title, the check boxes' object names.
const QMap<QString, QStringList> &choicesThatPrint()
{
    static const QMap<QString, QStringList> choices{
        {QStringLiteral("Stock On Offer Listing"), {"cbDateRange", "cbTimeRange", "cbMixMatch"}},
    };
    return choices;
}

// One statement the entry sent, in order: a read as its server received
// it, or a step of a write.
struct Sent {
    std::optional<data::SentRead> read;
    std::optional<data::Connection::Write> write;
};

// Gathers what a round sends; reads ahead tell it from their workers, and a
// worker may still tell it after the round has taken the list.
struct Recorder {
    QMutex mutex;
    QList<Sent> sent;
    void add(Sent s)
    {
        QMutexLocker lock(&mutex);
        sent.append(std::move(s));
    }
    QList<Sent> take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(sent, {});
    }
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
    QStringList tick;  // check boxes to tick in the filter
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
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            if (tick.contains(box->objectName()))
                box->setChecked(true);
        // The log viewer shows today's log; it sets its date when shown,
        // which a window driven here never is.
        if (qobject_cast<app::TdlgLogBook *>(dialog))
            for (QDateEdit *day : dialog->findChildren<QDateEdit *>())
                day->setDate(platform::today());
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

// The raw fetch of one read: every row fetched through the client library
// as it stores it, no value made; a statement the client library does not
// read so goes through the driver. `q` stays prepared for the next read of
// the same text, as the program keeps a key list's statement.
bool fetchRaw(QSqlQuery &q, const data::SentRead &read, qint64 &rows)
{
    q.finish();
    bool ok = q.lastQuery() == read.text || q.prepare(read.text);
    for (int i = 0; ok && i < read.values.size(); ++i)
        q.bindValue(i, read.values[i]);
    if (!ok || !q.exec()) {
        std::fprintf(stderr, "  raw fetch failed: %s\n", qPrintable(q.lastError().text().left(200)));
        return false;
    }
    data::QueryRows raw(q, -1);
    if (raw.stored()) {
        std::vector<char> row;
        for (; raw.fetchStored(row); row.clear())
            ++rows;
        return !raw.error().isValid();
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

// A log book of the day for each kind the catalogue shows, where the viewer
// looks first: a shop's day of a few thousand lines.
void writeLogBooks(const QString &appDir)
{
    const session::LogSettings settings = session::dmMMGroupAccess() ? session::dmMMGroupAccess()->logSettings() : session::LogSettings{};
    for (const char *kind : {"POS", "STOCK", "REPORT"}) {
        const QString path = app::LogBookCandidates(QLatin1String(kind), settings, appDir, platform::today(),
                                                    settings.LogExt.toInt())
                                 .first();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        QTextStream out(&file);
        for (int i = 0; i < 5000; ++i)
            out << QStringLiteral("%1 %2 ADMIN  Till %3 document %4 posted\r\n")
                       .arg(platform::today().toString(QStringLiteral("dd/MM/yyyy")))
                       .arg(QTime(8, 0).addSecs(i * 7).toString(QStringLiteral("hh:mm:ss")))
                       .arg(i % 12 + 1)
                       .arg(100000 + i);
    }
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
bool takeWriteValues(QList<Sent> &measured, const QList<Sent> &earlier)
{
    QList<const data::Connection::Write *> from;
    for (const Sent &f : earlier)
        if (f.write)
            from << &*f.write;
    qsizetype next = 0;
    for (Sent &f : measured) {
        if (!f.write)
            continue;
        if (next >= from.size() || from[next]->step != f.write->step || from[next]->text != f.write->text)
            return false;
        f.write->values = from[next++]->values;
    }
    return next == from.size();
}

// Reads the databases' files through once, so that every first open finds
// them in the system's file cache, as on a shop's working day: a build run
// before the bench leaves them partly on disk, and the first entries then
// read from it where their floors, replayed after them, do not.
void readIntoFileCache(const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    qint64 bytes = 0;
    std::vector<char> block(size_t(4) << 20);
    for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.FDB")}, QDir::Files)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (qint64 n; (n = file.read(block.data(), qint64(block.size()))) > 0;)
            bytes += n;
    }
    std::printf("The databases' %.0f MiB read into the file cache in %.1f s\n", double(bytes) / (1 << 20),
                double(clock.nsecsElapsed()) / 1e9);
}

// Empties the engine's page cache of each large database (2,048 pages of
// 8 KB a database) by reading more pages than it holds from a table no
// entry reads whole, so that a first open and its floor both start from
// what a user's first open finds: pages in the system's file cache only.
void evictEngineCaches(const QList<data::Connection *> &connections)
{
    static const QHash<QString, QString> reads{
        {QStringLiteral("POSSTK"), QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 150000 1 AS ONE FROM STK_MOVEMENT_LYR)")},
        {QStringLiteral("POSAPP"), QStringLiteral("SELECT COUNT(*) FROM MAS_STOCK_PRICE")},
    };
    static bool warned = false;
    for (data::Connection *c : connections) {
        const QString &alias = c->alias();
        const QString text = reads.value(alias);
        if (text.isEmpty())
            continue;
        QSqlQuery q(c->database());
        q.setForwardOnly(true);
        if ((!q.exec(text) || !q.next()) && !std::exchange(warned, true))
            std::fprintf(stderr, "  the engine cache of %s was not emptied: %s\n", qPrintable(alias),
                         qPrintable(q.lastError().text().left(200)));
    }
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
        for (const session::CatalogueEntry &e : session::CatalogueEntries())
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
    bench::writeAliases(source, dir.path());
    readIntoFileCache(source);
    platform::setAppDir(dir.path());

    app::TfrmSystem system(dir.path(), {QStringLiteral("-#UADMIN")});
    system.show();
    QApplication::processEvents();
    if (system.terminateRequested()) {
        std::fprintf(stderr, "The program did not start on %s\n", qPrintable(source));
        return 1;
    }
    app::RegisterAllWindows();
    writeLogBooks(dir.path());
    // The floor's attachments, by the database name the program's reads name.
    QHash<QString, data::Connection *> bare;
    for (const char *alias : {"POSSYS", "POSAPP", "POSSTK"}) {
        auto *c = new data::Connection(QStringLiteral("bench") + QLatin1String(alias), QLatin1String(alias), true, true,
                                       &application);
        bare.insert(c->database().databaseName(), c);
    }
    const auto coolEngine = [&bare] { evictEngineCaches(bare.values()); };
    QHash<QString, data::Connection *> writers;  // by alias, for replayed writes

    // Each round opens the entry once; its figures and the statements it sent.
    struct Round {
        Timing timing;
        double total = 0;
        QList<Sent> sent;
        bench::MemoryRule memory;
        QStringList messages;
    };
    // The round of the median time; `totals` gets every round's, in order.
    const auto medianRound = [](QList<Round> &rounds, QList<double> &totals) {
        std::sort(rounds.begin(), rounds.end(), [](const Round &a, const Round &b) { return a.total < b.total; });
        for (const Round &r : std::as_const(rounds))
            totals << r.total;
        return std::move(rounds[rounds.size() / 2]);
    };
    const auto runRound = [](const QString &title, const session::CatalogueEntry &entry, const session::CatalogueOpener &open,
                             bool keepWriteValues) {
        Round round;
        Driver driver;
        driver.tick = choicesThatPrint().value(title);
        const auto recorder = std::make_shared<Recorder>();
        data::Dataset::setFetchObserver([&driver](const data::Dataset::Fetch &f) { driver.held.add(f.dataset); });
        data::setSentReadObserver([recorder](const data::SentRead &r) { recorder->add({r, {}}); });
        data::Connection::setWriteObserver([recorder](const data::Connection::Write &w) { recorder->add({{}, w}); },
                                           keepWriteValues);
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
        data::setSentReadObserver({});
        data::Connection::setWriteObserver({});
        round.sent = recorder->take();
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
    // The first round is a user's first open: its tables read on a cold
    // engine and page cache. The second is the warm one, as the floor's
    // replay right after it.
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("BENCH_ROUNDS")) : 2;
    const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
    const bool noFloor = qEnvironmentVariableIsSet("BENCH_NO_FLOOR");

    std::printf("%-48s %-6s %8s %8s %8s %8s %9s %9s %9s %-10s %6s %s\n", "entry", "round", "filter", "extract", "preview",
                "floor", "peak+MiB", "after+", "rows MiB", "memory", "ratio", "verdict");
    QStringList failed, flagged;
    for (const QString &title : titles) {
        const session::CatalogueEntry *entry = session::FindCatalogueEntry(title);
        const session::CatalogueOpener open = session::catalogueOpener(title);
        if (!entry || !open) {
            std::printf("%-48s not in the catalogue\n", qPrintable(title.left(48)));
            failed << title;
            continue;
        }
        coolEngine();
        Round first = runRound(title, *entry, open, true);
        Round round;
        bool writesKept = true;
        const QList<Sent> *valuesFrom = &first.sent;
        for (int r = 1; r < rounds; ++r) {
            Round next = runRound(title, *entry, open, false);
            writesKept = takeWriteValues(next.sent, *valuesFrom);
            round = std::move(next);
            valuesFrom = &round.sent;
        }
        const bool warm = rounds > 1;
        if (!warm)
            round = first;
        const qsizetype writes = std::count_if(round.sent.cbegin(), round.sent.cend(),
                                               [](const Sent &f) { return f.write.has_value(); });
        // An entry that only reads is timed over several rounds and its floor
        // as often, the medians compared: a single round swings by a fifth
        // with the machine's other work, one of a few hundredths by half.
        const bool repeated = !qEnvironmentVariableIsSet("BENCH_ROUNDS") && writes == 0 && warm;
        const int warmRounds = round.total < kShortEntrySeconds ? kShortEntryRounds : kLongEntryRounds;
        // An entry that writes leaves the old rows' versions for the next
        // reader of its table to collect, so consecutive rounds alternate
        // between collecting one generation and two: it runs twice more
        // and its floor twice, their means compared.
        const bool writesTwice = !qEnvironmentVariableIsSet("BENCH_ROUNDS") && writes > 0 && warm;
        QList<double> totals{round.total};
        QList<double> firstTotals;  // a repeated entry's first opens
        if (writesTwice) {
            Round again = runRound(title, *entry, open, false);
            writesKept = writesKept && takeWriteValues(again.sent, round.sent);
            totals << again.total;
            round.total = (round.total + again.total) / 2;
            round.timing.filterShown = (round.timing.filterShown + again.timing.filterShown) / 2;
            round.timing.extracted = (round.timing.extracted + again.timing.extracted) / 2;
        }
        // The floor: what the program sent, fetched raw, in the same run.
        qint64 rows = 0;
        qsizetype reads = 0;
        bool whole = true;
        // Writes replay as the program sent them, each transaction timed and
        // shown as one line: the engine's writing is part of the floor.
        const auto replayFloor = [&](const QList<Sent> &sent, bool show) {
            std::map<data::Connection *, std::unique_ptr<QSqlQuery>> prepared;
            QElapsedTimer t;
            t.start();
            rows = 0;
            reads = 0;
            qsizetype writeStatements = 0;
            QElapsedTimer writeClock;
            for (const Sent &f : noFloor ? QList<Sent>() : sent) {
                if (f.write) {
                    using Step = data::Connection::Write::Step;
                    if (!writesKept) {
                        whole = false;
                        continue;
                    }
                    data::Connection *&c = writers[f.write->alias];
                    if (!c)
                        c = new data::Connection(QStringLiteral("benchWrite") + f.write->alias, f.write->alias, false,
                                                 true, &application);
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
                ++reads;
                data::Connection *c = bare.value(f.read->database);
                if (!c) {
                    std::fprintf(stderr, "  no attachment for %s\n", qPrintable(f.read->database));
                    whole = false;
                    continue;
                }
                std::unique_ptr<QSqlQuery> &q = prepared[c];
                if (!q) {
                    q = std::make_unique<QSqlQuery>(c->database());
                    q->setForwardOnly(true);
                }
                whole = fetchRaw(*q, *f.read, rows) && whole;
                if (show)
                    std::printf("    %7.3f s %8lld rows  %s\n", double(one.nsecsElapsed()) / 1e9, rows - rowsBefore,
                                qPrintable(f.read->text.simplified().left(qEnvironmentVariableIntValue("BENCH_VERBOSE") > 1 ? 5000 : 150)));
            }
            return double(t.nsecsElapsed()) / 1e9;
        };
        QList<double> floors{replayFloor(round.sent, verbose)};
        const qint64 warmRows = rows;
        const qsizetype warmReads = reads;
        if (writesTwice)
            floors << replayFloor(round.sent, false);
        // The first open's floor: what it sent, replayed from the same cold
        // engine cache it started from.
        QList<double> coldFloors;
        const auto coldFloorOf = [&](const Round &r) {
            coolEngine();
            coldFloors << replayFloor(r.sent, false);
        };
        if (repeated) {
            // Each further round and its floor one after the other, so that
            // a few seconds' slowdown of the machine meets both.
            const QList<Sent> sent = round.sent;
            QList<Round> rest;
            rest << std::move(round);
            for (int r = 1; r < warmRounds; ++r) {
                rest << runRound(title, *entry, open, false);
                floors << replayFloor(sent, false);
            }
            totals.clear();
            round = medianRound(rest, totals);
            // Its first opens the same way, each from an emptied engine cache.
            QList<Round> firsts;
            firsts << std::move(first);
            coldFloorOf(firsts.back());
            for (int r = 1; r < kFirstOpens; ++r) {
                coolEngine();
                firsts << runRound(title, *entry, open, true);
                coldFloorOf(firsts.back());
            }
            first = medianRound(firsts, firstTotals);
        } else {
            coldFloorOf(first);
        }
        std::sort(floors.begin(), floors.end());
        const double floor = writesTwice ? (floors[0] + floors[1]) / 2 : floors[floors.size() / 2];
        std::sort(coldFloors.begin(), coldFloors.end());
        const double coldFloor = coldFloors[coldFloors.size() / 2];
        rows = warmRows;
        reads = warmReads;
        const auto listed = [](const QList<double> &seconds) {
            QStringList texts;
            for (const double e : seconds)
                texts << QString::number(e, 'f', 3);
            return texts.join(QStringLiteral(", "));
        };
        QString note = QStringLiteral("%1 rows, %2 reads").arg(rows).arg(reads);
        if (writes)
            note += QStringLiteral(", %1 write steps").arg(writes);
        if (repeated)
            note += QStringLiteral("; medians of %1 warm rounds (%2 s) and floors (%3 s)")
                        .arg(warmRounds)
                        .arg(listed(totals), listed(floors));
        if (writesTwice)
            note += QStringLiteral("; means of 2 warm rounds (%1 s) and floors (%2 s)").arg(listed(totals), listed(floors));
        // One line per round: the verdict of each against its floor.
        bool entryFailed = false, entryFlagged = false;
        const auto printRound = [&](const Round &r, const char *label, double floor, const QString &extra) {
            const bool hasFloor = !noFloor && reads > 0 && floor > 0;
            const double ratio = hasFloor ? r.total / floor : 0.0;
            QStringList verdict;
            if (r.timing.previewShown < 0)
                verdict << (r.messages.isEmpty() ? QStringLiteral("NO PREVIEW") : QStringLiteral("MESSAGE"));
            if (r.total > kMostSeconds)
                verdict << QStringLiteral("OVER %1 s").arg(kMostSeconds);
            const bool instant = r.timing.previewShown >= 0 && r.total < kInstantSeconds;
            const bool overRatio = hasFloor && ratio > kMostRatio;
            if (overRatio && !instant)
                verdict << QStringLiteral("OVER %1x").arg(kMostRatio);
            // The first open also pays the program's first fonts and caches.
            if (&r == &round && !(r.memory.peakOk() && r.memory.afterOk()))
                verdict << QStringLiteral("MEMORY");
            const bool failedHere = !verdict.isEmpty();
            if (overRatio && instant)
                verdict << QStringLiteral("ok: instant");
            if (hasFloor && ratio < 1)
                verdict << QStringLiteral("FLAG floor>ours");
            entryFailed = entryFailed || failedHere;
            entryFlagged = entryFlagged || (hasFloor && ratio < 1);
            std::printf("%-48s %-6s %8.2f %8.2f %8.2f %7.2f%s %9.0f %9.0f %9.0f %-10s %6.2f %s  (%s)\n",
                        qPrintable(title.left(48)), label, r.timing.filterShown, r.timing.extracted, r.total, floor,
                        whole ? " " : "?", r.memory.peakMiB, r.memory.afterMiB, r.memory.heldMiB,
                        qPrintable(r.memory.verdict()), ratio,
                        verdict.isEmpty() ? "ok" : qPrintable(verdict.join(QStringLiteral(", "))), qPrintable(extra));
        };
        QString firstOpen = QStringLiteral("a user's first open, from a cold engine cache as its floor");
        if (!firstTotals.isEmpty())
            firstOpen += QStringLiteral("; medians of %1 (%2 s) and of their floors (%3 s)")
                             .arg(kFirstOpens)
                             .arg(listed(firstTotals), listed(coldFloors));
        if (warm)
            printRound(first, "first", coldFloor, firstOpen);
        printRound(round, warm ? "warm" : "first", warm ? floor : coldFloor, warm ? note : firstOpen + QStringLiteral("; ") + note);
        QStringList messages = first.messages;
        for (const QString &m : std::as_const(round.messages))
            if (!messages.contains(m))
                messages << m;
        for (const QString &m : std::as_const(messages))
            std::printf("    message: %s\n", qPrintable(m));
        for (const QString &d : std::as_const(round.timing.stuck))
            std::printf("    OK unusable in %s\n", qPrintable(d));
        if (entryFailed)
            failed << title;
        else if (entryFlagged)
            flagged << title;
        std::fflush(stdout);
    }
    std::printf("\n%lld entries: %lld failed, %lld flagged (floor above ours)\n", qlonglong(titles.size()),
                qlonglong(failed.size()), qlonglong(flagged.size()));
    for (const QString &t : std::as_const(failed))
        std::printf("  failed: %s\n", qPrintable(t));
    for (const QString &t : std::as_const(flagged))
        std::printf("  flagged: %s\n", qPrintable(t));
    return failed.isEmpty() ? 0 : 3;
}
