// The duplicate-code listing (SKU code, barcode, ALU) of the stock error listings.
#include "stockanalysis/dlg_CheckDouble.h"
#include "framework/ReportDialogConfig.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/dlg_Message.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/ui/GridColumns.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace stockanalysis {

namespace {

// Items whose key is shared with another item (M_PLULINKID is the key of
// MAS_STOCK, so "another item with the same value" is "the value occurs more
// than once"). The duplicated values are found in one grouped pass and joined
// back: a correlated sub-select would compare every item with every other one
// on a column without an index. Only SKU codes leave CS items out.
const std::array<DoubleListing, 3> kListings = {{
    {"Sku Code", "qryPluCode", "ppRPluCode", "ppDBPluCode", "Double Entry Of Plu Code.rtm", "M_PLUCODE",
     "Select ms1.m_plulinkid, ms1.m_plucode, ms1.m_desc, ms1.m_color, ms1.m_size, ms1.m_barcode, ms1.m_Alu\r\n"
     "from mas_stock ms1\r\n"
     "join (select m_plucode from mas_stock group by m_plucode having count(*) > 1) ms2\r\n"
     "on ms2.m_plucode = ms1.m_plucode\r\n"
     "where ms1.m_type <> 'CS'\r\n"
     "order by\r\n"
     "ms1.m_plucode, ms1.m_plulinkid"},
    {"Barcode", "qryBarcode", "ppRBarcode", "ppDBBarcode", "Double Entry Of Barcode.rtm", "M_BARCODE",
     "Select ms1.m_plulinkid, ms1.m_plucode, ms1.m_desc, ms1.m_color, ms1.m_size, ms1.m_barcode\r\n"
     "from mas_stock ms1\r\n"
     "join (select m_barcode from mas_stock group by m_barcode having count(*) > 1) ms2\r\n"
     "on ms2.m_barcode = ms1.m_barcode\r\n"
     "order by\r\n"
     "ms1.m_barcode, ms1.m_plulinkid"},
    {"Alu", "qryAlu", "ppRAlu", "ppDBAlu", "Double Entry Of Alu.rtm", "M_ALU",
     "Select ms1.m_plulinkid, ms1.m_plucode, ms1.m_desc, ms1.m_color, ms1.m_size, ms1.m_Alu\r\n"
     "from mas_stock ms1\r\n"
     "join (select m_alu from mas_stock group by m_alu having count(*) > 1) ms2\r\n"
     "on ms2.m_alu = ms1.m_alu\r\n"
     "order by\r\n"
     "ms1.m_alu, ms1.m_plulinkid"},
}};

// Grid columns: field, label, characters shown.
struct GridColumn {
    const char *field;
    const char *label;
    int width;
};
// One table serves all three grids, although the barcode query has no ALU column and the ALU query
// no barcode. The constructor looks each field up with findField and skips those that are absent.
constexpr GridColumn kColumns[] = {
    {"M_PLUCODE", "Sku Code", 15}, {"M_DESC", "Description", 36}, {"M_COLOR", "Attribute", 9},
    {"M_SIZE", "Size", 9},         {"M_BARCODE", "Barcode", 20},  {"M_ALU", "Alu", 20},
};

// The connection and the three queries find each other by this name, so both must use the same
// string.
const QString appDb = QStringLiteral("CoDoublePluApp");

const QString caption = QLatin1String(CheckDoubleTitle);

// Paints the key column in the info background except in highlighted cells.
class KeyColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it sets backgroundBrush from the model and would
        // overwrite a colour set earlier.
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected cells keep the normal highlight, so a selected row looks the same right across
        // the key column.
        if (!(option->state & QStyle::State_Selected))
            option->backgroundBrush = option->palette.toolTipBase();
    }
};

QString listingFolder()
{
    return framework::templateFolderPath(framework::TemplateFolder::Listing);
}

}  // namespace

// Owns only the pipeline and the report: the query belongs to the dialog's data module and the
// grid to its Qt parent. Members are destroyed in reverse order, so the report goes before the
// pipeline it reads.
struct TdlgCheckDouble::Page {
    data::Dataset *query = nullptr;
    QTableView *grid = nullptr;
    std::unique_ptr<report::DatasetPipeline> pipeline;
    std::unique_ptr<report::Report> report;
};

