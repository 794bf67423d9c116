// The user code read from the command line's first four parameters.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, UserCodeFromTheFirstFourParameters)
{
    struct Case {
        QStringList arguments;
        QString expected;
    } cases[] = {
        {{"-#UADMIN"}, "ADMIN"},
        {{"-#uAbC"}, "AbC"},                         // marker in any case, code keeps its case
        {{"/x", "-#UA1", "-#UB2"}, "B2"},            // a later marker wins
        {{"a", "b", "c", "-#UFOURTH"}, "FOURTH"},
        {{"a", "b", "c", "d", "-#UFIFTH"}, ""},      // fifth position is not examined
        {{"-#U"}, ""},
        {{"-#X", "#UADMIN", "-U"}, ""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(app::UserCodeFromArguments(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}
