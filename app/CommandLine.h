#pragma once

// The program's command line: the user code it starts as.

#include <QString>
#include <QStringList>

namespace app {

// The user code given as "-#U" + code among the first four parameters
// (`arguments` without the program name). The marker matches in any case, the
// code keeps its case, and a later marker wins. Empty when there is none.
QString UserCodeFromArguments(const QStringList &arguments);

}  // namespace app
