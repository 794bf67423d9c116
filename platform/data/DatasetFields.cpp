// Fields of a Dataset: data fields kept across opens, lookup and calculated
// fields, and the values they read.

#include "platform/data/Dataset.h"
#include "platform/data/RowKeys.h"

#include <algorithm>
#include <atomic>

namespace data {

namespace {

// Lookup chains deeper than this are taken as a cycle and read null.
constexpr int kMaxLookupDepth = 16;

// Both counters are shared by all datasets, so a number handed out once is not given to another
// dataset. Stamps can therefore be compared for plain equality, with no need to ask which dataset
// one came from.
std::atomic<quint64> layouts{0};
std::atomic<quint64> indexEpochs{0};

}  // namespace

// --- Fields --------------------------------------------------------------------

void Dataset::buildFields(const QList<Column> &columns)
{
    // Field objects outlive a rebuild, so pointers to them stay valid across opens. Index -1 marks
    // a field as not yet placed; one whose column is gone from the new set keeps it.
    for (auto &f : m_dataFields)
        f->m_index = -1;
    m_fields.clear();
    m_fieldIndex.clear();
    m_fieldsAsWritten.clear();
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        Field *f = nullptr;
        // A kept field is taken over by name, ignoring case, but not once an earlier column of
        // this pass has claimed it. Two columns of the same name thus get a Field each.
        for (auto &old : m_dataFields)
            if (old->m_index < 0 && old->fieldName().compare(c.name, Qt::CaseInsensitive) == 0)
                f = old.get();
        if (!f) {
            m_dataFields.push_back(std::make_unique<Field>(this, FieldKind::Data, c.name, c.type, c.size, c.precision));
            f = m_dataFields.back().get();
        }
        f->m_name = c.name;
        f->m_type = c.type;
        f->m_size = c.size;
        f->m_precision = c.precision;
        f->m_isChar = c.fixedChar;
        f->m_index = i;
        // Insert replaces an earlier entry, so of several columns with the same name the last one
        // answers a search by name.
        m_fieldIndex.insert(c.name.toLower(), i);
        m_fields.push_back(f);
    }
    // This is the border valueAt relies on: an index below it reads m_values, one at or above it
    // is a lookup or calculated field.
    m_dataColumns = int(columns.size());
    // Lookup and calculated fields follow the data fields.
    for (auto &extra : m_extraFields) {
        const QString key = extra->fieldName().toLower();
        extra->m_index = -1;
        if (m_fieldIndex.contains(key))
            continue;  // a data column of the same name wins
        extra->m_index = int(m_fields.size());
        m_fieldIndex.insert(key, extra->m_index);
        m_fields.push_back(extra.get());
    }
    // One slot per field, data fields included, lets the plain field index address a calculated
    // value without a conversion.
    m_calcValues.assign(m_fields.size(), QVariant());
    // The new stamp outdates the lookup plans that hold field indexes of the previous layout, both
    // those of this dataset and those of datasets looking up in it.
    m_layout = ++layouts;
}

Field *Dataset::findField(const QString &name) const
{
    openIfPending();
    // Report code asks for the same few names on every row.
    if (Field *known = m_fieldsAsWritten.value(name, nullptr))
        return known;
    // The lower-case search runs once per spelling: "Name" and "NAME" each get an entry in
    // m_fieldsAsWritten pointing to the same field. buildFields empties that map, since a name may
    // lead to another field afterwards.
    const auto it = m_fieldIndex.constFind(name.toLower());
    if (it == m_fieldIndex.constEnd()) {
        // Lookup and calculated fields are reachable before the first open.
        for (const auto &e : m_extraFields)
            if (e->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return e.get();
        return nullptr;
    }
    Field *f = m_fields.at(size_t(it.value()));
    m_fieldsAsWritten.insert(name, f);
    return f;
}

Field &Dataset::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        raiseDatabaseError(QStringLiteral("%1: Field '%2' not found.").arg(objectName().isEmpty() ? QStringLiteral("Dataset") : objectName(), name));
    return *f;
}

int Dataset::indexOfField(const QString &name) const
{
    const Field *f = findField(name);
    return f ? f->index() : -1;
}

