#include "platform/report/CrosstabGrid.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/Pipeline.h"

#include <QHash>
#include <algorithm>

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

QString hashKey(const Key &key, qsizetype length)
{
    QString out = QString::number(length);
    for (qsizetype i = 0; i < length; ++i)
        out += QChar(0x1f) + key[i].toString();
    return out;
}

// One column or row of the table: a full key, or a subtotal over the first
// `length` dimensions of a key (length 0: the grand total).
struct Slot {
    Key key;
    qsizetype length;
};

std::vector<Slot> arrange(std::vector<Key> keys, const std::vector<CrosstabDimension> &dims, bool grandTotal)
{
    std::sort(keys.begin(), keys.end(), lessKey);
    std::vector<Slot> out;
    const qsizetype n = qsizetype(dims.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        out.push_back({keys[i], n});
        // Subtotals of inner dimensions first; the innermost one would only
        // repeat its own line.
        for (qsizetype d = n - 2; d >= 0; --d) {
            if (!dims[size_t(d)].subtotal)
                continue;
            const bool lastOfPrefix = i + 1 == keys.size() || hashKey(keys[i], d + 1) != hashKey(keys[i + 1], d + 1);
            if (lastOfPrefix)
                out.push_back({keys[i], d + 1});
        }
    }
    if (grandTotal && n > 0)
        out.push_back({Key(), 0});
    return out;
}

}  // namespace

CrosstabGrid buildCrosstab(const Crosstab &ct, Pipeline &pipeline)
{
    const qsizetype nr = qsizetype(ct.rows.size());
    const qsizetype nc = qsizetype(ct.columns.size());
    const size_t nv = ct.values.size();

    // Sums for every pair of row prefix and column prefix.
    QHash<QString, std::vector<double>> sums;
    QHash<QString, Key> rowKeys, colKeys;
    for (pipeline.first(); !pipeline.eof(); pipeline.next()) {
        Key row, col;
        for (const auto &d : ct.rows)
            row.append(pipeline.value(d.field));
        for (const auto &d : ct.columns)
            col.append(pipeline.value(d.field));
        rowKeys.insert(hashKey(row, nr), row);
        colKeys.insert(hashKey(col, nc), col);
        std::vector<double> values(nv);
        for (size_t v = 0; v < nv; ++v)
            values[v] = pipeline.value(ct.values[v].field).toDouble();
        for (qsizetype r = 0; r <= nr; ++r) {
            for (qsizetype c = 0; c <= nc; ++c) {
                auto &cell = sums[hashKey(row, r) + QChar(0x1e) + hashKey(col, c)];
                cell.resize(nv);
                for (size_t v = 0; v < nv; ++v)
                    cell[v] += values[v];
            }
        }
    }

    const auto rowSlots = arrange({rowKeys.begin(), rowKeys.end()}, ct.rows, ct.rowGrandTotal);
    const auto colSlots = arrange({colKeys.begin(), colKeys.end()}, ct.columns, ct.columnGrandTotal);

    CrosstabGrid grid;
    grid.rowHeaderColumns = int(nr);
    const bool valueCaptions = std::any_of(ct.values.begin(), ct.values.end(),
                                           [](const CrosstabValue &v) { return !v.caption.isEmpty(); });
    grid.headerRows = int(nc) + (valueCaptions ? 1 : 0);
    const size_t width = size_t(nr) + colSlots.size() * nv;

    // Column captions: one row per column dimension, then the value captions;
    // the row dimension captions stand in the last header row.
    for (int h = 0; h < grid.headerRows; ++h) {
        std::vector<CrosstabCell> line(width);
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
        grid.cells.push_back(std::move(line));
    }

    for (const Slot &rs : rowSlots) {
        std::vector<CrosstabCell> line(width);
        const bool rowTotal = rs.length < nr;
        for (qsizetype r = 0; r < nr; ++r) {
            CrosstabCell &cell = line[size_t(r)];
            cell.total = rowTotal;
            if (r < rs.length)
                cell.text = formatValue(rs.key[r], ct.rows[size_t(r)].displayFormat);
            else if (r == rs.length)
                cell.text = rs.length == 0 ? QStringLiteral("Grand Total") : QStringLiteral("Total");
        }
        for (size_t s = 0; s < colSlots.size(); ++s) {
            const Slot &cs = colSlots[s];
            const auto it = sums.constFind(hashKey(rs.key, rs.length) + QChar(0x1e) + hashKey(cs.key, cs.length));
            for (size_t v = 0; v < nv; ++v) {
                CrosstabCell &cell = line[size_t(nr) + s * nv + v];
                cell.total = rowTotal || cs.length < nc;
                cell.number = true;
                if (it == sums.constEnd())
                    continue;
                cell.value = (*it)[v];
                cell.text = formatValue(cell.value, ct.values[v].displayFormat);
            }
        }
        grid.cells.push_back(std::move(line));
    }
    return grid;
}

}  // namespace report
