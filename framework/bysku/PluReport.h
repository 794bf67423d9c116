#pragma once

// The report dialog of a journal by SKU: the work table grouped by the
// extracted Group By choice with each item's lines in a subreport.

#include "framework/ReportDialogConfig.h"
#include "framework/bysku/PluSummary.h"
#include "framework/filter/ReportInputs.h"

#include <QDialog>

namespace framework::bysku {

class TdmPluFilter;

// Opens the lines and creates the dialog (objectName the journal's report form), without owner.
QDialog *createPluReport(TdmPluFilter &module, const PluChoices &choices,
                         const framework::filter::ReportInputs &inputs);

}  // namespace framework::bysku
