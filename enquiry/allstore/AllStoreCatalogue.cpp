// Each all-store entry opens the one all-store window with its configuration.

#include "enquiry/allstore/AllStoreCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "enquiry/allstore/frm_AllStoreEnq.h"

namespace enquiry {

void RegisterAllStoreEntries()
{
    const struct {
        const char *title;
        const AllStoreScreen &(*screen)();
    } entries[] = {{"Stock Area Tracing/Status Enquiry", &stockAreaScreen},
                   {"Stock Area Performance Enquiry", &stockPerfScreen},
                   {"Stock Area Sales Enquiry", &stockSaleScreen},
                   {"Stock Area Turn Over Enquiry", &stockTurnScreen}};
    // Created without owner, shown maximised and modally; the window frees itself when it closes.
    for (const auto &e : entries) {
        const auto screen = e.screen;
        app::registerModalEntry(QLatin1String(e.title), [screen] {
            auto *window = new TfrmAllStoreEnq(screen());
            window->setWindowState(Qt::WindowMaximized);
            return window;
        });
    }
}

}  // namespace enquiry
