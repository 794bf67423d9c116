#pragma once

// Tables of OK's texts by choice: each case changes a family's input, then
// its range errors or, without any, its client filter and criteria are compared.

#include "framework/filter/dlg_ExtractFilter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

template <class Input>
struct FilterTextsCase {
    const char *name;
    std::function<void(Input &)> set;
    QString clientFilter;
    QString criteria;
    QString errors;
};

// Each case over a fresh `base()`. OK stops on range errors: their filter and criteria are never used.
template <class Input, std::size_t N>
void expectFilterTexts(const FilterTextsCase<Input> (&cases)[N], const std::function<Input()> &base,
                       const std::function<framework::filter::FilterTexts(const Input &)> &texts)
{
    for (const FilterTextsCase<Input> &c : cases) {
        SCOPED_TRACE(c.name);
        Input in = base();
        c.set(in);
        const framework::filter::FilterTexts t = texts(in);
        EXPECT_EQ(t.errors.toStdString(), c.errors.toStdString());
        if (!c.errors.isEmpty())
            continue;
        EXPECT_EQ(t.clientFilter.toStdString(), c.clientFilter.toStdString());
        EXPECT_EQ(t.criteria.toStdString(), c.criteria.toStdString());
    }
}
