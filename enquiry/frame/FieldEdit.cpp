// Read-only edit bound to one field of a dataset.

#include "enquiry/frame/FieldEdit.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace enquiry {

// Keeps a read-only edit in step with one dataset field: opening, closing, moving and filtering
// the dataset each lead to refresh, which reads the value again.
FieldEdit::FieldEdit(::data::Dataset *dataset, const QString &fieldName, QWidget *parent)
    : QLineEdit(parent), m_dataset(dataset), m_field(fieldName)
{
    setObjectName(QStringLiteral("edt") + fieldName);
    setReadOnly(true);
    for (auto signal : {&::data::Dataset::opened, &::data::Dataset::closed, &::data::Dataset::currentChanged,
                        &::data::Dataset::filterChanged})
        connect(dataset, signal, this, &FieldEdit::refresh);
    refresh();
}

void FieldEdit::refresh()
{
    // Text stays empty when the dataset is gone, closed or empty, or lacks the field, so no old
    // value remains.
    QString text;
    if (m_dataset && m_dataset->isOpen() && !m_dataset->isEmpty())
        if (const ::data::Field *f = m_dataset->findField(m_field)) {
            text = f->displayText();
            setAlignment(f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft);
        }
    setText(text);
    // Shows the start of a long value; setText leaves the cursor at its end.
    setCursorPosition(0);
}

}  // namespace enquiry
