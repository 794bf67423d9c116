#pragma once

// Reads a dataset's rows into plain lists for a test to compare.

#include "platform/data/Dataset.h"

#include <QList>
#include <QStringList>

namespace testing_support {

// Each row's named fields as text, trimmed of the padding of fixed-width
// columns, from the first row on (the dataset's current filter applies).
QList<QStringList> rows(data::Dataset &d, const QStringList &fields);
// One field of every row, trimmed.
QStringList column(data::Dataset &d, const QString &field);

}  // namespace testing_support
