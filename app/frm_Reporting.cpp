// The report catalogue window: its tree, the entries a group may open, and their openers.

#include "app/frm_Reporting.h"

#include "session/ActivityLog.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/core/CurrentInstance.h"
#include "platform/core/DateFormat.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/ui/StandardIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace app {

// The program is built on the session layer throughout.
using namespace session;

namespace {

// Shows the report catalogue as two trees: a click on a folder fills the second tree with the
// titles the current user may open, and a click or Enter there opens the window registered for
// that title. Other enabled top-level windows are disabled when this one is created; m_disabled
// remembers them until FormClose enables them again. The constructor runs buildWindow and then
// FormCreate, FormShow follows on the first show and FormClose on the first close. Openings and
// closings, of the window as of its entries, go to the report log under the current user's code.
void reportLog(const QString &kind, const QString &title, const QString &action)
{
    AppendReportLog(kind, currentUser().UserCode, title, action, platform::AppDir());
}

// The settings both trees share: no header, no editing, whole rows selected. The parent owns the
// tree.
QTreeWidget *makeTree(QWidget *parent, const char *name)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    return tree;
}

}  // namespace

TfrmReporting *frmReporting() { return platform::CurrentInstance<TfrmReporting>::get(); }

TfrmReporting::TfrmReporting(QWidget *mainWindow, QWidget *parent)
    : QMainWindow(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmReporting"));
    // Closing the window deletes it, and the destructor then closes the main window too.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    platform::CurrentInstance<TfrmReporting>::set(this);
    // Must come before FormCreate, which uses the labels, trees and timer made here.
    buildWindow();
    platform::runHandler([this] { FormCreate(); });
}

TfrmReporting::~TfrmReporting()
{
    // FormDestroy: closing the main window ends the program.
    if (m_mainWindow)
        m_mainWindow->close();
}

// Creates and arranges the widgets and connects their signals last. Texts that depend on settings
// or user are left to FormCreate and FormShow.
void TfrmReporting::buildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(central);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setFixedHeight(45);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#Panel1 { background: #808080; } QLabel { color: white; }"));
    auto *headerLayout = new QHBoxLayout(header);
    Label25 = new QLabel(header);
    Label25->setObjectName(QStringLiteral("Label25"));
    QFont bold = Label25->font();
    bold.setBold(true);
    Label25->setFont(bold);
    lbReporting = new QLabel(header);
    lbReporting->setObjectName(QStringLiteral("lbReporting"));
    headerLayout->addWidget(Label25);
    headerLayout->addStretch();
    headerLayout->addWidget(lbReporting);
    layout->addWidget(header);

    auto *body = new QHBoxLayout;
    tvReporting = makeTree(central, "tvReporting");
    tvReporting->setFixedWidth(173);
    tvReporting->setRootIsDecorated(false);
    // Keeps the user from collapsing a group; expandAll() in FormCreate still opens them from
    // code.
    tvReporting->setItemsExpandable(false);
    // Two levels: the groups at the top, their folders below. The items belong to the tree through
    // their parent.
    for (const CatalogueGroup &group : CatalogueTree()) {
        auto *groupItem = new QTreeWidgetItem(tvReporting, {QLatin1String(group.name)});
        for (const QString &folder : group.folders)
            new QTreeWidgetItem(groupItem, {folder});
    }
    body->addWidget(tvReporting);

    PageControl1 = new QStackedWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tvSubReporting = makeTree(PageControl1, "tvSubReporting");
    tvSubReporting->setRootIsDecorated(false);
    tvSubReporting->setIndentation(50);
    tvSubReporting->setMouseTracking(true);
    tvSubReporting->setStyleSheet(QStringLiteral("QTreeWidget { color: navy; }"));
    // Lets eventFilter turn Enter in this tree into opening the selected entry.
    tvSubReporting->installEventFilter(this);
    PageControl1->addWidget(tvSubReporting);
    PageControl1->addWidget(new QWidget(PageControl1));  // the second page is never shown
    body->addWidget(PageControl1, 1);
    layout->addLayout(body, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("Minimize at Start-up"), central);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    setCentralWidget(central);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMainMenu"));
    const int widths[] = {132, 152, 172, 272, 50};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("stbMainMenuPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        if (i == 0 || i == 2 || i == 3)
            panel->setAlignment(Qt::AlignCenter);
        // The last panel takes the width the others leave.
        bar->addWidget(panel, i == 4 ? 1 : 0);
        // FormShow and Timer1Timer address the panels by index, so the order in which they are
        // added matters.
        stbMainMenu << panel;
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBox1Click(); }); });
    connect(tvReporting, &QTreeWidget::itemClicked, this,
            [this] { platform::runHandler([this] { tvReportingClick(); }); });
    // A single click is enough to open an entry, whatever the handler's name suggests.
    connect(tvSubReporting, &QTreeWidget::itemClicked, this, [this] { openSelected(); });
}

