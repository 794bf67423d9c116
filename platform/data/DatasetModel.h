#pragma once

// A table model over a Dataset for grids: one row per record in the
// dataset's order (as filtered), one column per visible field.

#include <QAbstractTableModel>
#include <QPointer>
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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the text through the field's display format; EditRole:
    // the value; TextAlignmentRole: the field's alignment.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset();

    QPointer<Dataset> m_dataset;
    std::vector<int> m_columns;  // field indexes of the visible fields
};

}  // namespace data
