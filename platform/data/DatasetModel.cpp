// A table model over a dataset for the grids.

#include "platform/data/DatasetModel.h"

#include "platform/data/Dataset.h"

namespace data {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    if (dataset) {
        // The four signals share one signature, which lets them be connected in a loop. After any
        // of them the columns are worked out afresh.
        for (auto signal : {&Dataset::opened, &Dataset::closed, &Dataset::filterChanged, &Dataset::rowsChanged})
            connect(dataset, signal, this, &DatasetModel::reset);
    }
    reset();
}

void DatasetModel::reset()
{
    beginResetModel();
    m_columns.clear();
    const bool open = m_dataset && m_dataset->isOpen();
    if (!m_namedFields.isEmpty()) {
        for (const QString &name : m_namedFields) {
            const Field *f = open ? m_dataset->findField(name) : nullptr;
            // A missing field keeps its place as -1, so the titles, matched by position, still
            // stand over the right columns. While the dataset is closed this applies to all named
            // columns.
            m_columns.push_back(f ? f->index() : -1);
        }
    } else if (open) {
        for (int i = 0; i < m_dataset->fieldCount(); ++i)
            if (m_dataset->field(i).isVisible())
                m_columns.push_back(i);
    }
    endResetModel();
}

void DatasetModel::refreshColumns() { reset(); }

void DatasetModel::setColumns(const QStringList &fieldNames, const QStringList &titles)
{
    m_namedFields = fieldNames;
    m_titles = titles;
    reset();
}

Field *DatasetModel::fieldAt(int column) const
{
    // Column and field index differ once a field is hidden or the grid names its own: with field 1
    // of three hidden, column 1 shows field 2.
    if (!m_dataset || column < 0 || column >= int(m_columns.size()) || m_columns[size_t(column)] < 0)
        return nullptr;
    return &m_dataset->field(m_columns[size_t(column)]);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0. The QPointer turns null when the
    // dataset is destroyed, which also gives 0.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    const Field *f = fieldAt(index.column());
    if (!f || !index.isValid())
        return {};
    // A lookup or calculation that fails while a grid paints shows an empty
    // cell; the error surfaces where code reads the field.
    try {
        switch (role) {
        case Qt::DisplayRole:
            // The model row is passed on as the record position, so the grid follows the dataset's
            // filtered order.
            return f->formatValue(m_dataset->valueAtRecord(index.row(), f->index()));
        case Qt::EditRole:
            return m_dataset->valueAtRecord(index.row(), f->index());
        case Qt::TextAlignmentRole:
            return int((f->alignment() | Qt::AlignVCenter).toInt());
        default:
            return {};
        }
    } catch (const std::exception &) {
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // With the titles "Name" and "", column 0 shows "Name" and column 1 its field's display
        // label. A column with neither title nor field falls through to the base class, which
        // numbers it from 1.
        if (section >= 0 && section < m_titles.size() && !m_titles[section].isEmpty())
            return m_titles[section];
        if (const Field *f = fieldAt(section))
            return f->displayLabel();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace data
