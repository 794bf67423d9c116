// An entry from the catalogue to text: a generic driver of its modal windows.
#include "CatalogueRun.h"

#include "DialogButtons.h"
#include "PdfText.h"
#include "TempAppDir.h"
#include "app/MainMenu.h"
#include "app/dlg_LogBook.h"
#include "session/ActivityLog.h"
#include "session/dm_MMGroupAccess.h"
#include "db/ScratchDatabases.h"
#include "platform/core/Messages.h"
#include "platform/report/PreviewWindow.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTextEdit>
#include <stdexcept>

namespace golden {

namespace {

// More windows than this in one entry is a loop, not a user's path.
constexpr int MaxWindows = 12;
// A screen's grid is shown up to this many rows; the rest is counted.
constexpr int MaxGridRows = 60;

using testing_support::buttonCaption;
using testing_support::buttonWithCaption;

// Filters whose default choices print nothing by design: the box ticked
// before OK, as a user would.
const QHash<QString, QString> &ticksBeforeOk()
{
    // The key is the dialog's name as nameOf gives it, the value the object name of a check box in
    // it. For a dialog not listed here value() gives an empty name and drive ticks nothing.
    static const QHash<QString, QString> ticks = {{QStringLiteral("dlgOfferFilter"), QStringLiteral("cbDateRange")}};
    return ticks;
}

QString nameOf(const QObject *o)
{
    // An object without a name is written under its class name, so each line of the text still
    // says where it came from.
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

QString cell(const QAbstractItemModel *model, int row, int column)
{
    // simplified() folds line breaks and runs of blanks, so a cell stays within its one line of
    // output.
    return model->data(model->index(row, column), Qt::DisplayRole).toString().simplified();
}

void gridText(const QAbstractItemView *view, QStringList &out)
{
    const QAbstractItemModel *model = view->model();
    // Written before the model is checked, so a grid without a model still leaves its name in the
    // text.
    out << QStringLiteral("  grid %1:").arg(nameOf(view));
    if (!model)
        return;
    // Only a QTableView is asked about hidden columns; for other views the cast gives null and all
    // columns are taken.
    const auto *table = qobject_cast<const QTableView *>(view);
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!table || !table->isColumnHidden(c))
            columns << c;
    QStringList heading;
    for (int c : std::as_const(columns))
        heading << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    out << QStringLiteral("    | ") + heading.join(QStringLiteral(" | "));
    const int rows = model->rowCount();
    // With 75 rows, 60 are written and the line "(75 rows in all)" follows, so a change in the
    // count still shows.
    for (int r = 0; r < std::min(rows, MaxGridRows); ++r) {
        QStringList values;
        for (int c : std::as_const(columns))
            values << cell(model, r, c);
        out << QStringLiteral("    | ") + values.join(QStringLiteral(" | "));
    }
    if (rows > MaxGridRows)
        out << QStringLiteral("    (%1 rows in all)").arg(rows);
}

// What a screen shows, widget by widget in the order they were made.
void screenText(QWidget *top, QWidget *w, QStringList &out)
{
    // Walks the widget tree depth first. Only the widget kinds named below give text; others are
    // just passed through to reach their children.
    for (QObject *child : w->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // isVisibleTo(top) is true for a widget that would show if top were shown, whatever the
        // state of top itself. A child that is a window of its own is not part of this screen.
        if (!widget || !widget->isVisibleTo(top) || widget->isWindow())
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            gridText(view, out);
            // Skips the recursion as well: a view's children are its own viewport, headers and
            // scroll bars, not further content.
            continue;
        }
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *box = qobject_cast<QComboBox *>(widget))
            text = box->currentText();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            text = spin->text();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            text = plain->toPlainText();
        else if (auto *rich = qobject_cast<QTextEdit *>(widget))
            text = rich->toPlainText();
        else if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
            // Both kinds derive from QAbstractButton, so this cast holds for either.
            auto *b = static_cast<QAbstractButton *>(widget);
            text = (b->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + buttonCaption(b);
        }
        if (!text.trimmed().isEmpty()) {
            // A text of several lines gives one output line each, all under the widget's name;
            // blank lines are dropped.
            const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
            for (const QString &line : lines)
                if (!line.trimmed().isEmpty())
                    out << QStringLiteral("  %1: %2").arg(nameOf(widget), line.simplified());
        }
        // Combo and spin boxes keep a line edit inside, which would write the same text a second
        // time.
        if (!qobject_cast<QComboBox *>(widget) && !qobject_cast<QAbstractSpinBox *>(widget))
            screenText(top, widget, out);
    }
}

