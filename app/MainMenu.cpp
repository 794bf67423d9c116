// The main window and the start-up checks its creation and first showing run.

#include "app/MainMenu.h"

#include "app/CommandLine.h"
#include "session/dm_MMGroupAccess.h"
#include "app/frm_StartLoad.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/core/SingleInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "platform/report/Printing.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

namespace app {

// The program is built on the session layer throughout.
using namespace session;

// Start-up runs in two stages that share m_settings, m_user, m_module and m_terminate. The
// constructor runs FormCreate, which creates the data module, looks up the user named on the
// command line and loads the settings. The first showEvent runs FormShow, which narrows the
// queries to that user, sets the user's restriction and checks the default store. A failed check
// leaves its stage through stop(), so the later steps are skipped and terminateRequested() turns
// true.
const char *const ProgramCaption = "Kivo Backend Reporting v10.9.24.0";
const char *const ProgramTitle = "Kivo Backend Reporting";
const char *const SingleInstanceName = "VOV_IRORUV_ARIRAZOV";

// An exception from acquire() is shown and counts as "not acquired", so the caller only has to
// look at the result. The lock object stays the caller's; nothing here releases it.
bool CreateSingleInstanceMutex(platform::SingleInstance &lock, const QString &name)
{
    // A name made only of blanks counts as empty too.
    if (name.trimmed().isEmpty())
        return false;
    try {
        if (lock.acquire(name))
            return true;
        platform::Messages::error(QStringLiteral("Program Already Running !"));
    } catch (const std::exception &e) {
        platform::Messages::error(QString::fromStdString(e.what()));
    }
    return false;
}

TfrmSystem::TfrmSystem(const QString &appDir, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_appDir(appDir), m_arguments(arguments)
{
    setObjectName(QStringLiteral("frmSystem"));
    setWindowTitle(QLatin1String(ProgramCaption));
    setCentralWidget(new QMdiArea(this));
    UserLabelPanel = new QLabel(this);
    UserLabelPanel->setObjectName(QStringLiteral("UserLabelPanel"));
    statusBar()->addWidget(UserLabelPanel, 1);
    resize(689, 528);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // A failed creation has shown its message; the program then ends without
    // the checks of FormShow, whose messages would only follow from it.
    if (!platform::runHandler([this] { FormCreate(); }))
        m_terminate = true;
    // What was loaded before an error stays in force.
    setAppSettings(m_settings);
    // FormCreate publishes only the settings; the user is published here, after a failed creation
    // as well.
    setCurrentUser(m_user);
    UserLabelPanel->setText(m_user.UserLabel);
}

// The shared pointer is cleared before the delete, so dmMMGroupAccess() does not hand out a
// deleted module. It is left alone when another module has taken its place.
TfrmSystem::~TfrmSystem()
{
    if (dmMMGroupAccess() == m_module)
        setDmMMGroupAccess(nullptr);
    delete m_module;
}

void TfrmSystem::FormCreate()
{
    m_settings.AppDir = m_appDir;
    platform::setAppDir(m_appDir);
    // Published before the module is created, so that code running in its constructor already
    // finds AppDir. LoadSetup changes m_settings later, hence the second setAppSettings in the
    // constructor.
    setAppSettings(m_settings);

    m_module = new TdmMMGroupAccess;
    setDmMMGroupAccess(m_module);
    // The module shows its own error; without its connections and user
    // queries nothing further can be checked.
    if (!moduleReady())
        stop();

    m_user.UserCode = UserCodeFromArguments(m_arguments);
    data::Dataset *users = m_module->qryUser;
    // Name and group are filled only when the code is found; otherwise the label is built from
    // their initial values.
    if (!m_user.UserCode.isEmpty() && users->isOpen() &&
        users->locate(QStringLiteral("M_CODE"), m_user.UserCode)) {
        m_user.UserName = users->fieldByName(QStringLiteral("M_DESC")).asString();
        m_user.UserGroup = users->fieldByName(QStringLiteral("M_USERGROUP")).asString();
    }
    m_user.UserLabel = UserLabel(m_user.UserGroup, m_user.UserName);
    LoadSetup();
}

// The member hides the free function of the same name, so the call needs its namespace.
void TfrmSystem::LoadSetup() { session::LoadSetup(m_settings); }

void TfrmSystem::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    // Set before the checks, so a further show event, even one during their messages, does not run
    // them again.
    m_shown = true;
    // FormShow, which otherwise hides the splash, is skipped on this path.
    if (m_terminate) {
        if (TfrmStartLoad *splash = frmStartLoad())
            splash->hide();
        return;
    }
    // Without its user, rights and restrictions the program must not run on:
    // any failure here ends it.
    if (!platform::runHandler([this] { FormShow(); }))
        m_terminate = true;
}

// Reads m_module without a null test: call it only once FormCreate has created the module.
bool TfrmSystem::moduleReady() const
{
    const TdmMMGroupAccess *m = m_module;
    return m->dbMainMenu && m->dbMainMenuApp && m->dbMainMenuStk && m->qryUser->isOpen() &&
           m->qryUserLink->isOpen() && m->qryUserGroup->isOpen() && m->tblAccessLevel->isOpen();
}

void TfrmSystem::stop()
{
    // The flag must come first, since abortSilently() does not return.
    m_terminate = true;
    platform::abortSilently();
}

void TfrmSystem::FormShow()
{
    if (TfrmStartLoad *splash = frmStartLoad())
        splash->hide();
    if (m_user.UserCode.isEmpty()) {
        platform::Messages::error(QStringLiteral("Invalid Execution !"));
        stop();
    }
    // stop() does not return, so the user code is known to be filled from here on.
    m_module->NarrowToUser(m_user.UserCode, m_user.UserGroup);
    LoadUserAccess();
    if (!CheckDefaultStore(m_settings.DefaultStore))
        stop();
}

void TfrmSystem::LoadUserAccess()
{
    m_module->tblAccessLevel->refresh();
    // Must precede the isSupplierLogin() test below; m_user is published again at the end.
    m_module->ReadUserKind(m_user);

    QStringList supplierItems;
    QStringList linkCodes;
    if (m_user.isSupplierLogin()) {
        data::Dataset *items = m_module->qryStockSupp;
        items->close();
        items->setSql(QStringLiteral("Select M_PluCode From Mas_Stock_Supp Where \r\nM_Supplier = ") +
                      data::quotedStr(m_user.UserCode));
        items->open();
        const int count = items->recordCount();
        if (m_settings.ShowSqlMessage == u"T")
            platform::Messages::plain(QStringLiteral("Supplier Record : %1").arg(count));
        // Tested before the codes are copied; a count equal to the limit still passes. Stopping
        // here leaves the restriction unset.
        if (count > MaxSupplierItems) {
            platform::Messages::information(
                QStringLiteral("Supplier's Stock Over Size !\r\nYou may ask buyer or EDP to assist you."));
            stop();
        }
        supplierItems.reserve(count);
        for (items->first(); !items->eof(); items->next())
            supplierItems << items->fieldByName(QStringLiteral("M_PluCode")).asString();
    } else {
        linkCodes = m_module->UserLinkCodes();  // none count when the user has no link type
    }
    // Only one of the two lists can be filled: item codes for a supplier login, link codes for
    // other users.
    setUserRestriction(BuildUserRestriction(m_user, linkCodes, supplierItems));
    setCurrentUser(m_user);
    report::setPrintFolderSettings(platform::joinPath(platform::AppDir(), QStringLiteral("PrintToFile.ini")),
                                   m_user.UserCode);
}

bool TfrmSystem::CheckDefaultStore(const QString &storeCode)
{
    data::Dataset *check = m_module->qryCheck;
    // qryCheck is closed before its SQL changes and again once the answer has been read, which
    // leaves it free for the next check.
    check->close();
    check->setSql(QStringLiteral("Select M_Code From Mas_Store\r\nWhere M_Code = ") + data::quotedStr(storeCode));
    check->open();
    const bool found = !check->isEmpty();
    check->close();
    // The file and key it is defined in, so that the user knows where.
    if (!found)
        platform::Messages::error(
            QStringLiteral("Default Store Code Not Found !\r\nPlease define the default store code.\r\n(%1 [STORE] "
                           "DEFAULT_STORE)")
                .arg(m_settings.registerIniPath()));
    return found;
}

}  // namespace app
