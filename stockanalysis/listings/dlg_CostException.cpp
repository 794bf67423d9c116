// The cost over price and negative cost windows.
#include "stockanalysis/listings/dlg_CostException.h"

#include "stockanalysis/listings/CostExceptionSql.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/ReportDialogConfig.h"
#include "framework/dlg_Message.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/ui/GridColumns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace stockanalysis::listings {

namespace {

// One column of the grid. The field name ties it to the query, openQuery puts the width on that
// field, and the picture counts only where numeric is set, so the P::Cos of the text columns has
// no effect.
struct GridColumn {
    const char *field;
    const char *label;
    int width;
    framework::Picture picture;
    bool numeric;
};

using P = framework::Picture;

// Grid columns in order (the store and link id of the cost over price
// listing stay in the query, hidden, as the report prints the store).
const std::vector<GridColumn> kOverPriceColumns = {
    {"M_PLUCODE", "Sku Code", 15, P::Cos, false},  {"M_DESC", "Description", 36, P::Cos, false},
    {"M_COLOR", "Attribute", 9, P::Cos, false},    {"M_SIZE", "Size", 9, P::Cos, false},
    {"M_ORDERCOST", "Order Cost", 8, P::Cos, true}, {"M_UNITCOST", " Unit Cost", 8, P::Cos, true},
    {"M_PRICE", "Unit Price", 8, P::Amt, true},    {"S_AVGCOST", " Avg.Cost", 8, P::Cos, true},
    {"M_LEVEL", "M_Level", 6, P::Cos, false},
};
const std::vector<GridColumn> kNegativeColumns = {
    {"M_PLUCODE", "Plu Code", 15, P::Cos, false},      {"M_DESC", "Description", 36, P::Cos, false},
    {"M_COLOR", "Attribute", 9, P::Cos, false},        {"M_SIZE", "Size", 9, P::Cos, false},
    {"M_ORDERCOST", " Order Cost", 9, P::Cos, true},   {"M_UNITCOST", "   Unit Cost", 9, P::Cos, true},
    {"S_STORE", "Store", 6, P::Cos, false},            {"S_AVGCOST", "   Avg.Cost", 9, P::Cos, true},
};

// What each listing is made of.
struct ListingShape {
    const char *objectName;
    const char *caption;
    const char *appDb;
    const char *stkDb;
    const char *reportName;
    const char *pipeline;
    const char *templateFile;
    // Points at one of the two constant lists above, which live as long as the program, so the
    // shape does not own it.
    const std::vector<GridColumn> *columns;
};

// Hands out a reference to a function-local static, so callers may keep it. Any value other than
// OverPrice gets the negative cost shape.
const ListingShape &shapeOf(CostListing listing)
{
    static const ListingShape overPrice{"dlgCostOverPrice", "Cost Over Price Listing", "CoCostOverPriceApp",
                                        "CoCostOverPriceStk", "ppRCostOver", "ppDBCostOver", "Cost Over Price.rtm",
                                        &kOverPriceColumns};
    static const ListingShape negative{"dlgNegativeCost", "Negative Cost Listing", "CoNegCostApp", "CoNegCostStk",
                                       "ppRNegCost", "ppDBNegCost", "Negative Cost.rtm", &kNegativeColumns};
    return listing == CostListing::OverPrice ? overPrice : negative;
}

// The names are compared in upper case, so the caller must convert the field name first. M_PRICE
// is not among them, which keeps the unit price from ever being marked as offending.
bool isCostField(const QString &field)
{
    return field == u"M_ORDERCOST" || field == u"M_UNITCOST" || field == u"S_AVGCOST";
}

// Draws offending costs in red and the unit price on the info background,
// except in highlighted cells.
class CostDelegate : public QStyledItemDelegate {
public:
    CostDelegate(CostListing listing, QObject *parent) : QStyledItemDelegate(parent), m_listing(listing) {}

    // Shared by the painting and by isRed, so both follow one rule. The negative listing judges
    // the cost alone; the cost over price listing needs the price of the same row as well. A cell
    // without a field or outside the cost columns is not offending.
    bool offending(const QModelIndex &index) const
    {
        const auto *model = qobject_cast<const data::DatasetModel *>(index.model());
        const data::Field *field = model ? model->fieldAt(index.column()) : nullptr;
        if (!field || !isCostField(field->fieldName().toUpper()))
            return false;
        // QVariant turns a value it cannot convert into 0, so an empty cost is judged as a cost of
        // 0.
        const double cost = index.data(Qt::EditRole).toDouble();
        if (m_listing == CostListing::Negative)
            return costBelowZero(cost);
        // The price is found by field name and not by a fixed position, so the columns may be
        // reordered. If M_PRICE is taken out of the grid's columns, no cost can be marked any
        // more. The model is known to be set here, because a field was found through it.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldAt(c)->fieldName().toUpper() == u"M_PRICE")
                return costAbovePrice(cost, index.siblingAtColumn(c).data(Qt::EditRole).toDouble());
        return false;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class goes first because it fills the option from the model, background brush
        // included; called later it would overwrite the brush set below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        if (offending(index))
            option->palette.setColor(QPalette::Text, Qt::red);
        const auto *model = qobject_cast<const data::DatasetModel *>(index.model());
        if (model && model->fieldAt(index.column()) &&
            model->fieldAt(index.column())->fieldName().toUpper() == u"M_PRICE")
            option->backgroundBrush = option->palette.toolTipBase();
    }

private:
    CostListing m_listing;
};

}  // namespace

