#pragma once

// The labels of a report template whose caption does not fit the label's
// box in the label's own font, measured as the report engine measures the
// text it draws (the engine clips a text to its box).

#include "platform/report/Model.h"

#include <QString>
#include <QStringList>

namespace templates {

// One line per label that does not fit: `name "caption" needs W in, box W in`
// (a word-wrapped label: its height). Empty when every label fits.
QStringList labelOverflows(const report::Layout &layout);

// The same for every *.rtm file named or under a named folder, each line
// prefixed with the file's path; a file that does not load is a line too.
QStringList labelOverflowsIn(const QStringList &paths);

}  // namespace templates
