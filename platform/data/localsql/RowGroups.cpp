// Groups, exact sums and the server's order of grouped rows, in memory.

#include "platform/data/localsql/RowGroups.h"

#include "platform/core/InParts.h"

#include <QDateTime>
#include <QHash>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace data::localsql {

namespace {

// Drops the trailing blanks, which the comparison ignores: 'AB  ' gives 'AB', and blanks alone
// give an empty view. Nothing is copied, so the text has to outlive the view.
QStringView unpadded(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    return s.first(end);
}

// UTF-16 units mapped so that they order as the code points they encode.
char32_t codePointRank(char16_t u)
{
    // Surrogates (D800 to DFFF) encode code points above FFFF, yet as units they lie below E000.
    // So E000..FFFF moves down to D800..F7FF and the surrogates move up to F800..FFFF, which keeps
    // the mapping one to one.
    if (u < 0xD800)
        return u;
    return u >= 0xE000 ? u - 0x800 : u + 0x2000;
}

// Whether the text holds UTF-16 units that order apart from their code points.
bool hasHighUnits(QStringView s)
{
    // The largest unit decides. Units from E000 up count as well as surrogates, since a surrogate
    // in another text would have to sort above them.
    char16_t high = 0;
    for (const QChar c : s)
        high = std::max(high, c.unicode());
    return high >= 0xD800;
}

// The shorter text compares as if padded with blanks. `byUnits`: neither
// holds a unit the code point order puts elsewhere, so the units compare.
int comparePadded(QStringView a, QStringView b, bool byUnits = false)
{
    const qsizetype n = std::min(a.size(), b.size());
    // Equal texts may take the quick comparison too, as it finds no difference in them. For the
    // others the first differing unit decides, by its rank.
    if (byUnits || (a.size() == b.size() && a == b)) {
        if (const int c = QtPrivate::compareStrings(a.first(n), b.first(n), Qt::CaseSensitive))
            return c < 0 ? -1 : 1;
    } else {
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i])
                return codePointRank(a[i].unicode()) < codePointRank(b[i].unicode()) ? -1 : 1;
    }
    // Only the longer text has a rest, and it is compared with blanks. 'A' equals 'A  ', 'AB'
    // sorts after 'A', but 'A' followed by a tab sorts before 'A', because a tab is below a blank.
    const QStringView rest = a.size() > n ? a.sliced(n) : b.sliced(n);
    const int longer = a.size() > n ? 1 : -1;
    for (const QChar c : rest)
        if (c != u' ')
            return c.unicode() < u' ' ? -longer : longer;
    return 0;
}

bool isIntegral(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
           type == QMetaType::ULongLong || type == QMetaType::Bool || type == QMetaType::Short;
}

// Turns a value into one number that orders as the value does. Dates and timestamps become
// milliseconds counted by Julian day, a date standing for its midnight. The day and time are taken
// as shown, without a shift to UTC, so a change of the clocks cannot reorder two timestamps.
qint64 integerOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toJulianDay() * 86400000;
    case QMetaType::QDateTime: {
        const QDateTime &t = *static_cast<const QDateTime *>(v.constData());
        return t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay();
    }
    case QMetaType::QTime: return v.toTime().msecsSinceStartOfDay();
    default: return v.toLongLong();
    }
}

// Has to agree with RowGroups::compare within a key column: values that compare as equal must hash
// the same, or find() would miss their group and a second one would be opened. So trailing blanks
// stay out of a text's hash, integral types hash as one 64-bit value, and nulls share one number.
size_t hashValue(const QVariant &v)
{
    if (v.isNull())
        return 0x51ed27u;
    switch (v.typeId()) {
    case QMetaType::QString: return qHash(unpadded(*static_cast<const QString *>(v.constData())));
    case QMetaType::Double: return qHash(v.toDouble());
    case QMetaType::QDate: return qHash(v.toDate().toJulianDay());
    case QMetaType::QDateTime: {
        const QDateTime &t = *static_cast<const QDateTime *>(v.constData());
        return qHash(t.date().toJulianDay()) ^ qHash(t.time().msecsSinceStartOfDay());
    }
    case QMetaType::QTime: return qHash(v.toTime().msecsSinceStartOfDay());
    default: return isIntegral(v.typeId()) ? qHash(v.toLongLong()) : qHash(v.toString());
    }
}

