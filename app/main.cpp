// The program's entry: one running copy, the loading window, the main window
// with its start-up checks, then the message loop.
#include "app/MainMenu.h"
#include "app/frm_StartLoad.h"
#include "platform/core/Paths.h"
#include "platform/core/SingleInstance.h"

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

    // The report catalogue window is created here, after the main window.

    return application.exec();
}
