// The crosstab's table: records summed by row and column, with subtotals and totals.

#include "platform/report/CrosstabGrid.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/Pipeline.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace report {

namespace {

using Key = QVariantList;

bool lessVariant(const QVariant &a, const QVariant &b)
{
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return true;
    if (order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent)
        return false;
    return a.toString() < b.toString();
}

bool lessKey(const Key &a, const Key &b)
{
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (lessVariant(a[i], b[i]))
            return true;
        if (lessVariant(b[i], a[i]))
            return false;
    }
    return a.size() < b.size();
}

// Keys are told apart by their values' texts, as they print.
bool sameText(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return data::sameText(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    return a.toString() == b.toString();
}

bool samePrefix(const Key &a, const Key &b, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (!sameText(a[i], b[i]))
            return false;
    return true;
}

// One column or row of the table: a full key, or a subtotal over the first
// `length` dimensions of a key (length 0: the grand total); it covers the
// sorted full keys [begin, end).
struct Slot {
    Key key;
    qsizetype length;
    size_t begin;
    size_t end;
};

// `keys` sorted; the slots in print order.
std::vector<Slot> arrange(const std::vector<Key> &keys, const std::vector<CrosstabDimension> &dims, bool grandTotal)
{
    std::vector<Slot> out;
    const qsizetype n = qsizetype(dims.size());
    std::vector<size_t> runStart(size_t(qMax<qsizetype>(n, 1)), 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        // A new run of each prefix starts where the previous key differs in it.
        if (i > 0)
            for (qsizetype d = 0; d < n; ++d)
                if (!sameText(keys[i][d], keys[i - 1][d])) {
                    for (qsizetype e = d; e < n; ++e)
                        runStart[size_t(e)] = i;
                    break;
                }
        out.push_back({keys[i], n, i, i + 1});
        // Subtotals of inner dimensions first; the innermost one would only
        // repeat its own line.
        for (qsizetype d = n - 2; d >= 0; --d) {
            if (!dims[size_t(d)].subtotal)
                continue;
            const bool lastOfPrefix = i + 1 == keys.size() || !samePrefix(keys[i], keys[i + 1], d + 1);
            if (lastOfPrefix)
                out.push_back({keys[i], d + 1, runStart[size_t(d)], i + 1});
        }
    }
    if (grandTotal && n > 0)
        out.push_back({Key(), 0, 0, keys.size()});
    return out;
}

// Distinct keys in first-seen order, each with its index.
struct KeySet {
    static constexpr size_t kFewKeys = 32;
    QHash<QString, int> index;
    std::vector<Key> keys;
    QString text;  // the key being added, as its values' texts apart by a separator
    // The index of the key of the pipeline's current record, whose fields
    // of the dimensions stand at `fields`.
    int add(const Pipeline &pipeline, const std::vector<int> &fields)
    {
        // Records come in runs of one key (an item's stores): the previous
        // record's key is tried first, and among a few keys (a column per
        // store, which each record changes) the ones after it in turn, as
        // records cycle through them. Texts are compared in place.
        if (last >= 0) {
            const size_t tries = keys.size() <= kFewKeys ? keys.size() : 1;
            for (size_t i = 0; i < tries; ++i) {
                const size_t k = (size_t(last) + i) % keys.size();
                if (holdsInPlace(pipeline, fields, keys[k]))
                    return last = int(k);
            }
        }
        values.resize(qsizetype(fields.size()));
        for (size_t d = 0; d < fields.size(); ++d)
            values[qsizetype(d)] = pipeline.valueAt(fields[d]);
        if (keys.size() <= kFewKeys) {
            for (size_t k = 0; k < keys.size(); ++k)
                if (samePrefix(keys[k], values, values.size()))
                    return last = int(k);
        } else if (samePrefix(keys[size_t(last)], values, values.size())) {
            return last;
        }
        text.resize(0);
        for (const QVariant &v : std::as_const(values)) {
            text += v.toString();
            text += QChar(0x1f);
        }
        const auto it = index.constFind(text);
        if (it != index.constEnd())
            return last = *it;
        index.insert(text, int(keys.size()));
        keys.push_back(values);
        return last = int(keys.size()) - 1;
    }

private:
    // Whether the record's fields hold `key`, each a text or a null text
    // read in place (false for any other value, read as its QVariant instead).
    static bool holdsInPlace(const Pipeline &pipeline, const std::vector<int> &fields, const Key &key)
    {
        for (size_t d = 0; d < fields.size(); ++d) {
            const QVariant &held = key[qsizetype(d)];
            data::PlainValue plain;
            if (held.typeId() != QMetaType::QString || !pipeline.plainValueAt(fields[d], plain))
                return false;
            const QString &text = *static_cast<const QString *>(held.constData());
            bool same = false;
            if (plain.kind == data::PlainValue::Kind::Text)
                same = data::sameText(*plain.text, text);
            else if (plain.kind == data::PlainValue::Kind::Null && plain.type == QMetaType::QString)
                same = text.isEmpty();  // a null text (an item without an attribute), as its QVariant compares
            if (!same)
                return false;
        }
        return true;
    }

    Key values;     // the record's values, read when not found in place
    int last = -1;  // the previous record's key
};

// The keys sorted, and each key's position among them.
std::vector<Key> sortedKeys(const KeySet &set, std::vector<size_t> &position)
{
    std::vector<size_t> order(set.keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&set](size_t a, size_t b) { return lessKey(set.keys[a], set.keys[b]); });
    std::vector<Key> out;
    out.reserve(order.size());
    position.assign(order.size(), 0);
    for (size_t p = 0; p < order.size(); ++p) {
        position[order[p]] = p;
        out.push_back(set.keys[order[p]]);
    }
    return out;
}