// Indexed by a column's decimals, which must therefore be 0 to 18. Negative decimals mean an
// integer sum and are handled before the table is read.
constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
// 10^-places as the driver scales a decimal (pow's own results, once).
const std::array<double, 19> kTenths = [] {
    std::array<double, 19> tenths{};
    for (size_t places = 0; places < tenths.size(); ++places)
        tenths[places] = std::pow(10.0, -double(places));
    return tenths;
}();
// Below this a decimal's digits survive the double the driver gives, with room for its rounding.
constexpr double kExactLimit = 1125899906842624.0;  // 2^50

}  // namespace

// Nulls equal each other and sort before every value, so that they form one group. An integer
// against a double compares as doubles. Types without a case here go to QVariant, and a pair it
// cannot order counts as equal.
int RowGroups::compare(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString)
        return comparePadded(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    if (isIntegral(ta) && isIntegral(tb)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((ta == QMetaType::Double || isIntegral(ta)) && (tb == QMetaType::Double || isIntegral(tb))) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime) {
        const qint64 x = integerOf(a), y = integerOf(b);  // the server compares the stored day and time
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}

namespace {

QList<Gathered> sumsOf(const QList<int> &decimals)
{
    QList<Gathered> sums;
    for (const int d : decimals)
        sums.append({Gathered::Sum, d});
    return sums;
}

}  // namespace

// Each entry becomes a sum with that many decimals. The last argument only selects the constructor
// below, which does not read it.
RowGroups::RowGroups(int keyWidth, const QList<int> &sumDecimals) : RowGroups(keyWidth, sumsOf(sumDecimals), 0) {}

// Sums and averages share one array, smallest and largest values another, and averages also get a
// counter. m_at holds each item's place within its own array: a sum, a largest and an average get
// 0, 0 and 1, and only the average gets a counter, at 0. The slot count starts as a power of two
// because the lookups mask the hash with size - 1.
RowGroups::RowGroups(int keyWidth, QList<Gathered> gathered, int)
    : m_keyWidth(size_t(keyWidth)), m_gathered(std::move(gathered)), m_columns(m_keyWidth), m_slots(1024, 0), m_rowHashes(m_keyWidth)
{
    for (const Gathered &g : m_gathered) {
        const bool extreme = g.kind == Gathered::Smallest || g.kind == Gathered::Largest;
        m_at.push_back(int(extreme ? m_extremeWidth++ : m_sumWidth++));
        m_countAt.push_back(g.kind == Gathered::Average ? int(m_countWidth++) : -1);
    }
}

// Probes from the hash's slot onward. A slot holds the group number plus one, so that 0 can mean
// free. When no group matches, the free slot is returned as -slot - 1: slot 5 comes back as -6,
// and slot 0 as -1, apart from group 0. The loop ends because groupOf keeps at least half of the
// slots free.
int RowGroups::find(const QVariant *row, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const int slot = m_slots[at];
        if (slot == 0)
            return -int(at) - 1;
        const int group = slot - 1;
        // Comparing the stored hashes first spares the costly key comparison for most groups that
        // merely share a stretch of slots.
        if (m_hashes[size_t(group)] != hash)
            continue;
        bool same = true;
        for (size_t c = 0; c < m_keyWidth && same; ++c)
            same = compare(key(group, int(c)), row[c]) == 0;
        if (same)
            return group;
    }
}

// Doubles the slots and places the groups again by their stored hashes. No keys are compared,
// since the groups are known to differ. Slots found before the call are stale after it.
void RowGroups::grow()
{
    std::vector<int> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (size_t g = 0; g < m_hashes.size(); ++g) {
        size_t at = m_hashes[g] & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = int(g) + 1;
    }
    m_slots.swap(table);
}

namespace {

// The very value: of one type, equally null, and equal to the bit (a text
// with its trailing blanks, -0 apart from 0), so that a group shows its own.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    switch (a.typeId()) {
    case QMetaType::QString: return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return isIntegral(a.typeId()) ? a.toLongLong() == b.toLongLong() : a == b;
    }
}

// Whether a key column's values hardly repeat, so that looking them up gains
// nothing: more than half of them new, judged over 65,536 groups, since
// every new group is new in some column and repeats show only over many.
bool keysTooDistinct(size_t distinct, size_t seen)
{
    constexpr size_t kKeyTrial = 65536;
    // At 65,536 groups seen, 32,769 distinct values end the sharing and 32,768 do not.
    return seen >= kKeyTrial && distinct * 2 > seen;
}

}  // namespace

