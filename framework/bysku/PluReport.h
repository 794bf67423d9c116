#pragma once

// The report dialog of a journal by SKU: the work table grouped by the
// filter's Group By choice with each item's lines in a subreport.

#include "framework/ReportDialogConfig.h"

#include <QDialog>

namespace framework::bysku {

class TdlgPluFilter;

// The document (and template base) name: the journal's prefix + the Group By text.
QString pluDocName(const TdlgPluFilter &filter);
framework::ReportDialogConfig pluReportConfig(TdlgPluFilter &filter);
// Opens the lines and creates the dialog (objectName the journal's report form), without owner.
QDialog *createPluReport(TdlgPluFilter &filter);

}  // namespace framework::bysku
