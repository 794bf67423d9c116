#pragma once

// "Serial Number Write Off Report": the written-off serial numbers of one
// store by grouping, on the extract-filter shape without code ranges; the
// report is the extracted grouping's.

#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/listings/WriteOffSql.h"

class QComboBox;

namespace stockanalysis::listings {

class TdmWriteOffFilter;

class TdlgWriteOffFilter : public framework::filter::FamilyFilter<TdmWriteOffFilter, WriteOffChoices> {
    Q_OBJECT
public:
    explicit TdlgWriteOffFilter(QWidget *parent = nullptr);

    QComboBox *grouping = nullptr;  // "Group By"
    QComboBox *sort = nullptr;      // "Stock Sort By", always "Sku Code"

protected:
    framework::filter::ExtractionOf<WriteOffChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
};

}  // namespace stockanalysis::listings
