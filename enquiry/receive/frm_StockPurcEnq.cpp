// The receive-history window: header, date range and the striped grid of receiving lines.

#include "enquiry/receive/frm_StockPurcEnq.h"

#include "session/AppSettings.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "platform/core/IniFile.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace enquiry {

// Shows an item's levels, costs and dates above the grid of its receiving lines, all read from one
// data module that is created here and handed over to the base class. Header edits and grid are
// bound to the module's datasets first, and FormCreate runs last, when the widgets exist.
// ChangeStore passes the store and the two picked dates to the module, which reruns its queries,
// and then refreshes the header edits.
TfrmStockPurcEnq::TfrmStockPurcEnq(QWidget *parent)
    : ItemEnquiryOf(stockPurcScreen(), std::make_unique<TdmStockPurcEnq>(), parent)
{
    buildHeader();
    buildGrid();
    CheckBoxCost = new QCheckBox(QStringLiteral("Costing"), this);
    CheckBoxCost->setObjectName(QStringLiteral("CheckBoxCost"));
    CheckBoxCost->setChecked(true);
    CheckBoxCost->hide();
    // The setting is read but the costs stay visible either way.
    const platform::IniFile reg(session::appSettings().registerIniPath());
    // A missing entry counts as "F", and just that exact text clears the tick; another value
    // leaves the box ticked.
    if (reg.readString(QStringLiteral("REPORT"), QStringLiteral("ENQ_VIEW_COSTING"), QStringLiteral("F")) == u"F")
        CheckBoxCost->setChecked(false);
    FormCreate();
}

void TfrmStockPurcEnq::buildHeader()
{
    ::data::Dataset *item = module().tblStock;
    ::data::Dataset *m = module().tblMovement;
    // The flag item picks the dataset an entry reads: tblStock when true, the store figures of
    // tblMovement when false. A field has to be a column of the dataset chosen by its flag.
    const struct {
        const char *caption;
        bool item;
        const char *field;
        const char *label;
    } fields[] = {{"Sku Code", true, "M_PLUCODE", nullptr},
                  {"Description", true, "M_DESC", nullptr},
                  {"UOM", true, "M_STOCKPACK", nullptr},
                  {"Other Description", true, "M_ODESC", nullptr},
                  {"Attribute", true, "M_COLOR", "Label17"},
                  {"Barcode", true, "M_BARCODE", nullptr},
                  {"Size", true, "M_SIZE", "Label18"},
                  {"ALU", true, "M_ALU", nullptr},
                  {"Reorder Level", true, "M_ORDQTY", nullptr},
                  {"Normal Order", true, "M_NORMLEVEL", nullptr},
                  {"Min Level", true, "M_MINLEVEL", nullptr},
                  {"Max Level", true, "M_MAXLEVEL", nullptr},
                  {"Last Purchase Date", false, "S_LPDATE", nullptr},
                  {"Last Check Date", false, "S_LCDATE", nullptr},
                  {"Last Sales Date", false, "S_LSDATE", nullptr},
                  {"Unit Cost", true, "M_UNITCOST", nullptr},
                  {"Order Cost", true, "M_ORDERCOST", nullptr},
                  {"Average Cost", false, "S_AVGCOST", "Label15"},
                  {"Last Purchase Cost", false, "S_LPCOST", nullptr},
                  {"Balance", false, "S_BALANCE", nullptr},
                  {"Commit In", false, "S_COMMIT_IN", nullptr},
                  {"Commit Out", false, "S_COMMIT_OUT", nullptr}};
    // The position follows from the order of the table, three entries to a group: "Reorder Level"
    // is entry 8 and gets 8 / 3 = 2 and 8 % 3 = 2. Inserting an entry shifts all that come after
    // it.
    int n = 0;
    for (const auto &f : fields) {
        addHeaderField(n / 3, n % 3, QLatin1String(f.caption), f.item ? item : m, QLatin1String(f.field), f.label);
        ++n;
    }
    setCostLabel(QStringLiteral("S_AVGCOST"), QStringLiteral("Latest Cost"));
}

void TfrmStockPurcEnq::buildGrid()
{
    wwDBGrid1 = new ui::StripedGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Odd screen rows white, the others the grid's pale blue.
    QPalette palette = wwDBGrid1->palette();
    palette.setColor(QPalette::Base, QColor(240, 250, 255));
    // The grid takes its second stripe colour from the ToolTipBase role, which is why a tooltip
    // colour is set here.
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    wwDBGrid1->setPalette(palette);
    // The grid is the model's parent and deletes it.
    m_lines = new ::data::DatasetModel(module().tblSLedger, wwDBGrid1);
    // Fields and titles pair by position, 14 of each, so a column is added or moved in both lists.
    // ProcessAt, RefNo, Supplier and StockPack are lookup fields and Status is a calculated one;
    // their names must match those given in the data module.
    m_lines->setColumns({"S_DATE", "ProcessAt", "RefNo", "Status", "Supplier", "S_QTY", "S_FOC", "StockPack", "S_COST",
                         "S_COSTDISC", "S_COSTTOTAL", "S_GST_CODE_I", "S_GST_TAX_I", "S_GST_COST"},
                        {"Date", "Proc.At", "Ref.No.", "Status", "Supplier", "      Quantity", "FOC", "UOM",
                         "    Unit Cost", "     Discount", "          Total", "VAT/GST", "VAT/GST$", "VAT/GST+Totl"});
    wwDBGrid1->setModel(m_lines);
    bodyLayout()->addWidget(wwDBGrid1, 1);
    setMainGrid(wwDBGrid1);
}

void TfrmStockPurcEnq::ChangeStore()
{
    // The queries have to be reopened before the refresh, or the header edits would still show the
    // figures of the previous store.
    module().ChangeStore(CurrentStore, DateTimePicker1->date(), DateTimePicker2->date());
    refreshFields();
}

}  // namespace enquiry