const double Absent = std::numeric_limits<double>::quiet_NaN();

void addTo(double &sum, double value)
{
    sum = std::isnan(sum) ? value : sum + value;
}

// The fields' indices in the pipeline, found once for all its records.
template <typename Named>
std::vector<int> fieldIndices(const Pipeline &pipeline, const std::vector<Named> &named)
{
    std::vector<int> out;
    out.reserve(named.size());
    for (const Named &n : named)
        out.push_back(pipeline.fieldIndex(n.field));
    return out;
}

// A record's figure as QVariant::toDouble() reads it, read in place where it can be.
double figureAt(const Pipeline &pipeline, int field)
{
    data::PlainValue plain;
    if (pipeline.plainValueAt(field, plain) && plain.readsAsNumber())
        return plain.number();
    return pipeline.valueAt(field).toDouble();
}

}  // namespace

CrosstabCell CrosstabGrid::cell(size_t line, size_t column) const
{
    if (line < size_t(headerRows))
        return m_header[line * m_columns + column];
    const size_t body = line - size_t(headerRows);
    CrosstabCell out;
    out.total = m_lineTotal[body] != 0;
    if (column < size_t(rowHeaderColumns)) {
        out.text = m_rowCaptions[body * size_t(rowHeaderColumns) + column];
        return out;
    }
    out.total = out.total || m_columnTotal[column] != 0;
    out.number = true;
    const int figure = figureAt(line, column);
    if (figure >= 0) {
        out.value = m_figures[size_t(figure)];
        out.text = m_figureTexts[size_t(figure)];
    }
    return out;
}

