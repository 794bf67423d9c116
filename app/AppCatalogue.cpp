// The program's own catalogue entries: the log books.

#include "app/AppCatalogue.h"

#include "app/dlg_LogBook.h"
#include "session/ReportCatalogue.h"

#include <QPointer>

namespace app {

// The program is built on the session layer throughout.
using namespace session;

void RegisterCatalogueEntries()
{
    for (const CatalogueEntry &entry : CatalogueEntries()) {
        if (entry.show != EntryShow::LogBook)
            continue;
        registerCatalogueEntry(QLatin1String(entry.title), [](const CatalogueContext &context) {
            auto *viewer = new TdlgLogBook;
            QPointer<TdlgLogBook> guard = viewer;
            viewer->Execute(context.mode, context.title);
            if (guard)
                guard->deleteLater();  // closed without close(): free it all the same
        });
    }
}

}  // namespace app
