#pragma once

// A two-page report holding every kind of page item, and helpers that read
// device output back with programs independent of the devices.

#include "platform/report/PageList.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <csignal>
#include <sys/resource.h>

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

// Lowers the limit on the size of files this process writes; a write past it
// fails with EFBIG (SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace devices_test
