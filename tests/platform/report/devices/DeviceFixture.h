#pragma once

// A two-page report holding every kind of page item, and helpers that read
// device output back with programs independent of the devices.

#include "FileSizeLimit.h"
#include "platform/report/PageList.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace devices_test {

// Page 1: title, column heads, two lines of data (codes with leading zeros,
// grouped and negative amounts), a rule, a box, a picture and a ticked check
// box. Page 2: a third line whose amount carries its typed value and a total.
report::PageList twoPageReport();

// The texts of the fixture a reader must find, and its numbers as cells.
QStringList fixtureTexts();

// Runs a reader script of readers/ with the Debian Python; fails the calling
// test (and returns empty) when it exits non-zero.
QString runReader(const QString &script, const QStringList &arguments);

// A spreadsheet read back: (row, column) -> number or text.
struct ReadCell {
    bool isNumber = false;
    double number = 0;
    QString text;
};
using ReadSheet = QMap<std::pair<int, int>, ReadCell>;
ReadSheet readSheet(const QString &fileName, QString *bofLine = nullptr);

using testing_support::FileSizeLimit;

}  // namespace devices_test