// Drives each modal window the entry opens and writes down what it shows;
// messages are written down in their place and confirmations answered Yes.
class Driver final : public platform::MessageSink, public platform::ModalSink {
public:
    // The sinks are swapped while the members are set up, so messages and modal windows arrive
    // here from construction on. The earlier sinks are kept for the destructor to put back.
    Driver(const QString &folder, QStringList &out)
        : m_folder(folder),
          m_out(out),
          m_prevMessages(platform::Messages::setSink(this)),
          m_prevModal(platform::Modal::setSink(this))
    {
    }
    // The driver must outlive the windows it serves; runEntry therefore declares it before the
    // main window.
    ~Driver() override
    {
        platform::Messages::setSink(m_prevMessages);
        platform::Modal::setSink(m_prevModal);
    }
    // A copy would put the earlier sinks back while the first driver is still in use.
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // A line break inside the message becomes " / " so that one message stays one line.
    bool show(platform::MessageKind, const QString &text, const QString &) override
    {
        m_out << QStringLiteral("message: ") + QString(text).replace(QLatin1String("\r\n"), QLatin1String(" / "));
        return true;
    }

    // Takes the place of the modal loop and returns at once. A click made by drive can open a
    // further window, which comes back in here before the outer call ends, so its lines stand
    // between those of the outer window.
    int exec(QDialog *dialog) override
    {
        if (++m_windows > MaxWindows) {
            // m_windows goes on counting past the limit, so the note is written for the 13th
            // window only and later ones are rejected without a word.
            if (m_windows == MaxWindows + 1)
                m_out << QStringLiteral("more than %1 windows: the rest are closed").arg(MaxWindows);
            return QDialog::Rejected;
        }
        // Each window closes when done, as the user's closing it would.
        const int result = drive(dialog);
        // drive answers Rejected for every window but the print dialog, even after pressing OK,
        // because by then the click has run the window's own handler.
        if (result == QDialog::Rejected)
            dialog->reject();
        return result;
    }

private:
    // The order of the checks decides the kind of window: preview, print dialog, report dialog
    // with a Preview button, filter with OK or Extract, and last a plain screen that is only read.
    int drive(QDialog *dialog)
    {
        if (auto *preview = qobject_cast<report::PreviewWindow *>(dialog)) {
            m_out << QStringLiteral("preview: %1 pages").arg(preview->pageCount());
            auto *toFile = dialog->findChild<QAbstractButton *>(QStringLiteral("btnPrintToFile"));
            if (!toFile || !toFile->isVisibleTo(dialog) || !toFile->isEnabled()) {
                m_out << QStringLiteral("preview: no print to file");
                return QDialog::Rejected;
            }
            // Must be set before the click: the print dialog it opens comes back through exec and
            // takes its file name from here. The files are numbered report1.pdf, report2.pdf and
            // so on.
            m_pdf = QDir(m_folder).filePath(QStringLiteral("report%1.pdf").arg(++m_pdfs));
            toFile->click();
            // The click returns nothing, so the file itself is the sign that printing worked.
            if (!QFile::exists(m_pdf)) {
                m_out << QStringLiteral("preview: no PDF written");
                return QDialog::Rejected;
            }
            for (const QString &line : testing_support::pdfLines(m_pdf))
                m_out << QStringLiteral("  ") + line;
            return QDialog::Rejected;
        }
        // The print dialog is known by this check box, and the device list and file name box used
        // below must come with it. Nothing is written to the text for it, as the preview branch
        // reports the PDF.
        if (auto *toFile = dialog->findChild<QCheckBox *>(QStringLiteral("chkPrintToFile"))) {
            toFile->setChecked(true);
            dialog->findChild<QComboBox *>(QStringLiteral("cboFileDevice"))->setCurrentText(QStringLiteral("PDF File"));
            dialog->findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(m_pdf);
            dialog->accept();
            // The one Accepted answer: the caller has to go on and print after the dialog closes.
            return QDialog::Accepted;
        }
        // Shown as the user sees it: some windows fill themselves when first shown.
        dialog->show();
        // Lets work posted during show run before the window is read or its buttons are looked up.
        QApplication::processEvents();
        const QString name = nameOf(dialog);
        // Asked before OK, so a dialog with both buttons is previewed.
        if (QAbstractButton *preview = buttonWithCaption(dialog, {QStringLiteral("Preview")})) {
            m_out << QStringLiteral("report dialog %1: Preview").arg(name);
            preview->click();
        } else if (buttonWithCaption(dialog, {QStringLiteral("OK"), QStringLiteral("Extract")}, true)) {
            // The test above passes true and so also finds a button that cannot be pressed. A
            // filter whose OK is disabled is then still reported as a filter, with "OK unusable"
            // below.
            m_out << QStringLiteral("filter %1").arg(name);
            // Extract goes first and does not replace OK: a window with both gets both clicks.
            if (QAbstractButton *extract = buttonWithCaption(dialog, {QStringLiteral("Extract")})) {
                m_out << QStringLiteral("filter %1: Extract").arg(name);
                extract->click();
            }
            const QString tickName = ticksBeforeOk().value(name);
            if (auto *tick = tickName.isEmpty() ? nullptr : dialog->findChild<QCheckBox *>(tickName)) {
                m_out << QStringLiteral("filter %1: tick %2").arg(name, buttonCaption(tick));
                tick->setChecked(true);
            }
            // Looked up only now, since Extract or the tick may have changed which buttons can be
            // used.
            if (QAbstractButton *ok = buttonWithCaption(dialog, {QStringLiteral("OK")})) {
                m_out << QStringLiteral("filter %1: OK").arg(name);
                ok->click();
            } else {
                m_out << QStringLiteral("filter %1: OK unusable").arg(name);
            }
        } else {
            m_out << QStringLiteral("screen %1 \"%2\"").arg(name, dialog->windowTitle());
            screenText(dialog, dialog, m_out);
        }
        return QDialog::Rejected;
    }

