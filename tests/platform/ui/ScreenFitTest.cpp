// A window that grows past its screen moves back within it.

#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

// Checks the rectangle calculation alone, through a table of frames against one area, and then a
// live widget that grows after keepOnScreen has been called on it.
TEST(ScreenFit, FittedFrame)
{
    const QRect area(0, 0, 1920, 1170);
    const struct {
        const char *name;
        QRect frame, fitted;
    } cases[] = {
        {"inside stays", QRect(100, 100, 600, 800), QRect(100, 100, 600, 800)},
        {"past the bottom moves up", QRect(400, 233, 600, 1033), QRect(400, 137, 600, 1033)},
        {"past the right moves left", QRect(1500, 10, 600, 400), QRect(1320, 10, 600, 400)},
        {"above the top moves down", QRect(10, -50, 600, 400), QRect(10, 0, 600, 400)},
        {"taller than the area is cut to it", QRect(10, 300, 600, 1400), QRect(10, 0, 600, 1170)},
    };
    // In the bottom case 233 + 1033 = 1266 runs past 1170, so the top becomes 1170 - 1033 = 137
    // and the size stays.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::fittedFrame(c.frame, area), c.fitted);
    }
}

TEST(ScreenFit, AGrownWindowMovesUpOnceKept)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    const QRect area = window.screen()->availableGeometry();
    // 250 above the bottom leaves room for the window at height 200 but not at 400, so the later
    // resize is what forces the move up.
    window.move(area.left(), area.bottom() - 250);
    ui::keepOnScreen(window.window());
    ui::keepOnScreen(&window);  // once only
    EXPECT_EQ(window.findChildren<QObject *>(QStringLiteral("screenFit")).size(), 1);
    window.resize(300, 400);
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.height(), 400);
    // Shrinking or moving by the user is left alone.
    window.move(area.left(), area.bottom() - 100);
    window.resize(300, 390);
    EXPECT_EQ(window.y(), area.bottom() - 100);
}
