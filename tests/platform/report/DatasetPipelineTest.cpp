#include "ReportTestSupport.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

data::ResultSet salesRows()
{
    data::ResultSet rs;
    rs.columns = {{"STORE", QMetaType::QString, 10, 0}, {"ITEM", QMetaType::QString, 20, 0},
                  {"AMOUNT", QMetaType::Double, 0, 2}};
    rs.rows = {{"South", "Figs", 7.5}, {"North", "Pears", 20.0}, {"North", "Apples", 10.5}, {"South", "Apples", 5.0},
               {"West", "Kiwi", 1.0}};
    return rs;
}

}  // namespace

TEST(DatasetPipeline, ReportWalksTheDatasetInItsOrderThroughItsFilter)
{
    data::Dataset sales(salesRows());
    sales.setIndexFieldNames(QStringLiteral("STORE;ITEM"));
    sales.setFilter(QStringLiteral("STORE <> 'West'"));
    sales.setFiltered(true);
    sales.fieldByName(QStringLiteral("AMOUNT")).setDisplayFormat(QStringLiteral("0.000"));
    DatasetPipeline pipeline(QStringLiteral("ppDBSales"), &sales);

    Report report;
    report.setLayout(report_test::layoutFrom(R"(report r
  pipeline = ppDBSales
  group g
    field = STORE
    band footer
      height = 0.2
      calc total
        width = 1
        height = 0.2
        field = AMOUNT
        resetGroup = g
  band detail
    height = 0.2
    dbtext item
      width = 1
      height = 0.2
      field = ITEM
    dbtext amount
      left = 1
      width = 1
      height = 0.2
      field = AMOUNT
)"));
    report.registerPipeline(&pipeline);
    EXPECT_EQ(report_test::allTexts(report.render()),
              (QStringList{"Apples", "10.500", "Pears", "20.000", "30.5", "Apples", "5.000", "Figs", "7.500", "12.5"}));
    EXPECT_EQ(pipeline.fieldSize(QStringLiteral("item")), 20);
}

TEST(DatasetPipeline, ClosedOrGoneDatasetReadsAsEmpty)
{
    auto sales = std::make_unique<data::Dataset>(salesRows());
    DatasetPipeline pipeline(QStringLiteral("p"), sales.get());
    sales->close();
    pipeline.first();
    EXPECT_TRUE(pipeline.eof());
    sales.reset();
    pipeline.first();
    EXPECT_TRUE(pipeline.eof());
    EXPECT_TRUE(pipeline.value(QStringLiteral("ITEM")).isNull());
    EXPECT_TRUE(pipeline.fieldNames().isEmpty());
}

// A detail that re-opens with its fields in another order for each master
// record: the renderer resolves each field's index again, so every line
// prints its own values and formats.
TEST(DatasetPipeline, DetailReopenedWithOtherFieldOrderPrintsItsOwnValues)
{
    MemoryPipeline docs(QStringLiteral("ppDBDocs"), {"DOC"}, {{"D1"}, {"D2"}});
    data::Dataset lines;
    auto reopen = [&] {
        data::ResultSet rs;
        const QString doc = docs.value(QStringLiteral("DOC")).toString();
        if (doc == QLatin1String("D1")) {
            rs.columns = {{"ITEM", QMetaType::QString, 10, 0}, {"QTY", QMetaType::Double, 0, 2}};
            rs.rows = {{"Nut", 1.0}, {"Bolt", 2.0}};
        } else {
            rs.columns = {{"QTY", QMetaType::Double, 0, 2}, {"NOTE", QMetaType::QString, 10, 0},
                          {"ITEM", QMetaType::QString, 10, 0}};
            rs.rows = {{30.0, "n", "Washer"}};
        }
        lines.setRows(rs);
    };
    reopen();
    lines.fieldByName(QStringLiteral("QTY")).setDisplayFormat(QStringLiteral("0.00"));
    docs.addMovedListener(reopen);
    DatasetPipeline pipeline(QStringLiteral("ppDBLines"), &lines);

    Report report;
    report.setLayout(report_test::layoutFrom(R"(report r
  pipeline = ppDBDocs
  band detail
    height = 0.4
    dbtext doc
      width = 1
      height = 0.2
      field = DOC
    subreport sub
      top = 0.2
      width = 6
      height = 0.2
      pipeline = ppDBLines
      band detail
        height = 0.2
        dbtext item
          width = 1
          height = 0.2
          field = ITEM
        dbtext qty
          left = 1
          width = 1
          height = 0.2
          field = qty
      band summary
        height = 0.2
        calc total
          width = 1
          height = 0.2
          field = QTY
)"));
    report.registerPipeline(&docs);
    report.registerPipeline(&pipeline);
    EXPECT_EQ(report_test::allTexts(report.render()),
              (QStringList{"D1", "Nut", "1.00", "Bolt", "2.00", "3", "D2", "Washer", "30.00", "30"}));
}