    QString m_folder;
    QStringList &m_out;
    platform::MessageSink *m_prevMessages;
    platform::ModalSink *m_prevModal;
    // Links two calls of drive: the preview branch sets it and the print dialog branch reads it
    // while the preview's click is still running.
    QString m_pdf;
    int m_pdfs = 0;
    // Counts over the driver's whole life, nested windows included, and so over one entry.
    int m_windows = 0;
};

// Copies a tree file by file and then folder by folder. A file already at the target stays as it
// is, because QFile::copy does not overwrite.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &f : source.entryList(QDir::Files))
        QFile::copy(source.filePath(f), QDir(to).filePath(f));
    // Without NoDotAndDotDot the folder would list itself and its parent, and the recursion would
    // not end.
    for (const QString &d : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(d), QDir(to).filePath(d));
}

// The shop holds no item code twice: one copy of its first item under a link
// id of its own gives the double-entry listing a row to print.
void seedDuplicateItem(QSqlDatabase &app)
{
    // The column names come from the database, so the copy covers the whole row without a list to
    // maintain here.
    const QSqlRecord record = app.record(QStringLiteral("MAS_STOCK"));
    QStringList columns, values;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        columns << name;
        // A column selected by its own name copies its value; only the link id is replaced by a
        // literal.
        values << (name.compare(QLatin1String("M_PLULINKID"), Qt::CaseInsensitive) == 0 ? QStringLiteral("'DUPLICATE'")
                                                                                        : name);
    }
    app.transaction();
    QSqlQuery insert(app);
    // ORDER BY with FIRST 1 picks the same row on each run over the same data, so the listing's
    // text does not vary.
    if (!insert.exec(QStringLiteral("INSERT INTO MAS_STOCK (") + columns.join(u',') + QStringLiteral(") SELECT FIRST 1 ") +
                     values.join(u',') + QStringLiteral(" FROM MAS_STOCK WHERE M_TYPE <> 'CS' ORDER BY M_PLULINKID"))) {
        app.rollback();
        throw std::runtime_error("cannot seed the duplicate item: " + insert.lastError().text().toStdString());
    }
    app.commit();
}

