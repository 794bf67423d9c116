#pragma once

// The text of a PDF file, for tests that check printed output, and the
// check that pieces of a text come in order.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// The text of a PDF file as pdftotext lays it out: its non-empty lines,
// white space simplified.
QStringList pdfLines(const QString &pdfFile);
// The same lines joined by "|", the form the report tests compare.
QString pdfText(const QString &pdfFile);

// Whether every piece occurs in `text`, each after the end of the one before;
// a failure names the first piece missing and shows the text.
::testing::AssertionResult inOrder(const QString &text, const QStringList &pieces);
// The same over lines joined by line breaks (several pieces may share a line).
::testing::AssertionResult inOrder(const QStringList &lines, const QStringList &pieces);

}  // namespace testing_support
