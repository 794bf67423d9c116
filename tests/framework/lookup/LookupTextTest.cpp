// The lookup dialogs' text helpers: column titles and typed search text as a field's value.

#include "framework/LookupText.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace framework;

// SmallerOf is tried with the smaller value in either place. ProperCase lowers the text and raises
// the first letter of each word.
TEST(LookupText, ColumnWidthAndTitle)
{
    EXPECT_EQ(SmallerOf(2.5L, 1.5L), 1.5L);
    EXPECT_EQ(SmallerOf(1.5L, 2.5L), 1.5L);
    EXPECT_EQ(ProperCase("ITEM DESC/no.5"), "Item Desc/No.5");
    // An apostrophe does not start a new word but a hyphen does, as do the slash, the full stop
    // and the opening brackets in the other cases.
    EXPECT_EQ(ProperCase("o'neil-smith"), "O'neil-Smith");
    EXPECT_EQ(ProperCase("(abc) [dEF]"), "(Abc) [Def]");
}

// The field's type picks the conversion. A type without one gives an invalid QVariant, while bad
// text for a number or date type throws.
TEST(LookupText, StrToFieldVariant)
{
    EXPECT_EQ(StrToFieldVariant("12", QMetaType::Int), QVariant(12));
    EXPECT_EQ(StrToFieldVariant(" 7 ", QMetaType::Short), QVariant(7));
    EXPECT_EQ(StrToFieldVariant("yes", QMetaType::Bool), QVariant(true));
    // Empty text is a plain false for a Bool field, not an error.
    EXPECT_EQ(StrToFieldVariant("", QMetaType::Bool), QVariant(false));
    EXPECT_EQ(StrToFieldVariant("1.5", QMetaType::Double), QVariant(1.5));
    // The day comes first: 05/03/2024 is 5 March.
    EXPECT_EQ(StrToFieldVariant("05/03/2024", QMetaType::QDate), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(StrToFieldVariant("05/03/2024 13:04:05", QMetaType::QDateTime),
              QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5))));
    EXPECT_FALSE(StrToFieldVariant("x", QMetaType::QByteArray).isValid());
    // 12x begins like a number, so it shows that the whole text must convert and not just its
    // leading digits.
    struct Bad {
        QMetaType::Type type;
        const char *message;
    } bad[] = {
        {QMetaType::Int, "'12x' is not a valid integer value"},
        {QMetaType::Double, "'12x' is not a valid floating point value"},
        {QMetaType::QDate, "'12x' is not a valid date"},
        {QMetaType::QDateTime, "'12x' is not a valid date"},
    };
    for (const auto &b : bad) {
        try {
            StrToFieldVariant("12x", b.type);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "no error for type " << b.type;
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}
