// Every kind of file the program saves, written while the disk is full (a
// tiny filesystem mounted where the system allows it) or the file-size limit
// makes it look full: the save fails with a message naming the file and the
// system's reason, and the file as it was stays, with no temporary file left
// beside it.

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
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace report;
using devices_test::FileSizeLimit;

namespace {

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

// A 64 KiB filesystem mounted on a folder and filled up; isMounted() is
// false where mounting is not allowed (not root).
class FullFilesystem {
public:
    FullFilesystem()
    {
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_dir.path()}) == 0;
    }
    ~FullFilesystem()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_dir.path()});
    }
    FullFilesystem(const FullFilesystem &) = delete;
    FullFilesystem &operator=(const FullFilesystem &) = delete;
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Takes the remaining space.
    void fill() const
    {
        QFile filler(m_dir.file("filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    testing_support::TempAppDir m_dir;
    bool m_mounted = false;
};

struct SaveCase {
    const char *kind;
    const char *fileName;
    std::function<void(const QString &)> save;
};

std::vector<SaveCase> everySave(const PageList &pages)
{
    const auto device = [&pages](std::shared_ptr<FileDevice> d) {
        return [&pages, d](const QString &path) { d->write(pages, path, {}); };
    };
    return {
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
}

const QByteArray kOld = "[Setup]\r\nOld=1\r\n";

// The error a save raised, the old file kept and no temporary file beside it.
QString failedSave(const SaveCase &c, const QString &folder, const std::function<void()> &makeFull,
                   const std::function<void()> &makeRoom = [] {})
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(c.fileName));
    QString error;
    try {
        makeFull();
        c.save(path);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    makeRoom();
    // The file named is the chosen one, a page or a picture of it, never
    // the hidden name it was staged under ("out.html.AbC123").
    const QString named = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(error).captured(1);
    EXPECT_EQ(QFileInfo(named).absolutePath(), QFileInfo(folder).absoluteFilePath()) << "error: " << error.toStdString();
    EXPECT_FALSE(QFileInfo(named).fileName().startsWith(QLatin1String(c.fileName) + u'.')) << error.toStdString();
    QFile kept(path);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), kOld);
    // A temporary file is named after its target ("out.pdf.AbC123"); the
    // pictures an HTML page refers to are files of their own.
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(entry == QLatin1String(c.fileName) || !entry.startsWith(QLatin1String(c.fileName)))
            << entry.toStdString();
    return error;
}

}  // namespace

TEST(FullDisk, EverySaveFailsSaysTheFileIsTooLargeAndKeepsTheOldFile)
{
    const PageList pages = devices_test::twoPageReport();
    for (const SaveCase &c : everySave(pages)) {
        SCOPED_TRACE(c.kind);
        testing_support::TempAppDir dir;
        dir.write(QString::fromLatin1(c.fileName), kOld);
        std::unique_ptr<FileSizeLimit> limit;
        const QString error = failedSave(
            c, dir.path(), [&] { limit = std::make_unique<FileSizeLimit>(200); }, [&] { limit.reset(); });
        EXPECT_TRUE(error.endsWith(": File too large")) << error.toStdString();
    }
}

TEST(FullDisk, EverySaveOnAFullFilesystemSaysNoSpaceIsLeft)
{
    const PageList pages = devices_test::twoPageReport();
    for (const SaveCase &c : everySave(pages)) {
        SCOPED_TRACE(c.kind);
        FullFilesystem disk;
        if (!disk.isMounted())
            GTEST_SKIP() << "mounting a small filesystem is not allowed here";
        QFile old(QDir(disk.path()).filePath(QString::fromLatin1(c.fileName)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOld) == kOld.size());
        old.close();
        const QString error = failedSave(c, disk.path(), [&] { disk.fill(); });
        EXPECT_TRUE(error.endsWith(": No space left on device")) << error.toStdString();
    }
}
