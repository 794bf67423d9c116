#pragma once

// "Serial Number Write Off Report": the written-off serial numbers of one
// store by grouping, on the extract-filter shape without code ranges.

#include "framework/filter/dlg_ExtractFilter.h"

class QComboBox;

namespace stockanalysis::listings {

struct WriteOffControls;

class TdlgWriteOffFilter : public framework::filter::TdlgExtractFilter {
    Q_OBJECT
public:
    explicit TdlgWriteOffFilter(QWidget *parent = nullptr);

    data::Dataset *qryStock() const;
    QComboBox *ComboBox1 = nullptr;  // Group By
    QComboBox *ComboBox4 = nullptr;  // Stock Sort By, always "Sku Code"

private:
    TdlgWriteOffFilter(const std::shared_ptr<WriteOffControls> &controls, QWidget *parent);
};

}  // namespace stockanalysis::listings
