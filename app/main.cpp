// Program entry. Start-up (user code, settings, catalogue) is not wired yet:
// the program opens its main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Back Office Reporting"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmSystem"));
    window.setWindowTitle(app.applicationName());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