// Builds the window in the order its parts depend on each other: connections, datasets, the opened
// query, the grid model over it, then the report over the same query, and the buttons last. An
// exception on the way leaves the constructor, and the members built so far are destroyed.
TdlgCostException::TdlgCostException(CostListing listing, QWidget *parent)
    : QDialog(parent), m_listing(listing), m_module(this)
{
    const ListingShape &shape = shapeOf(listing);
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(QLatin1String(shape.caption));
    resize(800, 480);

    const QString appDb = QLatin1String(shape.appDb);
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", QLatin1String(shape.stkDb), "POSSTK");
    // Only the cost over price listing gets this dataset. For the negative listing it stays null,
    // as do the combo and the ">>" button, so each use needs the same test on the listing.
    if (listing == CostListing::OverPrice)
        tblPriceLevel = m_module.dataset("tblPriceLevel", appDb,
                                         {QStringLiteral("Select M_Code, M_Desc From Mas_priceLevel"),
                                          QStringLiteral("order by M_Code")});
    if (tblPriceLevel)
        tblPriceLevel->open();
    qryStock = m_module.dataset("qryStock", QString());  // reads both databases
    // The first opening passes no level. The combo further down already shows the first level
    // code, but that choice takes effect only when ">>" is clicked.
    openQuery(listing == CostListing::OverPrice ? costOverPriceSql(QString()) : negativeCostSql());

    // Two parallel lists, filled together so that each title stays at the index of its field.
    QStringList fields, titles;
    for (const GridColumn &column : *shape.columns) {
        fields << QLatin1String(column.field);
        titles << QLatin1String(column.label);
    }
    wwDBGrid1 = new QTableView(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The model and the delegate are children of the grid and are deleted with it. isRed casts
    // both back to these exact types, so replacing either one means changing isRed too.
    auto *model = new data::DatasetModel(qryStock, wwDBGrid1);
    model->setColumns(fields, titles);
    wwDBGrid1->setModel(model);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->verticalHeader()->hide();
    wwDBGrid1->setItemDelegate(new CostDelegate(listing, wwDBGrid1));
    // Captions and costs keep their whole width, whatever the font.
    (new ui::ColumnFitter(wwDBGrid1))->watchModel();

    const session::AppSettings &settings = session::appSettings();
    // The pipeline reads the very dataset the grid shows, so the rows loaded by ">>" are also the
    // rows that are previewed and printed.
    m_pipeline = std::make_unique<report::DatasetPipeline>(QLatin1String(shape.pipeline), qryStock);
    m_report = std::make_unique<report::Report>(QLatin1String(shape.reportName));
    m_report->setDocumentName(windowTitle());
    m_report->loadFromFile(platform::findCaseInsensitive(platform::joinPath(
        framework::templateFolderPath(framework::TemplateFolder::Misc), QLatin1String(shape.templateFile))));
    m_report->setPrinterName(settings.DefaultPrinter);
    m_report->setCaption(QStringLiteral("ppLabel18"), settings.CompanyName + u' ' + settings.CompanyRegNo);
    // Only a raw pointer is passed; m_pipeline keeps the ownership and therefore has to outlive
    // the report.
    m_report->registerPipeline(m_pipeline.get());
    // The handler's name is the report name plus a fixed ending, such as
    // "ppRCostOverPreviewFormCreate", so it changes whenever reportName in the shape does.
    m_report->registerPreviewHandler(QLatin1String(shape.reportName) + QStringLiteral("PreviewFormCreate"),
                                     [](report::PreviewWindow &window) { window.maximiseAtPageWidth(); });

    auto *layout = new QVBoxLayout(this);
    if (listing == CostListing::OverPrice) {
        cboPriceLevel = framework::filter::codeLookupCombo(this, QStringLiteral("cboPriceLevel"), tblPriceLevel);
        cboPriceLevel->setSelected({QStringLiteral("M_CODE\t10\tCode"), QStringLiteral("M_DESC\t30\tDescription")});
        // After first(), eof() is true only if the table has no rows; the combo then starts empty
        // instead of reading a field without a record.
        tblPriceLevel->first();
        cboPriceLevel->setText(tblPriceLevel->eof() ? QString() : tblPriceLevel->fieldByName("M_CODE").asString());
        BitBtn4 = new QPushButton(QStringLiteral(">>"), this);
        BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
        auto *levelRow = new QHBoxLayout;
        levelRow->addWidget(new QLabel(QStringLiteral("Price Level : "), this));
        levelRow->addWidget(cboPriceLevel);
        levelRow->addWidget(BitBtn4);
        levelRow->addStretch();
        layout->addLayout(levelRow);
        connect(BitBtn4, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn4Click(); }); });
    }
    layout->addWidget(wwDBGrid1);

    BitBtn3 = new QPushButton(QStringLiteral("Preview"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn2 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    // Both buttons share one handler and pass themselves along, which is how it tells a preview
    // from a print.
    for (QPushButton *b : {BitBtn3, BitBtn2})
        connect(b, &QPushButton::clicked, this, [this, b] { platform::runHandler([&] { BitBtn2Click(b); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
}

TdlgCostException::~TdlgCostException()
{
    // The report and pipeline go before the query they read.
    m_report.reset();
    // Comes after the report, which was given this pipeline's raw pointer.
    m_pipeline.reset();
}

// Used for the first opening and for every ">>". Closes the query, swaps the statement and opens
// it again, then puts widths and formats on the new fields. If opening raises an error, the query
// has already been closed and the earlier rows are gone.
void TdlgCostException::openQuery(const QString &sql)
{
    qryStock->close();
    qryStock->setSql(sql);
    qryStock->open();
    // Display formats are set on the fields of each opening.
    for (const GridColumn &column : *shapeOf(m_listing).columns)
        if (data::Field *field = qryStock->findField(QLatin1String(column.field))) {
            // A column the statement does not return is passed over by the findField test. Text
            // columns get a width only; the numeric ones also get the format of their picture.
            field->setDisplayWidth(column.width);
            if (column.numeric)
                field->setDisplayFormat(framework::pictureFormat(column.picture));
        }
}

// Finds the column by field name, ignoring case, and asks the delegate the same question the
// painting asks. Selection is not considered: an offending cell in a selected row counts as red
// although it is drawn in highlight colours. An unknown field gives false.
bool TdlgCostException::isRed(int row, const QString &field) const
{
    const auto *model = static_cast<const data::DatasetModel *>(wwDBGrid1->model());
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) && model->fieldAt(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<const CostDelegate *>(wwDBGrid1->itemDelegate())->offending(model->index(row, c));
    return false;
}

// Qt sends a show event each time the window is shown again, so m_shown limits FormShow to the
// first one.
void TdlgCostException::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so that a further show event during it, or an error in it, does
    // not start it a second time.
    m_shown = true;
    platform::runHandler([this] { FormShow(); });
}

void TdlgCostException::FormShow()
{
    framework::CloseWaitBox();
    // Page caching is only ever switched on here; with any setting other than "T" the report keeps
    // its own default.
    if (session::appSettings().CachePage == u"T")
        m_report->setCachePages(true);
}

// Reopens the query for the code in the combo, without surrounding blanks. A cleared combo passes
// an empty level, as the first opening does.
void TdlgCostException::BitBtn4Click() { openQuery(costOverPriceSql(cboPriceLevel->text().trimmed())); }

// Prints the rows the query holds now, to the screen or to the printer. It runs no new statement,
// so a level chosen without ">>" has no influence.
void TdlgCostException::BitBtn2Click(QPushButton *sender)
{
    // The grid does not follow the report's walk through its query.
    wwDBGrid1->setUpdatesEnabled(false);
    // Restores the grid's painting in its destructor, so the grid comes back to life even when
    // printing ends with an exception.
    struct Restore {
        QTableView *grid;
        ~Restore() { grid->setUpdatesEnabled(true); }
    } restore{wwDBGrid1};
    m_report->setDisplayFormat(QStringLiteral("txtOrderCost"), framework::pictureFormat(P::Cos));
    m_report->setDisplayFormat(QStringLiteral("txtUnitCost"), framework::pictureFormat(P::Cos));
    m_report->setDisplayFormat(QStringLiteral("txtAvgCost"), framework::pictureFormat(P::Cos));
    // The negative cost listing has no price column, so txtPrice gets a format only for cost over
    // price.
    if (m_listing == CostListing::OverPrice)
        m_report->setDisplayFormat(QStringLiteral("txtPrice"), framework::pictureFormat(P::Amt));
    // Only BitBtn3 leads to the screen; any other sender, a null one included, goes to the
    // printer.
    m_report->setDevice(sender == BitBtn3 ? report::Device::Screen : report::Device::Printer);
    m_report->setAllowPrintToFile(true);
    m_report->print();
}

void TdlgCostException::BitBtn1Click() { close(); }

}  // namespace stockanalysis::listings
