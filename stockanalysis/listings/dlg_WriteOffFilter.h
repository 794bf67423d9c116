#pragma once

// "Serial Number Write Off Report": the written-off serial numbers of one
// store by grouping, on the extract-filter shape without code ranges.

#include "framework/filter/FamilyFilter.h"

class QComboBox;

namespace stockanalysis::listings {

class TdmWriteOffFilter;

class TdlgWriteOffFilter : public framework::filter::ModuleFilter<stockanalysis::listings::TdmWriteOffFilter> {
    Q_OBJECT
public:
    explicit TdlgWriteOffFilter(QWidget *parent = nullptr);

    data::Dataset *qryStock() const;
    QComboBox *grouping = nullptr;  // "Group By"
    QComboBox *sort = nullptr;      // "Stock Sort By", always "Sku Code"

protected:
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    QDialog *createReport() override;
};

}  // namespace stockanalysis::listings
