// Texts nested or chained far beyond any report's are refused with a clear
// error instead of running the parser, or the passes after it, out of stack.

#include "platform/data/localsql/LocalSqlEngine.h"
#include "platform/data/localsql/SqlParser.h"

#include <gtest/gtest.h>

using namespace data::localsql;

namespace {

// The parts are joined with nothing between them, so a part brings its own spaces: "- " repeated
// must stay a row of signs and not become "--".
QString repeated(const QString &part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// The condition ends the text, so a case that opens parentheses has to close them itself.
QString where(const QString &condition)
{
    return QStringLiteral("Select A From ':C:T' Where ") + condition;
}

}  // namespace

TEST(SqlParserLimits, DeepTextsAreRefusedAndOrdinaryOnesParse)
{
    // The refused cases pass one limit each. The stacked chains show that operators add up through
    // parentheses: 150 levels stay under 200, but 20 operators on each make a chain of 3,000. The
    // accepted cases sit just inside the limits, at 150 and 900, and the long list shows that
    // breadth alone is not depth.
    const struct {
        const char *name;
        QString sql;
        const char *expected;  // nullptr: parses
    } cases[] = {
        {"2,000 nested parentheses", where(repeated("(", 2000) + "A = 1" + repeated(")", 2000)), "nested more than 200"},
        {"nested function calls", where("A = " + repeated("Upper(", 5000) + "'x'" + repeated(")", 5000)),
         "nested more than 200"},
        {"a chain of NOTs", where(repeated("Not ", 5000) + "A = 1"), "nested more than 200"},
        {"a chain of signs", where("A = " + repeated("- ", 5000) + "1"), "nested more than 200"},
        {"nested sub-selects",
         where(repeated("A In (Select A From ':C:T' Where ", 300) + "A = 1" + repeated(")", 300)),
         "nested more than 200"},
        {"a long operator chain", where("A = 1" + repeated(" + 1", 5000)), "more than 1000 operators deep"},
        {"chains stacked in parentheses",
         where(repeated("(", 150) + "A" + repeated(repeated(" + 1", 20) + ")", 150) + " = 1"),
         "more than 1000 operators deep"},
        {"a long union", repeated("Select A From ':C:T' Union ", 2000) + "Select A From ':C:T'", "levels deep"},
        {"150 parentheses", where(repeated("(", 150) + "A = 1" + repeated(")", 150)), nullptr},
        {"a chain of 900", where("A = 1" + repeated(" + 1", 900)), nullptr},
        {"a list of 10,000", where("A In (" + repeated("1, ", 10000) + "1)"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseSelect(c.sql);
            // Reached when nothing was thrown, which is right just for the cases whose expected
            // text is nullptr.
            EXPECT_EQ(c.expected, nullptr) << "parsed";
        } catch (const LocalSqlError &e) {
            // This has to stop the test, since contains() below would otherwise be given a null
            // pointer.
            ASSERT_NE(c.expected, nullptr) << e.what();
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith("Cannot run the query locally: ") && message.contains(c.expected))
                << message.left(300).toStdString();
        }
    }
}
