// The stock card on the generator's large item master, as ratios in one run:
// switching to an item with 5,000 lines in the store until its grid is
// painted, against a bare read of those lines; and the card's CSV export of
// those lines against writing the same rows as plain CSV. The large stock
// database has no such item, so the store's headers, lines and figures are
// copied into a scratch stock database and the item's 5,000 lines added
// there; the system and application databases are the large ones.
// Usage: bench_enquiry_card FOLDER (as `posgen --scale large --out FOLDER` writes it).

#include "session/AppSettings.h"
#include "db/ScratchDatabases.h"
#include "enquiry/stockcard/dm_StockCardEnq.h"
#include "enquiry/stockcard/frm_StockCardEnq.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/StripedGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Store = QStringLiteral("HQ01");
constexpr int CardLines = 5000;

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Sorts its own copy, so the caller's times keep their order. An even count takes the upper of the
// two middle values: 200 moves give index 100. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Copies the rows of `table` that `where` selects, with the named columns, in one transaction.
int copyRows(QSqlDatabase from, QSqlDatabase to, const char *table, const QStringList &columns, const QString &where)
{
    // Forward-only, since the rows are passed on one by one and not revisited.
    QSqlQuery read(from);
    read.setForwardOnly(true);
    // The table, columns and condition are spliced into the statement as text, so they must be
    // valid SQL already; a value in `where` needs its own quotes.
    if (!read.exec(QStringLiteral("Select %1 From %2 Where %3").arg(columns.join(u','), QLatin1String(table), where)))
        throw std::runtime_error(read.lastError().text().toStdString());
    to.transaction();
    QSqlQuery write(to);
    // One placeholder a column: three columns give "?,?,?". Both statements use the same column
    // list, so position c means the same field in the read and in the write.
    write.prepare(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                      .arg(QLatin1String(table), columns.join(u','), QStringList(columns.size(), "?").join(u',')));
    int n = 0;
    while (read.next()) {
        // Binding by position replaces the previous row's values, so one prepared insert serves
        // the whole table.
        for (int c = 0; c < columns.size(); ++c)
            write.bindValue(c, read.value(c));
        if (!write.exec())
            throw std::runtime_error(write.lastError().text().toStdString());
        ++n;
    }
    to.commit();
    return n;
}

// The item's lines, each with its header, posted, over three years.
void addCardLines(QSqlDatabase stk, const QString &item)
{
    stk.transaction();
    QSqlQuery header(stk), line(stk);
    header.prepare("Insert Into Stk_MLedger (S_ID, S_STORE_FROM, S_STORE_TO, S_DOCUMENT, S_REFNO, S_STORE_KEY, "
                   "S_STATUS, S_SUPPLIER, S_CUSTOMER, S_DATE) Values (?, ?, ?, ?, ?, ?, 'P', ?, ?, ?)");
    line.prepare("Insert Into Stk_SLedger (S_ID, S_SEQNO, S_PLULINKID, S_STORE, S_STORE_TO, S_DOCUMENT, S_DATE, "
                 "S_QTY, S_FOC, S_STATUS, S_REFNO, S_INVOICENO) Values (?, 1, ?, ?, ?, ?, ?, ?, ?, 'P', ?, ?)");
    // Ten letters taken in turn, with R and D listed twice: 5,000 lines give 1,000 each of R and D
    // and 500 of each other letter.
    const QString documents = QStringLiteral("RRDDAOEBQS");
    const QDate first(2024, 1, 1);
    for (int i = 0; i < CardLines; ++i) {
        const QString id = QStringLiteral("CARD%1").arg(i, 6, 10, QLatin1Char('0'));
        const QChar d = documents[i % documents.size()];
        // Only O and B carry a second store; the other letters leave it empty.
        const QString storeTo = d == u'O' || d == u'B' ? QStringLiteral("S002") : QString();
        const QDateTime date(first.addDays(i * 1000 / CardLines), QTime(0, 0));
        const QString refNo = QStringLiteral("%1").arg(900000 + i, 10, 10, QLatin1Char('0'));
        // The order must match the nine placeholders of the header statement; the status is a
        // literal there and is not bound. Executing the query restarts the positions, so the next
        // line binds from the first one again. The customer of a D line contains a comma, which
        // puts a separator character inside a field of the exported card.
        for (const QVariant &v : {QVariant(id), QVariant(Store), QVariant(storeTo), QVariant(QString(d)),
                                  QVariant(refNo), QVariant(Store),
                                  QVariant(d == u'R' ? QStringLiteral("SUP001") : QString()),
                                  QVariant(d == u'D' ? QStringLiteral("CUST, 01") : QString()), QVariant(date)})
            header.addBindValue(v);
        // Ten values in the order of the line statement, whose sequence number and status are
        // literals. Quantities run from 1 to 2.5 in quarter steps, and every fifth line has 1 in
        // S_FOC.
        for (const QVariant &v : {QVariant(id), QVariant(item), QVariant(Store), QVariant(storeTo), QVariant(QString(d)),
                                  QVariant(date), QVariant(1 + (i % 7) * 0.25), QVariant(i % 5 == 0 ? 1 : 0),
                                  QVariant(refNo), QVariant(QStringLiteral("INV%1").arg(i))})
            line.addBindValue(v);
        // The line is inserted only if its header went in. Both error texts are joined, as either
        // statement may be the one that failed.
        if (!header.exec() || !line.exec())
            throw std::runtime_error((header.lastError().text() + line.lastError().text()).toStdString());
    }
    stk.commit();
}

