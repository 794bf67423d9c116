// The monthly grid's editable model.

#include "stockbalance/monthly/MonthGridModel.h"

#include "stockbalance/monthly/MonthFigures.h"

#include <QTimer>

namespace stockbalance::monthly {

// Shows the monthly columns over a dataset and hands each accepted edit to a callback instead of
// storing it itself. The titles and the edit rights come from the same column table, so a model
// column number is also a position in that table. setData relies on flags for permission, then
// leaves the save to the event loop.
MonthGridModel::MonthGridModel(data::Dataset *dataset, SaveEdit save, QObject *parent)
    : data::DatasetModel(dataset, parent), m_save(std::move(save))
{
    QStringList fields, titles;
    for (const GridColumn &c : gridColumns()) {
        fields << QLatin1String(c.field);
        titles << QLatin1String(c.title);
    }
    setColumns(fields, titles);
}

Qt::ItemFlags MonthGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = data::DatasetModel::flags(index);
    const auto &columns = gridColumns();
    if (m_editable && index.isValid() && index.column() < int(columns.size()) && columns[size_t(index.column())].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MonthGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The save re-reads the rows, which resets the model: it runs once the
    // editor has closed.
    const int row = index.row();
    const QString field = QLatin1String(gridColumns()[size_t(index.column())].field);
    const QString text = value.toString();
    // Row, field and text are copied because the index may be stale by then. With the model as
    // context, the call is dropped if the model is destroyed first. The true below means accepted,
    // not saved.
    QTimer::singleShot(0, this, [this, row, field, text] { m_save(row, field, text); });
    return true;
}

}  // namespace stockbalance::monthly
