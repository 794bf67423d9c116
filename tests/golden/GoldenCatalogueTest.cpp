// Every catalogue entry, opened with its default choices on the generated tiny
// shop, gives the text of its golden file (tests/golden/<title>.txt).
#include "CatalogueRun.h"
#include "GoldenFile.h"

#include "app/AllWindows.h"
#include "platform/core/DateFormat.h"
#include "session/ReportCatalogue.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Entries left out of the comparison, with the reason. Keep this rare.
const QHash<QString, const char *> &notCompared()
{
    static const QHash<QString, const char *> entries = {};
    return entries;
}

std::vector<std::string> titles()
{
    std::vector<std::string> out;
    for (const app::CatalogueEntry &e : app::CatalogueEntries())
        out.emplace_back(e.title);
    return out;
}

class GoldenCatalogue : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        platform::setFixedNow(golden::fixtureMoment());
        app::RegisterAllWindows();
        fixture = std::make_unique<golden::Fixture>(QStringLiteral(POSGEN_PATH));
    }
    static void TearDownTestSuite()
    {
        fixture.reset();
        platform::setFixedNow({});
    }
    static std::unique_ptr<golden::Fixture> fixture;
};

std::unique_ptr<golden::Fixture> GoldenCatalogue::fixture;

}  // namespace

TEST_P(GoldenCatalogue, MatchesItsGoldenFile)
{
    const QString title = QString::fromStdString(GetParam());
    if (const char *reason = notCompared().value(title))
        GTEST_SKIP() << reason;
    ASSERT_TRUE(fixture);
    QStringList text{QStringLiteral("entry: ") + title};
    text += golden::runEntry(*fixture, title);
    const QString fault = golden::compareWithGolden(title, text);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, GoldenCatalogue, ::testing::ValuesIn(titles()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]+"));
                             return QString::fromStdString(info.param).replace(notWord, QStringLiteral("_")).toStdString();
                         });

// Each golden file belongs to an entry, and no two entries share a file name.
TEST(GoldenFiles, EachBelongsToOneEntry)
{
    QHash<QString, QString> byFile;
    for (const std::string &t : titles()) {
        const QString title = QString::fromStdString(t);
        const QString file = golden::goldenFileName(title);
        EXPECT_FALSE(byFile.contains(file)) << file.toStdString() << " names two entries";
        byFile.insert(file, title);
    }
    for (const QString &file : QDir(golden::goldenFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        if (file == QLatin1String("CMakeLists.txt"))
            continue;
        EXPECT_TRUE(byFile.contains(file))
            << "tests/golden/" << file.toStdString() << " belongs to no catalogue entry; remove it";
    }
}
