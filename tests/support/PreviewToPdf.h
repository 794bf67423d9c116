#pragma once

// Scripts the modal steps after a filter's OK: the report dialog's Preview,
// the preview window's Print to File and the print dialog writing a PDF file.

#include "MessageRecorder.h"

#include <QString>

namespace testing_support {

void queuePreviewToPdf(MessageRecorder &messages, const QString &pdf);
// The preview window's Print to File and the print dialog alone, for a
// filter that previews without a report dialog.
void queuePrintToPdf(MessageRecorder &messages, const QString &pdf);

}  // namespace testing_support
