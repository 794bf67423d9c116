#pragma once

// A field of a Dataset: its metadata and typed access to its value in the
// dataset's current row.

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace data {

class Dataset;
struct PlainValue;

enum class FieldKind { Data, Lookup, Calculated };

class Field {
public:
    Field(Dataset *dataset, FieldKind kind, QString name, QMetaType::Type type, int size, int precision);

    const QString &fieldName() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    QMetaType::Type dataType() const { return m_type; }
    int size() const { return m_size; }  // characters for texts
    int precision() const { return m_precision; }
    int index() const { return m_index; }
    Dataset *dataset() const { return m_dataset; }
    bool isNumeric() const;
    // Whether a text column could equal the text: the database compares
    // without trailing blanks, and a longer text than the column never
    // matches (and over an index the database refuses it outright).
    bool couldHold(const QString &text) const;

    // Display metadata, settable at run time; kept across re-opening.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label);
    int displayWidth() const;
    void setDisplayWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);

    // Value in the current row; null when there is none. A null value reads
    // as "" or 0.
    QVariant value() const;
    // The same in place, when the dataset stores it plainly (a data field of
    // a plain type, in a current row); false otherwise: read value() then.
    bool plainValue(PlainValue &out) const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    bool asBoolean() const;
    // The value as a grid shows it: numbers through the display format.
    QString displayText() const;
    // A value of this field as displayed (numbers through formatFloat with
    // the display format, dates "dd/MM/yyyy" unless a format is set).
    QString formatValue(const QVariant &value) const;

    // Sets the value of a calculated field (inside the dataset's calculation
    // handler) or of any field of an in-memory dataset.
    void setValue(const QVariant &value);

private:
    friend class Dataset;
    void copyDisplayFrom(const Field &other);

    Dataset *m_dataset;
    FieldKind m_kind;
    QString m_name;
    QMetaType::Type m_type;
    int m_size;
    int m_precision;
    int m_index = -1;
    bool m_isChar = false;  // fixed-length text: read right-trimmed

    QString m_displayLabel;
    int m_displayWidth = -1;
    bool m_visible = true;
    QString m_displayFormat;
    Qt::Alignment m_alignment;

    // Lookup definition.
    QStringList m_keyFields;
    Dataset *m_lookupDataset = nullptr;
    QStringList m_lookupKeyFields;
    QString m_lookupResultField;
    // The lookup's field indexes in both datasets, worked out once per
    // layout of their fields: lookups are read on every row.
    struct LookupPlan {
        quint64 layout = 0;
        quint64 sourceLayout = 0;
        std::vector<int> keys;
        std::vector<int> sourceKeys;
        int result = -1;
        QString indexName;
    };
    // Shared, so a lookup being read keeps its plan while a nested lookup
    // (a key that is itself a lookup) may replace it.
    mutable std::shared_ptr<const LookupPlan> m_lookupPlan;
};

// Conversions shared by fields, filters and locate: null reads as "" or 0.
QString variantToString(const QVariant &v);
double variantToDouble(const QVariant &v);

}  // namespace data