CrosstabGrid buildCrosstab(const Crosstab &ct, Pipeline &pipeline)
{
    const qsizetype nr = qsizetype(ct.rows.size());
    const qsizetype nc = qsizetype(ct.columns.size());
    const size_t nv = ct.values.size();

    // One pass over the records: the sums of each pair of full row and full
    // column keys, held per column by row index (NaN: no record). The
    // subtotals come from these afterwards, by the sorted ranges each subtotal
    // covers, so a record costs one lookup per dimension set whatever the
    // number of subtotals.
    KeySet rowSet, colSet;
    std::vector<std::vector<double>> sums;  // per column key, row keys × values
    pipeline.first();
    const std::vector<int> rowFields = fieldIndices(pipeline, ct.rows), colFields = fieldIndices(pipeline, ct.columns),
                           valueFields = fieldIndices(pipeline, ct.values);
    for (; !pipeline.eof(); pipeline.next()) {
        const size_t row = size_t(rowSet.add(pipeline, rowFields));
        const size_t col = size_t(colSet.add(pipeline, colFields));
        if (col >= sums.size())
            sums.resize(col + 1);
        std::vector<double> &column = sums[col];
        if (column.size() < (row + 1) * nv)
            column.resize((row + 1) * nv, Absent);
        for (size_t v = 0; v < nv; ++v) {
            double &sum = column[row * nv + v];
            sum = (std::isnan(sum) ? 0.0 : sum) + figureAt(pipeline, valueFields[v]);
        }
    }

    std::vector<size_t> rowPos, colPos;
    const std::vector<Key> rowKeys = sortedKeys(rowSet, rowPos);
    const std::vector<Key> colKeys = sortedKeys(colSet, colPos);
    const auto rowSlots = arrange(rowKeys, ct.rows, ct.rowGrandTotal);
    const auto colSlots = arrange(colKeys, ct.columns, ct.columnGrandTotal);

    // The column slots holding each sorted full column.
    std::vector<std::vector<size_t>> slotsOfColumn(colKeys.size());
    for (size_t s = 0; s < colSlots.size(); ++s)
        for (size_t c = colSlots[s].begin; c < colSlots[s].end; ++c)
            slotsOfColumn[c].push_back(s);
    // Per sorted full row, the sums of every column slot (NaN: no record).
    const size_t width = colSlots.size() * nv;
    std::vector<double> byRow(rowKeys.size() * width, Absent);
    for (size_t col = 0; col < sums.size(); ++col) {
        const std::vector<size_t> &columnSlots = slotsOfColumn[colPos[col]];
        const std::vector<double> &column = sums[col];
        for (size_t i = 0; i < column.size(); ++i) {
            if (std::isnan(column[i]))
                continue;
            const size_t r = rowPos[i / nv], v = i % nv;
            for (size_t s : columnSlots)
                addTo(byRow[r * width + s * nv + v], column[i]);
        }
    }
    std::vector<std::vector<double>>().swap(sums);

    CrosstabGrid grid;
    grid.rowHeaderColumns = int(nr);
    const bool valueCaptions = std::any_of(ct.values.begin(), ct.values.end(),
                                           [](const CrosstabValue &v) { return !v.caption.isEmpty(); });
    grid.headerRows = int(nc) + (valueCaptions ? 1 : 0);
    grid.m_columns = size_t(nr) + width;
    grid.m_valueColumns = width;
    grid.m_columnTotal.assign(grid.m_columns, 0);
    for (size_t s = 0; s < colSlots.size(); ++s)
        for (size_t v = 0; v < nv; ++v)
            grid.m_columnTotal[size_t(nr) + s * nv + v] = colSlots[s].length < nc;

    // Column captions: one row per column dimension, then the value captions;
    // the row dimension captions stand in the last header row.
    grid.m_header.resize(size_t(grid.headerRows) * grid.m_columns);
    for (int h = 0; h < grid.headerRows; ++h) {
        CrosstabCell *line = grid.m_header.data() + size_t(h) * grid.m_columns;
        const bool last = h == grid.headerRows - 1;
        for (qsizetype r = 0; r < nr && last; ++r)
            line[size_t(r)] = {ct.rows[size_t(r)].caption, {}, false, false};
        for (size_t s = 0; s < colSlots.size(); ++s) {
            const Slot &slot = colSlots[s];
            for (size_t v = 0; v < nv; ++v) {
                CrosstabCell &cell = line[size_t(nr) + s * nv + v];
                cell.total = slot.length < nc;
                if (h < nc) {
                    if (v != 0)
                        continue;
                    if (h < slot.length)
                        cell.text = formatValue(slot.key[h], ct.columns[size_t(h)].displayFormat);
                    else if (h == slot.length)
                        cell.text = slot.length == 0 ? QStringLiteral("Grand Total") : QStringLiteral("Total");
                } else {
                    cell.text = ct.values[v].caption;
                }
            }
        }
    }

    // Each distinct sum of a value field is formatted once.
    std::vector<std::unordered_map<quint64, int>> figureOf(nv);
    auto figure = [&](size_t v, double sum) {
        quint64 bits;
        std::memcpy(&bits, &sum, sizeof bits);
        const auto [it, added] = figureOf[v].try_emplace(bits, int(grid.m_figures.size()));
        if (added) {
            grid.m_figures.push_back(sum);
            grid.m_figureTexts.push_back(formatValue(sum, ct.values[v].displayFormat));
        }
        return it->second;
    };
    grid.m_lineTotal.reserve(rowSlots.size());
    grid.m_rowCaptions.reserve(rowSlots.size() * size_t(nr));
    grid.m_figureAt.reserve(rowSlots.size() * width);
    std::vector<double> values(width);
    for (const Slot &rs : rowSlots) {
        std::fill(values.begin(), values.end(), Absent);
        for (size_t r = rs.begin; r < rs.end; ++r)
            for (size_t i = 0; i < width; ++i)
                if (!std::isnan(byRow[r * width + i]))
                    addTo(values[i], byRow[r * width + i]);
        grid.m_lineTotal.push_back(rs.length < nr);
        for (qsizetype r = 0; r < nr; ++r) {
            if (r < rs.length)
                grid.m_rowCaptions.push_back(formatValue(rs.key[r], ct.rows[size_t(r)].displayFormat));
            else if (r == rs.length)
                grid.m_rowCaptions.push_back(rs.length == 0 ? QStringLiteral("Grand Total") : QStringLiteral("Total"));
            else
                grid.m_rowCaptions.emplace_back();
        }
        for (size_t i = 0; i < width; ++i)
            grid.m_figureAt.push_back(std::isnan(values[i]) ? -1 : figure(i % nv, values[i]));
    }
    return grid;
}

}  // namespace report
