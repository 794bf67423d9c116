// Row values of a Dataset: stored, looked up and calculated; the view of
// the rows (filter and index order) and the cursor over it.

#include "platform/data/Dataset.h"
#include "platform/data/FilterExpression.h"

#include <algorithm>
#include <cmath>

namespace data {

namespace {

[[noreturn]] void raise(const QString &message) { throw DatabaseError(message.toStdString()); }

// Lookup chains deeper than this are taken as a cycle and read null.
constexpr int kMaxLookupDepth = 16;

QString keyPart(const QVariant &v, bool caseInsensitive)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODateWithMs);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return caseInsensitive ? v.toString().toLower() : v.toString();
    }
}

// Ordering of index fields: null first, numbers and dates by value, texts
// by their characters.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const int ta = a.typeId(), tb = b.typeId();
    const auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Short
               || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
    };
    if (numeric(ta) && numeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) && (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        const QDateTime x = ta == QMetaType::QDate ? a.toDate().startOfDay() : a.toDateTime();
        const QDateTime y = tb == QMetaType::QDate ? b.toDate().startOfDay() : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString());
}

}  // namespace

// --- Values ----------------------------------------------------------------

int Dataset::currentStorageRow() const
{
    if (m_calcOverrideRow >= 0)
        return m_calcOverrideRow;
    if (!m_open || m_pos < 0 || m_pos >= recordCount())
        return -1;
    return storageRow(m_pos);
}

QVariant Dataset::valueAtRecord(int position, int fieldIndex) const
{
    if (!m_open || position < 0 || position >= recordCount())
        return {};
    return valueAt(storageRow(position), fieldIndex);
}

QVariant Dataset::valueAt(int row, int fieldIndex, int depth) const
{
    if (row < 0 || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return {};
    if (fieldIndex < m_dataColumns)
        return m_values[size_t(row) * size_t(m_dataColumns) + size_t(fieldIndex)];
    const Field &f = *m_fields[size_t(fieldIndex)];
    if (f.kind() == FieldKind::Lookup)
        return lookupValue(f, row, depth);
    return calculatedValue(row, fieldIndex);
}

QString Dataset::rowKey(int row, const std::vector<int> &fields, bool caseInsensitive, int depth) const
{
    if (fields.size() == 1)
        return keyPart(valueAt(row, fields.front(), depth), caseInsensitive);
    QString key;
    for (int idx : fields) {
        key += keyPart(valueAt(row, idx, depth), caseInsensitive);
        key += QChar(0x1f);
    }
    return key;
}

QVariant Dataset::lookupValue(const Field &f, int row, int depth) const
{
    const Dataset *source = f.m_lookupDataset;
    if (!source || !source->isOpen() || depth > kMaxLookupDepth)
        return {};
    std::vector<int> keys;
    for (const QString &k : f.m_keyFields) {
        const int idx = indexOfField(k);
        if (idx < 0)
            return {};
        keys.push_back(idx);
    }
    LookupCache &cache = m_lookupCaches[&f];
    if (!cache.built) {
        std::vector<int> sourceKeys;
        for (const QString &k : f.m_lookupKeyFields) {
            const int idx = source->indexOfField(k);
            if (idx < 0)
                raise(QStringLiteral("%1: lookup key field '%2' not found in %3.").arg(objectName(), k, source->objectName()));
            sourceKeys.push_back(idx);
        }
        const int result = source->indexOfField(f.m_lookupResultField);
        if (result < 0)
            raise(QStringLiteral("%1: lookup result field '%2' not found in %3.")
                      .arg(objectName(), f.m_lookupResultField, source->objectName()));
        const int n = source->recordCount();
        cache.values.reserve(n);
        for (int pos = 0; pos < n; ++pos) {
            const int r = source->storageRow(pos);
            const QString key = source->rowKey(r, sourceKeys, false, depth + 1);
            if (!cache.values.contains(key))  // the first match in the lookup dataset's order
                cache.values.insert(key, source->valueAt(r, result, depth + 1));
        }
        cache.built = true;
    }
    return cache.values.value(rowKey(row, keys, false, depth + 1));
}

QVariant Dataset::calculatedValue(int row, int fieldIndex) const
{
    if (m_inCalc && row == m_calcOverrideRow)
        return m_calcValues[size_t(fieldIndex)];  // being filled: what the handler set so far
    if (!m_onCalcFields || m_inCalc)
        return {};
    if (m_calcRow != row) {
        std::fill(m_calcValues.begin(), m_calcValues.end(), QVariant());
        struct Restore {
            const Dataset *d;
            ~Restore()
            {
                d->m_inCalc = false;
                d->m_calcOverrideRow = -1;
            }
        } restore{this};
        m_inCalc = true;
        m_calcOverrideRow = row;
        m_calcRow = -1;
        m_onCalcFields(const_cast<Dataset &>(*this));
        m_calcRow = row;
    }
    return m_calcValues[size_t(fieldIndex)];
}

void Dataset::setCurrentValue(int fieldIndex, const QVariant &value)
{
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        raise(QStringLiteral("%1: the field is not part of the open dataset.").arg(objectName()));
    const Field &f = *m_fields[size_t(fieldIndex)];
    if (f.kind() == FieldKind::Calculated) {
        if (!m_inCalc)
            raise(QStringLiteral("%1: the calculated field %2 is set only while calculating.").arg(objectName(), f.fieldName()));
        m_calcValues[size_t(fieldIndex)] = value;
        return;
    }
    const int row = currentStorageRow();
    if (f.kind() != FieldKind::Data || !m_inMemory || row < 0 || m_inCalc)
        raise(QStringLiteral("%1: the field %2 cannot be modified.").arg(objectName(), f.fieldName()));
    m_values[size_t(row) * size_t(m_dataColumns) + size_t(fieldIndex)] = value;
    invalidateCaches();
    emit rowsChanged();
}

// --- View and cursor -----------------------------------------------------------

void Dataset::afterOpen()
{
    m_open = true;
    ++m_generation;
    invalidateCaches();
    m_filterExpr.reset();
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        try {
            m_filterExpr = FilterExpression::parse(m_filterText, *this);
        } catch (...) {
            close();
            throw;
        }
    }
    rebuildView();
    m_pos = recordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    emit opened();
    setPosition(m_pos);
}

