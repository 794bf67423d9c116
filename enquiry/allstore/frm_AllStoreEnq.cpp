// The all-store enquiry window: header, period grids, footers, exclusion, pack contents and export.

#include "enquiry/allstore/frm_AllStoreEnq.h"

#include "session/AppSettings.h"
#include "enquiry/allstore/AllStoreExport.h"
#include "enquiry/allstore/dm_AllStoreEnq.h"
#include "enquiry/frame/FieldEdit.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace enquiry {

namespace {

// Header fields per row of the header grid.
constexpr int HeaderColumns = 3;

// A one-row table under a grid whose columns follow the grid's widths.
QTableWidget *footerUnder(ui::StripedGrid *grid, int columns, const QString &name)
{
    // The footer shares the grid's parent but is not placed here; the caller puts it in the layout
    // below the grid.
    auto *footer = new QTableWidget(1, columns, grid->parentWidget());
    footer->setObjectName(name);
    footer->horizontalHeader()->hide();
    // An empty row header as wide as the grid's keeps the columns in line.
    footer->setVerticalHeaderLabels({QString()});
    // The row header's width can change after this point, for instance when longer row labels are
    // needed, so it is copied again each time the grid's header reports new geometry.
    QObject::connect(grid->verticalHeader(), &QHeaderView::geometriesChanged, footer,
                     [grid, footer] { footer->verticalHeader()->setFixedWidth(grid->verticalHeader()->width()); });
    footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer->setSelectionMode(QAbstractItemView::NoSelection);
    footer->setFocusPolicy(Qt::NoFocus);
    // The footer has no visible scroll bars of its own. It is moved sideways by the grid's bar
    // through the connection at the end, in that direction only.
    footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setFixedHeight(footer->rowHeight(0) + 2 * footer->frameWidth());
    // Each cell gets its item now, because showFooter sets texts on the existing items without
    // testing for null. The widths copied here are those the grid has at this moment, so the grid
    // has to be sized first; later changes arrive through sectionResized.
    for (int c = 0; c < columns; ++c) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        footer->setItem(0, c, item);
        footer->setColumnWidth(c, grid->columnWidth(c));
    }
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, footer,
                     [footer](int column, int, int width) { footer->setColumnWidth(column, width); });
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, footer->horizontalScrollBar(),
                     &QScrollBar::setValue);
    return footer;
}

}  // namespace

// The data module is made first and handed to the base, so the header and body can bind to its
// datasets while they are built. FormCreate comes last, when every widget and the save dialog
// exist.
TfrmAllStoreEnq::TfrmAllStoreEnq(const AllStoreScreen &screen, QWidget *parent)
    : ItemEnquiryOf(screen.frame, std::make_unique<TdmAllStoreEnq>(screen), parent), m_screen(screen)
{
    buildHeader();
    buildBody();
    // One dialog serves every export and is owned by the window. A file name typed without an
    // extension gets .csv.
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("csv"));
    SaveDialog1->setNameFilters({QStringLiteral("CSV (MS DOS) (*.csv)"), QStringLiteral("All Files (*)")});
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    FormCreate();
}

void TfrmAllStoreEnq::ChangeStore() { module().openItemData(); }

void TfrmAllStoreEnq::buildHeader()
{
    ::data::Dataset *item = module().tblStock;
    ::data::Dataset *totals = module().qrySumBal;
    // The totals are asked first, so a name found in both datasets shows the all-store total. This
    // relies on the module having filled qrySumBal with its columns on construction.
    const auto source = [&](const QString &field) { return totals->findField(field) ? totals : item; };
    // This counts cells, not fields: n / 3 is the row and n % 3 the column. After four plain
    // fields n is 4, so a classification moves it on to 6, takes the whole of row 2 and leaves n
    // at 9 for the next field.
    int n = 0;
    for (const HeaderField &h : std::as_const(m_screen.header)) {
        if (!h.descField.isEmpty()) {
            // A classification: its code, then its description over the rest of the row.
            if (n % HeaderColumns)
                n += HeaderColumns - n % HeaderColumns;
            addCodeRow(n / HeaderColumns, HeaderColumns, h.caption, item, h.field, h.descField, h.labelName);
            n += HeaderColumns;
            continue;
        }
        addHeaderField(n / HeaderColumns, n % HeaderColumns, h.caption, source(h.field), h.field, h.labelName);
        ++n;
    }
    // These fields are bound to the totals only. The transit layout is asked for inside the loop,
    // so a screen that defines no transit fields does not touch it here.
    int row = 0;
    for (const HeaderField &t : std::as_const(m_screen.transit)) {
        transitLayout()->addWidget(new QLabel(t.caption, this), row, 0);
        addField(transitLayout(), row++, 1, totals, t.field);
    }
}

