// Path separators, joining, case-insensitive lookup and the application folder.

#include "platform/core/Paths.h"
#include "TempAppDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TempAppDir;

// Covers the steps that turn a path written for Windows into one that opens here: converting
// separators, joining folder and name, and finding the file on disk whatever the case of its name.
// The last test covers the application folder, which is shared by the whole process.
TEST(Paths, WindowsSeparatorsAndJoining)
{
    EXPECT_EQ(toLocalPath("C:\\POS\\Report\\"), "C:/POS/Report/");
    EXPECT_EQ(toLocalPath("\\\\server\\share\\x.ini"), "//server/share/x.ini");
    // A name that starts with a backslash still lands below the folder, with one slash between
    // them. An empty folder adds no slash, since "/x" would turn a relative name into an absolute
    // one.
    struct Case {
        const char *folder, *name, *expected;
    } cases[] = {
        {"/app", "Setup.ini", "/app/Setup.ini"},
        {"/app/", "\\Log\\Pdoxtbl\\changeplu.db", "/app/Log/Pdoxtbl/changeplu.db"},
        {"Report\\Journal", "a.rtm", "Report/Journal/a.rtm"},
        {"/", "x", "/x"},
        {"", "x", "x"},
        {"/app", "", "/app"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(Paths, FindsFilesCaseInsensitively)
{
    TempAppDir dir;
    dir.write("Templates/Journal/Purchase ORder Journal Without PLU Details 1.rtm", "x");
    // These two names differ only in case, so the test needs a file system that keeps them as two
    // files.
    dir.write("Layouts/a.rtm", "lower");
    dir.write("Layouts/A.rtm", "upper");
    const QString root = dir.path() + "/";
    struct Case {
        const char *asked, *found;
    } cases[] = {
        {"Templates/Journal/Purchase Order Journal Without PLU Details 1.rtm",
         "Templates/Journal/Purchase ORder Journal Without PLU Details 1.rtm"},
        {"TEMPLATES/journal/purchase order journal without plu details 1.RTM",
         "Templates/Journal/Purchase ORder Journal Without PLU Details 1.rtm"},
        {"Layouts/a.rtm", "Layouts/a.rtm"},  // the exact spelling wins
        {"Layouts/A.RTM", "Layouts/A.rtm"},  // else the first in name order
        {"layouts", "Layouts"},
        {"Layouts/missing.rtm", "Layouts/missing.rtm"},      // not found: unchanged
        {"Nowhere/Journal/x.rtm", "Nowhere/Journal/x.rtm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findCaseInsensitive(root + c.asked), root + c.found) << c.asked;
}

TEST(Paths, AppDirIsSettable)
{
    EXPECT_EQ(AppDir(), QCoreApplication::applicationDirPath());
    setAppDir("C:\\POS\\");
    EXPECT_EQ(AppDir(), "C:/POS");
    // An empty folder brings back the default, which later tests in this process also need.
    setAppDir({});
    EXPECT_EQ(AppDir(), QCoreApplication::applicationDirPath());
}
