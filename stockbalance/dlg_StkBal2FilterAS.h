#pragma once

// The attribute & size balance by store: a filter with its own connections
// that sums the matrix items' balances per store and attribute (or size) into
// QueryAS, and the report dialog dlgStkBal2_AS that prints them.

#include "framework/filter/FamilyFilter.h"
#include "stockbalance/StkBal2AsSql.h"

class QComboBox;

namespace stockbalance {

class AsByStoreModule;

class TdlgStkBal2FilterAS : public framework::filter::FamilyFilter<AsByStoreModule, AsByStoreChoices> {
    Q_OBJECT
public:
    // Connects the system database and opens the store and region lists; a
    // database error propagates.
    explicit TdlgStkBal2FilterAS(QWidget *parent = nullptr);

    data::Dataset *QueryAS() const;

    // objectNames: ComboBoxPeriod, ComboBoxStatus, ComboBox1
    QComboBox *period = nullptr;
    QComboBox *balanceStatus = nullptr;
    QComboBox *groupBy = nullptr;

protected:
    // The statement of the choices; captions group, period, balance and
    // store as the report prints them.
    framework::filter::ExtractionOf<AsByStoreChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
    // A database error (a table the database lacks) is shown as the server gives it.
    QString openErrorText(const QString &error, const QString &sql) const override;
};

// "ATTRIBUTE DESCRIPTION" or "SIZE DESCRIPTION": the detail heading of the
// report for the grouping, over the template's own caption.
QString asColumnHeading(AsGrouping grouping, const QString &caption);

}  // namespace stockbalance