// The model is a child of the grid and goes with it, while the rows stay the module's. The fields
// and titles are parallel lists: the title at a position heads the field at the same position.
ui::StripedGrid *TfrmAllStoreEnq::addGrid(QWidget *parent, ::data::Dataset *rows, const QStringList &fields,
                                          const QStringList &titles, const char *name)
{
    auto *grid = new ui::StripedGrid(parent);
    grid->setObjectName(QLatin1String(name));
    auto *model = new ::data::DatasetModel(rows, grid);
    model->setColumns(fields, titles);
    grid->setModel(model);
    return grid;
}

void TfrmAllStoreEnq::buildBody()
{
    auto *bar = new QHBoxLayout;
    fcImageBtn11 = new QToolButton(this);
    fcImageBtn11->setObjectName(QStringLiteral("fcImageBtn11"));
    fcImageBtn11->setText(QStringLiteral("Excel ->"));
    connect(fcImageBtn11, &QToolButton::clicked, this, [this] { platform::runHandler([this] { fcImageBtn11Click(); }); });
    bar->addStretch();
    bar->addWidget(fcImageBtn11);
    bodyLayout()->addLayout(bar);

    const bool latest = session::appSettings().CostMethod == QLatin1String("LATEST");
    const int charWidth = fontMetrics().averageCharWidth();
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000"));
    // Builds the grid of one period for both layouts below, plain or tabbed. Grids are appended in
    // period order, so a grid's place in the list is its period's index.
    const auto periodGrid = [&](QWidget *parent, int p) {
        const PeriodTab &period = m_screen.periods[p];
        QStringList fields, titles;
        for (const GridColumn &c : std::as_const(m_screen.grid)) {
            // The cells read the period's own field, while the title is looked up by the month
            // name; both tabs thus share their headings.
            fields << periodField(m_screen, period, c.field);
            titles << columnTitle(m_screen, c.field, latest);
        }
        const QByteArray name = "wwDBGrid" + QByteArray::number(p + 1);
        ::data::Dataset *rows = module().periods[p];
        ui::StripedGrid *grid = addGrid(parent, rows, fields, titles, name.constData());
        // The screen's definition gives the widths; the footer row repeats them.
        grid->setFitColumns(false);
        // The selected row is the dataset's current one (the pack contents follow it).
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [rows](const QModelIndex &current) {
                    // Model rows count from 0 and record numbers from 1, so the first row selects
                    // record 1. The selection can also report that no row is current, for example
                    // after a reset, and the dataset is then left where it is.
                    if (current.isValid())
                        platform::runHandler([&] { rows->setRecNo(current.row() + 1); });
                });
        // The widest of the defined width, the title and, for dates, a full date decides, plus two
        // characters of room. With 7-pixel characters, a width of 10 and a title of 84 pixels, the
        // column gets 84 + 14 = 98 pixels.
        for (int c = 0; c < m_screen.grid.size(); ++c)
            grid->setColumnWidth(c, std::max({m_screen.grid[c].width * charWidth,
                                              grid->horizontalHeader()->fontMetrics().horizontalAdvance(titles[c]),
                                              m_screen.grid[c].picture == QLatin1String("DATE") ? dateWidth : 0}) +
                                        2 * charWidth);
        grids << grid;
        return grid;
    };

    // With a single period there are no tabs and PageControl1 is not created; the export takes
    // that to mean period 0.
    if (m_screen.periods.size() == 1) {
        auto *row = new QHBoxLayout;
        ui::StripedGrid *grid = periodGrid(this, 0);
        row->addWidget(grid, 1);
        // This call creates Panel3, so it has to come before the test that adds the panel beside
        // the grid.
        if (m_screen.measurement)
            buildMeasurementPanel(this);
        if (Panel3)
            row->addWidget(Panel3);
        bodyLayout()->addLayout(row, 1);
        if (m_screen.measurement) {
            CheckBox1 = new QCheckBox(QStringLiteral("Measurement Link"), this);
            CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
            connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { Panel3->setVisible(on); });
            PanelPICTURE->layout()->addWidget(CheckBox1);
        }
        setMainGrid(grid);
        // A one-period screen ends here: it gets no footers, exclusion tab or link to sumsChanged,
        // whatever its definition says.
        return;
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs must stay in period order and before any other tab, because the export uses the
    // current tab's index as the period's index. The footers are matched to periods by position in
    // the same way.
    for (int p = 0; p < m_screen.periods.size(); ++p) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("cxTabSheet%1").arg(p + 1));
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ui::StripedGrid *grid = periodGrid(sheet, p);
        layout->addWidget(grid, 1);
        if (m_screen.footers) {
            footers << footerUnder(grid, int(m_screen.grid.size()), QStringLiteral("Footer%1").arg(p + 1));
            layout->addWidget(footers.last());
        }
        PageControl1->addTab(sheet, m_screen.periods[p].caption);
    }
    if (m_screen.exclusion)
        PageControl1->addTab(buildExclusionTab(), QStringLiteral("Filter Criteria"));
    // The module announces sums for each period even when the screen shows no footers, so the
    // index is checked against the footers that exist.
    connect(&module(), &TdmAllStoreEnq::sumsChanged, this, [this](int period) {
        if (period < footers.size())
            showFooter(period);
    });
    bodyLayout()->addWidget(PageControl1, 1);
    setMainGrid(grids.first());
}

