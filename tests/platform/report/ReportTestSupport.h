#pragma once

// Shared fixtures of the report engine tests: a small sales dataset and
// reading rendered output back as text.

#include "platform/report/CrosstabGrid.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Model.h"
#include "PdfText.h"
#include "platform/report/PageList.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace report_test {

// STORE, ITEM, AMOUNT: two stores, three and two sales.
std::unique_ptr<report::MemoryPipeline> salesPipeline();

// The PDF of the pages read back with pdftotext -layout: non-empty lines,
// blanks collapsed.
QStringList pdfLines(const report::PageList &pages);
QStringList pdfLines(const QString &pdfFile);

// The texts of one page in drawing order.
QStringList pageTexts(const report::Page &page);
// The text items of every page, in order, blanks collapsed.
QStringList allTexts(const report::PageList &pages);
// A crosstab's cells' texts, line by line.
QList<QStringList> crosstabTexts(const report::CrosstabGrid &grid);

using testing_support::inOrder;

QString fixture(const QString &name);

// A layout from template text without its first line ("report-template 1").
std::unique_ptr<report::Layout> layoutFrom(const QByteArray &text);

}  // namespace report_test
