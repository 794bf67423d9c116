// The multi-store grid view window.

#include "stockbalance/crosstab/dlg_StkBalGridView_Store.h"

#include "platform/core/Messages.h"
#include "platform/ui/GridColumns.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace stockbalance::crosstab {

// Builds an empty window; rows come only with loadRows(). The three action buttons go through
// platform::runHandler, so an error raised by an export arises inside it, while Close is connected
// straight to reject().
TdlgStkBalGridView_Store::TdlgStkBalGridView_Store(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgStkBalGridView_Store"));
    setWindowTitle(QStringLiteral("Stock Balance Grid View - Multi Store"));
    resize(1024, 675);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // The button is taken by reference to a pointer, so the lambda fills the member itself. The
    // inner slot copies `f`, because it runs long after this call has ended.
    auto button = [this, top](QPushButton *&b, const char *name, const QString &text, void (TdlgStkBalGridView_Store::*f)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and the Enter key could
        // then trigger Expand or Export.
        b->setAutoDefault(false);
        top->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, f] { platform::runHandler([this, f] { (this->*f)(); }); });
    };
    button(cxButton1, "cxButton1", QStringLiteral("Expand"), &TdlgStkBalGridView_Store::cxButton1Click);
    button(cxButton2, "cxButton2", QStringLiteral("Collapse"), &TdlgStkBalGridView_Store::cxButton2Click);
    button(BitBtn3, "BitBtn3", QStringLiteral("Export"), &TdlgStkBalGridView_Store::BitBtn3Click);
    cxButton3 = new QPushButton(QStringLiteral("Close"), this);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    top->addWidget(cxButton3);
    top->addStretch();
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(top);
    m_model = new QStandardItemModel(this);
    cxGrid1 = new QTreeView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    // The export writes m_grid, not the model, so a cell edited on screen would never reach the
    // file.
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setAlternatingRowColors(true);
    layout->addWidget(cxGrid1);
}

// Replaces the whole content: m_grid keeps the grouped lines for the export, and the model gets a
// tree built from them. It relies on the line order of groupGridRows(), where each group row comes
// before the rows that belong to it.
void TdlgStkBalGridView_Store::loadRows(data::Dataset &source)
{
    m_grid = groupGridRows(source);
    // clear() removes the column headers together with the rows, so the captions have to be set
    // after it.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(m_grid.captions);
    // parents[0] stays the root, `group` is the latest level 0 row and parents[1] the latest group
    // row of either level. For levels 0, 1, 2, 2, 1, 2 the first two balance rows go under the
    // first item and the last one under the second. A balance row needs a group row before it, as
    // parents[1] starts null.
    QStandardItem *parents[2] = {m_model->invisibleRootItem(), nullptr};
    QStandardItem *group = nullptr;
    for (const GridLine &line : std::as_const(m_grid.lines)) {
        if (line.level < 2) {
            auto *item = new QStandardItem(line.text);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            (line.level == 0 ? parents[0] : group)->appendRow(item);
            if (line.level == 0)
                group = item;
            parents[1] = item;
            continue;
        }
        QList<QStandardItem *> cells;
        for (const QVariant &v : line.values) {
            auto *cell = new QStandardItem;
            // Date-times lose their time of day for display. Other values keep their type, so
            // numbers remain numbers in the model.
            cell->setData(v.typeId() == QMetaType::QDateTime ? QVariant(v.toDate()) : v, Qt::DisplayRole);
            cells << cell;
        }
        parents[1]->appendRow(cells);
    }
    // Spans belong to the view and refer to existing rows, so they are set once the tree is
    // complete. Without them a group's text would be confined to the first column.
    for (int r = 0; r < m_model->rowCount(); ++r)
        cxGrid1->setFirstColumnSpanned(r, QModelIndex(), true);
    // The same for the item rows, which sit one level down under each grouping code. Balance rows
    // are not spanned, as they need all their columns.
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int i = 0; i < m_model->item(r)->rowCount(); ++i)
            cxGrid1->setFirstColumnSpanned(i, m_model->index(r, 0), true);
    // Many store columns do not fit the window: each takes its content's
    // width and the grid scrolls sideways.
    ui::fitColumns(cxGrid1);
}

// Without a source the window still opens and keeps what it had, which is nothing for a new
// window. The call returns when the window is closed.
void TdlgStkBalGridView_Store::ShowData(data::Dataset *source)
{
    if (source)
        loadRows(*source);
    platform::Modal::exec(this);
}

void TdlgStkBalGridView_Store::cxButton1Click() { cxGrid1->expandAll(); }

void TdlgStkBalGridView_Store::cxButton2Click() { cxGrid1->collapseAll(); }

void TdlgStkBalGridView_Store::BitBtn3Click()
{
    // libxlsxwriter writes the Office Open XML workbook: the file is offered
    // as .xlsx, which LibreOffice and Excel open without a format warning.
    QFileDialog save(this, QStringLiteral("Export"));
    save.setObjectName(QStringLiteral("SaveDialog"));
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setNameFilter(QStringLiteral("*.xlsx"));
    // A cancelled dialog or an empty selection ends the export quietly; the second test also
    // protects constFirst(), which needs a non-empty list.
    if (platform::Modal::exec(&save) != QDialog::Accepted || save.selectedFiles().isEmpty())
        return;
    exportTo(save.selectedFiles().constFirst());
}

// Any suffix counts as an extension: "stock" becomes "stock.xlsx", but "stock.v2" is left alone
// because "v2" is its suffix. The whole grid is written, whichever groups are collapsed on screen.
void TdlgStkBalGridView_Store::exportTo(QString fileName)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xlsx");
    writeGridWorkbook(m_grid, fileName);
}

}  // namespace stockbalance::crosstab
