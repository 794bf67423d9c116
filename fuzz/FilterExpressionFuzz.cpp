// Filter texts: any input parses or raises DatabaseError, and a parsed
// filter evaluates over every row of a small dataset.

#include "FuzzSupport.h"
#include "platform/data/Dataset.h"
#include "platform/data/FilterExpression.h"

#include <QDate>
#include <cstddef>
#include <cstdint>

namespace {

// Reads arbitrary bytes as UTF-8, parses them as a filter and runs each parsed filter over three
// fixed rows. The dataset is built on the first call and shared, read-only, by later ones. Only
// DatabaseError is swallowed, so any other exception escapes to the fuzzer.
const data::Dataset &sample()
{
    static data::Dataset *ds = [] {
        fuzz::quietQt();
        data::ResultSet rs;
        rs.columns = {{"CODE", QMetaType::QString, 6, 0, true},
                      {"NAME", QMetaType::QString, 20},
                      {"QTY", QMetaType::Int},
                      {"PRICE", QMetaType::Double},
                      {"SOLD", QMetaType::QDate}};
        // Mixes a padded code, a quote, zero, a negative and nulls, so comparisons meet each of
        // them.
        rs.rows = {{"A1    ", "Apple", 10, 1.5, QDate(2026, 3, 1)},
                   {"B2", "O'Brien", 0, 2.25, QVariant()},
                   {"C3", QVariant(), -5, QVariant(), QDate(2025, 12, 31)}};
        return new data::Dataset(rs);
    }();
    return *ds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const data::Dataset &ds = sample();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const auto filter = data::FilterExpression::parse(text, ds);
        // The bound must equal the number of rows in sample(); the result of matches does not
        // matter here.
        for (int row = 0; row < 3; ++row)
            filter->matches(ds, row);
    } catch (const data::DatabaseError &) {
    }
    return 0;
}