void TfrmAllStoreEnq::buildMeasurementPanel(QWidget *parent)
{
    Panel3 = new QWidget(parent);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *layout = new QVBoxLayout(Panel3);
    layout->addWidget(new QLabel(QStringLiteral("Measurement Link Details"), Panel3));
    auto *type = new QGridLayout;
    type->addWidget(new QLabel(QStringLiteral("Stock Type"), Panel3), 0, 0);
    addField(type, 0, 1, module().tblStock, QStringLiteral("TypeName"));
    layout->addLayout(type);
    const QString blanks18(18, QLatin1Char(' '));
    const QStringList fields{"M_QTY", "TotalQty", "M_QTYCODE", "TotalCmIn", "TotalCmOut"};
    // Both grids show the same five fields and differ in their source: this one converts the pack
    // with the selected store's quantities, the next one with the all-store totals.
    wwDBGrid3 = addGrid(Panel3, module().qryStkMea, fields,
                        {blanks18 + "Per", "       Store Balance", "UOM", "        Commit In", "      Commit Out"},
                        "wwDBGrid3");
    wwDBGrid2 = addGrid(Panel3, module().qryAppMea, fields,
                        {blanks18 + "Per", "  All Store Balance", "Code", "        Commit In", "      Commit Out"},
                        "wwDBGrid2");
    // These two grids stripe in the light 3-D colour instead of white.
    for (ui::StripedGrid *g : {wwDBGrid3, wwDBGrid2}) {
        QPalette palette = g->palette();
        palette.setColor(QPalette::ToolTipBase, palette.color(QPalette::Midlight));
        g->setPalette(palette);
        layout->addWidget(g);
    }
    Panel3->setMinimumWidth(420);
    // Hidden until the "Measurement Link" box is ticked. The module fills both result sets all the
    // same, so showing the panel needs no query.
    Panel3->hide();
}

QWidget *TfrmAllStoreEnq::buildExclusionTab()
{
    auto *sheet = new QWidget(PageControl1);
    sheet->setObjectName(QStringLiteral("cxTabSheet5"));
    auto *layout = new QVBoxLayout(sheet);
    layout->addWidget(new QLabel(QStringLiteral("Store Exclude Selection"), sheet));
    ListView1 = new QTreeWidget(sheet);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Store"), QStringLiteral("Description")});
    ListView1->setRootIsDecorated(false);
    ::data::Dataset *stores = module().tblStore;
    // The list is read once, while the window is built, so the store table must already hold its
    // rows. The boxes start unticked, which means no store is left out.
    for (int pos = 0; pos < stores->recordCount(); ++pos) {
        auto *item = new QTreeWidgetItem(ListView1);
        // The first column has to stay the store's code: DataRefreshClick reads its text back as
        // the list of stores to exclude.
        item->setText(0, ::data::variantToString(stores->valueAtRecord(pos, stores->fieldByName("M_CODE").index())));
        item->setText(1, ::data::variantToString(stores->valueAtRecord(pos, stores->fieldByName("M_DESC").index())));
        // The flags leave out selection and editing, so a row can only be ticked. Setting a check
        // state is also what makes the box appear.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    layout->addWidget(ListView1, 1);
    auto *buttons = new QHBoxLayout;
    BitBtnRefresh = new QPushButton(QStringLiteral("Data Refresh"), sheet);
    BitBtnRefresh->setObjectName(QStringLiteral("BitBtn1"));
    BitBtnTick = new QPushButton(QStringLiteral("Tick"), sheet);
    BitBtnTick->setObjectName(QStringLiteral("BitBtn2"));
    BitBtnUntick = new QPushButton(QStringLiteral("Un-tick"), sheet);
    BitBtnUntick->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtnRefresh, &QPushButton::clicked, this, [this] { platform::runHandler([this] { DataRefreshClick(); }); });
    connect(BitBtnTick, &QPushButton::clicked, this, [this] { platform::runHandler([this] { TickClick(true); }); });
    connect(BitBtnUntick, &QPushButton::clicked, this, [this] { platform::runHandler([this] { TickClick(false); }); });
    for (QPushButton *b : {BitBtnRefresh, BitBtnTick, BitBtnUntick})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    return sheet;
}