// A line in the day's file of a log book, where the log book looks first, so
// that it has something to show.
void writeDayLog(const QString &kind, const QString &dir, const QString &title)
{
    // Without the access module, default settings are used to work out the path.
    const session::TdmMMGroupAccess *module = session::dmMMGroupAccess();
    const session::LogSettings settings = module ? module->logSettings() : session::LogSettings{};
    const QString path = app::LogBookCandidates(kind, settings, dir, platform::today(), settings.LogExt.toInt()).first();
    // Opening a file does not create its folder, so that is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The time is fixed at 9:30:00 so that the line reads the same on each run.
    if (file.open(QIODevice::Append))
        file.write(session::FormatLogLine(session::LogKindAction, session::currentUser().UserCode, title, QStringLiteral("Open"), {},
                                      QTime(9, 30, 0))
                       .toLocal8Bit() +
                   "\r\n");
}

// What belongs to the run and not to the program's output: the run's date
// and time as the reports print them, the printing user (the login's name)
// and the scratch folders.
QString masked(QString line, const QString &userName, const QStringList &folders)
{
    const QDateTime moment = fixtureMoment();
    // The full date and time must go before the time alone. Otherwise 09:41:07 inside it would be
    // replaced first and the day would stay in the text.
    line.replace(moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), QStringLiteral("<run date>"));
    line.replace(moment.toString(QStringLiteral("hh:mm:ss")), QStringLiteral("<run time>"));
    // Replacing an empty string would put <user> between all the characters of the line.
    if (!userName.isEmpty())
        line.replace(userName, QStringLiteral("<user>"));
    for (const QString &folder : folders)
        line.replace(folder, QStringLiteral("<folder>"));
    return line;
}

}  // namespace

QDateTime fixtureMoment()
{
    // The generated shop data and the masking both use this moment, so the two agree on the day.
    // The odd time makes a chance match with other text unlikely.
    return QDateTime(QDate::fromString(QStringLiteral(GOLDEN_DAY), Qt::ISODate), QTime(9, 41, 7));
}

Fixture::~Fixture()
{
    // removeDatabase needs a connection that no handle uses any more. The names are therefore
    // noted first, the handles closed and dropped, and the connections removed last.
    QStringList names;
    for (QSqlDatabase &db : m_keep) {
        names << db.connectionName();
        db.close();
    }
    m_keep.clear();
    for (const QString &name : std::as_const(names))
        QSqlDatabase::removeDatabase(name);
}