std::vector<int> Dataset::fieldIndexes(const QString &names) const
{
    std::vector<int> out;
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Field &f = fieldByName(name.trimmed());
        // A lookup or calculated field can be found by name before it has a place among the
        // fields. Its index of -1 must not get into the list, where it would read as null.
        if (f.index() < 0)
            raiseDatabaseError(QStringLiteral("%1: Field '%2' is not available while the dataset is closed.").arg(objectName(), name));
        out.push_back(f.index());
    }
    return out;
}

QStringList Dataset::fieldNames() const
{
    openIfPending();
    QStringList names;
    for (const Field *f : m_fields)
        names.append(f->fieldName());
    return names;
}

Field &Dataset::addLookupField(const QString &name, const QString &keyFields, Dataset *lookupDataset,
                               const QString &lookupKeyFields, const QString &resultField)
{
    if (!lookupDataset)
        raiseDatabaseError(QStringLiteral("%1: the lookup field %2 needs a lookup dataset.").arg(objectName(), name));
    QStringList keys, lookupKeys;
    for (const QString &k : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys.append(k.trimmed());
    for (const QString &k : lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        lookupKeys.append(k.trimmed());
    // Keys pair up by position: "A;B" with "X;Y" compares A to X and B to Y, so the counts must
    // agree. Empty parts were skipped above and do not count.
    if (keys.isEmpty() || keys.size() != lookupKeys.size())
        raiseDatabaseError(QStringLiteral("%1: the lookup field %2 needs as many key fields as lookup key fields.").arg(objectName(), name));
    for (const QString &k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            raiseDatabaseError(QStringLiteral("%1: the lookup field %2 cannot be its own key.").arg(objectName(), name));
    auto f = std::make_unique<Field>(this, FieldKind::Lookup, name, QMetaType::QString, 0, 0);
    f->m_keyFields = keys;
    f->m_lookupDataset = lookupDataset;
    f->m_lookupKeyFields = lookupKeys;
    f->m_lookupResultField = resultField;
    // The reference is taken before the move. It stays good as m_extraFields grows, because the
    // Field itself is on the heap and only its owner moves.
    Field &ref = *f;
    m_extraFields.push_back(std::move(f));
    connectLookup(lookupDataset);
    // Indexes are handed out by buildFields, so an open dataset has to be laid out again to give
    // the new field one. dataColumns returns a copy, which survives the clearing of m_fields.
    if (m_open)
        buildFields(dataColumns());
    return ref;
}

Field &Dataset::addCalculatedField(const QString &name, QMetaType::Type type, int size)
{
    auto f = std::make_unique<Field>(this, FieldKind::Calculated, name, type, size, 0);
    Field &ref = *f;
    m_extraFields.push_back(std::move(f));
    if (m_open)
        buildFields(dataColumns());
    return ref;
}

QList<Column> Dataset::dataColumns() const
{
    QList<Column> cols;
    for (int i = 0; i < m_dataColumns; ++i) {
        const Field &f = *m_fields.at(size_t(i));
        cols.append(Column{f.fieldName(), f.dataType(), f.size(), f.precision(), f.m_isChar});
    }
    return cols;
}

void Dataset::setOnCalcFields(std::function<void(Dataset &)> handler)
{
    m_onCalcFields = std::move(handler);
    // Forgets the row already calculated, so the next read runs the new handler instead of
    // returning values the old one set.
    m_calcRow = -1;
}

void Dataset::connectLookup(Dataset *lookup)
{
    if (lookup == this)
        return;
    // The lookup values live in the lookup dataset's own index; what this
    // dataset keeps that may have read them is dropped.
    const auto drop = [this] { lookupSourceChanged(); };
    m_lookupConnections.append(connect(lookup, &Dataset::opened, this, drop));
    m_lookupConnections.append(connect(lookup, &Dataset::closed, this, drop));
    m_lookupConnections.append(connect(lookup, &Dataset::filterChanged, this, drop));
    m_lookupConnections.append(connect(lookup, &Dataset::rowsChanged, this, drop));
    // By the time destroyed is emitted the Dataset part of the object is gone, so the pointer is
    // compared and not followed. Lookups into it read null from then on. Dropping the memos also
    // keeps a later dataset at the same address from matching them.
    m_lookupConnections.append(connect(lookup, &QObject::destroyed, this, [this, lookup] {
        for (auto &e : m_extraFields)
            if (e->m_lookupDataset == lookup)
                e->m_lookupDataset = nullptr;
        lookupSourceChanged();
    }));
}

quint64 Dataset::nextIndexEpoch() { return ++indexEpochs; }

void Dataset::invalidateCaches()
{
    m_calcRow = -1;
    m_locateIndexes.clear();
    m_locateScanned.clear();
    // Datasets looking up in this one remember positions together with this epoch. Changing it
    // makes them search again, without this dataset having to know who they are.
    m_indexEpoch = nextIndexEpoch();
    m_lookupMemos.clear();
}

void Dataset::lookupSourceChanged()
{
    // Calculated values and search indexes may have read lookup values.
    invalidateCaches();
}

// --- Values ----------------------------------------------------------------

QVariant Dataset::valueAtRecord(int position, int fieldIndex) const
{
    openIfPending();
    if (!m_open || position < 0 || position >= recordCount())
        return {};
    // The position counts the records as shown; storageRow turns it into the row of m_values that
    // valueAt expects.
    return valueAt(storageRow(position), fieldIndex);
}

QVariant Dataset::valueAt(int row, int fieldIndex, int depth) const
{
    if (row < 0 || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return {};
    if (fieldIndex < m_dataColumns)
        return m_values.value(size_t(row), fieldIndex);
    const Field &f = *m_fields[size_t(fieldIndex)];
    if (f.kind() == FieldKind::Lookup)
        return lookupValue(f, row, depth);
    return calculatedValue(row, fieldIndex);
}

QString Dataset::rowKey(int row, const std::vector<int> &fields, bool caseInsensitive, int depth) const
{
    if (fields.size() == 1)
        return rowkeys::keyPart(valueAt(row, fields.front(), depth), caseInsensitive);
    QString key;
    for (int idx : fields) {
        // The separator keeps different keys apart: the parts 1 and 23 would otherwise join to the
        // same text as 12 and 3. A single key needs none and returns above.
        key += rowkeys::keyPart(valueAt(row, idx, depth), caseInsensitive);
        key += QChar(0x1f);
    }
    return key;
}

std::shared_ptr<const Field::LookupPlan> Dataset::resolveLookup(const Field &f) const
{
    const Dataset *source = f.m_lookupDataset;
    std::shared_ptr<const Field::LookupPlan> known = f.m_lookupPlan;
    // A plan holds as long as neither side has been laid out again. The caller must have checked
    // that the lookup dataset is set, as it is followed here.
    if (known && known->layout == m_layout && known->sourceLayout == source->m_layout)
        return known;
    std::vector<int> keys;
    for (const QString &k : f.m_keyFields) {
        const int idx = indexOfField(k);
        // A key field missing on this side makes the lookup read null, while one missing in the
        // lookup dataset raises an error below.
        if (idx < 0)
            return nullptr;
        keys.push_back(idx);
    }
    std::vector<int> sourceKeys;
    for (const QString &k : f.m_lookupKeyFields) {
        const int idx = source->indexOfField(k);
        if (idx < 0)
            raiseDatabaseError(QStringLiteral("%1: lookup key field '%2' not found in %3.").arg(objectName(), k, source->objectName()));
        sourceKeys.push_back(idx);
    }
    const int result = source->indexOfField(f.m_lookupResultField);
    if (result < 0)
        raiseDatabaseError(QStringLiteral("%1: lookup result field '%2' not found in %3.")
                  .arg(objectName(), f.m_lookupResultField, source->objectName()));
    auto plan = std::make_shared<Field::LookupPlan>();
    plan->keys = std::move(keys);
    plan->sourceKeys = std::move(sourceKeys);
    plan->result = result;
    // Lower case lets lookups that spell the same key list differently share one index:
    // "Code;Site" and "code;site" both give "code;site".
    plan->indexName = f.m_lookupKeyFields.join(QLatin1Char(';')).toLower();
    plan->layout = m_layout;
    plan->sourceLayout = source->m_layout;
    f.m_lookupPlan = plan;
    return plan;
}

QVariant Dataset::lookupValue(const Field &f, int row, int depth) const
{
    const Dataset *source = f.m_lookupDataset;
    // Reading the key and reading the result both pass depth + 1, so a circle of lookups ends
    // here: depth 16 is still evaluated, depth 17 reads null.
    if (!source || !source->isOpen() || depth > kMaxLookupDepth)
        return {};
    source->openIfPending();
    const std::shared_ptr<const Field::LookupPlan> planned = resolveLookup(f);
    if (!planned)
        return {};
    const Field::LookupPlan &plan = *planned;
    // Keys of this dataset's own data keep their values while its rows and
    // the source's indexes stay: the row's other lookups on them reuse the
    // find, and a next row with the same key skips the index.
    const bool plainKeys = std::all_of(plan.keys.cbegin(), plan.keys.cend(), [this](int k) { return k < m_dataColumns; });
    const auto findMemo = [&]() -> LookupMemo * {
        for (LookupMemo &m : m_lookupMemos) {
            if (m.source == source && m.keys == plan.keys && m.indexName == plan.indexName)
                return &m;
        }
        return nullptr;
    };
    LookupMemo *memo = nullptr;
    if (plainKeys) {
        memo = findMemo();
        if (!memo) {
            memo = &m_lookupMemos.emplace_back();
            memo->source = source;
            memo->keys = plan.keys;
            memo->indexName = plan.indexName;
        }
        // The memo keeps the position, not the value, so a second lookup of the row on the same
        // keys can read another result field from it. A failed search is remembered too, as a
        // negative position.
        if (memo->row == row && memo->sourceEpoch == source->m_indexEpoch && memo->dataVersion == m_dataVersion)
            return memo->position < 0 ? QVariant()
                                      : source->valueAt(source->storageRow(memo->position), plan.result, depth + 1);
    }
    // The key first: reading it may build other indexes of the lookup dataset.
    QString key = rowKey(row, plan.keys, false, depth + 1);
    int position = -1;
    // Another row with an equal key has the same match while the source's epoch stands. If rows 7
    // and 8 share a key, row 8 fails the test above but takes row 7's position here.
    if (memo && memo->row >= 0 && memo->sourceEpoch == source->m_indexEpoch && memo->key == key) {
        position = memo->position;
    } else {
        // One index per key field list in the lookup dataset, shared by every
        // lookup into it and kept until its visible rows change.
        const QHash<QString, int> &index = source->exactIndex(plan.indexName, plan.sourceKeys, false, depth + 1);
        const auto it = index.constFind(key);
        position = it == index.constEnd() ? -1 : it.value();
    }
    if (memo) {
        // Found again: building the source's index may have added or dropped memos.
        memo = findMemo();
        if (memo) {
            memo->sourceEpoch = source->m_indexEpoch;
            memo->row = row;
            memo->dataVersion = m_dataVersion;
            memo->key = std::move(key);
            memo->position = position;
        }
    }
    if (position < 0)
        return {};
    return source->valueAt(source->storageRow(position), plan.result, depth + 1);
}

QVariant Dataset::calculatedValue(int row, int fieldIndex) const
{
    // While the handler runs, the row being filled shows its partial values, and calculated fields
    // of other rows read null below, so the handler is not entered a second time.
    if (m_inCalc && row == m_calcOverrideRow)
        return m_calcValues[size_t(fieldIndex)];  // being filled: what the handler set so far
    if (!m_onCalcFields || m_inCalc)
        return {};
    if (m_calcRow != row) {
        // One run fills the calculated fields of the whole row, and just that row is kept.
        // Clearing first makes a field the handler leaves unset read null, not the previous row's
        // value.
        std::fill(m_calcValues.begin(), m_calcValues.end(), QVariant());
        // Leaves the calculating state even when the handler throws. m_calcRow is then still -1,
        // so the next read runs the handler again.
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
        raiseDatabaseError(QStringLiteral("%1: the field is not part of the open dataset.").arg(objectName()));
    const Field &f = *m_fields[size_t(fieldIndex)];
    if (f.kind() == FieldKind::Calculated) {
        if (!m_inCalc)
            raiseDatabaseError(QStringLiteral("%1: the calculated field %2 is set only while calculating.").arg(objectName(), f.fieldName()));
        m_calcValues[size_t(fieldIndex)] = value;
        return;
    }
    const int row = currentStorageRow();
    if (f.kind() != FieldKind::Data || !m_inMemory || row < 0 || m_inCalc)
        raiseDatabaseError(QStringLiteral("%1: the field %2 cannot be modified.").arg(objectName(), f.fieldName()));
    m_values.set(size_t(row), fieldIndex, value);
    ++m_editCount;
    // An edit leaves m_dataVersion as it is, so the lookup memos would still pass their test and
    // must be cleared here. This comes before the signal, whose receivers may read values at once.
    invalidateCaches();
    emit rowsChanged();
}

}  // namespace data