// Returns the place in values that holds this very value, appending it if it is new. The hash
// ignores trailing blanks but sameValue does not, so 'A' and 'A ' start at the same slot and still
// get numbers of their own. The hash must come from hashValue, which also places the values when
// the table grows.
quint32 RowGroups::KeyColumn::numberOf(const QVariant &value, size_t hash)
{
    const auto append = [&] {
        values.push_back(value);
        return quint32(values.size() - 1);
    };
    if (!sharing)
        return append();
    if (table.empty())
        table.assign(64, 0);
    ++seen;
    size_t mask = table.size() - 1;
    size_t at = hash & mask;
    for (; table[at] != 0; at = (at + 1) & mask)
        if (sameValue(values[table[at] - 1], value))
            return table[at] - 1;
    const quint32 number = append();
    // The new value is already appended, so its number holds although the table never learns of
    // it. Numbers given out earlier stay valid as well, since values are only added at the end.
    if (keysTooDistinct(values.size(), seen)) {
        stop();
        return number;
    }
    table[at] = number + 1;
    // Keeps the table at most half full, so that a probe meets a free slot: the 33rd value turns
    // 64 slots into 128. The hashes are not kept, so they are computed again here.
    if (values.size() * 2 > table.size()) {
        std::vector<quint32> larger(table.size() * 2, 0);
        mask = larger.size() - 1;
        for (quint32 n = 0; n < values.size(); ++n) {
            size_t i = hashValue(values[n]) & mask;
            while (larger[i] != 0)
                i = (i + 1) & mask;
            larger[i] = n + 1;
        }
        table.swap(larger);
    }
    return number;
}

// Returns the row's group, opening one if its keys are new. The column hashes are kept in
// m_rowHashes because a new group needs them again to number its key values.
int RowGroups::groupOf(const QVariant *row)
{
    size_t hash = 0;
    for (size_t c = 0; c < m_keyWidth; ++c) {
        m_rowHashes[c] = hashValue(row[c]);
        hash = hash * 31 + m_rowHashes[c];
    }
    int group = find(row, hash);
    if (group >= 0)
        return group;
    // Grows before the insert that would fill more than half of the slots: with 1024, on opening
    // the 513th group. The free slot found before belongs to the old table, so the search is
    // repeated.
    if ((m_hashes.size() + 1) * 2 > m_slots.size()) {
        grow();
        group = find(row, hash);
    }
    m_slots[size_t(-group - 1)] = int(m_hashes.size()) + 1;
    group = int(m_hashes.size());
    m_hashes.push_back(hash);
    for (size_t c = 0; c < m_keyWidth; ++c)
        m_keyIds.push_back(m_columns[c].numberOf(row[c], m_rowHashes[c]));
    // Every array gets one more group's worth of entries, so group g starts at g times the array's
    // width. A sum starts at 0 and unseen, and an extreme starts as null.
    m_sums.resize(m_sums.size() + m_sumWidth, 0);
    m_seen.resize(m_seen.size() + m_sumWidth, 0);
    m_counts.resize(m_counts.size() + m_countWidth, 0);
    m_extremes.resize(m_extremes.size() + m_extremeWidth);
    return group;
}

// Replaces each number v held in the column by to[v], so the values must be integers within that
// list. The groups' stored hashes still belong to the old numbers, so this has its place after the
// last row is added.
void RowGroups::renumber(int column, const std::vector<int> &to)
{
    // Each value held is renumbered once, whichever groups share it.
    for (QVariant &v : m_columns[size_t(column)].values)
        v = qlonglong(to[size_t(v.value<qlonglong>())]);
}

