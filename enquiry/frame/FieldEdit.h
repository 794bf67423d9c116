#pragma once

// A read-only edit that shows one field of a dataset's current row through
// the field's display format, and nothing while the dataset is closed or
// empty.

#include <QLineEdit>
#include <QPointer>

namespace data {
class Dataset;
}

namespace enquiry {

class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    FieldEdit(::data::Dataset *dataset, const QString &fieldName, QWidget *parent = nullptr);

    const QString &fieldName() const { return m_field; }
    // Reads the field again.
    void refresh();

private:
    QPointer<::data::Dataset> m_dataset;
    QString m_field;
};

}  // namespace enquiry
