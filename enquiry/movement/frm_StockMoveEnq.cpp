// The movement enquiry window: header, transit panel and the four-period movement table.

#include "enquiry/movement/frm_StockMoveEnq.h"

#include "enquiry/frame/FieldEdit.h"
#include "enquiry/movement/dm_StockMoveEnq.h"
#include "platform/core/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace enquiry {

// The first pair of fields serves the two month periods and the second pair the two year periods,
// so a name must exist in both datasets of its pair. Closing Balance repeats its names because the
// closing figures have no yearly form. The order of the rows also fixes the object names of the
// fields, so inserting a row renumbers those after it.
const MovementTableRow movementTableRows[15] = {
    {"Opening Balance", "S_OPENBAL", "S_OPENBAL_COST", "S_YOPENBAL", "S_YOPENBAL_COST"},
    {"Delivery Out", "S_DELIVERY", "S_DELIVERY_AMT", "S_YDELIVERY", "S_YDELIVERY_AMT"},
    {"Stock Receiving", "S_RECEIVE", "S_RECEIVE_COST", "S_YRECEIVE", "S_YRECEIVE_COST"},
    {"Stock Adjustment", "S_ADJUST", "S_ADJUST_COST", "S_YADJUST", "S_YADJUST_COST"},
    {"Return Outwards", "S_RETURN", "S_RETURN_COST", "S_YRETURN", "S_YRETURN_COST"},
    {"Stock Transfer In", "S_TRFIN", "S_TRFIN_COST", "S_YTRFIN", "S_YTRFIN_COST"},
    {"Stock Transfer Out", "S_TRFOUT", "S_TRFOUT_COST", "S_YTRFOUT", "S_YTRFOUT_COST"},
    {"Direct Sales", "S_SALE", "S_SALE_AMT", "S_YSALE", "S_YSALE_AMT"},
    {"Under Pkg Sales", "S_HMSALE", "S_HMSALE_AMT", "S_YHMSALE", "S_YHMSALE_AMT"},
    {"Produce In", "S_PROIN", "S_PROIN_COST", "S_YPROIN", "S_YPROIN_COST"},
    {"Produce Out", "S_PROOUT", "S_PROOUT_COST", "S_YPROOUT", "S_YPROOUT_COST"},
    {"Stock Lost", "StockLost", "StockLostVal", "YStockLost", "YStockLostVal"},
    {"Bill/Invoice Inbound", "S_INBOUND", "S_INBOUND_AMT", "S_YINBOUND", "S_YINBOUND_AMT"},
    {"Bill/Invoice Outbound", "S_OUTBOUND", "S_OUTBOUND_AMT", "S_YOUTBOUND", "S_YOUTBOUND_AMT"},
    {"Closing Balance", "S_BALANCE", "BalVal", "S_BALANCE", "BalVal"},
};

TfrmStockMoveEnq::TfrmStockMoveEnq(QWidget *parent)
    : ItemEnquiryOf(stockMoveScreen(), std::make_unique<TdmStockMoveEnq>(), parent)
{
    // The header comes first and FormCreate last, because the frame's creation steps expect the
    // screen's fields and body to be in place.
    buildHeader();
    buildMovementTable();
    CheckBoxCost = new QCheckBox(QStringLiteral("Costing"), this);
    CheckBoxCost->setObjectName(QStringLiteral("CheckBoxCost"));
    CheckBoxCost->setChecked(true);
    // The box starts checked and hidden, which matches the cost fields being visible at the start.
    // Setting the check does not emit clicked, so the handler runs only on a real click or a call
    // to click().
    CheckBoxCost->hide();
    connect(CheckBoxCost, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CheckBoxCostClick(); }); });
    FormCreate();
}

