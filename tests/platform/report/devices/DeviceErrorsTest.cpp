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
#include <memory>

using namespace report;

namespace {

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
        testing_support::TempAppDir dir;
        const QString missingFolder = dir.file("no/such/folder/out." + device->defaultExtension());
        EXPECT_TRUE(errorOf([&] { device->write(report, missingFolder, {}); }).contains("no/such/folder"));
        EXPECT_TRUE(errorOf([&] { device->write(report, {}, {}); }).startsWith("No "));
        EXPECT_EQ(errorOf([&] { device->write(PageList{}, dir.file("empty." + device->defaultExtension()), {}); }),
                  "The report has no pages to write.");
        EXPECT_FALSE(errorOf([&] { device->write(report, dir.file("x." + device->defaultExtension()), {}, 3); })
                         .isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "left behind: " << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    }
}

TEST(FileDevices, WriteOnlyTheChosenPages)
{
    testing_support::TempAppDir dir;
    DotMatrixDevice().write(devices_test::twoPageReport(), dir.file("p2.prn"), {}, 2, 2);
    QFile f(dir.file("p2.prn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_EQ(data.count('\f'), 1);
    EXPECT_TRUE(data.contains("Green widget"));
    EXPECT_FALSE(data.contains("Blue widget"));
}

TEST(WorksheetDevice, RefusesMoreRowsThanTheFormatHolds)
{
    PageList big;
    Page page;
    page.size = QSize(8500, 11000);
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
