// Every kind of file the program saves, written while the file-size limit
// makes the disk look full: the save fails with a message naming the file and
// the file as it was stays, with no temporary file left beside it.

#include "DeviceFixture.h"
#include "TempAppDir.h"
#include "platform/core/IniFile.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/devices/DotMatrixDevice.h"
#include "platform/report/devices/GraphicDevice.h"
#include "platform/report/devices/HtmlDevice.h"
#include "platform/report/devices/RtfDevice.h"
#include "platform/report/devices/WorksheetDevice.h"
#include "platform/report/devices/XlsxDevice.h"

#include <QDir>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

using namespace report;

namespace {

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

Layout bigTemplate()
{
    Layout layout;
    layout.name = QStringLiteral("ppRBig");
    layout.body->detail = std::make_unique<Band>(BandKind::Detail);
    auto label = std::make_unique<Label>();
    label->name = QStringLiteral("ppLabel1");
    label->caption = QString(4000, QLatin1Char('x'));
    layout.body->detail->components.push_back(std::move(label));
    return layout;
}

}  // namespace

TEST(FullDisk, EverySaveFailsAndKeepsTheOldFile)
{
    const PageList pages = devices_test::twoPageReport();
    const auto device = [&pages](std::shared_ptr<FileDevice> d) {
        return [&pages, d](const QString &path) { d->write(pages, path, {}); };
    };
    const struct {
        const char *kind;
        const char *fileName;
        std::function<void(const QString &)> save;
    } cases[] = {
        {"ini file", "Setup.ini",
         [](const QString &path) {
             platform::IniFile(path).writeString(QStringLiteral("Setup"), QStringLiteral("Long"), QString(4000, u'v'));
         }},
        {"report template", "Journal.rtm", [](const QString &path) { saveTemplate(bigTemplate(), path); }},
        {"PDF", "out.pdf", device(std::make_shared<PdfDevice>())},
        {"HTML", "out.html", device(std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Html))},
        {"XHTML", "out.xhtml", device(std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Xhtml))},
        {"RTF", "out.rtf", device(std::make_shared<RtfDevice>())},
        {"Excel", "out.xlsx", device(std::make_shared<XlsxDevice>())},
        {"Lotus", "out.wk1", device(std::make_shared<WorksheetDevice>(WorksheetFormat::Lotus))},
        {"Quattro", "out.wq1", device(std::make_shared<WorksheetDevice>(WorksheetFormat::Quattro))},
        {"image", "out.png", device(std::make_shared<GraphicDevice>())},
        {"dot matrix", "out.prn", device(std::make_shared<DotMatrixDevice>())},
    };
    const QByteArray old = "[Setup]\r\nOld=1\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        testing_support::TempAppDir dir;
        const QString path = dir.write(QString::fromLatin1(c.fileName), old);
        QString error;
        {
            const FileSizeLimit full(200);
            try {
                c.save(path);
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
        }
        EXPECT_TRUE(error.contains(path)) << "error: " << error.toStdString();
        EXPECT_EQ(dir.read(QString::fromLatin1(c.fileName)), old);
        // A temporary file is named after its target ("out.pdf.AbC123"); the
        // pictures an HTML page refers to are files of their own.
        for (const QString &entry : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(entry == QLatin1String(c.fileName) || !entry.startsWith(QLatin1String(c.fileName)))
                << entry.toStdString();
    }
}
