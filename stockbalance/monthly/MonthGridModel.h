#pragma once

// The monthly grid's model: the grid columns of the monthly table, whose
// stored figures can be edited while editing is switched on.

#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"

#include <functional>

namespace stockbalance::monthly {

class MonthGridModel : public data::DatasetModel {
    Q_OBJECT
public:
    // `save` writes one edit (row, field name, typed text); true when written.
    using SaveEdit = std::function<bool(int row, const QString &field, const QString &text)>;

    MonthGridModel(data::Dataset *dataset, SaveEdit save, QObject *parent = nullptr);

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    SaveEdit m_save;
    bool m_editable = false;
};

}  // namespace stockbalance::monthly