// Builds the data in a fixed order: the shop's files, the templates, the open connections, then
// the extra item, which needs one of those connections.
Fixture::Fixture(const QString &posgen)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.path();
    const QString data = m_path + QStringLiteral("/data");
    // CTest generates the shop once for all shards (golden_shop); each shard
    // works on its own copy, as the embedded engine lets one process open a file.
    const QString shop = qEnvironmentVariable("GOLDEN_SHOP");
    // A folder that is set but lacks POSSTK.FDB is not used, and the shop is generated as if none
    // were given.
    if (!shop.isEmpty() && QFile::exists(shop + QStringLiteral("/POSSTK.FDB"))) {
        copyFolder(shop, data);
    } else {
        QProcess gen;
        gen.start(posgen, {QStringLiteral("--scale"), QStringLiteral("tiny"), QStringLiteral("--out"), data,
                           QStringLiteral("--today"), fixtureMoment().date().toString(Qt::ISODate)});
        // Waits up to two minutes. A timeout, a crash and an exit code other than 0 all end the
        // same way, with the generator's error text in the exception.
        if (!gen.waitForFinished(120000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
            throw std::runtime_error("posgen failed: " + gen.readAllStandardError().toStdString());
    }
    // The templates are copied once: a window that saves a layout must not write into the sources.
    copyFolder(testing_support::sourceDir() + QStringLiteral("/templates"), m_path + QStringLiteral("/templates"));
    // Held open for the whole run: the embedded engine then sets each database
    // up once, not at every entry's start (two seconds an entry).
    for (const char *alias : {"POSSYS", "POSAPP", "POSSTK"})
        m_keep << db::openFirebird(QStringLiteral("golden") + QLatin1String(alias),
                                   m_path + QStringLiteral("/data/") + QLatin1String(alias) + QStringLiteral(".FDB"));
    // Index 1 is POSAPP, by the order of the aliases above, so a change there must be followed
    // here. The row goes into this fixture's own copy and leaves the shared shop as it was.
    seedDuplicateItem(m_keep[1]);
}

// Returns the masked text of one entry. If the user's menu does not show the entry the list is
// empty, and listed, which may be null, tells this apart from an entry that wrote nothing.
QStringList runEntry(const Fixture &fixture, const QString &title, const QString &user, bool *listed)
{
    QStringList out;
    const session::CatalogueEntry *entry = session::FindCatalogueEntry(title);
    const session::CatalogueOpener open = session::catalogueOpener(title);
    if (!entry || !open)
        throw std::runtime_error("no window is registered for " + title.toStdString());

    // The demo's program folder: its settings files, the templates and the fixture's databases.
    QTemporaryDir folder;
    const QString dir = folder.path();
    copyFolder(testing_support::sourceDir() + QStringLiteral("/demo-settings"), dir);
    // The databases are linked, not copied: what an entry writes stays in the fixture's data for
    // the entries after it.
    QFile::link(fixture.path() + QStringLiteral("/data"), dir + QStringLiteral("/data"));
    QFile::link(fixture.path() + QStringLiteral("/templates"), dir + QStringLiteral("/templates"));

    // Made before the main window, so that messages during start-up are caught too, and after out,
    // which it writes to by reference.
    Driver driver(dir, out);
    QString userName;
    {
        // The inner block ends the main window before the masking, so lines written while it
        // closes are masked as well.
        app::TfrmSystem system(dir, {QStringLiteral("-#U") + user});
        system.show();
        QApplication::processEvents();
        // The messages gathered so far go into the exception, as they are what the program said
        // before it gave up.
        if (system.terminateRequested()) {
            throw std::runtime_error("the program did not start: " + out.join(QLatin1Char('\n')).toStdString());
        }
        const bool shown = session::VisibleEntries(QLatin1String(entry->folder), session::currentUser(), session::UserHasAccess)
                               .contains(title);
        if (listed)
            *listed = shown;
        // Leaves before anything is opened and drops any start-up messages in out.
        if (!shown)
            return {};
        // Copied while the user is logged in, because the masking runs after the main window is
        // gone.
        userName = session::currentUser().UserName;
        // The line has to be in the file before the log book opens and reads it.
        if (entry->show == session::EntryShow::LogBook)
            writeDayLog(QLatin1String(entry->mode), dir, title);
        // Modal windows run through the driver inside this call. Windows shown without a modal
        // loop are still open afterwards and are closed below.
        open({title, QLatin1String(entry->mode)});
        QApplication::processEvents();
            for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &system && w->isVisible())
                w->close();
        // processEvents does not carry out deferred deletes here, so they are sent by hand while
        // the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Done once at the end, so driver and screenText can write texts as they find them.
    for (QString &line : out)
        line = masked(line, userName, {dir, fixture.path()});
    return out;
}

}  // namespace golden
