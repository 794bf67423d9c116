// Dataset fields: their metadata and typed access to the current row's value.

#include "platform/data/Field.h"

#include "platform/core/NumberFormat.h"
#include "platform/data/Dataset.h"

#include <cmath>

namespace data {

// Gives typed, null-tolerant views of one column of a dataset's current row. A field stores
// metadata only: value() fetches the cell through the dataset's current storage row and the
// field's index, and the typed readers and displayText() convert what it returns, so their results
// follow the dataset's cursor. variantToString() and variantToDouble() hold the shared rule that
// null reads as empty text or 0. Writes go back to the dataset through setValue().
QString variantToString(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as no time, so 5 March 2024 00:00:00 reads as
        // "05/03/2024".
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
        // 0.30000000000000004.
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

double variantToDouble(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

Field::Field(Dataset *dataset, FieldKind kind, QString name, QMetaType::Type type, int size, int precision)
    : m_dataset(dataset), m_kind(kind), m_name(std::move(name)), m_type(type), m_size(size), m_precision(precision)
{
}

bool Field::couldHold(const QString &text) const
{
    if (m_type != QMetaType::QString || m_size <= 0)
        return true;
    // Only blanks at the end are discounted: with m_size 3, "AB   " counts as 2 and fits, while
    // "ABCD" counts as 4 and does not.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return n <= m_size;
}

bool Field::isNumeric() const
{
    switch (m_type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

void Field::setDisplayLabel(const QString &label) { m_displayLabel = label; }
void Field::setVisible(bool visible) { m_visible = visible; }
void Field::setDisplayFormat(const QString &format) { m_displayFormat = format; }
void Field::setDisplayWidth(int width) { m_displayWidth = width; }
void Field::setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

int Field::displayWidth() const
{
    // Negative means no width was set; an explicit 0 is kept.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    if (m_type == QMetaType::QString)
        return m_size > 0 ? m_size : 20;
    if (m_type == QMetaType::QDate)
        return 10;
    if (m_type == QMetaType::QDateTime)
        return 18;
    return 10;
}

Qt::Alignment Field::alignment() const
{
    if (m_alignment)
        return m_alignment;
    return isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
}

void Field::copyDisplayFrom(const Field &other)
{
    // The raw label is copied, not displayLabel(): an empty one stays empty, so this field goes on
    // falling back to its own name.
    m_displayLabel = other.m_displayLabel;
    m_displayWidth = other.m_displayWidth;
    m_visible = other.m_visible;
    m_displayFormat = other.m_displayFormat;
    m_alignment = other.m_alignment;
}

QVariant Field::value() const { return m_dataset->valueAt(m_dataset->currentStorageRow(), m_index); }

bool Field::plainValue(PlainValue &out) const
{
    return m_dataset->plainValueAt(m_dataset->currentStorageRow(), m_index, out);
}

bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const { return variantToString(value()); }

int Field::asInteger() const { return int(asLargeInt()); }

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    // Reached when the value has no direct integer form: the text "12.6" fails toLongLong(), is
    // read as 12.6 and rounds to 13.
    return qint64(std::llround(variantToDouble(v)));
}

double Field::asFloat() const { return variantToDouble(value()); }

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

QDate Field::asDate() const { return asDateTime().date(); }

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // Texts need their own rule because QVariant::toBool() takes nearly every non-empty text as
    // true. Here " y " is true, but "N" and "yes" are false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("Y") || s == QLatin1String("1");
    }
    return v.toBool();
}

QString Field::displayText() const { return formatValue(value()); }

QString Field::formatValue(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (!m_displayFormat.isEmpty()) {
        // The number test uses the field's declared type, the date test below the type of the
        // value itself. A value that is neither ignores the format and falls through to the plain
        // text.
        if (isNumeric())
            return platform::formatFloat(m_displayFormat, variantToDouble(v));
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(m_displayFormat);
    }
    return variantToString(v);
}

void Field::setValue(const QVariant &value) { m_dataset->setCurrentValue(m_index, value); }

}  // namespace data