void Dataset::rebuildView()
{
    m_locateIndexes.clear();
    const bool filter = m_filtered && m_filterExpr;
    std::vector<int> sortFields;
    if (!m_indexFieldNames.isEmpty() && m_open)
        sortFields = fieldIndexes(m_indexFieldNames);
    m_hasView = filter || !sortFields.empty();
    m_view.clear();
    if (!m_hasView)
        return;
    m_view.reserve(size_t(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r)
        if (!filter || m_filterExpr->matches(*this, r))
            m_view.push_back(r);
    if (!sortFields.empty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (int idx : sortFields) {
                const int c = compareValues(valueAt(a, idx), valueAt(b, idx));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
}

int Dataset::recordCount() const
{
    if (!m_open)
        return 0;
    return m_hasView ? int(m_view.size()) : m_rowCount;
}

int Dataset::positionOfRow(int row) const
{
    if (!m_hasView)
        return row < m_rowCount ? row : -1;
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

void Dataset::setPosition(int pos, bool notify)
{
    m_pos = pos;
    m_calcRow = -1;  // calculated values are worked out afresh for the new row
    if (!notify)
        return;
    // Details follow first, so that a handler of currentChanged sees them.
    const QList<Dataset *> details = m_details;
    for (Dataset *d : details)
        d->masterMoved();
    emit currentChanged();
}

int Dataset::recNo() const { return m_pos < 0 ? 0 : m_pos + 1; }

void Dataset::setRecNo(int recNo)
{
    const int n = recordCount();
    if (n == 0)
        return;
    const int pos = std::clamp(recNo, 1, n) - 1;
    m_bof = m_eof = false;
    if (pos != m_pos)
        setPosition(pos);
}

void Dataset::first()
{
    const int n = recordCount();
    m_bof = true;
    m_eof = n == 0;
    if (n > 0 && m_pos != 0)
        setPosition(0);
}

void Dataset::last()
{
    const int n = recordCount();
    m_eof = true;
    m_bof = n == 0;
    if (n > 0 && m_pos != n - 1)
        setPosition(n - 1);
}

void Dataset::next() { moveBy(1); }

void Dataset::prior() { moveBy(-1); }

int Dataset::moveBy(int distance)
{
    const int n = recordCount();
    if (n == 0 || distance == 0)
        return 0;
    const int target = m_pos + distance;
    const int pos = std::clamp(target, 0, n - 1);
    m_eof = target > n - 1;
    m_bof = target < 0;
    const int moved = pos - m_pos;
    if (moved != 0)
        setPosition(pos);
    return moved;
}

// --- Search ----------------------------------------------------------------------

bool Dataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    const std::vector<int> fields = fieldIndexes(fieldNames);
    if (fields.empty() || int(fields.size()) != values.size())
        raise(QStringLiteral("%1: locate on %2 needs one value per field.").arg(objectName(), fieldNames));
    if (!m_open)
        return false;
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    std::vector<QString> wanted;
    for (const QVariant &v : values)
        wanted.push_back(keyPart(v, ci));
    const int n = recordCount();
    int found = -1;
    if (!options.testFlag(LocateOption::PartialKey)) {
        // Repeated exact locates (a per-row lookup in report code) use a
        // hash of the visible rows, built once per view.
        QString indexName = fieldNames.toLower() + (ci ? QStringLiteral("|ci") : QString());
        auto it = m_locateIndexes.find(indexName);
        if (it == m_locateIndexes.end()) {
            QHash<QString, int> index;
            index.reserve(n);
            // Walk backwards so that the first row of a key is the one kept.
            for (int pos = n - 1; pos >= 0; --pos)
                index.insert(rowKey(storageRow(pos), fields, ci), pos);
            it = m_locateIndexes.insert(indexName, index);
        }
        QString key;
        if (wanted.size() == 1) {
            key = wanted.front();
        } else {
            for (const QString &w : wanted)
                key += w + QChar(0x1f);
        }
        found = it->value(key, -1);
    } else {
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (int pos = 0; pos < n && found < 0; ++pos) {
            const int row = storageRow(pos);
            bool all = true;
            for (size_t i = 0; i < fields.size() && all; ++i)
                all = keyPart(valueAt(row, fields[i]), false).startsWith(wanted[i], cs);
            if (all)
                found = pos;
        }
    }
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    if (found != m_pos)
        setPosition(found);
    return true;
}

QString Dataset::bookmark() const
{
    const int row = currentStorageRow();
    if (row < 0)
        return {};
    return QStringLiteral("%1:%2").arg(m_generation).arg(row);
}

bool Dataset::gotoBookmark(const QString &bookmark)
{
    const QStringList parts = bookmark.trimmed().split(QLatin1Char(':'));
    bool okGen = false, okRow = false;
    if (parts.size() != 2 || !m_open)
        return false;
    const int generation = parts[0].toInt(&okGen);
    const int row = parts[1].toInt(&okRow);
    if (!okGen || !okRow || generation != m_generation || row < 0 || row >= m_rowCount)
        return false;
    const int pos = positionOfRow(row);
    if (pos < 0)
        return false;
    m_bof = m_eof = false;
    if (pos != m_pos)
        setPosition(pos);
    return true;
}

void Dataset::setIndexFieldNames(const QString &names)
{
    if (names == m_indexFieldNames)
        return;
    const QString previous = m_indexFieldNames;
    m_indexFieldNames = names;
    if (!m_open)
        return;
    try {
        rebuildView();
    } catch (...) {
        m_indexFieldNames = previous;
        rebuildView();
        throw;
    }
    m_bof = true;
    m_eof = recordCount() == 0;
    emit filterChanged();
    setPosition(recordCount() > 0 ? 0 : -1);
}

bool Dataset::findKey(const QVariantList &keyValues)
{
    const QStringList index = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (index.isEmpty() || keyValues.isEmpty() || keyValues.size() > index.size())
        raise(QStringLiteral("%1: a key search needs an index and at most one value per index field.").arg(objectName()));
    return locate(index.mid(0, keyValues.size()).join(QLatin1Char(';')), keyValues);
}

// --- Filter --------------------------------------------------------------------------

void Dataset::setFilter(const QString &text)
{
    if (text == m_filterText)
        return;
    const QString previous = m_filterText;
    m_filterText = text;
    if (m_filtered && m_open) {
        try {
            setFiltered(false);
            setFiltered(true);
        } catch (...) {
            m_filterText = previous;
            setFiltered(true);
            throw;
        }
    }
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == m_filtered && !(filtered && m_open && !m_filterExpr && !m_filterText.trimmed().isEmpty()))
        return;
    std::unique_ptr<FilterExpression> expr;
    if (filtered && m_open && !m_filterText.trimmed().isEmpty())
        expr = FilterExpression::parse(m_filterText, *this);  // raises before anything changes
    m_filtered = filtered;
    if (!m_open)
        return;
    m_filterExpr = std::move(expr);
    m_calcRow = -1;
    rebuildView();
    m_bof = true;
    m_eof = recordCount() == 0;
    emit filterChanged();
    setPosition(recordCount() > 0 ? 0 : -1);
}

}  // namespace data