// Expects the key values first and the gathered values right after them. Nulls add nothing, but
// their row still opens its group. False means that a value is too large to be exact or that a sum
// overflowed; the row's earlier values are in by then, so the groups are no longer usable as a
// result.
bool RowGroups::add(const QVariant *row)
{
    const int group = groupOf(row);
    for (qsizetype i = 0; i < m_gathered.size(); ++i) {
        const QVariant &v = row[m_keyWidth + size_t(i)];
        if (v.isNull())
            continue;
        const Gathered &g = m_gathered[i];
        if (g.kind == Gathered::Smallest || g.kind == Gathered::Largest) {
            QVariant &extreme = m_extremes[size_t(group) * m_extremeWidth + size_t(m_at[size_t(i)])];
            // On a tie, Largest keeps the value it has and Smallest takes the new one.
            if (extreme.isNull() || (compare(v, extreme) > 0) == (g.kind == Gathered::Largest))
                extreme = v;
            continue;
        }
        qint64 value;
        if (g.decimals < 0) {
            value = v.toLongLong();
        } else {
            // Decimals are summed as scaled integers, so no rounding error builds up: 12.34 with
            // two decimals becomes 1234, and llround removes the small error of the product.
            const double scaled = v.toDouble() * kTens[g.decimals];
            // Written as a negated "less than" so that NaN is refused too.
            if (!(std::fabs(scaled) < kExactLimit))
                return false;
            value = std::llround(scaled);
        }
        const size_t at = size_t(group) * m_sumWidth + size_t(m_at[size_t(i)]);
        if (__builtin_add_overflow(m_sums[at], value, &m_sums[at]))
            return false;
        m_seen[at] = 1;
        if (m_countAt[size_t(i)] >= 0)
            ++m_counts[size_t(group) * m_countWidth + size_t(m_countAt[size_t(i)])];
    }
    return true;
}

// Only a hint to the processor, to be given some rows ahead of the add that needs the entries. It
// computes the same places as add().
void RowGroups::prefetchValue(int group, int index) const
{
    const Gathered &g = m_gathered[index];
    if (g.kind == Gathered::Smallest || g.kind == Gathered::Largest) {
        __builtin_prefetch(&m_extremes[size_t(group) * m_extremeWidth + size_t(m_at[size_t(index)])]);
        return;
    }
    const size_t at = size_t(group) * m_sumWidth + size_t(m_at[size_t(index)]);
    __builtin_prefetch(&m_seen[at]);
    __builtin_prefetch(&m_sums[at]);
    if (g.kind == Gathered::Average)
        __builtin_prefetch(&m_counts[size_t(group) * m_countWidth + size_t(m_countAt[size_t(index)])]);
}

QVariant RowGroups::value(int group, int index) const
{
    const Gathered &g = m_gathered[index];
    if (g.kind == Gathered::Smallest || g.kind == Gathered::Largest)
        return m_extremes[size_t(group) * m_extremeWidth + size_t(m_at[size_t(index)])];
    const size_t at = size_t(group) * m_sumWidth + size_t(m_at[size_t(index)]);
    // Without this flag a group of nulls alone would show 0 instead of null. It also protects the
    // average's division: a seen value has been counted, so the count is at least 1.
    if (!m_seen[at])
        return g.decimals < 0 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(QMetaType::fromType<double>());
    // The server divides an average's scaled sum as an integer: truncated toward zero.
    const qint64 total = g.kind == Gathered::Average
                             ? m_sums[at] / m_counts[size_t(group) * m_countWidth + size_t(m_countAt[size_t(index)])]
                             : m_sums[at];
    if (g.decimals < 0)
        return QVariant(qlonglong(total));
    // A total of 12345 with two decimals gives 123.45. Multiplying by the power, rather than
    // dividing, can change the last bit, so the form matters.
    return QVariant(double(total) * kTenths[g.decimals]);  // as the driver scales a decimal
}

namespace {

// One column of the groups' keys in the form the sort compares fastest.
struct SortColumn {
    enum Kind { Text, Integer, Real, Other } kind = Other;
    bool desc = false;
    bool byUnits = true;  // no text holds a unit that orders apart from its code point
    // One byte per group rather than vector<bool>, whose packed bits would make threads that fill
    // neighbouring ranges write to the same word.
    std::vector<char> nulls;
    // Views into the key values the groups hold, without their trailing blanks; they are good only
    // while those values stay unchanged.
    std::vector<QStringView> texts;
    std::vector<qint64> integers;  // dates and timestamps by their stored day and time
    std::vector<double> reals;
    std::vector<const QVariant *> others;

