/*
 * Gives each test its own template file in a scratch folder, so a test may overwrite, damage or
 * delete it. SetUp fills `file` and `original`, so a derived fixture has to call it before using
 * either.
 */
#pragma once

// A scratch copy of the designer's template fixture and the sales pipeline
// its report reads.

#include "platform/report/MemoryPipeline.h"
#include "TempAppDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace designer_test {

// Cells follow the order of the field names. Two stores make two groups: North with 14.5 in total,
// South with 2.25.
inline std::unique_ptr<report::MemoryPipeline> salesPipeline()
{
    return std::make_unique<report::MemoryPipeline>(
        QStringLiteral("ppDBSales"), QStringList{"STORE", "ITEM", "AMOUNT"},
        QList<QVariantList>{{"North", "Tea", 10.5}, {"North", "Rice", 4.0}, {"South", "Salt", 2.25}});
}

class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile source(testing_support::sourceDir() + QStringLiteral("/tests/platform/report/designer/fixtures/Designed.rtm"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        original = source.readAll();
        file = dir.write(QStringLiteral("Designed.rtm"), original);
    }

    testing_support::TempAppDir dir;
    QString file;
    QByteArray original;
    std::unique_ptr<report::MemoryPipeline> sales = salesPipeline();
};

}  // namespace designer_test
