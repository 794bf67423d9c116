#pragma once

// The document of the report dialog OK shows next, read as the dialog runs
// (and closed at once), for a test's check after OK.

#include "MessageRecorder.h"

#include "framework/dlg_Report.h"

#include <memory>

inline std::shared_ptr<QString> nextReportDocument(testing_support::MessageRecorder &messages)
{
    auto document = std::make_shared<QString>();
    messages.onNextModal([document](QDialog *d) {
        if (auto *report = qobject_cast<framework::TdlgReport *>(d))
            *document = report->DocName();
        return int(QDialog::Rejected);
    });
    return document;
}
