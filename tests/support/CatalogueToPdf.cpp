// Catalogue entry -> filter -> report dialog (Preview) -> preview -> PDF.

#include "CatalogueToPdf.h"

#include "PreviewToPdf.h"
#include "session/ReportCatalogue.h"

#include <QDialog>

namespace testing_support {

// The steps are queued before the entry opens, since the recorder hands them out first in, first
// out: the filter's, the report dialog's when asked for, the preview's and the print dialog's.
bool catalogueToPdf(MessageRecorder &messages, const QString &title, const QString &pdf,
                    std::function<void(QDialog *)> filterStep, bool reportDialog)
{
    messages.onNextModal([filterStep](QDialog *dialog) {
        filterStep(dialog);
        // Clicking OK inside filterStep opens the later dialogs, so they have run by now.
        return int(QDialog::Rejected);
    });
    if (reportDialog)
        queuePreviewToPdf(messages, pdf);
    else
        queuePrintToPdf(messages, pdf);
    const session::CatalogueEntry *entry = session::FindCatalogueEntry(title);
    session::CatalogueOpener open = session::catalogueOpener(title);
    if (!entry || !open)
        return false;
    open({title, QLatin1String(entry->mode)});
    return true;
}

}  // namespace testing_support
