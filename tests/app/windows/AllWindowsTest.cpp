// Every catalogue entry opens a window once the program's families are registered.
#include "app/AllWindows.h"
#include "session/ReportCatalogue.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(AllWindows, EveryCatalogueEntryHasAWindow)
{
    app::RegisterAllWindows();
    QStringList missing;
    for (const session::CatalogueEntry &entry : session::CatalogueEntries())
        if (!session::catalogueOpener(QString::fromUtf8(entry.title)))
            missing << QString::fromUtf8(entry.title);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1String(", ")).toStdString();
}