    // Looks at the nulls first, so the placeholder stored for a null is never compared. The order
    // is ascending here; the caller applies desc.
    int compare(int x, int y) const
    {
        if (nulls[size_t(x)] || nulls[size_t(y)])
            return nulls[size_t(x)] == nulls[size_t(y)] ? 0 : (nulls[size_t(x)] ? -1 : 1);
        switch (kind) {
        case Text: return comparePadded(texts[size_t(x)], texts[size_t(y)], byUnits);
        case Integer: return integers[size_t(x)] < integers[size_t(y)] ? -1 : (integers[size_t(x)] > integers[size_t(y)]);
        case Real: return reals[size_t(x)] < reals[size_t(y)] ? -1 : (reals[size_t(x)] > reals[size_t(y)]);
        default: return RowGroups::compare(*others[size_t(x)], *others[size_t(y)]);
        }
    }
};

SortColumn::Kind kindOf(int type)
{
    switch (type) {
    case QMetaType::QString: return SortColumn::Text;
    case QMetaType::Double: return SortColumn::Real;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return SortColumn::Integer;
    default: return isIntegral(type) ? SortColumn::Integer : SortColumn::Other;
    }
}

}  // namespace

// Sorts by rank if given, then by the ordered columns, then by the remaining key columns
// ascending. With three key columns and an order of column 2 descending, the keys are 2
// descending, 0, 1. If a column is named twice, its first direction holds.
std::vector<int> RowGroups::ordered(const QList<QPair<int, bool>> &order, const std::vector<int> *rank) const
{
    const int n = count();
    // A column ordered already breaks no tie: it is compared once.
    QList<QPair<int, bool>> keys;
    std::vector<char> inOrder(m_keyWidth, 0);
    for (const auto &o : order)
        if (!std::exchange(inOrder[size_t(o.first)], 1))
            keys.append(o);
    for (int column = 0; column < int(m_keyWidth); ++column)
        if (!inOrder[size_t(column)])
            keys.append({column, false});
    // Each group's keys are read together (a group's keys sit side by side),
    // first for the columns' types, then for their values; a million groups
    // are read in ranges at once.
    const size_t width = size_t(keys.size());
    const int parts = platform::partsFor(size_t(n), size_t(1) << 16, 8);  // ranges of 64k groups
    const auto rangeOf = [&](int part) {
        // Neighbouring ranges share their bound, so no group is missed or read twice: 100 groups
        // in 3 parts give 0-33, 33-66 and 66-100. The product is computed in 64 bits, as groups
        // times parts could overflow an int.
        return std::pair<int, int>(int(qint64(n) * part / parts), int(qint64(n) * (part + 1) / parts));
    };
    std::vector<SortColumn> columns(width);
    for (SortColumn &s : columns)
        s.nulls.resize(size_t(n));
    // Of a column's values, per range: UnknownType while all are null, -1 when they differ.
    std::vector<int> rangeTypes(width * size_t(parts), QMetaType::UnknownType);
    platform::inParts(parts, [&](int part) {
        const auto [from, to] = rangeOf(part);
        // Each part writes only its own stretch of the types, so the threads need no lock.
        int *types = &rangeTypes[size_t(part) * width];
        for (int g = from; g < to; ++g) {
            for (size_t k = 0; k < width; ++k) {
                const QVariant &v = key(g, keys[qsizetype(k)].first);
                const bool null = v.isNull();
                columns[k].nulls[size_t(g)] = null;
                if (null)
                    continue;
                if (types[k] == QMetaType::UnknownType)
                    types[k] = v.typeId();
                else if (types[k] != v.typeId())
                    types[k] = -1;
            }
        }
    });
    // Joins the ranges' findings. A range of nulls alone has no say; two different types, or one
    // range already mixed, give -1. That lasts, because any other type met later gives -1 again.
    for (size_t k = 0; k < width; ++k) {
        int type = QMetaType::UnknownType;
        for (int part = 0; part < parts; ++part) {
            const int t = rangeTypes[size_t(part) * width + k];
            if (t == QMetaType::UnknownType || t == type)
                continue;
            type = type == QMetaType::UnknownType ? t : -1;
        }
        SortColumn &s = columns[k];
        s.desc = keys[qsizetype(k)].second;
        // A mixed column falls back to the general comparison. So does a column of nulls alone,
        // whose values are never looked at.
        s.kind = type < 0 ? SortColumn::Other : kindOf(type);
    }
    // The columns' room, fresh memory to fault in and clear: a few columns
    // of many groups each on a thread.
    const int roomParts = std::min(int(width), platform::partsFor(size_t(n) * width, size_t(1) << 18, 8));
    platform::inParts(roomParts, [&](int part) {
        // Deals the columns out in turn: with 3 parts and 8 columns, the first part takes 0, 3 and
        // 6.
        for (size_t k = size_t(part); k < width; k += size_t(roomParts)) {
            SortColumn &s = columns[k];
            if (s.kind == SortColumn::Text)
                s.texts.resize(size_t(n));
            else if (s.kind == SortColumn::Real)
                s.reals.resize(size_t(n));
            else if (s.kind == SortColumn::Integer)
                s.integers.resize(size_t(n));
            else
                s.others.resize(size_t(n));
        }
    });
    std::vector<char> highUnits(width * size_t(parts), 0);  // per range: a text holds a unit ordered apart
    platform::inParts(parts, [&](int part) {
        const auto [from, to] = rangeOf(part);
        for (int g = from; g < to; ++g) {
            for (size_t k = 0; k < width; ++k) {
                SortColumn &s = columns[k];
                const QVariant &v = key(g, keys[qsizetype(k)].first);
                const bool null = s.nulls[size_t(g)];
                switch (s.kind) {
                case SortColumn::Text: {
                    const QStringView text = null ? QStringView() : unpadded(*static_cast<const QString *>(v.constData()));
                    if (hasHighUnits(text))
                        highUnits[size_t(part) * width + k] = 1;
                    s.texts[size_t(g)] = text;
                    break;
                }
                case SortColumn::Integer: s.integers[size_t(g)] = null ? 0 : integerOf(v); break;
                case SortColumn::Real: s.reals[size_t(g)] = v.toDouble(); break;
                // Keeps a pointer to the key value itself, so the values must not move until the
                // sort is done.
                default: s.others[size_t(g)] = &v;
                }
            }
        }
    });
    // A single text with a high unit, in whichever range, makes the whole column compare by rank.
    // Mixing both ways within a column would give the sort an inconsistent order.
    for (size_t k = 0; k < width; ++k)
        for (int part = 0; part < parts; ++part)
            columns[k].byUnits = columns[k].byUnits && !highUnits[size_t(part) * width + k];
    std::vector<int> groups;
    groups.reserve(size_t(n));
    // A negative rank leaves the group out of the result.
    for (int g = 0; g < n; ++g)
        if (!rank || (*rank)[size_t(g)] >= 0)
            groups.push_back(g);
    const auto before = [&](int x, int y) {
        if (rank && (*rank)[size_t(x)] != (*rank)[size_t(y)])
            return (*rank)[size_t(x)] < (*rank)[size_t(y)];
        // The first column that differs decides. Descending reverses the nulls as well: they come
        // first in an ascending column and last in a descending one.
        for (const SortColumn &s : columns)
            if (const int c = s.compare(x, y))
                return s.desc ? c > 0 : c < 0;
        return false;
    };
    // A million groups are sorted in ranges at once, then the ranges merged
    // in their order, pairs of them at once: the same order a single stable
    // sort gives.
    const int sortParts = platform::partsFor(groups.size(), size_t(1) << 17, 8);
    std::vector<size_t> bounds;
    for (int part = 0; part <= sortParts; ++part)
        bounds.push_back(groups.size() * size_t(part) / size_t(sortParts));
    // Clamps to the last bound, so a final run shorter than the others still gets a valid end.
    const auto at = [&](int part) { return groups.begin() + qsizetype(bounds[size_t(std::min(part, sortParts))]); };
    platform::inParts(sortParts, [&](int part) { std::stable_sort(at(part), at(part + 1), before); });
    for (int run = 1; run < sortParts; run *= 2) {
        // With 5 sorted ranges, the first round merges 0 with 1 and 2 with 3, the second joins
        // those two pairs, and the third adds range 4. The merges of a round touch separate
        // ranges, so they can run at once, but a round must end before the next begins.
        const int merges = (sortParts + run - 1) / (2 * run);  // pairs of runs; a last run alone waits
        platform::inParts(merges, [&](int merge) {
            const int part = merge * 2 * run;
            std::inplace_merge(at(part), at(part + run), at(part + 2 * run), before);
        });
    }
    return groups;
}

}  // namespace data::localsql
