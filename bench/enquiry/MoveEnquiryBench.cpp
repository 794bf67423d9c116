// The movement enquiry on the generator's large data set, as ratios in one
// run: opening the window against a bare fetch of the item master, and the
// median time of a move with "Next" against a bare read of the item's three
// movement rows; peak memory after 100 and after 1,000 moves (flat in the
// number of items). Usage: bench_enquiry_move FOLDER (POSSYS, POSAPP and
// POSSTK.FDB as `posgen --scale large --out FOLDER` writes them).

#include "bench/support/OneDatabase.h"
#include "bench/support/ProcessMemory.h"
#include "session/AppSettings.h"
#include "enquiry/movement/dm_StockMoveEnq.h"
#include "enquiry/movement/frm_StockMoveEnq.h"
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

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_enquiry_move FOLDER\n");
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

    // Base of the open: the item master's columns fetched bare.
    QElapsedTimer t;
    t.start();
    int items = 0;
    {
        QSqlQuery q(login.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("Select M_PLULINKID, M_PLUCODE, M_LINKCODE, M_PHOTO_NAME, M_CS_ROW, M_CS_COL, M_BRAND, "
                              "M_CATEGORY, M_GROUP, M_DEPARTMENT, M_DESC, M_COLOR, M_SIZE, M_BARCODE, M_ALU, M_TYPE, "
                              "M_STOCKPACK, M_UNITCOST, M_ORDERCOST From Mas_Stock Order By M_PluCode, M_LinkCode"));
        while (q.next())
            ++items;
    }
    const double bareOpen = ms(t);

    t.restart();
    auto *window = new enquiry::TfrmStockMoveEnq;
    window->show();
    QApplication::processEvents();
    const double open = ms(t);
    const long openKiB = bench::statusKiB("VmHWM:");

    data::Dataset *itemTable = window->module().tblStock;
    const quint64 before = data::Connection::statementsSent();
    std::vector<double> moves;
    long after100 = 0;
    QStringList visited;
    for (int i = 0; i < 1000 && !itemTable->eof(); ++i) {
        t.restart();
        window->fcImageBtn3->click();
        moves.push_back(ms(t));
        visited << itemTable->fieldByName(QStringLiteral("M_PLULINKID")).asString();
        if (i == 99)
            after100 = bench::statusKiB("VmHWM:");
    }
    const quint64 statements = data::Connection::statementsSent() - before;
    const long after1000 = bench::statusKiB("VmHWM:");

    // Base of a move: the item's three movement rows in the store, read bare.
    std::vector<double> bare;
    const QString store = window->CurrentStore;
    for (const QString &linkId : std::as_const(visited)) {
        t.restart();
        for (const char *table : {"Stk_Movement", "Stk_Movement_LMth", "Stk_Movement_LYr"}) {
            QSqlQuery q(stk.database());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("Select * From %1 where S_PluLinkID = ? and S_Store = ?").arg(QLatin1String(table)));
            q.addBindValue(linkId);
            q.addBindValue(store);
            q.exec();
            while (q.next()) {
            }
        }
        bare.push_back(ms(t));
    }
    window->close();

    std::printf("items %d, store %s\n", items, qPrintable(store));
    std::printf("open the movement enquiry   %8.1f ms vs bare item fetch %8.1f ms  ratio %5.2f (target: well under 1 s)\n",
                open, bareOpen, open / bareOpen);
    std::printf("median move with Next       %8.3f ms vs bare three-row read %6.3f ms  ratio %5.2f (target <= 20 ms)\n",
                median(moves), median(bare), median(moves) / median(bare));
    std::printf("slowest move %.1f ms; %d moves sent %llu statements\n", *std::max_element(moves.begin(), moves.end()),
                int(moves.size()), static_cast<unsigned long long>(statements));
    std::printf("peak memory: open %ld MiB, after 100 moves %ld MiB, after 1,000 moves %ld MiB\n", openKiB / 1024,
                after100 / 1024, after1000 / 1024);
    return 0;
}
