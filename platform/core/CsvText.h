#pragma once

// Fields and lines of comma-separated text as spreadsheets read them.

#include <QString>
#include <QStringList>

namespace platform {

// The field as written: quoted (inner quotes doubled) when it holds a comma,
// a double quote or a line break, so that it never shifts the columns after
// it; as it stands otherwise.
QString csvField(const QString &text);

// The fields joined by commas, each through csvField (no line break added).
QString csvLine(const QStringList &fields);

}  // namespace platform
