// The all-store enquiry screens on the generator's large data set (20
// stores), as ratios in one run: for each of the four screens the median
// time of a move with "Next" against a bare read of the item's store rows of
// every period the screen shows, the statements sent, and the memory held
// after 100 and after 1,000 moves (flat in the number of items visited).
// Usage: bench_enquiry_allstore FOLDER (POSSYS, POSAPP and POSSTK.FDB as
// `posgen --scale large --out FOLDER` writes them).

#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "session/AppSettings.h"
#include "enquiry/allstore/AllStoreScreen.h"
#include "enquiry/allstore/dm_AllStoreEnq.h"
#include "enquiry/allstore/frm_AllStoreEnq.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void run(const enquiry::AllStoreScreen &screen, data::Connection &stk)
{
    QElapsedTimer t;
    t.start();
    auto *window = new enquiry::TfrmAllStoreEnq(screen);
    window->show();
    QApplication::processEvents();
    const double open = ms(t);

    data::Dataset *items = window->module().tblStock;
    const quint64 before = data::Connection::statementsSent();
    std::vector<double> moves;
    long after100 = 0;
    QStringList visited;
    int rows = 0;
    for (int i = 0; i < 1000 && !items->eof(); ++i) {
        t.restart();
        window->fcImageBtn3->click();
        moves.push_back(ms(t));
        visited << items->fieldByName(QStringLiteral("M_PLULINKID")).asString();
        rows += window->module().periods.first()->recordCount();
        if (i == 99)
            after100 = bench::statusKiB("VmRSS:");
    }
    const quint64 statements = data::Connection::statementsSent() - before;
    const long after1000 = bench::statusKiB("VmRSS:");

    // Base: the item's store rows of each period, read bare by key.
    std::vector<double> bare;
    for (const QString &linkId : std::as_const(visited)) {
        t.restart();
        for (const enquiry::PeriodTab &period : screen.periods) {
            QSqlQuery q(stk.database());
            q.setForwardOnly(true);
            q.prepare(enquiry::periodSql(screen, period).join(u' ').replace(QStringLiteral(":M_PluLinkID"),
                                                                             QStringLiteral("?")));
            q.addBindValue(linkId);
            q.exec();
            while (q.next()) {
            }
        }
        bare.push_back(ms(t));
    }
    window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::printf("%-36s open %7.1f ms; median move %6.3f ms vs bare %6.3f ms (ratio %5.2f, target <= 50 ms); "
                "slowest %6.1f ms; %d moves, %.1f store rows each, %llu statements; RSS after 100 moves %ld MiB, "
                "after 1,000 %ld MiB\n",
                qPrintable(screen.frame.caption), open, median(moves), median(bare), median(moves) / median(bare),
                *std::max_element(moves.begin(), moves.end()), int(moves.size()),
                moves.empty() ? 0.0 : double(rows) / double(moves.size()), static_cast<unsigned long long>(statements),
                after100 / 1024, after1000 / 1024);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_enquiry_allstore FOLDER\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    bench::writeAliases(data.absolutePath(), dir.path());
    session::AppSettings settings;
    settings.AppDir = dir.path();
    session::setAppSettings(settings);

    // The engine starts with the first attachment: paid outside the figures.
    data::Connection login(QStringLiteral("dbLogin"), QStringLiteral("POSAPP"), true, true);
    data::Connection stk(QStringLiteral("dbBareStk"), QStringLiteral("POSSTK"), true, true);

    for (const enquiry::AllStoreScreen *screen : {&enquiry::stockAreaScreen(), &enquiry::stockPerfScreen(),
                                                  &enquiry::stockSaleScreen(), &enquiry::stockTurnScreen()})
        run(*screen, stk);
    std::printf("peak memory of the run %ld MiB\n", bench::statusKiB("VmHWM:") / 1024);
    return 0;
}
