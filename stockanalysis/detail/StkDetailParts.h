#pragma once

// What the stock detail families share besides the analysis shape: their
// extra combos and date pickers, the grouping of the filter, and the report
// dialog of a family's row for the extracted grouping.

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/ReportInputs.h"
#include "stockanalysis/detail/StkDetail.h"
#include "stockanalysis/detail/dm_StkDetail.h"

#include <QDate>

class QComboBox;

namespace stockanalysis::detail {

// A combo `name` in a box `box` captioned `caption`, in the choices' layout.
QComboBox *addChoiceCombo(QWidget *choices, const char *box, const QString &caption, const char *name,
                          const QStringList &items);
// A box of two date pickers ("From", "To").
DateRangeControls addDateRange(QWidget *choices, const char *box, const QString &caption, const char *fromName,
                               const char *toName, const QDate &from, const QDate &to);

QDate dateOf(const QWidget *picker);
// The "Group By" combo's grouping, as Extract reads it.
DetailGrouping detailGrouping(const framework::analysis::TdlgAnalysisFilter &filter);

// Closes the report queries and drops their client filter before another extraction.
void resetQueries(std::initializer_list<data::Dataset *> queries);

// The report dialog of the family's row for `grouping`, printing the inputs' criteria.
QDialog *createDetailReport(DetailGrouping grouping, const DetailFamily &family,
                            const framework::filter::ReportInputs &inputs,
                            framework::analysis::AnalysisReportData data);
QString groupingLetter(DetailGrouping grouping);

}  // namespace stockanalysis::detail
