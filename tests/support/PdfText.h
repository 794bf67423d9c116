#pragma once

// The text of a PDF file, for tests that check printed output.

#include <QString>
#include <QStringList>

namespace testing_support {

// The text of a PDF file as pdftotext lays it out: its non-empty lines,
// white space simplified.
QStringList pdfLines(const QString &pdfFile);

}  // namespace testing_support
