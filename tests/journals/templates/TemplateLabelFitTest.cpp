// No label of a shipped template is wider than its box: the engine clips a
// text to its box, so a long caption prints cut ("EPRECIATE").

#include "TempAppDir.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/TextMeasure.h"
#include "templates/tools/LabelFit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Measures label captions against their boxes, first on small made-up templates and then on all
// the shipped ones. The helper writes a one-label template as text and parses it, so the width,
// caption and extra properties pass through the real loader before labelOverflows() judges them.
// An empty result means that everything fits.
report::Layout oneLabel(const QString &caption, const QString &width, const QString &extra = {})
{
    // The third placeholder has no indent or line break of its own, so extra must bring both.
    const QString text = QStringLiteral("report-template 1\nreport ppR\n  band header\n    height = 1\n"
                                        "    label ppLblHead\n      width = %1\n      height = 0.16\n"
                                        "      fontSize = 8\n      bold = true\n%3      alignment = right\n"
                                        "      caption = \"%2\"\nend report-template\n")
                             .arg(width, caption, extra);
    return report::parseTemplate(text.toUtf8(), QStringLiteral("fixture"));
}

}  // namespace

TEST(TemplateLabelFit, ALabelFitsWhenItsCaptionIsNoWiderThanItsBox)
{
    // Must match the size and weight written in the fixture, or the measured width would belong to
    // another font.
    report::FontSpec font;
    font.pointSize = 8;
    font.bold = true;
    const double needed = report::milsToInches(report::textWidth(font, QStringLiteral("DEPRECIATE")));
    // Rounded up, because three decimals could otherwise fall below the need: 0.7312 would become
    // 0.731, too narrow, while this gives 0.732.
    const QString tight = QString::number(std::ceil(needed * 1000) / 1000, 'f', 3);
    const QString narrow = QString::number(needed - 0.01, 'f', 3);
    EXPECT_TRUE(templates::labelOverflows(oneLabel("DEPRECIATE", tight)).isEmpty()) << tight.toStdString();
    const QStringList overflows = templates::labelOverflows(oneLabel("DEPRECIATE", narrow));
    ASSERT_EQ(overflows.size(), 1);
    EXPECT_TRUE(overflows.first().startsWith("ppLblHead \"DEPRECIATE\" needs ")) << overflows.first().toStdString();
    EXPECT_TRUE(templates::labelOverflows(oneLabel("", "0.01")).isEmpty()) << "an empty caption draws nothing";
    // A wrapped caption needs the height of its lines instead.
    const QString wrap = QStringLiteral("      wordWrap = true\n");
    // Two lines of 8-point type need at least 16/72, about 0.22 inch, and the box is 0.16 high.
    EXPECT_EQ(templates::labelOverflows(oneLabel("SUB TOTAL DEPRECIATE", "0.7", wrap)).size(), 1)
        << "two lines in a box of one";
}

TEST(TemplateLabelFit, EveryShippedLabelFitsItsBox)
{
    const QStringList overflows = templates::labelOverflowsIn({testing_support::sourceDir() + QStringLiteral("/templates")});
    EXPECT_TRUE(overflows.isEmpty()) << overflows.size() << " labels:\n" << overflows.join('\n').toStdString();
}
