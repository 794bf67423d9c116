#pragma once

// "Sales Person Sales Report by Schema": Extract sums a month's net sales of
// each sales person, finds the bracket of the person's commission schema and
// refills the user's local work table; OK narrows the rows by group and sales
// person and prints them grouped by user group.

#include "framework/filter/FamilyFilter.h"
#include "sales/salesperson/SpSchema.h"

#include <memory>

class QButtonGroup;
class QComboBox;

namespace sales::salesperson {

class TdmSpSaleSchema;

class TdlgSpSaleSchemaFilter : public framework::filter::FamilyFilter<TdmSpSaleSchema, SpSalesChoices> {
    Q_OBJECT
public:
    // Creates the work table; a database error (or "Cannot create <folder>") propagates.
    explicit TdlgSpSaleSchemaFilter(QWidget *parent = nullptr);
    ~TdlgSpSaleSchemaFilter() override;
    data::WorkTable &workTable() const { return *m_table; }
    int month() const;  // 1 to 12
    int year() const;
    SpSort sort() const;

    // --- controls --------------------------------------------------------
    QComboBox *cbMonth = nullptr;
    QComboBox *cbYear = nullptr;
    QButtonGroup *rgSort = nullptr;  // "Sp Code" 0, "Description" 1

protected:
    // The captions "Period" and "Sort".
    framework::filter::ExtractionOf<SpSalesChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    framework::filter::FilterTexts filterTexts() const override;

private:
    QList<SpSchemaRow> readRows(const SpSalesChoices &choices);

    std::unique_ptr<data::WorkTable> m_table;
};

}  // namespace sales::salesperson
