// The user code read from the program's command line.

#include "app/CommandLine.h"

namespace app {

QString UserCodeFromArguments(const QStringList &arguments)
{
    QString code;
    for (const QString &parameter : arguments.mid(0, 4)) {
        if (parameter.left(3).toUpper() == u"-#U")
            code = parameter.mid(3);
    }
    return code;
}

}  // namespace app
