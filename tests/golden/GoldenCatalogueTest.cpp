// Every catalogue entry, opened with its default choices on the generated tiny
// shop, gives the text of its golden file (tests/golden/<title>.txt); so does
// every entry the restricted demo logins' rights open, as each of them
// (tests/golden/<user>/<title>.txt).
#include "CatalogueRun.h"
#include "GoldenFile.h"

#include "app/AllWindows.h"
#include "platform/core/DateFormat.h"
#include "session/ReportCatalogue.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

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
    for (const session::CatalogueEntry &e : session::CatalogueEntries())
        out.emplace_back(e.title);
    return out;
}

// The logins the check runs as: the administrator, then one restricted user
// of each kind (a link to each level, a supplier login).
const char *const Users[] = {golden::DefaultUser, "BUYER1", "BUYCAT", "BUYGRP", "BUYDEP", "SUP001"};

using Run = std::pair<std::string, std::string>;  // user, title

std::vector<Run> runs()
{
    std::vector<Run> out;
    for (const char *user : Users)
        for (const std::string &title : titles())
            out.emplace_back(user, title);
    return out;
}

class GoldenCatalogue : public ::testing::TestWithParam<Run> {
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
    const QString user = QString::fromStdString(GetParam().first);
    const QString title = QString::fromStdString(GetParam().second);
    if (const char *reason = notCompared().value(title))
        GTEST_SKIP() << reason;
    ASSERT_TRUE(fixture);
    bool listed = true;
    QStringList text{QStringLiteral("entry: ") + title};
    text += golden::runEntry(*fixture, title, user, &listed);
    if (!listed) {
        EXPECT_FALSE(QFile::exists(QDir(golden::goldenFolder(user)).filePath(golden::goldenFileName(title))))
            << "the catalogue no longer lists \"" << title.toStdString() << "\" for " << user.toStdString()
            << "; remove its golden file";
        return;
    }
    const QString fault = golden::compareWithGolden(title, text, user);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, GoldenCatalogue, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Run> &info) {
                             static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]+"));
                             return info.param.first + '_' +
                                    QString::fromStdString(info.param.second).replace(notWord, QStringLiteral("_")).toStdString();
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
    for (const char *user : Users) {
        const QDir folder(golden::goldenFolder(QLatin1String(user)));
        for (const QString &file : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            if (file == QLatin1String("CMakeLists.txt"))
                continue;
            EXPECT_TRUE(byFile.contains(file))
                << folder.path().toStdString() << '/' << file.toStdString() << " belongs to no catalogue entry; remove it";
        }
    }
}