void TfrmStockMoveEnq::buildHeader()
{
    ::data::Dataset *item = module().tblStock;
    ::data::Dataset *m = module().tblMovement;
    // Item fields come from the stock table and the dates, balances and average cost from the
    // current movement row, so the latter follow the chosen store.
    addHeaderField(0, 0, QStringLiteral("Sku Code"), item, "M_PLUCODE");
    addHeaderField(0, 1, QStringLiteral("Description"), item, "M_DESC");
    addHeaderField(1, 0, QStringLiteral("Attribute"), item, "M_COLOR", "Label17");
    addHeaderField(1, 1, QStringLiteral("Barcode"), item, "M_BARCODE");
    addHeaderField(2, 0, QStringLiteral("Size"), item, "M_SIZE", "Label18");
    addHeaderField(2, 1, QStringLiteral("ALU"), item, "M_ALU");
    addHeaderField(3, 0, QStringLiteral("UOM"), item, "M_STOCKPACK");
    addHeaderField(3, 1, QStringLiteral("Unit Cost"), item, "M_UNITCOST", "Label10");
    addHeaderField(4, 0, QStringLiteral("Order Cost"), item, "M_ORDERCOST", "Label11");
    addHeaderField(4, 1, QStringLiteral("Average Cost"), m, "S_AVGCOST", "Label12");
    addHeaderField(5, 0, QStringLiteral("L.S.Date"), m, "S_LSDATE");
    addHeaderField(5, 1, QStringLiteral("L.P.Date"), m, "S_LPDATE");
    addHeaderField(6, 0, QStringLiteral("L.C.Date"), m, "S_LCDATE");
    addHeaderField(6, 1, QStringLiteral("Balance"), m, "S_BALANCE");
    addHeaderField(7, 0, QStringLiteral("Commit In"), m, "S_COMMIT_IN");
    addHeaderField(7, 1, QStringLiteral("Commit Out"), m, "S_COMMIT_OUT");
    // Has to follow the S_AVGCOST line above, because the label is looked up through the header
    // field that line creates.
    setCostLabel(QStringLiteral("S_AVGCOST"), QStringLiteral("Latest Cost"));

    const struct {
        const char *caption, *field;
    } transit[] = {{"Wh.Balance", "S_BALANCE_WH"}, {"Transit In", "S_TRANSIT_IN"}, {"Transit Out", "S_TRANSIT_OUT"},
                   {"Est.Balance", "S_BALANCE_REAL"}};
    int row = 0;
    for (const auto &t : transit) {
        transitLayout()->addWidget(new QLabel(QLatin1String(t.caption), this), row, 0);
        // The row advances only here, after the caption has used it, so caption and field share a
        // line.
        addField(transitLayout(), row++, 1, m, QLatin1String(t.field));
    }
}

void TfrmStockMoveEnq::buildMovementTable()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *grid = new QGridLayout(Panel2);
    const char *periods[] = {"Month To Date", "Last Month", "Year To Date", "Last Year"};
    // Column 0 holds the captions, and period p takes columns 1 + 2p for the quantity and 2 + 2p
    // for the amount. Last Year, with p = 3, therefore fills columns 7 and 8 under a title
    // spanning both.
    for (int p = 0; p < 4; ++p) {
        auto *title = new QLabel(QLatin1String(periods[p]), Panel2);
        title->setAlignment(Qt::AlignCenter);
        grid->addWidget(title, 0, 1 + 2 * p, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Quantity"), Panel2), 1, 1 + 2 * p, Qt::AlignRight);
        grid->addWidget(new QLabel(QStringLiteral("Amount"), Panel2), 1, 2 + 2 * p, Qt::AlignRight);
    }
    ::data::Dataset *columns[] = {module().tblMovement, module().tblMovementLMTH, module().tblMovement,
                                  module().tblMovementLYR};
    int row = 2;
    for (const MovementTableRow &r : movementTableRows) {
        grid->addWidget(new QLabel(QLatin1String(r.caption), Panel2), row, 0);
        for (int p = 0; p < 4; ++p) {
            // Periods 0 and 2 read the same current row and differ only in the field names, while
            // 1 and 3 have datasets of their own. The order of the titles, the datasets and this
            // test must stay in step.
            const bool year = p >= 2;
            FieldEdit *q = addField(grid, row, 1 + 2 * p, columns[p], QLatin1String(year ? r.yearQuantity : r.quantity));
            FieldEdit *a = addField(grid, row, 2 + 2 * p, columns[p], QLatin1String(year ? r.yearAmount : r.amount));
            // Two heading rows are taken off the grid row, so the names count from zero: edt0_0Q
            // is the opening quantity of the month to date, and edt14_3A the closing amount of
            // last year.
            q->setObjectName(QStringLiteral("edt%1_%2Q").arg(row - 2).arg(p));
            a->setObjectName(QStringLiteral("edt%1_%2A").arg(row - 2).arg(p));
        }
        ++row;
    }
    // The empty row below the table takes the spare height, so the table rows stay together at the
    // top.
    grid->setRowStretch(row, 1);
    bodyLayout()->addWidget(Panel2);
}

void TfrmStockMoveEnq::ChangeStore() { module().ChangeStore(CurrentStore); }

void TfrmStockMoveEnq::CheckBoxCostClick()
{
    const bool shown = CheckBoxCost->isChecked();
    // Only the three cost fields of the header and their labels are switched; the amounts in the
    // movement table stay as they are. A name without a header field is skipped.
    for (const char *name : {"M_UNITCOST", "M_ORDERCOST", "S_AVGCOST"})
        if (FieldEdit *field = headerField(QLatin1String(name))) {
            field->setVisible(shown);
            labelOf(field)->setVisible(shown);
        }
}

}  // namespace enquiry
