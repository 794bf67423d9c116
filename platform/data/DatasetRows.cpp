// The view of a Dataset's rows (filter and index order), the cursor over it,
// and the searches: locate, bookmarks, key search.

#include "platform/data/Dataset.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/RowKeys.h"

#include <algorithm>

namespace data {

// --- View and cursor -----------------------------------------------------------

void Dataset::afterOpen()
{
    // Set before rebuildView(), which resolves the index fields only while the dataset is open.
    m_open = true;
    // Bookmarks carry this number, so one taken before this open no longer matches in
    // gotoBookmark().
    ++m_generation;
    invalidateCaches();
    m_filterExpr.reset();
    try {
        // A filter or index that fails on the new rows leaves the dataset closed.
        if (m_filtered && !m_filterText.trimmed().isEmpty())
            m_filterExpr = FilterExpression::parse(m_filterText, *this);
        rebuildView();
    } catch (...) {
        close();
        throw;
    }
    // The cursor is -1 on an empty view, which stands at its beginning and its end at once.
    m_pos = recordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    // Handlers of opened() already find a valid m_pos and flags; setPosition() then repeats the
    // position to move the details and emit currentChanged().
    emit opened();
    setPosition(m_pos);
}

// Fills m_view with storage rows in display order: the subset or all rows, cut by the filter, then
// sorted. When none of these applies, m_view stays empty and a position is the storage row itself.
// The cursor is not touched, so callers have to set it again afterwards.
void Dataset::rebuildView()
{
    // The locate hashes hold view positions, so any change of the view makes them stale.
    m_locateIndexes.clear();
    m_locateScanned.clear();
    const bool filter = m_filtered && m_filterExpr;
    std::vector<int> sortFields;
    if (!m_indexFieldNames.isEmpty() && m_open)
        sortFields = fieldIndexes(m_indexFieldNames);
    // An empty subset still counts as a view: it shows no rows, where no view at all would show
    // every row.
    m_hasView = filter || !sortFields.empty() || m_hasSubset;
    m_view.clear();
    if (!m_hasView)
        return;
    const auto take = [&](int r) {
        if (!filter || m_filterExpr->matches(*this, r))
            m_view.push_back(r);
    };
    if (m_hasSubset) {
        m_view.reserve(m_subset.size());
        for (int r : m_subset)
            take(r);
    } else {
        m_view.reserve(size_t(m_rowCount));
        for (int r = 0; r < m_rowCount; ++r)
            take(r);
    }
    if (!sortFields.empty()) {
        // The first field that differs decides: (1, 2) comes before (1, 5). Rows equal in all
        // index fields keep the order in which they were taken.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (int idx : sortFields) {
                const int c = rowkeys::compareValues(valueAt(a, idx), valueAt(b, idx));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
}

// Puts one storage row into an existing view without a full rebuild and returns its position, or
// -1 when the filter hides it. It does not test m_hasView, so the caller must know that there is a
// view. The cursor is left alone, although a row placed at or before it shifts the rows behind.
int Dataset::insertIntoView(int row)
{
    m_locateIndexes.clear();
    m_locateScanned.clear();
    if (m_filtered && m_filterExpr && !m_filterExpr->matches(*this, row))
        return -1;
    std::vector<int> sortFields;
    if (!m_indexFieldNames.isEmpty())
        sortFields = fieldIndexes(m_indexFieldNames);
    auto at = m_view.end();
    if (!sortFields.empty()) {
        // After every row that does not sort after it: a stable sort's place.
        at = std::upper_bound(m_view.begin(), m_view.end(), row, [&](int a, int b) {
            for (int idx : sortFields) {
                const int c = rowkeys::compareValues(valueAt(a, idx), valueAt(b, idx));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    return int(m_view.insert(at, row) - m_view.begin());
}

// Counts capacity and not size, because rebuildView() reserves room for every candidate row,
// however few the filter lets through.
size_t Dataset::heldBytes() const
{
    return m_values.heldBytes() + (m_view.capacity() + m_subset.capacity()) * sizeof(int);
}

// With a view this is a linear search, and -1 means that the row is filtered out or not in the
// subset.
int Dataset::positionOfRow(int row) const
{
    if (!m_hasView)
        return row < m_rowCount ? row : -1;
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

// Takes pos as given: callers keep it in range and set m_bof and m_eof first, so that handlers see
// the final flags.
void Dataset::setPosition(int pos, bool notify)
{
    m_pos = pos;
    m_calcRow = -1;  // calculated values are worked out afresh for the new row
    if (!notify)
        return;
    // Details follow first, so that a handler of currentChanged sees them.
    const QList<Dataset *> details = m_details;
    // The loop runs over a copy, so it is not upset when masterMoved() leads to a change of
    // m_details.
    for (Dataset *d : details)
        d->masterMoved();
    emit currentChanged();
}

// Counts from 1; 0 means there is no current row. The comma makes a pending open happen before
// m_pos is read.
int Dataset::recNo() const { return openIfPending(), m_pos < 0 ? 0 : m_pos + 1; }

// Out-of-range numbers go to the nearest row: with 10 rows, 0 gives position 0 and 15 gives
// position 9.
void Dataset::setRecNo(int recNo)
{
    openIfPending();
    const int n = recordCount();
    if (n == 0)
        return;
    const int pos = std::clamp(recNo, 1, n) - 1;
    m_bof = m_eof = false;
    if (pos != m_pos)
        setPosition(pos);
}

// The flags are set even when the cursor is already on the first row, but then neither details nor
// handlers are told.
void Dataset::first()
{
    openIfPending();
    const int n = recordCount();
    m_bof = true;
    m_eof = n == 0;
    if (n > 0 && m_pos != 0)
        setPosition(0);
}

void Dataset::last()
{
    openIfPending();
    const int n = recordCount();
    m_eof = true;
    m_bof = n == 0;
    if (n > 0 && m_pos != n - 1)
        setPosition(n - 1);
}

void Dataset::next() { moveBy(1); }

void Dataset::prior() { moveBy(-1); }

// Returns the signed number of rows really moved. With 10 rows and the cursor at 8, a distance of
// 5 aims at 13, stops at 9, sets m_eof and returns 1.
int Dataset::moveBy(int distance)
{
    openIfPending();
    const int n = recordCount();
    if (n == 0 || distance == 0)
        return 0;
    const int target = m_pos + distance;
    const int pos = std::clamp(target, 0, n - 1);
    // A flag tells that the move tried to pass an end, not that the cursor is on the last row. A
    // loop over next() therefore still handles the last row before it sees m_eof.
    m_eof = target > n - 1;
    m_bof = target < 0;
    const int moved = pos - m_pos;
    if (moved != 0)
        setPosition(pos);
    return moved;
}

// --- Search ----------------------------------------------------------------------

const QHash<QString, int> &Dataset::exactIndex(const QString &name, const std::vector<int> &fields,
                                               bool caseInsensitive, int depth) const
{
    // An entry is found by name alone, so the name must differ whenever the fields or the case
    // rule do.
    auto it = m_locateIndexes.find(name);
    if (it == m_locateIndexes.end()) {
        const int n = recordCount();
        QHash<QString, int> index;
        index.reserve(n);
        // Walk backwards so that the first row of a key is the one kept.
        for (int pos = n - 1; pos >= 0; --pos)
            index.insert(rowKey(storageRow(pos), fields, caseInsensitive, depth), pos);
        it = m_locateIndexes.insert(name, index);
    }
    return *it;
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    openIfPending();
    const std::vector<int> fields = fieldIndexes(fieldNames);
    // Checked before m_open, so a wrong number of values raises on a closed dataset too.
    if (fields.empty() || int(fields.size()) != values.size())
        raiseDatabaseError(QStringLiteral("%1: locate on %2 needs one value per field.").arg(objectName(), fieldNames));
    if (!m_open)
        return false;
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    std::vector<QString> wanted;
    for (const QVariant &v : values)
        wanted.push_back(rowkeys::keyPart(v, ci));
    const int n = recordCount();
    int found = -1;
    // Lower case lets differently written field names share one hash; the suffix keeps the
    // case-insensitive hash apart from the exact one.
    const QString indexName = fieldNames.toLower() + (ci ? QStringLiteral("|ci") : QString());
    if (!options.testFlag(LocateOption::PartialKey) && !m_locateIndexes.contains(indexName)
        && !m_locateScanned.contains(indexName)) {
        // A first exact locate scans; a second one on the same fields (a
        // per-row lookup in report code) builds a hash of the visible rows.
        m_locateScanned.insert(indexName);
        for (int pos = 0; pos < n && found < 0; ++pos) {
            const int row = storageRow(pos);
            bool all = true;
            for (size_t i = 0; i < fields.size() && all; ++i)
                all = rowkeys::keyPart(valueAt(row, fields[i]), ci) == wanted[i];
            if (all)
                found = pos;
        }
    } else if (!options.testFlag(LocateOption::PartialKey)) {
        const QHash<QString, int> &index = exactIndex(indexName, fields, ci);
        QString key;
        // The key must have the same form as those rowKey() put into the hash. The separator after
        // each part keeps "ab", "c" apart from "a", "bc".
        if (wanted.size() == 1) {
            key = wanted.front();
        } else {
            for (const QString &w : wanted)
                key += w + QChar(0x1f);
        }
        found = index.value(key, -1);
    } else {
        // A hash answers only for whole keys, so a search by prefix scans each time. Row values
        // keep their case here and startsWith() does the folding.
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (int pos = 0; pos < n && found < 0; ++pos) {
            const int row = storageRow(pos);
            bool all = true;
            for (size_t i = 0; i < fields.size() && all; ++i)
                all = rowkeys::keyPart(valueAt(row, fields[i]), false).startsWith(wanted[i], cs);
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

// Made of the generation and the storage row, such as "3:17". A storage row stays the same under
// another filter or sort, where a position would not.
QString Dataset::bookmark() const
{
    openIfPending();
    const int row = currentStorageRow();
    if (row < 0)
        return {};
    return QStringLiteral("%1:%2").arg(m_generation).arg(row);
}

// Gives false and leaves the cursor alone when the text is malformed, comes from another open, or
// names a row that the view does not show.
bool Dataset::gotoBookmark(const QString &bookmark)
{
    openIfPending();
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
    openIfPending();
    if (names == m_indexFieldNames)
        return;
    const QString previous = m_indexFieldNames;
    m_indexFieldNames = names;
    if (!m_open)
        return;
    try {
        rebuildView();
    } catch (...) {
        // The failed rebuild may already have emptied m_view, so it is built again with the former
        // names before the error goes on.
        m_indexFieldNames = previous;
        rebuildView();
        throw;
    }
    m_bof = true;
    m_eof = recordCount() == 0;
    emit filterChanged();
    setPosition(recordCount() > 0 ? 0 : -1);
}

// Searches by the leading index fields: with index "A;B;C" and two values it locates on "A;B".
bool Dataset::findKey(const QVariantList &keyValues)
{
    const QStringList index = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (index.isEmpty() || keyValues.isEmpty() || keyValues.size() > index.size())
        raiseDatabaseError(QStringLiteral("%1: a key search needs an index and at most one value per index field.").arg(objectName()));
    return locate(index.mid(0, keyValues.size()).join(QLatin1Char(';')), keyValues);
}

// --- Filter --------------------------------------------------------------------------

void Dataset::setFilter(const QString &text)
{
    openIfPending();
    if (text == m_filterText)
        return;
    std::unique_ptr<FilterExpression> expr = parseFilter(text, m_filtered);  // raises before anything changes
    m_filterText = text;
    if (m_filtered && m_open)
        applyFilter(std::move(expr));
}

void Dataset::setFiltered(bool filtered)
{
    openIfPending();
    if (filtered == m_filtered)
        return;
    // Parsed before m_filtered changes, so a faulty text raises with the dataset still as it was.
    std::unique_ptr<FilterExpression> expr = parseFilter(m_filterText, filtered);
    m_filtered = filtered;
    if (m_open)
        applyFilter(std::move(expr));
}

// A null result means that no row is filtered out. On a closed dataset the text waits for
// afterOpen(), which parses it against the opened columns.
std::unique_ptr<FilterExpression> Dataset::parseFilter(const QString &text, bool filtered) const
{
    if (!filtered || !m_open || text.trimmed().isEmpty())
        return nullptr;
    return FilterExpression::parse(text, *this);
}

void Dataset::applyFilter(std::unique_ptr<FilterExpression> expr)
{
    m_filterExpr = std::move(expr);
    m_calcRow = -1;
    rebuildView();
    m_bof = true;
    m_eof = recordCount() == 0;
    emit filterChanged();
    setPosition(recordCount() > 0 ? 0 : -1);
}

}  // namespace data
