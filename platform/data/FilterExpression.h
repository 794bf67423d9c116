#pragma once

// Client-side filter texts of datasets, parsed once and evaluated per row.
// Grammar and comparison rules: docs/filter-expressions.md.

#include "platform/data/DatabaseError.h"

#include <QString>
#include <memory>

namespace data {

class Dataset;

class FilterExpression {
public:
    struct Node;

    // Parses `text` against the fields of the open dataset `fields`; raises
    // DatabaseError "Filter <text>: <problem>" for a text that does not parse
    // or names an unknown field.
    static std::unique_ptr<FilterExpression> parse(const QString &text, const Dataset &fields);
    ~FilterExpression();

    // True when storage row `row` of `dataset` passes.
    bool matches(const Dataset &dataset, int row) const;

private:
    FilterExpression() = default;
    std::unique_ptr<Node> m_root;
};

}  // namespace data