TdlgCheckDouble::TdlgCheckDouble(QWidget *parent) : QDialog(parent), m_module(this)
{
    setObjectName(QStringLiteral("dlgCheckDouble"));
    // Closing deletes the dialog, so it has to be created with new, and a caller must not use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    resize(760, 480);

    dbApp = m_module.connect("dbApp", appDb, "POSAPP");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const session::AppSettings &settings = session::appSettings();
    for (size_t i = 0; i < kListings.size(); ++i) {
        const DoubleListing &listing = kListings[i];
        // Kept in a local until it is complete. If a query or template fails, this page and the
        // finished ones are destroyed before m_module, because m_pages is declared after it, so no
        // report outlives its dataset.
        auto page = std::make_unique<Page>();
        page->query = m_module.dataset(listing.query, appDb);
        page->query->setSql(QLatin1String(listing.sql));
        // Opened before the labels, widths and grid are set up, as these work on the fields of the
        // result.
        page->query->open();
        for (const GridColumn &column : kColumns)
            if (data::Field *field = page->query->findField(QLatin1String(column.field))) {
                field->setDisplayLabel(QLatin1String(column.label));
                field->setDisplayWidth(column.width);
            }
        // All three statements select this key, so fieldByName is used without a test. It tells
        // items with equal codes apart and orders them within a code, but the user does not see
        // it.
        page->query->fieldByName(QStringLiteral("M_PLULINKID")).setVisible(false);

        page->grid = new QTableView(PageControl1);
        page->grid->setObjectName(QStringLiteral("wwDBGrid%1").arg(i + 1));
        // The grid is the model's parent, because setModel does not take ownership.
        page->grid->setModel(new data::DatasetModel(page->query, page->grid));
        page->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        page->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        page->grid->verticalHeader()->hide();
        auto *model = static_cast<data::DatasetModel *>(page->grid->model());
        for (int c = 0; c < model->columnCount(); ++c) {
            const data::Field *field = model->fieldAt(c);
            // Compared without regard to case, since the SQL writes column names in lower case and
            // keyField is in upper case.
            if (field->fieldName().compare(QLatin1String(listing.keyField), Qt::CaseInsensitive) == 0)
                page->grid->setItemDelegateForColumn(c, new KeyColumnDelegate(page->grid));
        }
        (new ui::ColumnFitter(page->grid))->watchModel();
        PageControl1->addTab(page->grid, QLatin1String(listing.page));

        // The name must be the one the template refers to, and the pipeline reads the same dataset
        // as the grid. That shared cursor is why BitBtn2Click holds the grid's painting back.
        page->pipeline = std::make_unique<report::DatasetPipeline>(QLatin1String(listing.pipeline), page->query);
        page->report = std::make_unique<report::Report>(QLatin1String(listing.reportName));
        page->report->setDocumentName(windowTitle());
        // Loaded before the settings that follow: ppLblName is a label in the template, so its
        // caption can be set only once the template is there. The file is found whatever the case
        // of its name, which matters on case-sensitive file systems.
        page->report->loadFromFile(
            platform::findCaseInsensitive(platform::joinPath(listingFolder(), QLatin1String(listing.templateFile))));
        page->report->setPrinterName(settings.DefaultPrinter);
        page->report->setCaption(QStringLiteral("ppLblName"), settings.CompanyName + u' ' + settings.CompanyRegNo);
        page->report->registerPipeline(page->pipeline.get());
        // The handler name is built from the report name, for example
        // "ppRPluCodePreviewFormCreate", and must match the event name the template carries.
        page->report->registerPreviewHandler(QLatin1String(listing.reportName) + QStringLiteral("PreviewFormCreate"),
                                             [](report::PreviewWindow &window) { window.maximiseAtPageWidth(); });
        m_pages[i] = std::move(page);
    }
    PageControl1->setCurrentIndex(0);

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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // Both buttons share one handler, which tells them apart by the pointer passed. The pointer is
    // captured by value because the loop variable is gone by the time of a click.
    for (QPushButton *b : {BitBtn3, BitBtn2})
        connect(b, &QPushButton::clicked, this, [this, b] { platform::runHandler([&] { BitBtn2Click(b); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
}

TdlgCheckDouble::~TdlgCheckDouble()
{
    // Reports and pipelines go before the datasets they read.
    for (auto &page : m_pages)
        if (page) {
            // Done by hand in the destructor body, while the module and its datasets are still
            // alive; the report goes first because the pipeline is registered with it.
            page->report.reset();
            page->pipeline.reset();
        }
}

// at() throws std::out_of_range for a page beyond the last one, and for a negative page too, since
// the cast turns it into a very large index.
data::Dataset *TdlgCheckDouble::query(int page) const { return m_pages.at(size_t(page))->query; }
report::Report *TdlgCheckDouble::reportOf(int page) const { return m_pages.at(size_t(page))->report.get(); }

void TdlgCheckDouble::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again, but FormShow is meant for the
    // first one. The flag is set before the call, so a FormShow that fails is not repeated.
    if (m_shown)
        return;
    m_shown = true;
    platform::runHandler([this] { FormShow(); });
}

void TdlgCheckDouble::FormShow()
{
    // By now the constructor has run the three queries and loaded the templates, so the slow part
    // is over and the wait box can go.
    framework::CloseWaitBox();
    // Set on all three reports at once, before any of them can be printed; a later change of the
    // setting does not reach an open dialog.
    if (session::appSettings().CachePage == u"T")
        for (auto &page : m_pages)
            page->report->setCachePages(true);
}

void TdlgCheckDouble::BitBtn2Click(QPushButton *sender)
{
    // currentIndex() is -1 for a tab widget without a current page; max turns that into the first
    // page.
    Page &page = *m_pages.at(size_t(std::max(0, PageControl1->currentIndex())));
    // The grid does not follow the report's walk through its query.
    page.grid->setUpdatesEnabled(false);
    // Turns painting back on even when print() throws; otherwise the grid would stay frozen after
    // a failed print.
    struct Restore {
        QTableView *grid;
        ~Restore() { grid->setUpdatesEnabled(true); }
    } restore{page.grid};
    // Only the Preview button selects the screen. Any other sender, a null pointer included, sends
    // the report to the printer.
    page.report->setDevice(sender == BitBtn3 ? report::Device::Screen : report::Device::Printer);
    page.report->setAllowPrintToFile(true);
    page.report->print();
}

// With WA_DeleteOnClose, close() schedules the deletion for later, so the click handler can still
// return through the dialog.
void TdlgCheckDouble::BitBtn1Click() { close(); }

}  // namespace stockanalysis
