#pragma once

// A table model over a Dataset for grids: one row per record in the
// dataset's order (as filtered), one column per visible field, or the
// columns a grid names itself.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace data {

class Dataset;
class Field;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    // The field shown in a column; nullptr outside the columns.
    Field *fieldAt(int column) const;
    // Re-reads the visible fields after their metadata changed.
    void refreshColumns();
    // Shows the named fields in this order with these titles (a missing
    // title: the field's display label) instead of the visible fields; a
    // field the dataset lacks gives an empty column. An empty list goes back
    // to the visible fields.
    void setColumns(const QStringList &fieldNames, const QStringList &titles = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the text through the field's display format; EditRole:
    // the value; TextAlignmentRole: the field's alignment.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset();

    QPointer<Dataset> m_dataset;
    std::vector<int> m_columns;  // field index per column; -1 for a missing field
    QStringList m_namedFields;   // the grid's own columns, when it names them
    QStringList m_titles;
};

}  // namespace data
