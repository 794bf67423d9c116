// Every catalogue entry opens a window once the program's families are
// registered, and a window under a title the catalogue lacks is named.
#include "MessageRecorder.h"
#include "app/AllWindows.h"
#include "session/ReportCatalogue.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(AllWindows, EveryCatalogueEntryHasAWindow)
{
    testing_support::MessageRecorder messages;
    const qsizetype unlistedBefore = session::unlistedRegisteredTitles().size();
    app::RegisterAllWindows();
    EXPECT_EQ(session::unlistedRegisteredTitles().mid(unlistedBefore), QStringList())
        << "registered under titles the catalogue does not list";
    QStringList missing;
    for (const session::CatalogueEntry &entry : session::CatalogueEntries())
        if (!session::catalogueOpener(QString::fromUtf8(entry.title)))
            missing << QString::fromUtf8(entry.title);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1String(", ")).toStdString();
}

// A new family's title left out of CatalogueEntries() would silently never
// show: start-up says so, naming it.
TEST(AllWindows, ATitleTheCatalogueDoesNotListIsNamedAtStartUp)
{
    testing_support::MessageRecorder messages;
    EXPECT_FALSE(session::registerCatalogueEntry(QStringLiteral("Stock Balance Report (Old)"),
                                                 [](const session::CatalogueContext &) {}));
    EXPECT_FALSE(session::catalogueOpener(QStringLiteral("Stock Balance Report (Old)")));
    app::RegisterAllWindows();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Not in the report catalogue, so never listed:")));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Stock Balance Report (Old)")));
}
