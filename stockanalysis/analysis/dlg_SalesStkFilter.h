#pragma once

// "Sales Versus Stock Report": the sales of a period beside the stock on
// hand, item by item in groups of brand, category, department, group or
// default supplier, with profit, margin and turnover. Extract reads one
// grouped statement; OK narrows it by the code ranges and prints it.

#include "session/DataModule.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/analysis/SalesStkSql.h"

class QCheckBox;
class QComboBox;

namespace stockanalysis::analysis {

// Connections CoSalesData, CoSalesStore, CoSalesStock; the code lists and
// the report rows (wwQuerySales) with their calculated figures.
class TdmSalesStk : public QObject {
    Q_OBJECT
public:
    explicit TdmSalesStk(QObject *parent = nullptr);

    data::Dataset *wwTableStore = nullptr;
    data::Dataset *wwTableRegion = nullptr;
    data::Dataset *wwTableBrand = nullptr;
    data::Dataset *wwTableCategory = nullptr;
    data::Dataset *wwTableDepartment = nullptr;
    data::Dataset *wwTableGroup = nullptr;
    data::Dataset *wwTableSupplier = nullptr;
    data::Dataset *qqryStock = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *wwQuerySales = nullptr;
    data::Dataset *groupList = nullptr;  // the sub-group's code list, for M_GroupByDesc

    data::Dataset *listOf(SalesStkGroup group) const;

private:
    void calcFields(data::Dataset &row) const;
    session::DataModule m_module;
};

class TdlgSalesStkFilter
    : public framework::filter::FamilyFilter<TdmSalesStk, SalesStkChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgSalesStkFilter(QWidget *parent = nullptr);

    QComboBox *periodChoice = nullptr;  // Period (wwDBComboBox1)
    QCheckBox *groupByStore = nullptr;  // Group by Store (CheckBox2)

protected:
    // The grouped statement, with the captions "Period", "PeriodDates" (the
    // dates the period covers) and "SubGroup".
    framework::filter::ExtractionOf<SalesStkChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    framework::filter::FilterTexts filterTexts() const override;
    // The supplier range is the item's default supplier's.
    bool defaultSupplierRange() const override { return true; }
    QString openErrorText(const QString &error, const QString &sql) const override;
};

// The report dialog over the module's extracted rows; no owner.
QDialog *createSalesStkReport(TdmSalesStk &module, const SalesStkChoices &choices,
                              const framework::filter::ReportInputs &inputs);

}  // namespace stockanalysis::analysis
