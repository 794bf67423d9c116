// Price levels, supplier links and last dates of the stock card's item.

#include "enquiry/stockcard/dlg_StkCardPrice.h"

#include "enquiry/frame/FieldEdit.h"
#include "enquiry/stockcard/dm_StockCardEnq.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/StripedGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace enquiry {

namespace {

// Builds a window with two grids and a panel of dates, all hidden, of which StartShow reveals the
// one its mode names. The grids are bound to lists of the data module: StartShow opens the one it
// needs and the destructor closes both. The module must therefore outlive the window, and without
// a call of StartShow only the empty frame and the Close button appear.
ui::StripedGrid *grid(QWidget *parent, const char *name, data::Dataset *dataset, const QStringList &fields,
                      const QStringList &titles)
{
    auto *g = new ui::StripedGrid(parent);
    g->setObjectName(QLatin1String(name));
    auto *model = new data::DatasetModel(dataset, g);
    model->setColumns(fields, titles);
    g->setModel(model);
    g->hide();
    return g;
}

}  // namespace

TdlgStkCardPrice::TdlgStkCardPrice(TdmStockCardEnq *module, QWidget *parent) : QDialog(parent), m_module(module)
{
    setObjectName(QStringLiteral("dlgStkCardPrice"));
    setWindowTitle(QStringLiteral("Price Linkage / Supplier Linkage / Last Information"));
    resize(900, 360);
    auto *layout = new QVBoxLayout(this);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto *inside = new QVBoxLayout(Bevel1);
    wwDBGrid1 = grid(Bevel1, "wwDBGrid1", module->qryPrice,
                     {"M_LEVEL", "PriceDesc", "TotalCost", "M_QTY", "M_OFQTY", "M_PRICE", "M_PROFIT", "M_MARKUP",
                      "M_MARKDOWN", "M_DISCPERC", "M_DISCAMT", "M_DISCPRICE", "M_DATEACTIVE", "M_DATEFROM", "M_DATETO",
                      "M_TIMEACTIVE", "M_TIMEFROM", "M_TIMETO", "MixMatch"},
                     {"Level", "Description", " Total Cost", "Qty", "Of Qty", "Price", "Profit Amt", "Mark Up %",
                      "Mark Dw %", "Disc.Perc", "Disc.Amt", "Disc.Price", "Date Active", "Date From", "Date To",
                      "Time Active", "Time From", "Time To", "Mix & Match"});
    wwDBGrid2 = grid(Bevel1, "wwDBGrid2", module->qryStockSupp, {"M_SUPPLIER", "Description", "OtherDescription"},
                     {"Supplier", "Description", "Other Description"});
    inside->addWidget(wwDBGrid1);
    inside->addWidget(wwDBGrid2);
    Panel1 = new QWidget(Bevel1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *dates = new QGridLayout(Panel1);
    const struct {
        const char *caption, *field;
    } lastDates[] = {{"Last Purchase Date", "S_LPDATE"}, {"Last Check Date", "S_LCDATE"}, {"Last Sold Date", "S_LSDATE"}};
    int row = 0;
    for (const auto &d : lastDates) {
        dates->addWidget(new QLabel(QLatin1String(d.caption), Panel1), row, 0);
        // The dates come from the store figures, which the module's ChangeStore opens, so
        // StartShow has no list to open for them. row++ comes last, so that a caption and its
        // field share a row.
        dates->addWidget(new FieldEdit(module->tblMovement, QLatin1String(d.field), Panel1), row++, 1);
    }
    Panel1->hide();
    inside->addWidget(Panel1);
    layout->addWidget(Bevel1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
}

TdlgStkCardPrice::~TdlgStkCardPrice()
{
    // The grids let go of the lists before they close.
    delete wwDBGrid1;
    delete wwDBGrid2;
    // Deleting the grids above also deletes their models, which are their children. Left to the
    // base class, both would go only after this body, when the lists were already closed.
    m_module->qryPrice->close();
    m_module->qryStockSupp->close();
}

// Call it once per window: nothing shown earlier is hidden again, so a second mode would appear
// below or above the first.
void TdlgStkCardPrice::StartShow(const QString &mode)
{
    if (mode == u"P") {
        setWindowTitle(QStringLiteral("Price Linkage"));
        m_module->qryPrice->open();
        // Sets the number formats of the price columns, now that their list is open.
        m_module->setPictures();
        wwDBGrid1->show();
    } else if (mode == u"S") {
        setWindowTitle(QStringLiteral("Supplier Linkage"));
        m_module->qryStockSupp->open();
        wwDBGrid2->show();
    } else if (mode == u"L") {
        setWindowTitle(QStringLiteral("Last Information"));
        // Three dates need less room than a grid: from the initial 360 the height becomes 272. The
        // step is relative, so another call would shrink the window further.
        resize(width(), height() - 88);
        Panel1->show();
    }
}

}  // namespace enquiry
