// Failures every device shares: each reports a clear DeviceError and leaves
// what was there before untouched.

#include "DeviceFixture.h"
#include "TempAppDir.h"
#include "platform/report/devices/DotMatrixDevice.h"
#include "platform/report/devices/GraphicDevice.h"
#include "platform/report/devices/HtmlDevice.h"
#include "platform/report/devices/RtfDevice.h"
#include "platform/report/devices/WorksheetDevice.h"
#include "platform/report/devices/XlsxDevice.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace report;
using devices_test::FileSizeLimit;

namespace {

// Builds a fresh set of devices on each call, owned by the caller. The HTML and worksheet classes
// appear once per flavour or format.
std::vector<std::unique_ptr<FileDevice>> allDevices()
{
    std::vector<std::unique_ptr<FileDevice>> devices;
    devices.push_back(std::make_unique<HtmlDevice>(HtmlDevice::Flavour::Html));
    devices.push_back(std::make_unique<HtmlDevice>(HtmlDevice::Flavour::Xhtml));
    devices.push_back(std::make_unique<RtfDevice>());
    devices.push_back(std::make_unique<XlsxDevice>());
    devices.push_back(std::make_unique<WorksheetDevice>(WorksheetFormat::Lotus));
    devices.push_back(std::make_unique<WorksheetDevice>(WorksheetFormat::Quattro));
    devices.push_back(std::make_unique<GraphicDevice>());
    devices.push_back(std::make_unique<DotMatrixDevice>());
    return devices;
}

// Turns a failed write into its message and a successful one into an empty string, so isEmpty()
// means that no error was reported. Exceptions other than DeviceError pass through and fail the
// test.
QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const DeviceError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

TEST(FileDevices, ReportBadTargetsAndEmptyReportsClearly)
{
    const PageList report = devices_test::twoPageReport();
    for (const auto &device : allDevices()) {
        SCOPED_TRACE(device->name().toStdString());
        // Each device gets its own folder, so a file found at the end can only come from the
        // device named in the trace.
        testing_support::TempAppDir dir;
        const QString missingFolder = dir.file("no/such/folder/out." + device->defaultExtension());
        EXPECT_TRUE(errorOf([&] { device->write(report, missingFolder, {}); }).contains("no/such/folder"));
        EXPECT_TRUE(errorOf([&] { device->write(report, {}, {}); }).startsWith("No "));
        EXPECT_EQ(errorOf([&] { device->write(PageList{}, dir.file("empty." + device->defaultExtension()), {}); }),
                  "The report has no pages to write.");
        // The report has two pages, so starting at page 3 leaves nothing to write and has to be
        // reported.
        EXPECT_FALSE(errorOf([&] { device->write(report, dir.file("x." + device->defaultExtension()), {}, 3); })
                         .isEmpty());
        // Hidden files are listed too, so a temporary file with a leading dot also counts as left
        // behind.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "left behind: " << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    }
}

TEST(FileDevices, WriteOnlyTheChosenPages)
{
    testing_support::TempAppDir dir;
    // The last two arguments are the first and last page, so 2, 2 picks the second page alone.
    DotMatrixDevice().write(devices_test::twoPageReport(), dir.file("p2.prn"), {}, 2, 2);
    QFile f(dir.file("p2.prn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The printer output holds one form feed per page, so a count of one means that one page was
    // written.
    EXPECT_EQ(data.count('\f'), 1);
    EXPECT_TRUE(data.contains("Green widget"));
    EXPECT_FALSE(data.contains("Blue widget"));
}

TEST(WorksheetDevice, RefusesMoreRowsThanTheFormatHolds)
{
    PageList big;
    Page page;
    page.size = QSize(8500, 11000);
    // The items start 200 apart and are 180 high, so no two share a row. Numbers 0 to 8192 make
    // 8193 rows, one more than the limit named in the message.
    for (int i = 0; i < 8193; ++i) {
        TextItem t;
        t.rect = QRect(0, i * 200, 500, 180);
        t.text = QString::number(i);
        page.items.append(t);
    }
    big.pages.append(page);
    testing_support::TempAppDir dir;
    EXPECT_TRUE(errorOf([&] { WorksheetDevice(WorksheetFormat::Lotus).write(big, dir.file("big.wk1"), {}); })
                    .contains("8192"));
    EXPECT_FALSE(QFile::exists(dir.file("big.wk1")));
}

TEST(FileDevices, AMultiFileWriteThatFailsLeavesTheFolderAsItWas)
{
    const PageList fixture = devices_test::twoPageReport();
    // Page 2 with a picture no small file limit takes, or too large to draw.
    const auto withSecondPage = [&fixture](const std::function<void(Page &)> &change) {
        PageList pages;
        pages.documentName = fixture.documentName;
        pages.pages.append(fixture.pages.at(0));
        Page second = fixture.pages.at(1);
        change(second);
        pages.pages.append(second);
        return pages;
    };
    const PageList bigPicture = withSecondPage([](Page &p) {
        QImage noise(600, 600, QImage::Format_RGB32);
        // The fixed seed gives the same noise on each run. Noise compresses poorly: 600 x 600
        // pixels at three bytes are 1,080,000 bytes, so the encoded picture stays well above the
        // 100000-byte limit set below.
        quint32 seed = 7;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
        p.items.append(ImageItem{QRect(0, 0, 6000, 6000), noise});
    });
    const PageList hugePage = withSecondPage([](Page &p) { p.size = QSize(2000000, 2000000); });
    const PageList plain = devices_test::twoPageReport();

    const struct {
        const char *what;
        std::shared_ptr<FileDevice> device;
        // A reference, not a copy: the loop tells the picture cases apart by comparing this
        // address with that of bigPicture, and the page lists have to outlive the table.
        const PageList &pages;
        bool secondPageIsAFolder;  // else the writes fail under a file-size limit
    } cases[] = {
        {"HTML, page 2's picture", std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Html), bigPicture, false},
        {"XHTML, page 2's picture", std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Xhtml), bigPicture, false},
        {"picture, page 2 too large", std::make_shared<GraphicDevice>(), hugePage, false},
        {"HTML, page 2 in place", std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Html), plain, true},
        {"XHTML, page 2 in place", std::make_shared<HtmlDevice>(HtmlDevice::Flavour::Xhtml), plain, true},
        {"picture, page 2 in place", std::make_shared<GraphicDevice>(), plain, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempAppDir dir;
        const QString ext = c.device->defaultExtension();
        // These old files carry names the write may want for itself, so a failed write that had
        // already replaced them would show.
        dir.write("out." + ext, "old page 1");
        dir.write("out-img1.png", "old picture");
        // Writing a file below that name creates a folder where page 2 should go, so the second
        // page cannot be put in place.
        if (c.secondPageIsAFolder)
            dir.write("out2." + ext + "/keep", "x");
        // Taken after the old files are planted and compared by name only, which is why the
        // contents of both files are checked separately.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString error;
        {
            // The limit ends with this block, so it affects neither the checks that follow nor the
            // next case. The oversized page needs none, since it fails by its own size.
            std::unique_ptr<FileSizeLimit> limit;
            if (!c.secondPageIsAFolder && &c.pages == &bigPicture)
                limit = std::make_unique<FileSizeLimit>(100000);
            error = errorOf([&] { c.device->write(c.pages, dir.file("out." + ext), {}); });
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(dir.read("out." + ext), "old page 1");
        EXPECT_EQ(dir.read("out-img1.png"), "old picture");
    }
    // The same writes succeed whole.
    for (const auto &c : cases) {
        // Only the cases blocked by a folder are repeated. Without that folder their plain pages
        // can be written, which shows that the folder was the cause of the failure.
        if (!c.secondPageIsAFolder)
            continue;
        testing_support::TempAppDir dir;
        dir.write("out." + c.device->defaultExtension(), "old page 1");
        // The old file is made private to its owner, and the file that replaces it has to keep
        // that. Read and write for the owner are 0x6000; a result of 0x6600 is masked to 0x6000
        // and matches, while any group or other bit would remain and fail.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        QFile::setPermissions(dir.file("out." + c.device->defaultExtension()), ownerOnly);
        c.device->write(c.pages, dir.file("out." + c.device->defaultExtension()), {});
        // Owner, group and others (the "user" bits repeat the owner's for the owner).
        EXPECT_EQ(QFile::permissions(dir.file("out." + c.device->defaultExtension())) & 0x7077, ownerOnly) << c.what;
        EXPECT_NE(dir.read("out." + c.device->defaultExtension()), "old page 1") << c.what;
        // Page 2 gets its own file, with the number added to the base name: "out" becomes "out2".
        EXPECT_TRUE(QFile::exists(dir.file("out2." + c.device->defaultExtension()))) << c.what;
    }
}