void TfrmReporting::FormCreate()
{
    // Noted before the windows are disabled, so that FormClose can give the focus back to it.
    m_previousActive = QApplication::activeWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Windows that are already disabled are left out; otherwise FormClose would enable some
        // that were disabled for another reason.
        if (window != this && window->isWindow() && window->isEnabled() &&
            !window->inherits("QMenu")) {
            window->setEnabled(false);
            m_disabled << window;
        }
    }

    const QString caption = m_mainWindow ? m_mainWindow->windowTitle() : QString();
    setWindowTitle(caption);
    Label25->setText(caption);
    tvReporting->expandAll();
    lbReporting->clear();
    tvSubReporting->clear();
    PageControl1->setCurrentIndex(0);
    // The first tick comes a second later, so FormShow fills in the time itself.
    Timer1->start();

    const platform::IniFile setup(appSettings().setupIniPath());
    // A missing key reads as "F", which leaves the box unchecked and the main window as it is.
    if (setup.readString(QStringLiteral("REPORT"), QStringLiteral("WINDOW_MIN"), QStringLiteral("F")) == u"T") {
        // setChecked() does not emit clicked, so CheckBox1Click does not write the value straight
        // back.
        CheckBox1->setChecked(true);
        if (m_mainWindow)
            m_mainWindow->showMinimized();
    }
}

void TfrmReporting::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    // Set first, so the "Activate" line is logged once even if the window is hidden and shown
    // again.
    m_shown = true;
    platform::runHandler([this] { FormShow(); });
}

void TfrmReporting::FormShow()
{
    reportLog(LogKindWindow, windowTitle(), QStringLiteral("Activate"));
    // Works on a local user, rebuilds its label from group and name, and publishes it again for
    // the rest of the program.
    CurrentUser user = currentUser();
    user.UserLabel = UserLabel(user.UserGroup, user.UserName);
    setCurrentUser(user);
    stbMainMenu[2]->setText(QStringLiteral("[ ") + user.UserGroup + QStringLiteral(" ] ") + user.UserName);
    stbMainMenu[3]->setText(appSettings().CompanyName);
    stbMainMenu[4]->setText(QStringLiteral("Store : ") + appSettings().DefaultStore);
    Timer1Timer();
}

void TfrmReporting::Timer1Timer()
{
    const QDateTime now = platform::now();
    stbMainMenu[0]->setText(platform::shortDateText(now.date()) + QLatin1Char(' ') + platform::timeText(now.time()));
}

