#pragma once

// What the stock detail families share besides the analysis shape: their
// extra combos and date pickers, finding a module's dataset by name, and the
// report dialog of a family's row.

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "stockanalysis/detail/StkDetail.h"
#include "stockanalysis/detail/dm_StkDetail.h"

#include <QDate>

class QComboBox;

namespace stockanalysis::detail {

// A combo `name` in a box `box` captioned `caption`, in the choices' layout.
QComboBox *addChoiceCombo(QWidget *choices, const char *box, const QString &caption, const char *name,
                          const QStringList &items);
// A box of two date pickers ("From", "To") into `controls`.
void addDateRange(QWidget *choices, const char *box, const QString &caption, const char *fromName,
                  const char *toName, const QDate &from, const QDate &to, DetailControls &controls);

QDate dateOf(const QWidget *picker);
data::Dataset *datasetOf(const TdmStkDetail &module, const char *name);

// Closes the report queries and drops their client filter before another extraction.
void resetQueries(std::initializer_list<data::Dataset *> queries);

// The report dialog of the family's row for the filter's grouping.
QDialog *createDetailReport(const framework::analysis::TdlgAnalysisFilter &filter, const DetailFamily &family,
                            framework::analysis::AnalysisReportData data);
QString groupingLetter(int grouping);

}  // namespace stockanalysis::detail