void TfrmAllStoreEnq::showFooter(int period)
{
    QTableWidget *footer = footers.value(period);
    if (!footer)
        return;
    // The texts are keyed by month name, for year tabs too, so the grid definition's field is used
    // as it stands and not its year twin. A column that has no sum finds no text and its cell is
    // cleared.
    const QHash<QString, QString> texts = turnoverFooter(module().periodSums(period));
    for (int c = 0; c < m_screen.grid.size(); ++c)
        footer->item(0, c)->setText(texts.value(m_screen.grid[c].field));
}

void TfrmAllStoreEnq::DataRefreshClick()
{
    // A tick means the store is left out. With nothing ticked the list is empty and every store
    // comes back.
    QStringList excluded;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            excluded << ListView1->topLevelItem(i)->text(0);
    module().excludeStores(excluded);
    // The grids and footers follow the module's own signals; this brings the header fields into
    // line with the new totals.
    refreshFields();
}

void TfrmAllStoreEnq::TickClick(bool ticked)
{
    // Only the boxes change here. The rows and sums keep the earlier exclusion until "Data
    // Refresh" is pressed.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

QString TfrmAllStoreEnq::AskExportFileName(const QString &proposed)
{
    SaveDialog1->selectFile(proposed);
    // Cancelling gives an empty name, which the caller takes as "no export"; an accepted dialog
    // without a chosen file ends the same way.
    if (platform::Modal::exec(SaveDialog1) != QDialog::Accepted)
        return {};
    return SaveDialog1->selectedFiles().value(0);
}

void TfrmAllStoreEnq::fcImageBtn11Click()
{
    ::data::Dataset *items = module().tblStock;
    if (items->isEmpty())
        return;
    // The tab in front decides which period is exported. The exclusion tab stands after the period
    // tabs, so its index is past the last period and is turned away below.
    const int period = PageControl1 ? PageControl1->currentIndex() : 0;
    if (period < 0 || period >= module().periods.size())
        return;  // the exclusion tab
    ::data::Dataset *rows = module().periods[period];
    if (rows->isEmpty())
        return;
    const PeriodTab &tab = m_screen.periods[period];
    const QString sku = items->fieldByName(QStringLiteral("M_PLUCODE")).asString();
    const QString description = items->fieldByName(QStringLiteral("M_DESC")).asString();

    // Closing the window while the save dialog is up waits for the export.
    m_exporting = true;
    QString path;
    // The flag must be cleared on an exception as well; left set, it would make closeEvent refuse
    // every later attempt to close the window.
    try {
        path = AskExportFileName(exportFileName(tab, sku)).trimmed();
    } catch (...) {
        m_exporting = false;
        throw;
    }
    m_exporting = false;
    // The close is posted to the event loop instead of run here, so the code below still goes on
    // to write the file. By then m_exporting is false and closeEvent lets the window go.
    if (m_closeWhenDone)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    if (path.isEmpty())
        return;

    // The rows are those of the item the dialog was opened for: nothing moves while it is up.
    QStringList fields;
    // The period's own fields are read in the order of exportColumns, the same order in which the
    // header line names them, so values and titles stay in step even where a column repeats.
    for (const QString &f : std::as_const(m_screen.exportColumns))
        fields << periodField(m_screen, tab, f);
    const bool latest = session::appSettings().CostMethod == QLatin1String("LATEST");
    const QStringList lines = QStringList{exportHeader(m_screen, latest)} + exportRows(*rows, fields, sku, description);
    // Written whole or not at all: a failure leaves the earlier file as it was.
    platform::writeFileAtomically(path, exportText(lines));
    // Reached only if the write did not throw, so the message is not shown for a failed export.
    platform::Messages::information(exportMessage(tab, sku));
}

void TfrmAllStoreEnq::closeEvent(QCloseEvent *event)
{
    // The request is refused for now but remembered; fcImageBtn11Click asks for the close again
    // once the save dialog has returned.
    if (m_exporting) {
        m_closeWhenDone = true;
        event->ignore();
        return;
    }
    ItemEnquiryOf::closeEvent(event);
}

}  // namespace enquiry