// Saved at each click, not on closing; FormCreate reads the value the next time the window is
// created.
void TfrmReporting::CheckBox1Click()
{
    WriteSetting(appSettings().setupIniPath(), QStringLiteral("REPORT"), QStringLiteral("WINDOW_MIN"),
                 CheckBox1->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

void TfrmReporting::tvReportingClick()
{
    const QTreeWidgetItem *node = tvReporting->currentItem();
    if (!node)
        return;
    const QString folder = node->text(0);
    const QString header = FolderHeader(folder);
    // A node without a header text changes nothing, so the list and heading of the last folder
    // stay.
    if (header.isEmpty())
        return;
    lbReporting->setText(header);
    tvSubReporting->clear();
    // The rights are asked again at every click on a folder; only titles that pass are listed, so
    // the opener makes no check of its own.
    const QStringList titles = VisibleEntries(folder, currentUser(), [](const QString &code) {
        return UserHasAccess(code);
    });
    const QIcon icon = ui::standardIcon(this, QStyle::SP_FileDialogContentsView);
    for (const QString &title : titles)
        (new QTreeWidgetItem(tvSubReporting, {title}))->setIcon(0, icon);
}

// The common way in for mouse and keyboard; an error from the entry ends in runHandler instead of
// in Qt's event handling.
void TfrmReporting::openSelected()
{
    platform::runHandler([this] { tvSubReportingDblClick(); });
}

void TfrmReporting::tvSubReportingDblClick()
{
    const QList<QTreeWidgetItem *> selected = tvSubReporting->selectedItems();
    // Nothing is selected after an entry has finished, so Enter pressed then does nothing.
    if (selected.isEmpty())
        return;
    const QString title = selected.first()->text(0);
    reportLog(LogKindEntry, title, QStringLiteral("Activate"));
    // Set before the opener runs, so that the entry's window can already read it.
    setSelectedReportTitle(title);

    // Whatever way the window ends, even by an error, the entry's "Close"
    // line is written and the selection cleared; the error is shown after.
    struct Finish {
        TfrmReporting *self;
        // Holds the text itself, so the "Close" line does not depend on the tree item still being
        // there.
        QString title;
        ~Finish()
        {
            reportLog(LogKindEntry, title, QStringLiteral("Close"));
            setSelectedReportTitle({});
            self->tvSubReporting->clearSelection();
            // clearSelection() leaves the current item in place, so that is reset as well.
            self->tvSubReporting->setCurrentItem(nullptr);
        }
    } finish{this, title};

    const CatalogueEntry *entry = FindCatalogueEntry(title);
    const CatalogueOpener open = catalogueOpener(title);
    // Thrown after `finish` exists, so this case gets its "Close" line too.
    if (!entry || !open)  // every entry has a window; a missing one is a build fault
        throw std::logic_error(QStringLiteral("No window is registered for \"%1\".").arg(title).toStdString());
    // The box has to be up before the opener is called, since a modal window holds this method
    // until it ends.
    if (entry->show == EntryShow::PleaseWaitModal)
        ShowPleaseWait();
    open(CatalogueContext{title, QLatin1String(entry->mode)});
}

void TfrmReporting::ShowPleaseWait() { showPleaseWaitBox(QStringLiteral("Please Wait...")); }

// Return and the keypad's Enter are both taken. Returning true ends the key press here, so the
// tree does not act on it as well; other events go on as usual.
bool TfrmReporting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvSubReporting && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openSelected();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmReporting::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event; the flag keeps the closing log lines and the
    // enabling of the other windows to the first.
    if (!m_closed) {
        m_closed = true;
        platform::runHandler([this] { FormClose(); });
    }
    QMainWindow::closeEvent(event);
}

void TfrmReporting::FormClose()
{
    // Stopped first, as the messages below can keep this method waiting while the timer would go
    // on ticking.
    Timer1->stop();
    reportLog(LogKindWindow, windowTitle(), QStringLiteral("Close"));
    reportLog(LogKindBlank, windowTitle(), QStringLiteral("Close"));

    // With this setting on, the caption of each visible top-level window is shown in a message of
    // its own, in reverse order of Qt's list.
    if (appSettings().ShowFormCaption == u"T") {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            if ((*it)->isWindow() && (*it)->isVisible())
                platform::Messages::plain((*it)->windowTitle());
    }

    // A window deleted in the meantime has become null in its QPointer and is skipped.
    for (const QPointer<QWidget> &window : std::as_const(m_disabled))
        if (window)
            window->setEnabled(true);
    m_disabled.clear();
    // Comes after the loop, because a window that is still disabled could not take the focus.
    if (m_previousActive)
        m_previousActive->activateWindow();
}

// Gives the titles in the order shown; the list is empty until a folder has been chosen.
QStringList TfrmReporting::listedEntries() const
{
    QStringList titles;
    for (int i = 0; i < tvSubReporting->topLevelItemCount(); ++i)
        titles << tvSubReporting->topLevelItem(i)->text(0);
    return titles;
}

// Does from code what a click on a folder does. The search is recursive because folders sit below
// their groups, and the first exact match is taken.
bool TfrmReporting::selectFolder(const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        tvReporting->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tvReporting->setCurrentItem(found.first());
    // setCurrentItem() does not emit itemClicked, so the handler is called directly to fill the
    // list.
    tvReportingClick();
    return true;
}

// Looks only among the titles now listed, so selectFolder has to come first. The entry is selected
// but not opened; openSelected() then works on that selection.
bool TfrmReporting::selectEntry(const QString &title)
{
    const QList<QTreeWidgetItem *> found = tvSubReporting->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    tvSubReporting->setCurrentItem(found.first());
    return true;
}

}  // namespace app
