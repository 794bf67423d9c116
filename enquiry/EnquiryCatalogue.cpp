// The enquiry screens' catalogue entries.

#include "enquiry/EnquiryCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "enquiry/allstore/AllStoreCatalogue.h"
#include "enquiry/movement/frm_StockMoveEnq.h"
#include "enquiry/receive/frm_StockPurcEnq.h"

namespace enquiry {

void RegisterCatalogueEntries()
{
    // Each window is created without owner, shown maximised and modally, and frees itself when it closes.
    app::registerModalEntry(QStringLiteral("Stock Movement Enquiry"), [] {
        auto *window = new TfrmStockMoveEnq;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
    app::registerModalEntry(QStringLiteral("Stock Receive History Enquiry"), [] {
        auto *window = new TfrmStockPurcEnq;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
    RegisterAllStoreEntries();
}

}  // namespace enquiry
