// The log viewer: finding one day's log file and showing it read-only.

#include "app/dlg_LogBook.h"

#include "session/ActivityLog.h"
#include "session/ReportCatalogue.h"
#include "platform/core/CurrentInstance.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/core/DateFormat.h"

#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// The program is built on the session layer throughout.
using namespace session;

namespace {

// The title bar's icon and its minimise, maximise and close buttons.
constexpr int TitleBarButtonsWidth = 140;

// Pads to at least three digits: 7 gives "007" and 45 gives "045". A longer number would keep all
// its digits; the field's range of 0 to 999 rules that out.
QString threeDigits(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

// The month keeps its leading zero, so March 2024 gives "2024/03".
QString dayFolder(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy")) + QLatin1Char('/') + day.toString(QStringLiteral("MM"));
}

// The existing file among the candidates (found as Windows would find it).
QString existingFile(const QStringList &candidates)
{
    // The order of the candidates decides, as the first one that is a file wins. A folder of that
    // name is passed over, and an empty string means that none was found.
    for (const QString &path : candidates) {
        const QString found = platform::findCaseInsensitive(path);
        if (QFileInfo(found).isFile())
            return found;
    }
    return {};
}

// Shows `text` read-only in the "Preview User Log Book" window.
void showPreview(QWidget *parent, const QString &text)
{
    // The dialog lives on the stack and owns its text view and layout, so all of it is freed when
    // the modal run returns.
    QDialog preview(parent);
    preview.setObjectName(QStringLiteral("wwDBRichEdit1Viewer"));
    preview.setWindowTitle(QStringLiteral("Preview User Log Book"));
    auto *view = new QPlainTextEdit(&preview);
    view->setObjectName(QStringLiteral("PreviewText"));
    view->setReadOnly(true);
    // Long log lines stay on one line and are scrolled sideways.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFont(QStringLiteral("Courier New")));
    view->setPlainText(text);
    auto *layout = new QVBoxLayout(&preview);
    layout->addWidget(view);
    preview.resize(760, 520);
    platform::Modal::exec(&preview);
}

}  // namespace

// The list has at least one path, because one of the two branches below always adds one;
// BitBtn2Click relies on this when it takes first(). With LogPath set, kind POS and extension 7
// the first name ends in ".007"; without LogPath it ends in ".Log" and the extension plays no part
// in it.
QStringList LogBookCandidates(const QString &kind, const LogSettings &settings, const QString &appDir,
                              const QDate &day, int extension)
{
    const QString dated = kind + QLatin1Char('-') + day.toString(QStringLiteral("yyyyMMdd"));
    QStringList paths;
    if (!settings.LogPath.isEmpty())
        paths << platform::toLocalPath(settings.LogPath) + QLatin1Char('/') + kind + QLatin1Char('/') +
                     dayFolder(day) + QLatin1Char('/') + dated + QLatin1Char('.') + threeDigits(extension);
    else
        paths << platform::joinPath(appDir, kind) + QLatin1Char('/') + dayFolder(day) + QLatin1Char('/') + dated +
                     QStringLiteral(".Log");

    // Case is ignored only for choosing the log; the first path keeps the kind as it was given.
    const QString upper = kind.toUpper();
    if (upper == u"POS" || upper == u"REPORT") {
        const ActivityLogKind log = upper == u"POS" ? ActivityLogKind::BackEnd : ActivityLogKind::Report;
        // The writers use LOG_EXT as text: "7" writes ".7", which the field shows as 007.
        LogSettings written = settings;
        // toInt() also returns 0 for text that is no number; the flag keeps such text from
        // matching a field at 0.
        bool numeric = false;
        const int logExt = settings.LogExt.toInt(&numeric);
        // With LogExt "7", a field at 7 keeps the text "7", while a field at 12 gives "012".
        written.LogExt = numeric && logExt == extension ? settings.LogExt : threeDigits(extension);
        const QString own = LogFilePath(log, written, appDir, day);
        // The writer's path can equal the first one, and is then not listed twice.
        if (!paths.contains(own))
            paths << own;
    }
    return paths;
}

// Changes only what is displayed; value() is still 7 when the field shows "007".
QString ThreeDigitEdit::textFromValue(int value) const { return threeDigits(value); }

TdlgLogBook *dlgLogBook() { return platform::CurrentInstance<TdlgLogBook>::get(); }

TdlgLogBook::TdlgLogBook(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgLogBook"));
    // The viewer may be gone after it closes, so whoever calls Execute has to guard its pointer,
    // as the catalogue opener does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log Book"));
    platform::CurrentInstance<TdlgLogBook>::set(this);

    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    CurrencyEdit1 = new ThreeDigitEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setRange(0, 999);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    wwDBRichEdit1 = new QPlainTextEdit(this);
    wwDBRichEdit1->setObjectName(QStringLiteral("wwDBRichEdit1"));
    wwDBRichEdit1->setReadOnly(true);
    wwDBRichEdit1->setFont(QFont(QStringLiteral("Courier New")));
    // Kept out of the layout and never shown here: it only holds the text that showPreview
    // displays.
    wwDBRichEdit1->hide();

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Log Book Date :-"), this), 0, 0);
    fields->addWidget(DateTimePicker1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Extension :-"), this), 1, 0);
    fields->addWidget(CurrencyEdit1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The click runs inside runHandler, where the abort of a failed search ends; Qt does not
    // support exceptions leaving a slot.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
}

int TdlgLogBook::Execute(const QString &kind, const QString &caption)
{
    // Stored before the modal run, because the OK button builds its paths from it.
    m_kind = kind;
    setWindowTitle(caption);
    // The small form would cut its caption; room is left for the title
    // bar's icon and buttons, whose font is often larger than the form's.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // The wider of the two fonts counts, plus a quarter: a caption of 200 pixels gives 250 + 140 =
    // 390.
    setMinimumWidth(qMax(title.horizontalAdvance(caption), fontMetrics().horizontalAdvance(caption)) * 5 / 4 +
                     TitleBarButtonsWidth);
    return platform::Modal::exec(this);
}

// There is no first-time flag, so each show event puts the date and the extension back to their
// defaults.
void TdlgLogBook::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::runHandler([this] { FormShow(); });
}

// Asks the module at each call, so the current settings are used; without a module the defaults of
// LogSettings apply.
LogSettings TdlgLogBook::settings() const
{
    const TdmMMGroupAccess *module = dmMMGroupAccess();
    return module ? module->logSettings() : LogSettings{};
}

void TdlgLogBook::FormShow()
{
    DateTimePicker1->setDate(platform::today());
    // LogExt text that is no number gives 0, shown as "000"; the field's range limits larger
    // values to 999.
    CurrencyEdit1->setValue(settings().LogExt.toInt());
    wwDBRichEdit1->clear();
}

void TdlgLogBook::BitBtn2Click()
{
    const QStringList candidates = LogBookCandidates(m_kind, settings(), platform::AppDir(),
                                                     DateTimePicker1->date(), CurrencyEdit1->value());
    // Cleared before the search, so a failed one does not leave another day's text behind.
    wwDBRichEdit1->clear();
    const QString path = existingFile(candidates);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        platform::Messages::error(QStringLiteral("User Log Book Not Found !\r\n[") + candidates.first() +
                                  QLatin1Char(']'));
        // Ends the click only; the viewer stays open for another day or extension.
        platform::abortSilently();
    }
    QString content = QString::fromLocal8Bit(file.readAll());
    // The file is opened without text mode, so Windows line ends arrive as two characters and are
    // reduced to one here.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The caption given to Execute heads the text, followed by an empty line.
    wwDBRichEdit1->setPlainText(windowTitle() + QStringLiteral("\n\n") + content);
    showPreview(this, wwDBRichEdit1->toPlainText());
}

void TdlgLogBook::BitBtn1Click() { close(); }

}  // namespace app
