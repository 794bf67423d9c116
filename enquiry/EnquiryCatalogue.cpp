// The enquiry screens' catalogue entries.

#include "enquiry/EnquiryCatalogue.h"

#include "session/ReportCatalogue.h"
#include "enquiry/allstore/frm_AllStoreEnq.h"
#include "enquiry/movement/frm_StockMoveEnq.h"
#include "enquiry/receive/frm_StockPurcEnq.h"
#include "enquiry/serial/frm_StockSNEnq.h"
#include "enquiry/stockcard/frm_StockCardEnq.h"
#include "enquiry/supplier/frm_SuppPurcEnq.h"
#include "enquiry/supplier/frm_SuppReturnEnq.h"

namespace enquiry {

namespace {

// Each window is created without owner, shown maximised and modally, and frees itself when it closes.
template <typename Window>
void registerWindow(const char *title)
{
    // QLatin1String wraps the pointer without copying the text, so title should be a string
    // literal, as in the calls below. The lambda captures nothing: the template argument fixes the
    // window type, and each run makes a new window.
    session::registerModalEntry(QLatin1String(title), [] {
        auto *window = new Window;
        window->setWindowState(Qt::WindowMaximized);
        return window;
    });
}

}  // namespace

void RegisterCatalogueEntries()
{
    registerWindow<TfrmStockMoveEnq>("Stock Movement Enquiry");
    registerWindow<TfrmStockPurcEnq>("Stock Receive History Enquiry");
    registerWindow<TfrmStockCardEnq>("Stock Card Information Enquiry");
    registerWindow<TfrmSuppPurcEnq>("Supplier Purchase History Enquiry");
    registerWindow<TfrmSuppReturnEnq>("Supplier Return History Enquiry");
    registerWindow<TfrmStockSNEnq>("Serial Number Enquiry");

    // Each all-store entry opens the one all-store window with its configuration.
    const struct {
        const char *title;
        // A pointer to the function rather than the screen itself, so registering the entries does
        // not build the configurations; each is built at the first call of its function.
        const AllStoreScreen &(*screen)();
    } allStore[] = {{"Stock Area Tracing/Status Enquiry", &stockAreaScreen},
                    {"Stock Area Performance Enquiry", &stockPerfScreen},
                    {"Stock Area Sales Enquiry", &stockSaleScreen},
                    {"Stock Area Turn Over Enquiry", &stockTurnScreen}};
    for (const auto &e : allStore) {
        // Copied so that the lambda holds the function pointer by value. The table is local, and a
        // captured reference to e would dangle once this function has returned.
        const auto screen = e.screen;
        session::registerModalEntry(QLatin1String(e.title), [screen] {
            auto *window = new TfrmAllStoreEnq(screen());
            window->setWindowState(Qt::WindowMaximized);
            return window;
        });
    }
}

}  // namespace enquiry
