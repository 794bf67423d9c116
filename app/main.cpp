// The program's entry: one running copy, the loading window, the main window
// with its start-up checks, the report catalogue, then the message loop.
#include "app/AllWindows.h"
#include "app/MainMenu.h"
#include "app/frm_Reporting.h"
#include "app/frm_StartLoad.h"
#include "platform/core/Paths.h"
#include "platform/core/SingleInstance.h"
#include "platform/data/Connection.h"
#include "platform/data/Termination.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    platform::SingleInstance instance;
    if (!app::CreateSingleInstanceMutex(instance, QLatin1String(app::SingleInstanceName)))
        return 1;
    application.setApplicationName(QLatin1String(app::ProgramTitle));

    app::TfrmStartLoad splash;
    app::setFrmStartLoad(&splash);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    app::TfrmSystem frmSystem(platform::AppDir(), QApplication::arguments().mid(1));
    frmSystem.show();
    if (frmSystem.terminateRequested())
        return 1;
    // After the start-up checks have opened the first connections.
    data::installEndOnSignals();

    // Every report family registers its catalogue entries; the catalogue
    // lists entries by rights and opens the registered windows.
    app::RegisterAllWindows();

    // No owner: it deletes itself on close and then closes the main window.
    auto *frmReporting = new app::TfrmReporting(&frmSystem);
    frmReporting->showMaximized();

    const int code = application.exec();
    // Nothing left attached when the engine shuts down at exit.
    data::Connection::closeAll();
    return code;
}
