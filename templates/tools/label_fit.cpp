// template_label_fit FILE-OR-FOLDER...: lists the labels of report templates
// wider than their boxes; exits 1 when there is one (rtm_writer.py runs it
// over every family it writes, CTest over every shipped template).

#include "templates/tools/LabelFit.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Fonts need a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    if (paths.isEmpty()) {
        std::fputs("usage: template_label_fit FILE-OR-FOLDER...\n", stderr);
        return 2;
    }
    const QStringList overflows = templates::labelOverflowsIn(paths);
    for (const QString &line : overflows)
        std::printf("%s\n", qPrintable(line));
    return overflows.isEmpty() ? 0 : 1;
}