// Answers the save dialog with a file name and keeps quiet about messages.
class Answers final : public platform::ModalSink, public platform::MessageSink {
public:
    // Set before each export is started, because the dialog is answered during the click itself.
    QString file;
    int exec(QDialog *dialog) override
    {
        // Other dialogs are accepted as they stand; only a file dialog needs a name first.
        if (auto *save = qobject_cast<QFileDialog *>(dialog))
            save->selectFile(file);
        return QDialog::Accepted;
    }
    bool show(platform::MessageKind, const QString &, const QString &) override { return true; }
};

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is constructed, which is when Qt chooses its platform. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_enquiry_card FOLDER\n");
        return 2;
    }
    const QDir large(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    QString target, neighbour;
    try {
        // Only the stock database is a scratch one, so the added lines do not touch the large data
        // set. The two aliases written next point straight at the large files.
        db::ScratchDatabases scratch(dir.path(), {"POSSTK"});
        {
            platform::IniFile aliases(dir.filePath(QStringLiteral("Aliases.ini")));
            for (const char *alias : {"POSSYS", "POSAPP"}) {
                aliases.writeString(QLatin1String(alias), "DATABASE",
                                    large.absoluteFilePath(QLatin1String(alias) + QStringLiteral(".FDB")));
                aliases.writeString(QLatin1String(alias), "CHARSET", "UTF8");
                aliases.writeString(QLatin1String(alias), "USER", "SYSDBA");
            }
        }
        QSqlDatabase app = db::openFirebird(QStringLiteral("benchApp"), large.absoluteFilePath("POSAPP.FDB"));
        {
            // The 1,000th visible item in code order, and the one before it.
            QSqlQuery q(app);
            // Skipping 998 rows makes the two results numbers 999 and 1,000 in code order: the
            // first is the neighbour, the second the target.
            q.exec("Select First 2 Skip 998 M_PluLinkID From Mas_Stock Where M_CS_Row >= 0 and M_CS_Col >= 0 "
                   "Order By M_PluCode, M_LinkCode");
            q.next();
            neighbour = q.value(0).toString();
            q.next();
            target = q.value(0).toString();
        }
        app.close();
        // Qt wants no handle or query left on a connection when it is removed. The query ended
        // with its block, and assigning an empty handle drops the last reference held here.
        app = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("benchApp"));
        QSqlDatabase stk = db::openFirebird(QStringLiteral("benchStk"), large.absoluteFilePath("POSSTK.FDB"));
        QElapsedTimer copying;
        copying.start();
        const QString s = QStringLiteral("'") + Store + u'\'';
        // Headers and lines are taken when the store is on either side of a document; the figures
        // below are held per store, so one condition is enough for them.
        const int headers = copyRows(stk, scratch.connection("POSSTK"), "Stk_MLedger",
                                     {"S_ID", "S_STORE_FROM", "S_STORE_TO", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_REFNO",
                                      "S_STORE_KEY", "S_STATUS", "S_SUPPLIER", "S_CUSTOMER", "S_DATE"},
                                     "S_Store_From = " + s + " or S_Store_To = " + s);
        const int lines = copyRows(stk, scratch.connection("POSSTK"), "Stk_SLedger",
                                   {"S_ID", "S_SEQNO", "S_PLULINKID", "S_STORE", "S_STORE_TO", "S_DOCUMENT", "S_DATE",
                                    "S_QTY", "S_FOC", "S_STATUS", "S_REFNO", "S_COST", "S_PRICE", "S_INVOICENO",
                                    "S_ACCTCODE"},
                                   "S_Store = " + s + " or S_Store_To = " + s);
        const int figures = copyRows(stk, scratch.connection("POSSTK"), "Stk_Movement",
                                     {"S_STORE", "S_PLULINKID", "S_BALANCE", "S_COMMIT_IN", "S_COMMIT_OUT", "S_AVGCOST",
                                      "S_TRANSIT_IN", "S_TRANSIT_OUT"},
                                     "S_Store = " + s);
        stk.close();
        stk = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("benchStk"));
        // Follows the copying, so the item has whatever lines the store already held plus the
        // 5,000 added ones.
        addCardLines(scratch.connection("POSSTK"), target);
        std::printf("store %s copied: %d headers, %d lines, %d item figures (%.1f s); %d lines added for item %s\n",
                    qPrintable(Store), headers, lines, figures, ms(copying) / 1000, CardLines, qPrintable(target));

        platform::setAppDir(dir.path());
        session::AppSettings settings;
        settings.AppDir = dir.path();
        settings.DefaultStore = Store;
        session::setAppSettings(settings);
        Answers answers;
        // Installed before the window exists, so that no dialog or message waits for a user. Both
        // sinks point at a local object and are reset to null before it goes out of scope.
        platform::Modal::setSink(&answers);
        platform::Messages::setSink(&answers);

        auto *window = new enquiry::TfrmStockCardEnq;
        window->show();
        // The range starts a year before the first added line, which is dated 2024-01-01.
        window->DateTimePicker1->setDate(QDate(2023, 1, 1));
        window->DateTimePicker2->setDate(QDate::currentDate());
        window->BitBtn1->click();
        QApplication::processEvents();
        // Both datasets are reached through the window's module and must not be used after the
        // window is closed.
        data::Dataset *items = window->module().tblStock;
        data::Dataset *card = window->module().tblSLedger;

        // Switching: from the neighbour to the item, until the grid has painted.
        std::vector<double> switches;
        int shown = 0;
        quint64 statements = 0;
        for (int round = 0; round < 5; ++round) {
            // Going back to the neighbour is outside the timed part; without it, rounds after the
            // first would locate the item already current and measure no switch.
            items->locate(QStringLiteral("M_PLULINKID"), neighbour);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            const quint64 before = data::Connection::statementsSent();
            items->locate(QStringLiteral("M_PLULINKID"), target);
            // repaint() paints at once, whereas update() would only queue it, so the painting
            // falls inside the measured time.
            window->wwDBGrid1->repaint();
            // Counted up to the end of the painting, and overwritten each round, so the last
            // round's count is printed.
            statements = data::Connection::statementsSent() - before;
            QApplication::processEvents();
            switches.push_back(ms(t));
            shown = card->recordCount();
        }
        // Moving through ordinary items, as the navigator's Next does.
        std::vector<double> moves;
        items->first();
        QApplication::processEvents();
        const quint64 movesBefore = data::Connection::statementsSent();
        // Stops at 200 moves or at the end of the items, so a small item master gives fewer; the
        // printed count is the real number.
        for (int i = 0; i < 200 && !items->eof(); ++i) {
            QElapsedTimer t;
            t.start();
            items->next();
            window->wwDBGrid1->repaint();
            QApplication::processEvents();
            moves.push_back(ms(t));
        }
        const quint64 moveStatements = data::Connection::statementsSent() - movesBefore;
        // Sorted separately so that the slowest move is the last element.
        std::vector<double> sortedMoves = moves;
        std::sort(sortedMoves.begin(), sortedMoves.end());
        items->locate(QStringLiteral("M_PLULINKID"), target);  // the export below is of the long card
        QApplication::processEvents();
        // Base: the item's lines in the store read bare.
        std::vector<double> bare;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(scratch.connection("POSSTK"));
            q.setForwardOnly(true);
            // Matches the item's lines with the store on either side, hence three bound values:
            // the item, then the store twice.
            q.prepare(QStringLiteral("Select * From Stk_SLedger Where S_PluLinkID = ? and (S_Store = ? or S_Store_To = ?)"));
            q.addBindValue(target);
            q.addBindValue(Store);
            q.addBindValue(Store);
            q.exec();
            // Fetches every row and does nothing with it, so the base holds the database's cost
            // without a dataset or a grid.
            while (q.next()) {
            }
            bare.push_back(ms(t));
        }

        // Export against the same rows written as plain CSV.
        std::vector<double> exports, plain;
        const QStringList columns = {"S_DATE", "S_STORE", "S_REFNO", "S_DOCUMENT", "BillMarking", "S_STATUS", "S_QTY",
                                     "S_FOC", "S_STORE_TO", "Supplier", "Customer", "S_INVOICENO", "S_ACCTCODE"};
        for (int round = 0; round < 5; ++round) {
            answers.file = dir.filePath(QStringLiteral("card.csv"));
            QElapsedTimer t;
            t.start();
            // The click returns after the save dialog has been answered, so the dialog's cost is
            // part of the export time.
            window->cxButton2->click();
            exports.push_back(ms(t));
            t.restart();
            QFile out(dir.filePath(QStringLiteral("plain.csv")));
            out.open(QIODevice::WriteOnly);
            QString text;
            std::vector<int> fields;
            // Field positions are looked up once, which spares the loop below a search by name for
            // each of its values.
            for (const QString &c : columns)
                fields.push_back(card->fieldByName(c).index());
            for (int r = 0; r < card->recordCount(); ++r) {
                QStringList values;
                for (int f : fields)
                    values << card->valueAtRecord(r, f).toString();
                // Values are joined as they are, without quoting, which keeps the base to bare
                // text building and one write.
                text += values.join(u',') + QStringLiteral("\r\n");
            }
            out.write(text.toUtf8());
            out.close();
            plain.push_back(ms(t));
        }
        // Each round writes to the same name, so this is the size of the last export.
        const qint64 exported = QFileInfo(dir.filePath(QStringLiteral("card.csv"))).size();
        window->close();  // frees itself with its module
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Modal::setSink(nullptr);
        platform::Messages::setSink(nullptr);

        // The first switch is shown apart from the median because it can include one-time costs;
        // of five rounds the median is the third fastest.
        std::printf("switch to the %d-line item   first %7.1f ms, median %7.1f ms vs bare read %6.1f ms  ratio %5.2f "
                    "(target <= 200 ms); %llu statements per switch\n",
                    shown, switches.front(), median(switches), median(bare), median(switches) / median(bare),
                    static_cast<unsigned long long>(statements));
        std::printf("next item, %zu moves          median %7.1f ms, slowest %7.1f ms (target <= 50 ms); %llu statements "
                    "in all\n",
                    moves.size(), median(moves), sortedMoves.empty() ? 0.0 : sortedMoves.back(),
                    static_cast<unsigned long long>(moveStatements));
        std::printf("CSV export of the card        median %7.1f ms vs plain CSV of the rows %6.1f ms  ratio %5.2f "
                    "(target <= 2); %lld bytes\n",
                    median(exports), median(plain), median(exports) / median(plain), static_cast<long long>(exported));
    } catch (const std::exception &e) {
        // Failures thrown while copying or adding rows end here with exit code 1; a missing
        // argument gives 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
