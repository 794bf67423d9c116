// The enquiry screens' catalogue entries.

#include "enquiry/EnquiryCatalogue.h"

#include "app/session/ReportCatalogue.h"
#include "enquiry/movement/frm_StockMoveEnq.h"
#include "enquiry/receive/frm_StockPurcEnq.h"
#include "enquiry/serial/frm_StockSNEnq.h"
#include "enquiry/supplier/frm_SuppPurcEnq.h"
#include "enquiry/supplier/frm_SuppReturnEnq.h"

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
    app::registerModalEntry(QStringLiteral("Supplier Purchase History Enquiry"), [] {
        auto *window = new TfrmSuppPurcEnq;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
    app::registerModalEntry(QStringLiteral("Supplier Return History Enquiry"), [] {
        auto *window = new TfrmSuppReturnEnq;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
    app::registerModalEntry(QStringLiteral("Serial Number Enquiry"), [] {
        auto *window = new TfrmStockSNEnq;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
}

}  // namespace enquiry
